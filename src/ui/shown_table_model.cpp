/*
 * Answers a view from whatever ShownTable the subclass returns. A null table or any child index
 * gives an empty, flat model. Only display text is given, for cells and horizontal headings alike.
 */
#include "ui/shown_table_model.h"

#include "calendar/table/shown_table.h"

namespace velloran {

int ShownTableModel::rowCount(const QModelIndex &parent) const
{
    const ShownTable *table = shownTable();
    return parent.isValid() || !table ? 0 : table->rowCount();
}

int ShownTableModel::columnCount(const QModelIndex &parent) const
{
    const ShownTable *table = shownTable();
    return parent.isValid() || !table ? 0 : table->columnCount();
}

QVariant ShownTableModel::data(const QModelIndex &index, int role) const
{
    const ShownTable *table = shownTable();
    if (!index.isValid() || !table || role != Qt::DisplayRole)
        return {};
    return table->cellText(index.row(), index.column());
}

QVariant ShownTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const ShownTable *table = shownTable();
    // Vertical headings, and any section outside the table's columns, give an empty value.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !table || section < 0 ||
        section >= table->columnCount())
        return {};
    return table->heading(section);
}

}  // namespace velloran
