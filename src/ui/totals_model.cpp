/*
 * A table model that holds either plain or billed totals. Each setter clears the other kind inside
 * a model reset. The model remembers the last column and order chosen for sorting and applies them
 * to each new set of totals. sort() moves persistent indexes by the text of the first column, so a
 * selection stays on its groups.
 */
#include "ui/totals_model.h"

#include <QHash>

namespace velloran {

void TotalsModel::setTotals(TotalsTable totals)
{
    beginResetModel();
    m_billed.reset();
    m_totals = std::move(totals);
    // The remembered sort is applied before endResetModel(), so views never see the unsorted
    // order.
    if (m_sortedBy)
        sortShown(m_sortedBy->first, m_sortedBy->second);
    endResetModel();
}

void TotalsModel::setTotals(BilledTotals totals)
{
    beginResetModel();
    m_totals.reset();
    m_billed = std::move(totals);
    if (m_sortedBy)
        sortShown(m_sortedBy->first, m_sortedBy->second);
    endResetModel();
}

const ShownTable *TotalsModel::shownTable() const
{
    if (m_billed)
        return &*m_billed;
    return totals();
}

QVariant TotalsModel::data(const QModelIndex &index, int role) const
{
    // Only the name column keeps the default alignment.
    if (role == Qt::TextAlignmentRole && index.column() > 0)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return ShownTableModel::data(index, role);
}

void TotalsModel::sortShown(int column, Qt::SortOrder order)
{
    // A column the totals shown do not have (the billing's, after the rules went) sorts nothing.
    if (m_totals && column < m_totals->columnCount())
        m_totals->sortBy(column, order);
    if (m_billed)
        m_billed->sortBy(column, order);
}

void TotalsModel::sort(int column, Qt::SortOrder order)
{
    const ShownTable *shown = shownTable();
    // A column below 0, such as a view asking for no sort, changes nothing and leaves m_sortedBy
    // as it was.
    if (!shown || column < 0 || column >= shown->columnCount())
        return;
    // The order is remembered first, so that later calls to setTotals() sort the same way.
    m_sortedBy.emplace(column, order);
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection stays on its groups, which their names tell apart.
    const QModelIndexList before = persistentIndexList();
    QStringList names;
    for (const QModelIndex &index : before)
        names.append(shown->cellText(index.row(), 0));
    sortShown(column, order);
    QHash<QString, int> rowOf;
    // If two rows share a name, the later row wins. A name not found maps to row 0, the hash's
    // default.
    for (int row = 0; row < shown->rowCount(); ++row)
        rowOf.insert(shown->cellText(row, 0), row);
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(rowOf.value(names.at(i)), before.at(i).column()));
    // The two lists pair up by position.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace velloran
