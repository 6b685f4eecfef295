#include "ui/totals_model.h"

#include <QHash>

namespace velloran {

void TotalsModel::setTotals(TotalsTable totals)
{
    beginResetModel();
    m_totals = std::move(totals);
    if (m_sortedBy)
        m_totals->sortBy(m_sortedBy->first, m_sortedBy->second);
    endResetModel();
}

QVariant TotalsModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.column() > 0)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return ShownTableModel::data(index, role);
}

void TotalsModel::sort(int column, Qt::SortOrder order)
{
    if (!m_totals || column < 0 || column >= m_totals->columnCount())
        return;
    m_sortedBy.emplace(column, order);
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection stays on its groups, which their names tell apart.
    const QModelIndexList before = persistentIndexList();
    QStringList names;
    for (const QModelIndex &index : before)
        names.append(m_totals->groups().at(index.row()).name);
    m_totals->sortBy(column, order);
    QHash<QString, int> rowOf;
    for (int row = 0; row < m_totals->rowCount(); ++row)
        rowOf.insert(m_totals->groups().at(row).name, row);
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(rowOf.value(names.at(i)), before.at(i).column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace velloran
