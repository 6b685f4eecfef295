/*
 * Turns the text typed into a date field into a date, or into a reason for refusing it.
 * readTypedDate tries ISO form first, then the locale's short format, that format with a
 * four-digit year, and the abbreviated format, each with leading zeros made optional. A year read
 * from two digits is moved to the century nearer today. The first valid reading wins and is then
 * checked against the years from kFirstYear to kLastYear.
 */
#include "calendar/table/typed_date.h"

#include "calendar/table/date_range.h"

#include <QRegularExpression>

#include <cstdlib>

namespace velloran {

namespace {

// A format that also takes a day or month without its leading zero.
QString lenient(QString format)
{
    // Word boundaries leave "ddd" or "dddd" (weekday names) and "MMM" (month names) alone; only
    // the two-digit numeric fields are relaxed.
    static const QRegularExpression day(QStringLiteral("\\bdd\\b"));
    static const QRegularExpression month(QStringLiteral("\\bMM\\b"));
    format.replace(day, QStringLiteral("d"));
    format.replace(month, QStringLiteral("M"));
    return format;
}

bool hasTwoDigitYear(const QString &format)
{
    // "yyyy" contains "yy", hence the second test.
    return format.contains(QStringLiteral("yy")) && !format.contains(QStringLiteral("yyyy"));
}

// A year read from two digits, in the century that puts it nearer to today.
QDate inNearerCentury(QDate date, QDate today)
{
    // With today in 2024, "97" gives 2097, 1997 or 2197; 1997 is nearest (27 years off). "30"
    // gives 2030, six years off.
    const int twoDigits = date.year() % 100;
    const int century = today.year() - today.year() % 100;
    int best = century + twoDigits;
    for (int candidate : {century - 100 + twoDigits, century + 100 + twoDigits}) {
        if (std::abs(candidate - today.year()) < std::abs(best - today.year()))
            best = candidate;
    }
    return QDate(best, date.month(), date.day());
}

QDate readInFormat(const QString &text, const QLocale &locale, const QString &format, QDate today)
{
    const QDate date = locale.toDate(text, lenient(format));
    if (date.isValid() && hasTwoDigitYear(format))
        return inNearerCentury(date, today);
    return date;
}

// The short form with four digits for the year, as the field suggests it.
QString fullYearShortFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (hasTwoDigitYear(format))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

}  // namespace

TypedDate readTypedDate(const QString &text, const QLocale &locale, QDate today)
{
    // Collapses runs of inner space too, so "5  Mar 2024" reads like "5 Mar 2024".
    const QString typed = text.simplified();
    if (typed.isEmpty())
        return {{},
                QStringLiteral("Type a date, such as %1 or %2.")
                    .arg(locale.toString(today, fullYearShortFormat(locale)),
                         today.toString(Qt::ISODate))};
    // ISO with one-digit month or day allowed, such as "2024-3-5".
    QDate date = QDate::fromString(typed, QStringLiteral("yyyy-M-d"));
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    if (!date.isValid())
        date = readInFormat(typed, locale, shortFormat, today);
    // Lets a four-digit year be typed in a locale whose short form has two, such as "05.03.2024"
    // against "dd.MM.yy".
    if (!date.isValid() && hasTwoDigitYear(shortFormat))
        date = readInFormat(typed, locale, fullYearShortFormat(locale), today);
    if (!date.isValid())
        date = readInFormat(typed, locale, abbreviatedDateFormat(locale), today);
    if (!date.isValid())
        return {{},
                QStringLiteral("\"%1\" is not a date. Type it as %2 or %3.")
                    .arg(typed, locale.toString(today, fullYearShortFormat(locale)),
                         today.toString(Qt::ISODate))};
    // Applied after reading, so a readable date outside the range gets its own reason rather than
    // "not a date".
    if (date.year() < kFirstYear || date.year() > kLastYear)
        return {{},
                QStringLiteral("Dates from %1 to %2 can be shown; %3 is outside them.")
                    .arg(kFirstYear)
                    .arg(kLastYear)
                    .arg(date.toString(Qt::ISODate))};
    return {date, {}};
}

}  // namespace velloran
