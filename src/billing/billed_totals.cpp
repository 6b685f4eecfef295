#include "billing/billed_totals.h"

#include "billing/table_billing.h"
#include "calendar/table/cell_formatter.h"
#include "calendar/table/columns.h"
#include "calendar/table/event_table.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace velloran {

namespace {

// The listed rows summed by group in one pass, as the totals sum them, with the billing
// alongside: groups in the order first met.
struct BilledGroups {
    QStringList names;
    QList<BillingSum> sums;
    qint64 total = 0;  // hundredths of all the listed rows
};

BilledGroups billedGroups(const EventTable &table, const TableBilling &billing,
                          TotalsGrouping grouping)
{
    BilledGroups billed;
    QHash<QString, qsizetype> indexOf;
    for (int row = 0; row < table.rowCount(); ++row) {
        const RowKeys keys = table.keys(row);
        const qint64 hundredths = keys.hasEnd ? hundredthsOfHours(keys.minutes) : 0;
        billed.total += hundredths;
        for (const QString &name : groupsOfRow(table, row, grouping)) {
            auto found = indexOf.constFind(name);
            if (found == indexOf.cend()) {
                found = indexOf.insert(name, billed.names.size());
                billed.names.append(name);
                billed.sums.append(BillingSum());
            }
            billed.sums[*found].addRow(hundredths, billing, row);
        }
    }
    return billed;
}

// The groups' places in the totals' order: by their hours, largest first (equal hours by
// name); days, weeks and months in time order.
QList<qsizetype> totalsOrder(const BilledGroups &billed, TotalsGrouping grouping)
{
    QList<qsizetype> order(billed.names.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const qint64 x = billed.sums[a].hundredths;
        const qint64 y = billed.sums[b].hundredths;
        if (isTimeGrouping(grouping) || x == y)
            return billed.names[a] < billed.names[b];
        return x > y;
    });
    return order;
}

QString billedText(const BillingSum &sum, char separator)
{
    return hoursText(hundredthsOfHours(sum.billableMinutes), separator);
}

QString amountText(const BillingSum &sum, const TableBilling &billing, char separator)
{
    const QString currency = billing.rules().isEmpty() ? QString() : billing.rules()[0].currency;
    return sum.charges.text(separator, currency);
}

QString shareText(qint64 hundredths, qint64 total, char separator)
{
    const qint64 tenths = total > 0 ? (hundredths * 1000 + total / 2) / total : 0;
    return QString::number(tenths / 10) + QLatin1Char(separator) + QString::number(tenths % 10) +
           QStringLiteral(" %");
}

const QString kBillableHours = QStringLiteral("Billable hours");
const QString kAmount = QStringLiteral("Amount");

}  // namespace

QString clientCellName(const QString &client)
{
    return client.isEmpty() ? QStringLiteral("(unassigned)") : client;
}

BilledTotals::BilledTotals(const EventTable &table, const TableBilling &billing,
                           TotalsGrouping grouping, char separator)
{
    const BilledGroups billed = billedGroups(table, billing, grouping);
    // The group column is headed as in the totals.
    m_headings = {TotalsTable(EventTable(), grouping, separator).heading(0),
                  QStringLiteral("Events"),
                  QStringLiteral("Hours"),
                  QStringLiteral("Share"),
                  kBillableHours,
                  kAmount};
    for (const qsizetype at : totalsOrder(billed, grouping)) {
        const BillingSum &sum = billed.sums[at];
        m_rows.append({TotalsTable::cellName({billed.names[at], 0, 0}), QString::number(sum.events),
                       hoursText(sum.hundredths, separator),
                       shareText(sum.hundredths, billed.total, separator),
                       billedText(sum, separator), amountText(sum, billing, separator)});
    }
}

BilledTotals::BilledTotals(const EventTable &table, const TableBilling &billing, char separator)
{
    m_headings = {QStringLiteral("Client"), QStringLiteral("Events"), QStringLiteral("Hours"),
                  QStringLiteral("Share"),  kBillableHours,           kAmount};
    const QList<ClientSum> clients = clientSums(table, billing);
    qint64 total = 0;
    for (const ClientSum &client : clients)
        total += client.sum.hundredths;
    for (const auto &[client, sum] : clients) {
        m_rows.append({clientCellName(client), QString::number(sum.events),
                       hoursText(sum.hundredths, separator),
                       shareText(sum.hundredths, total, separator), billedText(sum, separator),
                       amountText(sum, billing, separator)});
    }
}

}  // namespace velloran
