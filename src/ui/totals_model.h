#pragma once

#include "calendar/table/totals.h"

#include "ui/shown_table_model.h"

#include <optional>

namespace velloran {

// The Totals window's table: one row a group, sortable by any column. A new set of totals is
// shown in the order last chosen by a click on a heading.
class TotalsModel : public ShownTableModel {
    Q_OBJECT

public:
    using ShownTableModel::ShownTableModel;

    void setTotals(TotalsTable totals);
    // The totals as shown, in the shown order; nullptr before the first.
    const TotalsTable *totals() const { return m_totals ? &*m_totals : nullptr; }

    // The numbers stand to the right.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    const ShownTable *shownTable() const override { return totals(); }

private:
    std::optional<TotalsTable> m_totals;
    std::optional<std::pair<int, Qt::SortOrder>> m_sortedBy;
};

}  // namespace velloran
