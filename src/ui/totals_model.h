#pragma once

#include "calendar/totals.h"

#include <QAbstractTableModel>

#include <optional>

namespace velloran {

// The Totals window's table: one row a group, sortable by any column. A new set of totals is
// shown in the order last chosen by a click on a heading.
class TotalsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTotals(TotalsTable totals);
    // The totals as shown, in the shown order; nullptr before the first.
    const TotalsTable *totals() const { return m_totals ? &*m_totals : nullptr; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    std::optional<TotalsTable> m_totals;
    std::optional<std::pair<int, Qt::SortOrder>> m_sortedBy;
};

}  // namespace velloran
