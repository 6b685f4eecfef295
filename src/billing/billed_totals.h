#pragma once

#include "billing/money.h"
#include "calendar/table/shown_table.h"
#include "calendar/table/totals.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace velloran {

class EventTable;
class TableBilling;

// The client's name in a table; "(unassigned)" for the rows no rule keeps.
QString clientCellName(const QString &client);

// The columns a BilledTotals adds to the totals.
struct BilledColumns {
    bool billing = true;  // "Billable hours" and "Amount"
    bool rate = false;
};

// The totals of the listed rows with what they bill: the columns of the totals (group, "Events",
// "Hours", "Share") and then "Billable hours", "Rate" when asked for, and "Amount", written
// with the table's decimal separator. An amount is the group's billable minutes times the rate
// over 60, rounded half up to the minor unit once per group. A group's rate is the one rate its
// billed rows were charged at; blank when nothing was charged, "mixed" when several rates were.
class BilledTotals : public ShownTable {
public:
    // Grouped as the totals group: the same groups in the same order, named alike.
    BilledTotals(const EventTable &table, const TableBilling &billing, TotalsGrouping grouping,
                 char separator, BilledColumns columns = {});
    // Grouped by client, in the order of the rules, the unassigned rows last.
    BilledTotals(const EventTable &table, const TableBilling &billing, char separator,
                 BilledColumns columns = {});

    // Nothing when grouped by client.
    std::optional<TotalsGrouping> grouping() const { return m_grouping; }
    // The groups in the shown order; unnamed ones named as their cells are.
    QList<TotalsGroup> groups() const;
    // All the listed hours, written as the "Hours" column is.
    QString totalHoursText() const;
    // Orders the groups by a column: names as the user's language sorts them (letter case
    // aside), the other columns by their numbers (rates: none, then by rate, then mixed;
    // amounts by their sum). Equal groups keep their order.
    void sortBy(int column, Qt::SortOrder order);

    int rowCount() const override { return int(m_groups.size()); }
    int columnCount() const override { return int(m_columns.size()); }
    QString heading(int column) const override;
    QString cellText(int row, int column) const override;

private:
    enum class Column { Group, Events, Hours, Share, Billable, Rate, Amount };
    struct Group {
        QString name;  // as the cell shows it
        int events = 0;
        qint64 hundredths = 0;
        qint64 billableMinutes = 0;
        qsizetype slot = 0;  // its place in m_minutesByRule, as first met
        Charges charges;
        int rateRule = -1;  // the rule whose rate charged all; -1: none
        bool mixedRates = false;
    };
    void setColumns(BilledColumns columns);
    Group &addGroup(const QString &name);
    void addBilling(const TableBilling &billing);
    qint64 amountSum(const Group &group) const;

    std::optional<TotalsGrouping> m_grouping;
    QString m_groupHeading;
    QList<Column> m_columns;
    QList<Group> m_groups;
    // The billable minutes of each group by rule, a group's rules side by side at its slot.
    std::vector<qint64> m_minutesByRule;
    qsizetype m_ruleCount = 0;
    QList<qint64> m_rates;  // by rule
    QList<QString> m_currencies;
    QString m_currency;  // of the first rule: an amount of nothing is written in it
    qint64 m_total = 0;
    char m_separator;
};

}  // namespace velloran
