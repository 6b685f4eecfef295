/*
 * Builds the table of the events in a date range: it keeps events whose start is at or after the
 * range's first moment and whose end, when there is one, is not after its last. Kept rows are
 * numbered from one in file order.
 */
#include "calendar/table_builder.h"

#include "calendar/columns.h"

namespace velloran {

EventTable buildTable(const CalendarLines &lines, const TableOptions &options)
{
    const QList<int> shown = shownColumns(options.colStatus);
    // No shown columns gives a table without columns or rows.
    if (shown.isEmpty())
        return EventTable();
    // Any separator other than '.' is taken as ','.
    EventTable table(shown, lines, options.decSep == u'.' ? '.' : ',');
    const qint64 from = options.dateFrom.toSecsSinceEpoch();
    const qint64 to = options.dateTo.toSecsSinceEpoch();
    const EventIndex &events = lines.events();
    int lineNo = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const ScannedEvent &event = events[i];
        // An event without a usable start has no place in the table.
        if (event.start && event.start->epoch >= from && !(event.end && event.end->epoch > to))
            table.addRow(i, ++lineNo);
    }
    return table;
}

EventTable emptyTable(const QList<int> &colStatus)
{
    return EventTable(shownColumns(colStatus), CalendarLines(), ',');
}

int effectiveSortColumn(int sortCol, const EventTable &table)
{
    // A negative or too large column, such as a stale saved choice, falls back to column 0.
    return sortCol >= 0 && sortCol < table.columnCount() ? sortCol : 0;
}

}  // namespace velloran
