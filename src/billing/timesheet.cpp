/*
 * Builds a printable timesheet from a table's listed rows, grouped into one section per trimmed
 * client name in rule order, with the rows no rule keeps in a final section under an empty name.
 * Each section gets its rows' texts through rowOf, sums them in a BillingSum and marks which rules
 * billed them. A grand BillingSum adds every row once, so the grand total's rates come from all
 * the rules used. Texts use the form's decimal separator, and an empty charge is written in the
 * first rule's currency.
 */
#include "billing/timesheet.h"

#include "billing/billed_totals.h"
#include "billing/money.h"
#include "billing/table_billing.h"
#include "calendar/table/cell_formatter.h"
#include "calendar/table/columns.h"
#include "calendar/table/date_range.h"
#include "calendar/table/event_table.h"

#include <QDateTime>
#include <QLocale>

namespace velloran {

namespace {

QString timeText(const QDateTime &moment)
{
    return QLocale().toString(moment.time(), QLocale::ShortFormat);
}

TimesheetRow rowOf(const EventTable &table, const TableBilling &billing, int row, char separator)
{
    const RowKeys keys = table.keys(row);
    const QDateTime start = QDateTime::fromSecsSinceEpoch(keys.start);
    TimesheetRow printed;
    printed.date = abbreviatedDate(start.date());
    printed.start = timeText(start);
    // An end on the start's day shows only its time; an event that ends on a later day prints that
    // day's date before the time.
    if (keys.hasEnd) {
        const QDateTime end = QDateTime::fromSecsSinceEpoch(keys.end);
        printed.end = end.date() == start.date()
                          ? timeText(end)
                          : abbreviatedDate(end.date()) + u' ' + timeText(end);
    }
    printed.summary = table.modelCellText(row, Summary);
    printed.description = table.modelCellText(row, Description);
    printed.hours = table.modelCellText(row, Hours);
    // Without rules the billable text stays empty, as the sheet is not billed.
    if (!billing.rules().isEmpty())
        printed.billable = hoursText(hundredthsOfHours(billing.billableMinutesOf(row)), separator);
    return printed;
}

// An amount in each currency with its code: "4.462,50 EUR", "10,00 EUR + 5,00 USD".
QString amountText(const Charges &charges, const QString &currency, char separator)
{
    const auto withCode = [&](qint64 minor, const QString &code) {
        const QString text = groupedMinorUnitsText(minor, code, separator);
        return code.isEmpty() ? text : text + u' ' + code;
    };
    // With nothing charged, a zero amount is written in the given currency, which makeTimesheet
    // takes from the first rule.
    if (charges.isEmpty())
        return withCode(0, currency);
    QStringList parts;
    for (const auto &[code, amount] : charges.amounts())
        parts.append(withCode(amount, code));
    return parts.join(QStringLiteral(" + "));
}

// The rates of the billable rules a client's rows were billed by, each once.
QString ratesText(const QList<BillingRule> &rules, const QList<bool> &used, char separator)
{
    QStringList rates;
    for (int at = 0; at < rules.size(); ++at) {
        const BillingRule &rule = rules.at(at);
        // Rules not used by these rows and non-billable rules add no rate, and identical rate
        // texts from several rules appear once.
        if (!used.at(at) || !rule.billable)
            continue;
        QString rate = groupedMinorUnitsText(rule.rate, rule.currency, separator);
        if (!rule.currency.isEmpty())
            rate += u' ' + rule.currency;
        rate += QStringLiteral("/h");
        if (!rates.contains(rate))
            rates.append(rate);
    }
    return rates.join(QStringLiteral(" / "));
}

TimesheetTotals totalsOf(const BillingSum &sum, const QString &rates, const QString &currency,
                         char separator)
{
    return {sum.events, hoursText(sum.hundredths, separator),
            hoursText(hundredthsOfHours(sum.billableMinutes), separator), rates,
            amountText(sum.charges, currency, separator)};
}

QString periodText(const DateRange &period)
{
    return abbreviatedDate(period.from.date()) + QStringLiteral(" – ") +
           abbreviatedDate(period.to.date());
}

}  // namespace

Timesheet makeTimesheet(const EventTable &table, const TableBilling &billing,
                        const DateRange &period, const TimesheetForm &form)
{
    Timesheet sheet;
    sheet.yourName = form.yourName;
    sheet.period = periodText(period);
    sheet.billed = !billing.rules().isEmpty();
    sheet.withDescription = form.withDescription;
    const QList<BillingRule> &rules = billing.rules();
    const QString currency = rules.isEmpty() ? QString() : rules.first().currency;

    // Sections by client name, in the order of the rules; the unassigned rows last.
    QStringList clients;
    for (const BillingRule &rule : rules) {
        if (!clients.contains(rule.client.trimmed()))
            clients.append(rule.client.trimmed());
    }
    // The empty name collects the rows clientOf gives no client, and rowsOf holds one row list per
    // entry of clients.
    clients.append(QString());
    QList<QList<int>> rowsOf(clients.size());
    for (int row = 0; row < table.rowCount(); ++row)
        rowsOf[clients.indexOf(billing.clientOf(row))].append(row);

    BillingSum grand;
    QList<bool> usedByAll(rules.size(), false);
    for (qsizetype at = 0; at < clients.size(); ++at) {
        // Clients whose rules keep no listed row get no section.
        if (rowsOf.at(at).isEmpty())
            continue;
        TimesheetSection section;
        // Without billing the one section is left unnamed.
        section.client = sheet.billed ? clientCellName(clients.at(at)) : QString();
        BillingSum sum;
        QList<bool> used(rules.size(), false);
        for (const int row : rowsOf.at(at)) {
            section.rows.append(rowOf(table, billing, row, form.separator));
            sum.addRow(table, billing, row);
            // grand sees each row once, through that row's own section, so it adds up every listed
            // row.
            grand.addRow(table, billing, row);
            // used marks rules for this section's rate text, and usedByAll marks them for the
            // grand total's.
            if (const int rule = billing.ruleOf(row); rule != TableBilling::kUnassigned)
                used[rule] = usedByAll[rule] = true;
        }
        section.totals =
            totalsOf(sum, ratesText(rules, used, form.separator), currency, form.separator);
        sheet.sections.append(section);
    }
    sheet.grandTotal =
        totalsOf(grand, ratesText(rules, usedByAll, form.separator), currency, form.separator);
    return sheet;
}

}  // namespace velloran
