/*
 * Works out once per table which billing rule keeps each stored row and how many billable minutes
 * it has, then answers for listed rows by mapping each to its stored row. The constructors run
 * assign, which matches the rules' filters through a FilterIndex in rule order, so the first
 * matching rule wins. BillingSum adds listed rows into events, hundredths of hours, billable
 * minutes and per-currency charges. clientSums groups those sums by the trimmed client names that
 * ruleClients collects from the rules.
 */
#include "billing/table_billing.h"

#include "calendar/table/cell_formatter.h"
#include "calendar/table/event_table.h"
#include "calendar/table/filter_index.h"
#include "calendar/table/row_filter.h"

#include <QDateTime>

#include <algorithm>

namespace velloran {

RowTime rowTimeOf(const EventTable &table, int row)
{
    return rowTimeOf(table.keys(row));
}

RowTime rowTimeOf(const RowKeys &keys)
{
    RowTime time{keys.hasEnd ? keys.minutes : 0, keys.hasEnd, 0};
    // Noon to noon is at least a day less the hour a clock change may take.
    if (!keys.hasEnd || keys.minutes < 23 * 60)
        return time;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(keys.start);
    const QDateTime end = QDateTime::fromSecsSinceEpoch(keys.end);
    const QTime noon(12, 0);
    // Example: 12:00 on 3 March to 12:00 on 5 March gives allDays 2, while a start or end off noon
    // leaves allDays 0.
    if (start.time() == noon && end.time() == noon && end.date() > start.date())
        time.allDays = int(start.date().daysTo(end.date()));
    return time;
}

TableBilling::TableBilling(const EventTable &table, QList<BillingRule> rules)
    : m_table(&table), m_rules(std::move(rules)), m_stored(size_t(table.storedRowCount()))
{
    // With no rules or no rows, assign is skipped and every stored row stays kUnassigned with zero
    // minutes.
    if (!m_rules.isEmpty() && !m_stored.empty())
        assign(table, FilterIndex(table));
}

TableBilling::TableBilling(const EventTable &table, const FilterIndex &index,
                           QList<BillingRule> rules)
    : m_table(&table), m_rules(std::move(rules)), m_stored(size_t(table.storedRowCount()))
{
    if (!m_rules.isEmpty() && !m_stored.empty())
        assign(table, index);
}

void TableBilling::assign(const EventTable &table, const FilterIndex &index)
{
    size_t left = m_stored.size();
    // Rules are tried in order and a row is taken only while it is unassigned, so the first rule
    // whose filter keeps it wins; the loop stops once every row has a rule.
    for (int rule = 0; rule < m_rules.size() && left > 0; ++rule) {
        // kept is indexed by stored row, the same index m_stored uses.
        const std::vector<bool> kept = index.matches(parseRowFilter(m_rules.at(rule).filter));
        for (size_t stored = 0; stored < m_stored.size(); ++stored) {
            if (kept[stored] && m_stored[stored].rule == kUnassigned) {
                m_stored[stored].rule = rule;
                --left;
            }
        }
    }
    // Minutes are worked out only for assigned rows, since billableMinutes needs the rule;
    // unassigned rows keep 0.
    for (size_t stored = 0; stored < m_stored.size(); ++stored) {
        Billed &billed = m_stored[stored];
        if (billed.rule != kUnassigned)
            billed.minutes = billableMinutes(m_rules.at(billed.rule),
                                             rowTimeOf(table.storedRowKeys(int(stored))));
    }
}

int TableBilling::ruleOf(int row) const
{
    return m_stored[size_t(m_table->storedRow(row))].rule;
}

qint64 TableBilling::billableMinutesOf(int row) const
{
    return m_stored[size_t(m_table->storedRow(row))].minutes;
}

QString TableBilling::clientOf(int row) const
{
    const int rule = ruleOf(row);
    return rule == kUnassigned ? QString() : m_rules.at(rule).client.trimmed();
}

void BillingSum::addRow(const EventTable &table, const TableBilling &billing, int row)
{
    const RowKeys keys = table.keys(row);
    addRow(keys.hasEnd ? hundredthsOfHours(keys.minutes) : 0, billing, row);
}

void BillingSum::addRow(qint64 rowHundredths, const TableBilling &billing, int row)
{
    ++events;
    // Unassigned rows still count as events and add their hours, but they add nothing billable.
    hundredths += rowHundredths;
    const int rule = billing.ruleOf(row);
    if (rule == TableBilling::kUnassigned)
        return;
    const qint64 minutes = billing.billableMinutesOf(row);
    billableMinutes += minutes;
    const BillingRule &billed = billing.rules().at(rule);
    if (minutes > 0)
        charges.add(billed.currency, minutes, billed.rate);
}

RuleClients ruleClients(const QList<BillingRule> &rules)
{
    RuleClients found;
    for (const BillingRule &rule : rules) {
        const QString client = rule.client.trimmed();
        // Names equal after trimming share one place: clients "A", " B", "A " give clients [A, B]
        // and placeOfRule [0, 1, 0].
        qsizetype place = found.clients.indexOf(client);
        if (place < 0) {
            place = found.clients.size();
            found.clients.append(client);
        }
        found.placeOfRule.append(place);
    }
    return found;
}

QList<ClientSum> clientSums(const EventTable &table, const TableBilling &billing)
{
    const RuleClients clients = ruleClients(billing.rules());
    QList<ClientSum> sums;
    for (const QString &client : clients.clients)
        sums.append({client, {}});
    ClientSum unassigned;
    for (int row = 0; row < table.rowCount(); ++row) {
        const int rule = billing.ruleOf(row);
        (rule == TableBilling::kUnassigned ? unassigned : sums[clients.placeOfRule.at(rule)])
            .sum.addRow(table, billing, row);
    }
    sums.removeIf([](const ClientSum &sum) { return sum.sum.events == 0; });
    if (unassigned.sum.events > 0)
        sums.append(unassigned);
    return sums;
}

}  // namespace velloran
