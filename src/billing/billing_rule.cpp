/*
 * Checks billing rules and applies them to rows. Roundings are read from and written to the text
 * form the settings keep. A rule's fields and filter are checked before it is kept: the filter is
 * split into words the way the filter field splits it, and parseRowFilter must find a condition in
 * each word. billableMinutes turns a listed row's time into the minutes a rule charges.
 */
#include "billing/billing_rule.h"

#include "billing/money.h"
#include "calendar/table/row_filter.h"

#include <QRegularExpression>

#include <algorithm>

namespace velloran {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// The filter's words as the filter field separates them: at blanks outside quotes.
QStringList wordsOf(QStringView filter)
{
    QStringList words;
    QString word;
    bool quoted = false;
    for (const QChar c : filter) {
        // A quote only toggles quoting and is kept in the word, so a quoted phrase with blanks
        // stays one word, quotes included.
        if (c == u'"')
            quoted = !quoted;
        if (c.isSpace() && !quoted) {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

}  // namespace

const QList<int> &roundingIncrements()
{
    static const QList<int> increments = {1, 5, 6, 10, 15, 30, 60};
    return increments;
}

std::optional<Rounding> parseRounding(QStringView text)
{
    // The increment is checked against the offered list below, where 0 is also let through as no
    // rounding.
    static const QRegularExpression form(QStringLiteral("^(\\d+)(?::(up|nearest|down))?$"));
    if (text == u"none")
        return Rounding{};
    const QRegularExpressionMatch match = form.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const int minutes = match.captured(1).toInt();
    if (minutes != 0 && !roundingIncrements().contains(minutes))
        return std::nullopt;
    const QString mode = match.captured(2);
    // A missing mode means up, so "15" and "15:up" read alike.
    return Rounding{minutes, mode == u"nearest" ? RoundingMode::Nearest
                             : mode == u"down"  ? RoundingMode::Down
                                                : RoundingMode::Up};
}

QString roundingText(const Rounding &rounding)
{
    if (rounding.minutes == 0)
        return QStringLiteral("none");
    const char *mode = rounding.mode == RoundingMode::Nearest ? "nearest"
                       : rounding.mode == RoundingMode::Down  ? "down"
                                                              : "up";
    return QString::number(rounding.minutes) + u':' + QLatin1StringView(mode);
}

qint64 roundMinutes(qint64 minutes, const Rounding &rounding)
{
    const qint64 step = rounding.minutes;
    // Steps 0 and 1 leave the minutes unchanged, which also keeps the divisions below from
    // dividing by zero.
    if (step <= 1)
        return minutes;
    switch (rounding.mode) {
    case RoundingMode::Up:
        // 31 minutes at step 15: (31 + 14) / 15 * 15 = 45.
        return (minutes + step - 1) / step * step;
    case RoundingMode::Nearest:
        // 37 at step 15 gives (37 + 7) / 15 * 15 = 30; 38 gives 45.
        return (minutes + step / 2) / step * step;  // an odd step has no halfway minute
    case RoundingMode::Down:
        break;
    }
    // Down truncates: 44 at step 15 gives 30.
    return minutes / step * step;
}

QString filterProblem(QStringView filter)
{
    // An odd count of quotes leaves one open; this is checked first, because wordsOf would fold
    // the rest of the text into one word.
    if (filter.count(u'"') % 2 != 0)
        return QStringLiteral("A quote is not closed.");
    for (const QString &word : wordsOf(filter)) {
        // Each word is parsed alone, so the reason names the first word that yields no condition.
        if (parseRowFilter(word).isEmpty())
            return QStringLiteral("\u201C%1\u201D looks for nothing: put a word after it.")
                .arg(word);
    }
    return {};
}

QString ruleProblem(const BillingRule &rule)
{
    static const QRegularExpression currencyForm(QStringLiteral("^([A-Z]{3})?$"));
    if (rule.client.trimmed().isEmpty())
        return QStringLiteral("A rule needs a client.");
    if (const QString problem = filterProblem(rule.filter); !problem.isEmpty())
        return problem;
    if (rule.rate < 0)
        return QStringLiteral("The rate cannot be negative.");
    // The cap keeps minutes times rate within 64 bits when Charges sums them.
    if (rule.rate > kMostMinorUnits)
        return QStringLiteral("The rate is too high.");
    if (!currencyForm.match(rule.currency).hasMatch())
        return QStringLiteral("The currency is a code of three capitals, such as EUR.");
    if (rule.rounding.minutes != 0 && !roundingIncrements().contains(rule.rounding.minutes))
        return QStringLiteral("Rounding is to 1, 5, 6, 10, 15, 30 or 60 minutes.");
    if (rule.minimumMinutes < 0 || rule.minimumMinutes > kMinutesPerDay)
        return QStringLiteral("The minimum is 0 to 1440 minutes.");
    if (rule.allDayMinutes && (*rule.allDayMinutes < 0 || *rule.allDayMinutes > kMinutesPerDay))
        return QStringLiteral("An all-day event counts as 0 to 24 hours a day.");
    return {};
}

qint64 billableMinutes(const BillingRule &rule, const RowTime &row)
{
    if (!rule.billable || !row.hasEnd)
        return 0;
    // Negative listed minutes count as 0 before rounding and the minimum apply.
    qint64 minutes = std::max<qint64>(row.minutes, 0);
    // The rule's minutes per day replace the listed minutes of an all-day row: 2 days at 480 gives
    // 960, which is then rounded.
    if (row.allDays > 0 && rule.allDayMinutes)
        minutes = qint64(row.allDays) * *rule.allDayMinutes;
    // The minimum applies after rounding: 7 minutes rounded up to 15, with a minimum of 30, bills
    // 30.
    return std::max<qint64>(roundMinutes(minutes, rule.rounding), rule.minimumMinutes);
}

}  // namespace velloran
