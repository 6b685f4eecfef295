/*
 * Converts between typed amounts, minor units and their texts, and sums charges exactly.
 * minorDigits sets the decimals every conversion uses, and parseMinorUnits reads back what
 * minorUnitsText writes for amounts that are not negative. groupedMinorUnitsText regroups
 * minorUnitsText's whole part through QLocale. Charges keeps minutes times rate per currency, so
 * that each amount is divided by 60 and rounded only once.
 */
#include "billing/money.h"

#include <QRegularExpression>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace velloran {

int minorDigits(const QString &currency)
{
    static const QStringList none = {u"BIF"_s, u"CLP"_s, u"DJF"_s, u"GNF"_s, u"ISK"_s, u"JPY"_s,
                                     u"KMF"_s, u"KRW"_s, u"PYG"_s, u"RWF"_s, u"UGX"_s, u"UYI"_s,
                                     u"VND"_s, u"VUV"_s, u"XAF"_s, u"XOF"_s, u"XPF"_s};
    static const QStringList three = {u"BHD"_s, u"IQD"_s, u"JOD"_s, u"KWD"_s,
                                      u"LYD"_s, u"OMR"_s, u"TND"_s};
    if (none.contains(currency))
        return 0;
    return three.contains(currency) ? 3 : 2;
}

std::optional<qint64> parseMinorUnits(QStringView text, const QString &currency)
{
    // At most 13 whole digits keeps the scaled value within qint64 until the cap is checked.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,13})(?:[.,](\\d*))?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed().toString());
    const int digits = minorDigits(currency);
    // A fraction longer than the currency's decimals is refused rather than rounded; a shorter
    // one, as in "85.5", is taken.
    if (!match.hasMatch() || match.capturedLength(2) > digits)
        return std::nullopt;
    qint64 minor = match.captured(1).toLongLong();
    const QString fraction = match.captured(2);
    // A short fraction is padded with zeros: "85.5" with 2 digits turns 85 into 855, then 8550.
    for (int i = 0; i < digits; ++i)
        minor = minor * 10 + (i < fraction.size() ? fraction.at(i).digitValue() : 0);
    if (minor > kMostMinorUnits)
        return std::nullopt;
    return minor;
}

QString minorUnitsText(qint64 minor, const QString &currency, char separator)
{
    const int digits = minorDigits(currency);
    qint64 unit = 1;
    for (int i = 0; i < digits; ++i)
        unit *= 10;
    // The magnitude is written and the sign added back, so -5 minor units in a two-digit currency
    // give "-0,05".
    const qint64 magnitude = minor < 0 ? -minor : minor;
    QString text = QString::number(magnitude / unit);
    if (digits > 0)
        text += QLatin1Char(separator) +
                QStringLiteral("%1").arg(magnitude % unit, digits, 10, QLatin1Char('0'));
    return minor < 0 ? u'-' + text : text;
}

QString groupedMinorUnitsText(qint64 minor, const QString &currency, char separator,
                              const QLocale &locale)
{
    const QString plain = minorUnitsText(minor, currency, separator);
    const bool negative = plain.startsWith(u'-');
    qsizetype wholeEnd = plain.indexOf(QLatin1Char(separator));
    if (wholeEnd < 0)
        wholeEnd = plain.size();
    // The C locale groups only when asked to.
    QLocale grouping = locale;
    grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    // Only the whole part goes through the locale, which may use its own digits and marks; the
    // loop below keeps its grouping but rewrites both.
    const QString grouped =
        grouping.toString(plain.mid(negative, wholeEnd - negative).toLongLong());
    const QString decimal = QString(QLatin1Char(separator));
    QString mark = locale.groupSeparator();
    // A group mark that is empty or equal to the decimal separator would leave the text
    // unreadable, so the other of "." and "," is used.
    if (mark.isEmpty() || mark == decimal)
        mark = separator == ',' ? u"."_s : u","_s;
    QString text = negative ? u"-"_s : QString();
    // inMark collapses each run of non-digits in the locale's text into one mark, and each digit
    // is rewritten as 0-9 from its digit value.
    bool inMark = false;
    for (const QChar c : grouped) {
        if (c.isDigit())
            text += QChar(char16_t(u'0' + c.digitValue()));
        else if (!inMark)
            text += mark;
        inMark = !c.isDigit();
    }
    // The decimal separator and the fraction come from the plain text unchanged.
    return text + plain.mid(wholeEnd);
}

void Charges::add(const QString &currency, qint64 minutes, qint64 ratePerHour)
{
    // Only a calendar of events centuries long could come near the limit; there the sum stops
    // at it rather than wrap around.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    // A product past qint64 is held at the maximum instead of wrapping; a sum past it below is
    // held the same way.
    qint64 charge = 0;
    if (__builtin_mul_overflow(minutes, ratePerHour, &charge))
        charge = most;
    // Currencies are searched in order and new ones appended, so amounts come out in the order
    // they were first charged.
    for (auto &[code, sum] : m_sums) {
        if (code == currency) {
            if (__builtin_add_overflow(sum, charge, &sum))
                sum = most;
            return;
        }
    }
    m_sums.append({currency, charge});
}

QList<std::pair<QString, qint64>> Charges::amounts() const
{
    QList<std::pair<QString, qint64>> amounts;
    // 7 minutes at 8550 per hour sum to 59850: 997 with remainder 30, so 998.
    for (const auto &[code, sum] : m_sums)
        amounts.append({code, sum / 60 + (sum % 60 >= 30)});  // never negative: half up
    return amounts;
}

QString Charges::text(char separator, const QString &currency) const
{
    // With nothing charged, the given currency decides the zero's decimals.
    if (m_sums.isEmpty())
        return minorUnitsText(0, currency, separator);
    // A single currency is written without its code; only with several does each amount name its
    // currency.
    if (m_sums.size() == 1)
        return minorUnitsText(amounts().first().second, m_sums.first().first, separator);
    QStringList parts;
    for (const auto &[code, amount] : amounts())
        parts.append(minorUnitsText(amount, code, separator) + u' ' + code);
    return parts.join(QStringLiteral(" + "));
}

}  // namespace velloran
