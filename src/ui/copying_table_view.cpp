#include "ui/event_table_view.h"

#include "ui/event_table_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <set>

namespace velloran {

EventTableView::EventTableView(QWidget *parent) : QTableView(parent)
{
    setTabKeyNavigation(false);
}

QString EventTableView::selectedRowsText() const
{
    const QAbstractItemModel *data = model();
    // The cells whole, from the table: the model shows long texts cut.
    const auto *events = qobject_cast<const EventTableModel *>(data);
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
        for (int column = 0; column < data->columnCount(); ++column)
            cells.append(events ? events->table().cellText(row, column)
                                : data->index(row, column).data().toString());
        lines.append(cells.join(u'\t'));
    }
    return lines.join(u'\n') + u'\n';
}

void EventTableView::copySelectedRows() const
{
    if (selectionModel() && selectionModel()->hasSelection())
        QGuiApplication::clipboard()->setText(selectedRowsText());
}

void EventTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelectedRows();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace velloran
