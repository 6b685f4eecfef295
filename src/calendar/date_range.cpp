/*
 * Computes day-based date ranges for the table's period: named presets relative to a moment,
 * adjustments when one end is picked, and a short locale date text. Preset and picked starts are
 * put at 00:00:00 and ends at 23:59:59; the file presets reach from 1 January 1904 to 31 December
 * 2099.
 */
#include "calendar/date_range.h"

#include "calendar/date_time.h"

#include <QLocale>
#include <QRegularExpression>

namespace velloran {

namespace {

constexpr int kFirstYear = 1904;
constexpr int kLastYear = 2099;

QDateTime withTime(const QDateTime &moment, int hour, int minute, int second)
{
    return makeDateTime(moment.date().year(), moment.date().month(), moment.date().day(), hour,
                        minute, second);
}

// The month's last day: day 31 carries into the next month for shorter months, so step back
// until the month is right.
QDateTime lastDayOfMonth(const QDateTime &first)
{
    const QDate start = first.date();
    int day = 31;
    QDateTime last = makeDateTime(start.year(), start.month(), day, 0, 0, 0);
    // Example: for April, day 31 gives a date outside April, so day 30 is tried and kept.
    while (last.date().month() != start.month()) {
        --day;
        last = makeDateTime(last.date().year(), start.month(), day, 0, 0, 0);
    }
    return last;
}

}  // namespace

QDate firstRangeDay()
{
    return QDate(kFirstYear, 1, 1);
}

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
    // Out-of-range presets fall back to the current month.
    if (preset < 0 || preset > 4)
        preset = 0;
    const QDateTime beginOfFile = makeDateTime(kFirstYear, 1, 1, 0, 0, 0);
    const QDateTime endOfFile = makeDateTime(kLastYear, 12, 31, 0, 0, 0);
    DateRange range{now, now};
    if (preset <= 1) {
        int year = now.date().year();
        int month = now.date().month();
        // Last month from January steps back to December of the year before: 15 Jan 2025 gives 1
        // Dec 2024 to 31 Dec 2024.
        if (preset == 1 && --month == 0) {
            month = 12;
            --year;
        }
        range.from = makeDateTime(year, month, 1, 0, 0, 0);
        range.to = lastDayOfMonth(range.from);
    } else if (preset == 2) {
        // Presets 2 and 3 keep now for the end they do not set, so the range runs from or up to
        // the current day.
        range.to = endOfFile;
    } else if (preset == 3) {
        range.from = beginOfFile;
    } else {
        range.from = beginOfFile;
        range.to = endOfFile;
    }
    // Every preset is widened to whole days, the current day's included.
    range.from = withTime(range.from, 0, 0, 0);
    range.to = withTime(range.to, 23, 59, 59);
    return range;
}

DateRange withPickedStart(const DateRange &range, const QDateTime &picked)
{
    DateRange result = range;
    result.from = withTime(picked, 0, 0, 0);
    // When the picked start passes the end, the end moves to the last day of the start's month.
    if (result.to < result.from) {
        // Day 0 of the next month is the last day of this one.
        const QDate start = result.from.date();
        result.to = makeDateTime(start.year(), start.month() + 1, 0, 23, 59, 59);
    }
    return result;
}

DateRange withPickedEnd(const DateRange &range, const QDateTime &picked)
{
    DateRange result = range;
    result.to = withTime(picked, 23, 59, 59);
    // When the picked end comes before the start, the start moves to the first of the end's month.
    if (result.to < result.from) {
        const QDate end = result.to.date();
        result.from = makeDateTime(end.year(), end.month(), 1, 0, 0, 0);
    }
    return result;
}

QString abbreviatedDate(QDate date)
{
    // Qt has no medium date form: derive it from the locale's long form by dropping the weekday
    // and shortening the month name.
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Example: a long form "dddd, d MMMM yyyy" becomes "d MMM yyyy" once the weekday is replaced
    // by a space and the text is trimmed.
    static const QRegularExpression weekday(QStringLiteral("[,.]?\\s*dddd[,.]?\\s*"));
    format.replace(weekday, QStringLiteral(" "));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(date, format.trimmed());
}

}  // namespace velloran
