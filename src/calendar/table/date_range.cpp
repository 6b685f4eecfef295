/*
 * Works out the date range the table covers: the five start-up presets, and the changes made when
 * the user picks a new start or end. Every range ends up at 00:00:00 on its first day and 23:59:59
 * on its last, through withTime, which keeps the date and replaces the time by way of
 * makeDateTime. It also derives a short date form from the locale's long one, for showing dates in
 * brief.
 */
#include "calendar/table/date_range.h"

#include "calendar/time/date_time.h"

#include <QLocale>
#include <QRegularExpression>

namespace velloran {

namespace {

QDateTime withTime(const QDateTime &moment, int hour, int minute, int second)
{
    return makeDateTime(moment.date().year(), moment.date().month(), moment.date().day(), hour,
                        minute, second);
}

QDateTime firstOfMonth(QDate day)
{
    return makeDateTime(day.year(), day.month(), 1, 0, 0, 0);
}

QDateTime lastOfMonth(QDate day)
{
    return makeDateTime(day.year(), day.month(), day.daysInMonth(), 0, 0, 0);
}

}  // namespace

QDate lastRangeDay()
{
    return QDate(kLastYear, 12, 31);
}

QStringList dateRangePresetNames()
{
    return {QStringLiteral("Current month"), QStringLiteral("Last month"),
            QStringLiteral("Today until end in ICS-file"),
            QStringLiteral("Begin in ICS-file up to today"),
            QStringLiteral("Begin and end in ICS-file")};
}

DateRange dateRangeForPreset(int preset, const QDateTime &now)
{
    // Any unknown preset becomes "Current month".
    if (preset < 0 || preset > 4)
        preset = 0;
    const QDateTime beginOfFile = makeDateTime(kFirstYear, 1, 1, 0, 0, 0);
    const QDateTime endOfFile = makeDateTime(kLastYear, 12, 31, 0, 0, 0);
    DateRange range{now, now};
    if (preset <= 1) {
        int year = now.date().year();
        int month = now.date().month();
        // "Last month" steps the month back, with January wrapping to December of the year before:
        // a `now` in January 2024 gives 1 to 31 December 2023.
        if (preset == 1 && --month == 0) {
            month = 12;
            --year;
        }
        range.from = firstOfMonth(QDate(year, month, 1));
        // lastOfMonth gives midnight of the last day; the 23:59:59 is set below.
        range.to = lastOfMonth(range.from.date());
    } else if (preset == 2) {
        // Presets 2 and 3 keep `now` at their other end, and withTime then widens it to the whole
        // of today.
        range.to = endOfFile;
    } else if (preset == 3) {
        range.from = beginOfFile;
    } else {
        range.from = beginOfFile;
        range.to = endOfFile;
    }
    range.from = withTime(range.from, 0, 0, 0);
    range.to = withTime(range.to, 23, 59, 59);
    return range;
}

DateRange withPickedStart(const DateRange &range, const QDateTime &picked)
{
    const QDateTime from = withTime(picked, 0, 0, 0);
    // Only an end before the new start moves. For example, picking 10 May when the end is 3 May
    // gives 10 May 00:00:00 to 31 May 23:59:59.
    return {from, range.to < from ? withTime(lastOfMonth(from.date()), 23, 59, 59) : range.to};
}

DateRange withPickedEnd(const DateRange &range, const QDateTime &picked)
{
    const QDateTime to = withTime(picked, 23, 59, 59);
    // firstOfMonth already gives 00:00:00, so no withTime is needed on that side.
    return {to < range.from ? firstOfMonth(to.date()) : range.from, to};
}

QString abbreviatedDateFormat(const QLocale &locale)
{
    // Qt has no medium date form: derive it from the locale's long form by dropping the weekday
    // and shortening the month name.
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Removes "dddd" with a comma or period on either side and the spaces after it, leaving a
    // single space. "dddd, MMMM d, yyyy" becomes " MMMM d, yyyy", then "MMM d, yyyy" once the
    // month is shortened and the text trimmed. The static regex is compiled once.
    static const QRegularExpression weekday(QStringLiteral("[,.]?\\s*dddd[,.]?\\s*"));
    format.replace(weekday, QStringLiteral(" "));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

QString abbreviatedDate(QDate date)
{
    // A default-constructed QLocale is the application's default locale.
    const QLocale locale;
    return locale.toString(date, abbreviatedDateFormat(locale));
}

}  // namespace velloran
