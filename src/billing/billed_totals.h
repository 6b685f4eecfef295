#pragma once

#include "calendar/table/shown_table.h"
#include "calendar/table/totals.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velloran {

class EventTable;
class TableBilling;

// The client's name in a table; "(unassigned)" for the rows no rule keeps.
QString clientCellName(const QString &client);

// The totals of the listed rows with what they bill: the columns of the totals (group, "Events",
// "Hours", "Share") and then "Billable hours" and "Amount", written with the table's decimal
// separator. An amount is the group's billable minutes times the rate over 60, rounded half up
// to the minor unit once per group.
class BilledTotals : public ShownTable {
public:
    // Grouped as the totals group: the same groups in the same order, named alike.
    BilledTotals(const EventTable &table, const TableBilling &billing, TotalsGrouping grouping,
                 char separator);
    // Grouped by client, in the order of the rules, the unassigned rows last.
    BilledTotals(const EventTable &table, const TableBilling &billing, char separator);

    int rowCount() const override { return int(m_rows.size()); }
    int columnCount() const override { return int(m_headings.size()); }
    QString heading(int column) const override { return m_headings.at(column); }
    QString cellText(int row, int column) const override { return m_rows.at(row).at(column); }

private:
    QStringList m_headings;
    QList<QStringList> m_rows;
};

}  // namespace velloran
