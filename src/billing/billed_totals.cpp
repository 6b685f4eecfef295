#include "billing/billed_totals.h"

#include "billing/table_billing.h"
#include "calendar/cell_formatter.h"
#include "calendar/columns.h"
#include "calendar/event_table.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

namespace velloran {

namespace {

QString timeGroupName(QDate day, TotalsGrouping grouping)
{
    switch (grouping) {
    case TotalsGrouping::Week:
        return weekStart(day, QLocale().firstDayOfWeek()).toString(Qt::ISODate);
    case TotalsGrouping::Month:
        return day.toString(QStringLiteral("yyyy-MM"));
    default:
        return day.toString(Qt::ISODate);
    }
}

// The names of the groups a row counts in, as the totals name them.
QStringList groupsOfRow(const EventTable &table, int row, TotalsGrouping grouping)
{
    QStringList names;
    switch (grouping) {
    case TotalsGrouping::Summary:
        names = {table.modelCellText(row, Summary).trimmed()};
        break;
    case TotalsGrouping::Location:
        names = {table.modelCellText(row, Location).trimmed()};
        break;
    case TotalsGrouping::Categories:
        names = categoriesOf(table.modelCellText(row, Categories));
        break;
    case TotalsGrouping::Attendees:
        names = attendeesOf(table.modelCellText(row, Attendees));
        break;
    default:
        names = {
            timeGroupName(QDateTime::fromSecsSinceEpoch(table.keys(row).start).date(), grouping)};
    }
    return names.isEmpty() ? QStringList{QString()} : names;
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
    QHash<QString, BillingSum> sums;
    for (int row = 0; row < table.rowCount(); ++row) {
        for (const QString &name : groupsOfRow(table, row, grouping))
            sums[name].addRow(table, billing, row);
    }
    const TotalsTable totals(table, grouping, separator);
    for (int column = 0; column < totals.columnCount(); ++column)
        m_headings.append(totals.heading(column));
    m_headings << kBillableHours << kAmount;
    for (int row = 0; row < totals.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < totals.columnCount(); ++column)
            cells.append(totals.cellText(row, column));
        const BillingSum sum = sums.value(totals.groups().at(row).name);
        cells << billedText(sum, separator) << amountText(sum, billing, separator);
        m_rows.append(cells);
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
