/*
 * Builds event tables from inline calendar text for the calendar tests, and reads their cells and
 * times back as strings to compare. Text is written with "\n" and turned into CR LF by crlf, which
 * calendarOf, oneEvent and timedEvent all end with. build parses those bytes into lines and builds
 * a table with options from rangeOptions, which show every column. ZoneGuard and LocaleGuard
 * change TZ or the default locale until they are destroyed, so tables and expected texts made
 * inside them follow that zone or locale.
 */
#include "test_support.h"

#include <QTimeZone>

#include <ctime>

namespace vtest {

ZoneGuard::ZoneGuard(const char *tz) : m_saved(qgetenv("TZ"))
{
    // tzset makes the C time functions read the new TZ; without it local times may still be worked
    // out in the previous zone.
    qputenv("TZ", tz);
    tzset();
}

ZoneGuard::~ZoneGuard()
{
    // Puts back the TZ saved at construction and calls tzset again, so code after the guard sees
    // the earlier zone.
    qputenv("TZ", m_saved);
    tzset();
}

velloran::TableOptions wideOptions(QChar separator)
{
    return rangeOptions(local(1904, 1, 1, 0, 0, 0), local(2099, 12, 31, 23, 59, 59), separator);
}

velloran::TableOptions rangeOptions(const QDateTime &from, const QDateTime &to, QChar separator)
{
    velloran::TableOptions options;
    // One entry of 1 per column, so every column is shown and cell never answers "<hidden>" for
    // tables built with these options.
    options.showFlags = allShown();
    options.dateFrom = from;
    options.dateTo = to;
    options.hoursSeparator = separator;
    return options;
}

velloran::TableOptions dayRange(QDate first, QDate last)
{
    return rangeOptions(QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(23, 59, 59)));
}

QByteArray crlf(const char *text)
{
    QByteArray bytes(text);
    // Each LF becomes CR LF, e.g. "A\nB\n" gives "A\r\nB\r\n".
    bytes.replace("\n", "\r\n");
    return bytes;
}

velloran::EventTable build(const char *text, const velloran::TableOptions &options)
{
    // Only this overload converts line ends; the QByteArray overload passes bytes as they are, so
    // it takes the output of calendarOf or oneEvent, which is already CR LF.
    return build(crlf(text), options);
}

velloran::EventTable build(const QByteArray &bytes, const velloran::TableOptions &options)
{
    return velloran::buildTable(velloran::CalendarLines::fromBytes(bytes), options);
}

QByteArray calendarOf(const QByteArray &events)
{
    return crlf(("BEGIN:VCALENDAR\nVERSION:2.0\n" + events + "END:VCALENDAR\n").constData());
}

QByteArray oneEvent(const char *properties)
{
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\n";
    text += properties;
    // A final newline is added when the properties lack one, so END:VEVENT starts its own line:
    // "SUMMARY:x" ends up as "SUMMARY:x\nEND:VEVENT".
    if (!text.endsWith('\n'))
        text += '\n';
    text += "END:VEVENT\nEND:VCALENDAR\n";
    return crlf(text.constData());
}

QByteArray timedEvent(const char *properties)
{
    QByteArray text = "DTSTART:20240305T090000\nDTEND:20240305T103000\n";
    text += properties;
    return oneEvent(text.constData());
}

QString cell(const velloran::EventTable &table, int row, int column)
{
    // columns() lists the shown column-model indexes in display order, so indexOf gives the
    // display position, or -1 when that column is hidden.
    const qsizetype shown = table.columns().indexOf(column);
    if (shown < 0)
        return u"<hidden>"_s;
    if (row >= table.rowCount())
        return u"<no row %1>"_s.arg(row);
    return table.cellText(row, int(shown));
}

QStringList columnTexts(const velloran::EventTable &table, int column)
{
    QStringList out;
    for (int row = 0; row < table.rowCount(); ++row)
        out << cell(table, row, column);
    return out;
}

QByteArray cellUtf8(const velloran::ShownTable &table, int row, int shownColumn)
{
    // The prefix shows that appendCellUtf8 adds to what the buffer holds; substr(7) drops the
    // seven bytes of "prefix|" again.
    std::string out = "prefix|";
    table.appendCellUtf8(row, shownColumn, out);
    EXPECT_EQ(out.substr(0, 7), "prefix|");  // appends, never replaces
    return QByteArray::fromStdString(out.substr(7));
}

QString wallTime(qint64 epoch, const QTimeZone &zone)
{
    // A default-constructed QTimeZone is invalid, and then the epoch is read as local time.
    const QDateTime time = zone.isValid() ? QDateTime::fromSecsSinceEpoch(epoch, zone)
                                          : QDateTime::fromSecsSinceEpoch(epoch);
    // 09:00:00 is written "2024-03-05 09:00", 09:00:30 "2024-03-05 09:00:30".
    return time.toString(time.time().second() ? u"yyyy-MM-dd HH:mm:ss"_s : u"yyyy-MM-dd HH:mm"_s);
}

QStringList startTimes(const velloran::EventTable &table, const QTimeZone &zone)
{
    QStringList out;
    for (int row = 0; row < table.rowCount(); ++row)
        out << wallTime(table.keys(row).start, zone);
    return out;
}

QStringList endTimes(const velloran::EventTable &table, const QTimeZone &zone)
{
    QStringList out;
    for (int row = 0; row < table.rowCount(); ++row) {
        const velloran::RowKeys keys = table.keys(row);
        // A row without an end still gives an entry, so the list lines up row by row with
        // startTimes.
        out << (keys.hasEnd ? wallTime(keys.end, zone) : QString());
    }
    return out;
}

QString longDate(QDate date)
{
    // The locale is read at call time, so inside a LocaleGuard this follows the guard's locale.
    return QLocale().toString(date, QLocale::LongFormat);
}

QString startAt(QDate date, QTime time)
{
    return date.toString(u"yyyy-MM-dd"_s) + u' ' + QLocale().toString(time, QLocale::ShortFormat);
}

}  // namespace vtest
