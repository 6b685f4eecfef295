/*
 * Carries a table view's selection across a reload by naming events instead of row numbers.
 * selectedEvents turns each selected row into an EventMark, and selectEvents later selects the
 * rows of the new table whose marks are equal. Both go through markOf, so a mark taken before a
 * reload equals the one read after it while the event's start, end and summary are unchanged.
 */
#include "ui/event_selection.h"

#include "calendar/table/columns.h"

#include <QItemSelectionModel>
#include <QSet>
#include <QTableView>

namespace velloran {

namespace {

EventMark markOf(const EventTable &table, int row)
{
    const RowKeys keys = table.keys(row);
    // An event with no end is marked with its start as its end, so it matches an event that ends
    // as it starts.
    return {keys.start, keys.hasEnd ? keys.end : keys.start, table.modelCellText(row, Summary)};
}

}  // namespace

QList<EventMark> selectedEvents(const QTableView &view, const EventTable &table)
{
    QList<EventMark> marks;
    if (!view.selectionModel())
        return marks;
    for (const QModelIndex &index : view.selectionModel()->selectedRows())
        if (index.row() < table.rowCount())
            marks.append(markOf(table, index.row()));
    return marks;
}

void selectEvents(QTableView &view, const EventTable &table, const QList<EventMark> &marks)
{
    if (marks.isEmpty() || !view.selectionModel() || !view.model())
        return;
    // A set lets each row be looked up at once instead of by a scan of every mark.
    const QSet<EventMark> wanted(marks.cbegin(), marks.cend());
    QItemSelection selection;
    int first = -1;
    const int lastColumn = view.model()->columnCount() - 1;
    // Neighbouring rows go in as one range: a whole table selected stays one range.
    auto addRun = [&](int from, int to) {
        selection.select(view.model()->index(from, 0), view.model()->index(to, lastColumn));
    };
    int runStart = -1;
    // For example, with rows 1, 2 and 4 of six wanted, ranges 1 to 2 and 4 to 4 are added; a run
    // still open when the loop ends is closed after it.
    for (int row = 0; row < table.rowCount(); ++row) {
        const bool selected = wanted.contains(markOf(table, row));
        if (selected && runStart < 0)
            runStart = row;
        if (!selected && runStart >= 0) {
            addRun(runStart, row - 1);
            runStart = -1;
        }
        if (selected && first < 0)
            first = row;
    }
    if (runStart >= 0)
        addRun(runStart, table.rowCount() - 1);
    // If none of the marks is listed any more, the view's old selection stays as it was.
    if (first < 0)
        return;
    view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current index to the first selected row without changing the selection
    // just made.
    view.selectionModel()->setCurrentIndex(view.model()->index(first, 0),
                                           QItemSelectionModel::NoUpdate);
    view.scrollTo(view.model()->index(first, 0));
}

}  // namespace velloran
