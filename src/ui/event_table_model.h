#pragma once

#include "billing/table_billing.h"
#include "calendar/table/event_table.h"
#include "ui/filter_matcher.h"
#include "ui/shown_table_model.h"

#include <functional>
#include <vector>

namespace velloran {

// The data window's list box model: the table as built, sorted in place. The table is what the
// user sees, so the exports read it (an EventTable is a ShownTable). A cell's display text is cut
// when long; kWholeTextRole gives it whole.
class EventTableModel : public ShownTableModel {
    Q_OBJECT

public:
    explicit EventTableModel(QObject *parent = nullptr);

    // A new table, listed at once through the filter last typed.
    void setTable(EventTable table);
    const EventTable &table() const { return m_table; }

    // Lists only the rows the typed filter keeps (all for an empty one), in the sorted order;
    // the text stays in force for the tables that follow. The selection keeps the events that
    // stay listed. The rows are found in the background and listed when found, unless another
    // text was typed meanwhile; a text without terms, or one whose rows are known, lists them
    // at once.
    void setFilter(const QString &typed);
    // The filter whose rows are listed; the one last typed may still be searched.
    const QString &filter() const { return m_filter; }
    // Folds the table's cells for the filter in the background, so that the first keystroke
    // in the filter field finds them ready; the filter field asks for it when it gets the
    // keyboard. Nothing happens when they are folded or being folded already.
    void prepareFilter();
    // Whether the filter leaves rows out (it has terms).
    bool isFiltering() const { return m_filtering; }
    // The rows there are with no filter.
    int unfilteredRowCount() const { return m_table.storedRowCount(); }

    // Which rule bills each row and for how many minutes, made once for each table and set of
    // rules (it holds while the rows are sorted and filtered); without rules it bills nothing.
    void setBillingRules(const QList<BillingRule> &rules);
    const TableBilling &billing() const { return m_billing; }

    // Cells cut when long (kWholeTextRole: whole), the tooltip the same; rows numbered down the
    // side.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    // Other rows are listed: a new table, or the filter changed. Sorting does not emit it.
    void listedRowsChanged();
    // The billing rules changed (a new table makes new billing, and says so by the above).
    void billingChanged();

protected:
    const ShownTable *shownTable() const override { return &m_table; }

private:
    void applyFilter();
    void showRows(const QString &typed, const std::vector<bool> &rows);
    void bill();
    // Runs a change of the rows' order or choice, keeping the views' persistent indexes (the
    // selection, the current cell) on their events; those no longer listed are dropped.
    void keepIndexesOnTheirRows(const std::function<void()> &change);

    EventTable m_table;
    QString m_filter;
    bool m_filtering = false;
    FilterMatcher m_matcher;
    QList<BillingRule> m_rules;
    TableBilling m_billing{m_table, {}};
};

}  // namespace velloran
