/*
 * Builds a per-group totals table with events, hours, share of all hours and, optionally, billable
 * hours, rate and amount. One constructor groups rows as the totals do; the other groups them by
 * each billing rule's client. Both sum billable minutes into a flat array with one cell per group
 * and rule, then addBilling turns it into charges and frees it. sortBy reorders the groups, and
 * heading() and cellText() render the cells through m_columns.
 */
#include "billing/billed_totals.h"

#include "billing/table_billing.h"
#include "calendar/table/cell_formatter.h"
#include "calendar/table/event_table.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <tuple>

namespace velloran {

QString clientCellName(const QString &client)
{
    return client.isEmpty() ? QStringLiteral("(unassigned)") : client;
}

BilledTotals::BilledTotals(const EventTable &table, const TableBilling &billing,
                           TotalsGrouping grouping, char separator, BilledColumns columns)
    : m_grouping(grouping),
      // The group column is headed as in the totals.
      m_groupHeading(TotalsTable(EventTable(), grouping, separator).heading(0)),
      m_separator(separator)
{
    setColumns(columns);
    // The rule count must be set before any addGroup, which grows m_minutesByRule by m_ruleCount
    // cells per group.
    m_ruleCount = billing.rules().size();
    // One pass, as the totals sum: groups in the order first met.
    RowGroups groups(table, grouping);
    for (int row = 0; row < table.rowCount(); ++row) {
        const RowKeys keys = table.keys(row);
        // A row without an end counts as an event but adds no hours.
        const qint64 hundredths = keys.hasEnd ? hundredthsOfHours(keys.minutes) : 0;
        m_total += hundredths;
        const int rule = billing.ruleOf(row);
        const qint64 minutes =
            rule == TableBilling::kUnassigned ? 0 : billing.billableMinutesOf(row);
        // A row may fall in several groups; a number equal to the present count is a group met for
        // the first time, so each group's number is its index until the sort.
        for (const qsizetype number : groups.of(row)) {
            if (number == m_groups.size())
                addGroup(groups.names().at(number));
            Group &group = m_groups[number];
            ++group.events;
            group.hundredths += hundredths;
            if (minutes > 0)
                m_minutesByRule[size_t(group.slot * m_ruleCount + rule)] += minutes;
        }
    }
    // As the totals order them: by hours, largest first (equal hours by name); days, weeks and
    // months in time order.
    const bool time = isTimeGrouping(grouping);
    // Sorting moves the groups but not their slots, so addBilling still finds each group's minutes
    // afterwards.
    std::sort(m_groups.begin(), m_groups.end(), [time](const Group &a, const Group &b) {
        if (time || a.hundredths == b.hundredths)
            return a.name < b.name;
        return a.hundredths > b.hundredths;
    });
    // Names become cell text only after sorting, so the sort compares the raw names.
    for (Group &group : m_groups)
        group.name = TotalsTable::cellName({group.name, 0, 0});
    addBilling(billing);
}

// Groups follow ruleClients' order of clients and are not sorted; rows without a rule go to the
// group added last.
BilledTotals::BilledTotals(const EventTable &table, const TableBilling &billing, char separator,
                           BilledColumns columns)
    : m_groupHeading(QStringLiteral("Client")), m_separator(separator)
{
    setColumns(columns);
    m_ruleCount = billing.rules().size();
    const RuleClients clients = ruleClients(billing.rules());
    for (const QString &client : clients.clients)
        addGroup(client);
    addGroup(clientCellName({}));
    const QList<qsizetype> &groupOfRule = clients.placeOfRule;
    for (int row = 0; row < table.rowCount(); ++row) {
        const RowKeys keys = table.keys(row);
        const qint64 hundredths = keys.hasEnd ? hundredthsOfHours(keys.minutes) : 0;
        m_total += hundredths;
        const int rule = billing.ruleOf(row);
        Group &group =
            m_groups[rule == TableBilling::kUnassigned ? m_groups.size() - 1 : groupOfRule[rule]];
        ++group.events;
        group.hundredths += hundredths;
        if (rule != TableBilling::kUnassigned)
            m_minutesByRule[size_t(group.slot * m_ruleCount + rule)] +=
                billing.billableMinutesOf(row);
    }
    // Empty clients, and the unassigned group when no row lacks a rule, are dropped after summing;
    // slots keep addBilling's lookups right.
    m_groups.removeIf([](const Group &group) { return group.events == 0; });
    addBilling(billing);
}

BilledTotals::Group &BilledTotals::addGroup(const QString &name)
{
    // Each new group gets the next slot and its own m_ruleCount zeroed cells.
    m_groups.append({name, 0, 0, 0, m_groups.size(), {}, -1, false});
    m_minutesByRule.resize(m_minutesByRule.size() + size_t(m_ruleCount));
    return m_groups.last();
}

void BilledTotals::setColumns(BilledColumns columns)
{
    // Four columns are always shown; billing adds Billable hours and Amount, and Rate appears only
    // when both flags are set.
    m_columns = {Column::Group, Column::Events, Column::Hours, Column::Share};
    if (columns.billing)
        m_columns.append(Column::Billable);
    if (columns.billing && columns.rate)
        m_columns.append(Column::Rate);
    if (columns.billing)
        m_columns.append(Column::Amount);
}

// Each group's minutes by rule charged at the rules' rates: the same sums, exactly, as charging
// row by row, for a multiplication per rule instead of one per row.
void BilledTotals::addBilling(const TableBilling &billing)
{
    for (const BillingRule &rule : billing.rules()) {
        m_rates.append(rule.rate);
        m_currencies.append(rule.currency);
    }
    if (!m_currencies.isEmpty())
        m_currency = m_currencies.first();
    for (Group &group : m_groups) {
        for (int rule = 0; rule < m_ruleCount; ++rule) {
            const qint64 minutes = m_minutesByRule[size_t(group.slot * m_ruleCount + rule)];
            if (minutes <= 0)
                continue;
            group.billableMinutes += minutes;
            group.charges.add(m_currencies[rule], minutes, m_rates[rule]);
            // rateRule is the first rule with minutes in the group; another such rule with a
            // different rate or currency marks the group as mixed.
            if (group.rateRule < 0)
                group.rateRule = rule;
            else if (m_rates[rule] != m_rates[group.rateRule] ||
                     m_currencies[rule] != m_currencies[group.rateRule])
                group.mixedRates = true;
        }
    }
    // The per-rule minutes are needed only here, so the array is released.
    m_minutesByRule = {};
}

QList<TotalsGroup> BilledTotals::groups() const
{
    QList<TotalsGroup> groups;
    groups.reserve(m_groups.size());
    for (const Group &group : m_groups) {
        // The totals' groups carry the names the totals keep: "(none)" as no name.
        const bool none = m_grouping && group.name == TotalsTable::cellName({});
        groups.append({none ? QString() : group.name, group.events, group.hundredths});
    }
    return groups;
}

QString BilledTotals::totalHoursText() const
{
    return hoursText(m_total, m_separator);
}

// Amounts of every currency are added as plain numbers; the sum serves only as the Amount sort
// key.
qint64 BilledTotals::amountSum(const Group &group) const
{
    qint64 sum = 0;
    for (const auto &[code, amount] : group.charges.amounts())
        sum += amount;
    return sum;
}

void BilledTotals::sortBy(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const Column kind = m_columns.at(column);
    const auto rateKey = [this](const Group &group) {
        // No rate sorts before a single rate, which sorts by its value, and a single rate sorts
        // before a mixed rate.
        const int kindOfRate = group.mixedRates ? 2 : group.rateRule < 0 ? 0 : 1;
        return std::pair(kindOfRate, kindOfRate == 1 ? m_rates[group.rateRule] : 0);
    };
    const auto compare = [&](const Group &a, const Group &b) {
        const auto sign = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
        switch (kind) {
        case Column::Group:
            return collator.compare(a.name, b.name);
        case Column::Events:
            return sign(a.events, b.events);
        case Column::Hours:
        case Column::Share:
            return sign(a.hundredths, b.hundredths);
        case Column::Billable:
            return sign(a.billableMinutes, b.billableMinutes);
        case Column::Rate:
            return sign(rateKey(a), rateKey(b));
        case Column::Amount:
            return sign(amountSum(a), amountSum(b));
        }
        return 0;
    };
    // The stable sort keeps the present order among equal keys, so sorting by one column after
    // another keeps the earlier order within ties.
    std::stable_sort(m_groups.begin(), m_groups.end(), [&](const Group &a, const Group &b) {
        const int sign = compare(a, b);
        return order == Qt::AscendingOrder ? sign < 0 : sign > 0;
    });
}

QString BilledTotals::heading(int column) const
{
    switch (m_columns.at(column)) {
    case Column::Group:
        return m_groupHeading;
    case Column::Events:
        return QStringLiteral("Events");
    case Column::Hours:
        return QStringLiteral("Hours");
    case Column::Share:
        return QStringLiteral("Share");
    case Column::Billable:
        return QStringLiteral("Billable hours");
    case Column::Rate:
        return QStringLiteral("Rate");
    case Column::Amount:
        return QStringLiteral("Amount");
    }
    return {};
}

QString BilledTotals::cellText(int row, int column) const
{
    const Group &group = m_groups.at(row);
    switch (m_columns.at(column)) {
    case Column::Group:
        return group.name;
    case Column::Events:
        return QString::number(group.events);
    case Column::Hours:
        return hoursText(group.hundredths, m_separator);
    case Column::Share: {
        // Percent with one decimal: hundredths of hours to tenths of a percent, rounded.
        const qint64 tenths = m_total > 0 ? (group.hundredths * 1000 + m_total / 2) / m_total : 0;
        return QString::number(tenths / 10) + QLatin1Char(m_separator) +
               QString::number(tenths % 10) + QStringLiteral(" %");
    }
    case Column::Billable:
        // Billable minutes are turned into hundredths of hours, so they show like the Hours
        // column.
        return hoursText(hundredthsOfHours(group.billableMinutes), m_separator);
    case Column::Rate:
        if (group.mixedRates)
            return QStringLiteral("mixed");
        // A group with no billable minutes has no rate rule and an empty Rate cell.
        if (group.rateRule < 0)
            return {};
        return minorUnitsText(m_rates[group.rateRule], m_currencies[group.rateRule], m_separator);
    case Column::Amount:
        return group.charges.text(m_separator, m_currency);
    }
    return {};
}

}  // namespace velloran
