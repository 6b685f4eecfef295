#pragma once

#include "billing/billed_totals.h"
#include "calendar/table/totals.h"

#include "ui/shown_table_model.h"

#include <optional>

namespace velloran {

// The Totals window's table: one row a group, sortable by any column; the plain totals, or the
// totals with what they bill (also those by client). A new set of totals is shown in the order
// last chosen by a click on a heading.
class TotalsModel : public ShownTableModel {
    Q_OBJECT

public:
    using ShownTableModel::ShownTableModel;

    void setTotals(TotalsTable totals);
    void setTotals(BilledTotals totals);
    // The totals as shown, in the shown order; nullptr before the first and while the other
    // kind is shown.
    const TotalsTable *totals() const { return m_totals ? &*m_totals : nullptr; }
    const BilledTotals *billedTotals() const { return m_billed ? &*m_billed : nullptr; }
    // Whichever is shown; nullptr before the first.
    const ShownTable *shown() const { return shownTable(); }

    // The numbers stand to the right.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    const ShownTable *shownTable() const override;

private:
    void sortShown(int column, Qt::SortOrder order);

    std::optional<TotalsTable> m_totals;
    std::optional<BilledTotals> m_billed;
    std::optional<std::pair<int, Qt::SortOrder>> m_sortedBy;
};

}  // namespace velloran
