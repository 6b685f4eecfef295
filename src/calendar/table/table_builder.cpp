/*
 * Builds the event table for a date range and the notes said about it. buildTable walks the
 * calendar's events in file order. It adds each event that starts in the range, or, when
 * expanding, every occurrence SeriesRows gives for its series, numbering rows in the order added.
 * It then records whether a limit cut the list, a series gave up or a time zone was used past what
 * was read; listNotes turns these flags into text. seriesHorizon bounds how far a series without
 * end is expanded.
 */
#include "calendar/table/table_builder.h"

#include "calendar/series/series_rows.h"
#include "calendar/table/columns.h"
#include "calendar/table/date_range.h"
#include "calendar/table/decimal_separator.h"

#include <algorithm>

namespace velloran {

EventTable buildTable(const CalendarLines &lines, const TableOptions &options)
{
    const QList<int> shown = shownColumns(options.showFlags);
    // With no column shown, the events are not read at all.
    if (shown.isEmpty())
        return EventTable();
    EventTable table(shown, lines, decimalSeparator(options.hoursSeparator));
    const qint64 from = options.dateFrom.toSecsSinceEpoch();
    const qint64 to = options.dateTo.toSecsSinceEpoch();
    const EventIndex &events = lines.events();
    TimeZones zones = events.zones();
    SeriesRows seriesRows(events, zones, from, to, seriesHorizon(options, events.lastWritten()),
                          options.seriesLimits);
    // A row per event at most, unless series repeat: room that is reserved but not used costs no
    // memory.
    table.reserve(events.size());
    // Counts every row added, occurrences included, so line numbers run 1, 2, 3 without gaps in
    // table order.
    int lineNo = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const ScannedEvent &event = events[i];
        // An event without a usable start has no place in the table.
        if (!event.start)
            continue;
        // Such events are skipped only when expanding; otherwise they are listed like any event,
        // by their own start.
        if (options.expandSeries && event.replacesOccurrence)
            continue;
        // Occurrences skip the range check below, since SeriesRows was given from and to. Without
        // expanding, a series is one row, kept when its own start lies in the range, both ends
        // included.
        if (options.expandSeries && event.series >= 0) {
            for (const SeriesRow &row : seriesRows.rowsOf(events.series()[size_t(event.series)]))
                table.addOccurrence(row.event, ++lineNo, row.times);
        } else if (event.start->epoch >= from && event.start->epoch <= to) {
            table.addRow(i, ++lineNo);
        }
    }
    // The cut and gave-up flags count only when expanding, since only then are occurrences listed;
    // the zone flag holds either way.
    table.setCut(options.expandSeries && (seriesRows.cut() || events.datesCut()));
    table.setGaveUp(options.expandSeries && seriesRows.gaveUp());
    table.setZoneCut(zones.usedCutZone());
    return table;
}

qint64 seriesHorizon(const TableOptions &options, qint64 lastWritten)
{
    const qint64 to = options.dateTo.toSecsSinceEpoch();
    // Only a range ending on the last range day gets a nearer horizon; any other range runs its
    // series to its end.
    if (options.dateTo.date() != lastRangeDay())
        return to;
    const QDateTime now = options.now.isValid() ? options.now : QDateTime::currentDateTime();
    // If one year after now is N and the file's last written moment is later than N, the horizon
    // is that moment, but never past the range's end.
    return std::min(to, std::max(now.addYears(1).toSecsSinceEpoch(), lastWritten));
}

EventTable emptyTable(const QList<int> &showFlags)
{
    return EventTable(shownColumns(showFlags), CalendarLines(), ',');
}

QString cutListNote()
{
    return QStringLiteral(
        "the list was cut: a repeating event makes more occurrences than are "
        "listed");
}

QString gaveUpNote()
{
    return QStringLiteral(
               "a repeating event stops looking after trying %L1 times without finding an "
               "occurrence")
        .arg(kLongestSearch);
}

QString zoneCutNote()
{
    return QStringLiteral(
        "a time zone that the calendar defines is used only as far as it was read: some times "
        "may be off");
}

QStringList listNotes(const EventTable &table)
{
    QStringList notes;
    if (table.isCut())
        notes.append(cutListNote());
    if (table.gaveUp())
        notes.append(gaveUpNote());
    if (table.isZoneCut())
        notes.append(zoneCutNote());
    return notes;
}

int effectiveSortColumn(int sortColumn, const EventTable &table)
{
    // A sort column of -1, or one past the shown columns, falls back to 0: with four shown
    // columns, 7 gives 0.
    return sortColumn >= 0 && sortColumn < table.columnCount() ? sortColumn : 0;
}

}  // namespace velloran
