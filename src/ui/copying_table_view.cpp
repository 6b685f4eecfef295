/*
 * A table view whose Copy key sequence puts the selected rows on the clipboard. selectedRowsText
 * builds tab-separated text, copySelectedRows skips the clipboard when nothing is selected, and
 * keyPressEvent routes Copy there while passing every other key to QTableView.
 */
#include "ui/copying_table_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <set>

namespace velloran {

CopyingTableView::CopyingTableView(QWidget *parent) : QTableView(parent)
{
    // Without this, Tab would move between cells instead of leaving the table.
    setTabKeyNavigation(false);
}

QString CopyingTableView::selectedRowsText() const
{
    const QAbstractItemModel *data = model();
    // A set keeps each row once however many of its cells are selected, in ascending order, so
    // rows come out top to bottom.
    std::set<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.insert(index.row());
    QStringList lines;
    QStringList headings;
    for (int column = 0; column < data->columnCount(); ++column)
        headings.append(data->headerData(column, Qt::Horizontal).toString());
    lines.append(headings.join(u'\t'));
    for (int row : rows) {
        QStringList cells;
        for (int column = 0; column < data->columnCount(); ++column) {
            const QModelIndex cell = data->index(row, column);
            const QVariant whole = cell.data(kWholeTextRole);
            // A model that gives no kWholeTextRole falls back to the display text.
            cells.append(whole.isValid() ? whole.toString() : cell.data().toString());
        }
        lines.append(cells.join(u'\t'));
    }
    // Every line, the headings' included, ends in a newline: two selected rows give three lines.
    return lines.join(u'\n') + u'\n';
}

void CopyingTableView::copySelectedRows() const
{
    if (selectionModel() && selectionModel()->hasSelection())
        QGuiApplication::clipboard()->setText(selectedRowsText());
}

void CopyingTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelectedRows();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace velloran
