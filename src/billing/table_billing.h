#pragma once

#include "billing/billing_rule.h"
#include "billing/money.h"

#include "calendar/table/event_table.h"

#include <QList>
#include <QString>

#include <vector>

namespace velloran {

class FilterIndex;

// A listed row's time as billing sees it. An all-day event is listed from noon to noon, so a
// row from 12:00:00 to 12:00:00 of a later day counts as that many days.
RowTime rowTimeOf(const EventTable &table, int row);
RowTime rowTimeOf(const RowKeys &keys);

// Which rule bills each row of a table, and for how many minutes. Kept by stored row, listed or
// not, so it holds while the table is sorted or filtered; a table built again needs a new one.
class TableBilling {
public:
    static constexpr int kUnassigned = -1;

    TableBilling(const EventTable &table, QList<BillingRule> rules);
    // The same with the table's cells already folded for search (the filter field's index).
    TableBilling(const EventTable &table, const FilterIndex &index, QList<BillingRule> rules);

    const QList<BillingRule> &rules() const { return m_rules; }
    // For a listed row: the index of the first rule that keeps it, or kUnassigned.
    int ruleOf(int row) const;
    qint64 billableMinutesOf(int row) const;
    // The client of a listed row; empty when no rule keeps it.
    QString clientOf(int row) const;

private:
    struct Billed {
        int rule = kUnassigned;
        qint64 minutes = 0;
    };
    void assign(const EventTable &table, const FilterIndex &index);

    const EventTable *m_table;
    QList<BillingRule> m_rules;
    std::vector<Billed> m_stored;  // by stored row
};

// Listed rows added up: hours as the table sums them (each row's rounded hundredths), billable
// minutes, and the charges at the rules' rates.
struct BillingSum {
    int events = 0;
    qint64 hundredths = 0;
    qint64 billableMinutes = 0;
    Charges charges;

    void addRow(const EventTable &table, const TableBilling &billing, int row);
    // The same for a row whose hours (in hundredths) are known.
    void addRow(qint64 rowHundredths, const TableBilling &billing, int row);
};

// The listed rows summed per client, in the order of the rules that name them; the rows no rule
// keeps come last, under an empty name, when there are any.
// The clients the rules name, each once, in the order of the rules (names trimmed), and for
// each rule its client's place among them.
struct RuleClients {
    QStringList clients;
    QList<qsizetype> placeOfRule;
};
RuleClients ruleClients(const QList<BillingRule> &rules);

struct ClientSum {
    QString client;
    BillingSum sum;
};
QList<ClientSum> clientSums(const EventTable &table, const TableBilling &billing);

}  // namespace velloran
