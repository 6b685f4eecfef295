/*
 * Turns the event table, and with billing its per-client sums, into the workbook's sheets, each
 * written in one pass through a SheetXml: first the widths known up front, then the heading row as
 * row 0, then the data rows, and last the widths the texts widened, which works because a sheet's
 * head is built when it is finished. Typed columns become numbers in a date, hours or count style;
 * the rest become the table's own text.
 */
#include "export/xlsx_sheets.h"

#include "billing/billed_totals.h"
#include "billing/table_billing.h"
#include "calendar/table/cell_formatter.h"
#include "calendar/table/columns.h"
#include "calendar/table/event_table.h"
#include "export/xlsx_sheet_xml.h"
#include "export/xlsx_workbook.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velloran {

namespace {

// The widest a column is drawn, in characters of its texts (two more give the room around them).
constexpr int kWidestColumn = 58;
// Noon, 43200 seconds, adds 0.5 to the day's serial.
constexpr double kSecondsPerDay = 24 * 60 * 60;

// Excel counts days from 30 December 1899 and cannot show a date before 1 March 1900 (its
// calendar holds a 29 February 1900 that never was), so such a date is written as the table's
// text.
const QDate kExcelEpoch(1899, 12, 30);
const QDate kFirstExcelDate(1900, 3, 1);

// How wide a column of the table is drawn before its rows are written: for its typed cells the
// width of their form, for texts their heading, widened by the texts as they are written.
int columnWidth(const EventTable &table, int column)
{
    const int heading = int(table.heading(column).size());
    // Typed columns are at least as wide as their format: 10 for yyyy-mm-dd, 16 for yyyy-mm-dd
    // hh:mm.
    switch (table.columns().at(column)) {
    case FromDate:
    case ToDate:
        return std::max(heading, 10);
    case StartAt:
    case EndAt:
        return std::max(heading, 16);
    case LineNo:
    case Hours:
        return std::max(heading, 6);
    default:
        return heading;
    }
}

// Draws a column as wide as that many characters of its texts, kept between 4 and kWidestColumn.
void setWidth(SheetXml &sheet, int column, int characters)
{
    sheet.setWidth(column, std::clamp(characters, 4, kWidestColumn));
}

// The characters of a UTF-8 text, counted up to `most`.
int charactersUpTo(std::string_view utf8, int most)
{
    int characters = 0;
    for (const char byte : utf8) {
        // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) start a character: "Zürich"
        // has 7 bytes and counts 6. Stopping at most spares walking a long text, whose width is
        // clamped there anyway.
        if ((byte & 0xC0) != 0x80 && ++characters >= most)
            break;
    }
    return characters;
}

double hoursOf(qint64 minutes)
{
    // Hours cells hold whole hundredths from hundredthsOfHours, matching the 0.00 of HoursStyle.
    return double(hundredthsOfHours(minutes)) / 100;
}

void writeHeadings(SheetXml &sheet, const QStringList &headings)
{
    // The heading is always row 0, so data row r goes to sheet row r + 1.
    sheet.startRow(0);
    for (int column = 0; column < headings.size(); ++column)
        sheet.text(column, headings[column], HeadingStyle);
    sheet.endRow();
}

// A date, or a date and time; false for a day Excel cannot show, which is left unwritten.
bool writeMoment(SheetXml &sheet, int column, QDate date, int secondOfDay, bool withTime)
{
    if (date < kFirstExcelDate)
        return false;
    // Whole days since kExcelEpoch in DateStyle; with a time, a fraction is added: 1 March 1900 is
    // 61, and at 06:00 it becomes 61 + 21600 / 86400 = 61.25.
    const qint64 day = kExcelEpoch.daysTo(date);
    if (withTime)
        sheet.number(column, double(day) + secondOfDay / kSecondsPerDay, DateTimeStyle);
    else
        sheet.integer(column, day, DateStyle);
    return true;
}

// Writes a cell as the table's text, as the CSV export has it, and widens its column to fit.
void writeText(SheetXml &sheet, const EventTable &table, int row, int column, int &width)
{
    const size_t start = sheet.beginText(column);
    table.appendCellUtf8(row, column, sheet.buffer());
    const std::string_view text = std::string_view(sheet.buffer()).substr(start);
    // The text is appended straight into the sheet's buffer and measured there. Bytes bound
    // characters from above, so characters are counted only when the bytes pass the width:
    // "Zürich" at width 6 has 7 bytes, counts 6, and the width stays 6.
    if (qsizetype(text.size()) > width)  // never fewer bytes than characters
        width = std::max(width, charactersUpTo(text, kWidestColumn));
    sheet.endText(start);
}

void writeEventRow(SheetXml &sheet, const EventTable &table, int row, std::vector<int> &widths)
{
    const Occurrence times = table.times(row);
    const std::optional<LocalMoment> &end = times.end;
    for (int column = 0; column < table.columnCount(); ++column) {
        const int model = table.columns().at(column);
        bool written = true;
        // written stays true where a typed cell is meant to stay empty, as ToDate, EndAt and Hours
        // of an event without an end; it turns false for untyped columns and for dates Excel
        // cannot show, which then get the table's text.
        switch (model) {
        case LineNo:
            sheet.integer(column, table.keys(row).lineNo, LineNoStyle);
            break;
        case FromDate:
        case StartAt:
            written = writeMoment(sheet, column, times.start.date, times.start.secondOfDay,
                                  model == StartAt);
            break;
        case ToDate:
        case EndAt:
            written =
                !end || writeMoment(sheet, column, end->date, end->secondOfDay, model == EndAt);
            break;
        case Hours:
            if (end)
                sheet.number(column, hoursOf(minutesBetween(times.start, *end)), HoursStyle);
            break;
        default:
            written = false;
        }
        if (!written)
            writeText(sheet, table, row, column, widths[size_t(column)]);
    }
}

QString eventsTooLong(const EventTable &table)
{
    return QStringLiteral(
               "the table has %L1 rows, more than the %L2 an Excel sheet holds under "
               "its heading.")
        .arg(table.rowCount())
        .arg(SheetXml::kMostRows - 1);
}

QString addEventsSheet(XlsxWorkbook &workbook, const EventTable &table, const TableBilling *billing)
{
    // Row 0 is the heading, so a table of kMostRows rows would need one row more than a sheet
    // holds.
    if (table.rowCount() >= SheetXml::kMostRows)
        return eventsTooLong(table);
    QStringList headings = table.headings();
    if (billing)
        headings << QStringLiteral("Billable hours") << QStringLiteral("Client");
    // With billing, Billable hours sits at index columns and Client at columns + 1, after the
    // table's own columns.
    SheetXml sheet(int(headings.size()));
    sheet.setSelected(true);
    sheet.freezeHeadingRow(!headings.isEmpty());
    const int columns = table.columnCount();
    std::vector<int> widths;
    for (int column = 0; column < columns; ++column)
        widths.push_back(columnWidth(table, column));
    // The billing columns' widths are fixed before the rows; widths only has entries for the
    // table's columns, which the texts may widen.
    if (billing) {
        setWidth(sheet, columns, int(headings[columns].size()));
        setWidth(sheet, columns + 1, 20);
    }
    writeHeadings(sheet, headings);
    // Once the sheet is too big the remaining rows are skipped; the sheet is still added and the
    // reason returned.
    for (int row = 0; row < table.rowCount() && !sheet.isTooBig(); ++row) {
        sheet.startRow(row + 1);
        writeEventRow(sheet, table, row, widths);
        if (billing) {
            // An unassigned row leaves Billable hours empty but still gets its Client cell.
            if (billing->ruleOf(row) != TableBilling::kUnassigned)
                sheet.number(columns, hoursOf(billing->billableMinutesOf(row)), HoursStyle);
            sheet.text(columns + 1, clientCellName(billing->clientOf(row)));
        }
        sheet.endRow();
    }
    for (int column = 0; column < columns; ++column)
        setWidth(sheet, column, widths[size_t(column)]);
    workbook.addSheet(QStringLiteral("Events"), sheet);
    if (sheet.isTooBig())
        return QStringLiteral("the Events sheet would pass 4 GiB, more than this program writes.");
    return {};
}

double moneyOf(qint64 minor, const QString &currency)
{
    // 12345 minor units with two digits give 123.45.
    return double(minor) / std::pow(10.0, minorDigits(currency));
}

// The client's rate when all its rules bill at one rate in one currency.
std::optional<std::pair<qint64, QString>> rateOf(const QString &client,
                                                 const QList<BillingRule> &rules)
{
    std::optional<std::pair<qint64, QString>> rate;
    for (const BillingRule &rule : rules) {
        // The first rule naming the client, after trimming, sets the rate; a later one with
        // another rate or currency gives none. A client no rule names also gets none, which is
        // written as "several".
        if (rule.client.trimmed() != client)
            continue;
        const std::pair<qint64, QString> own(rule.rate, rule.currency);
        if (rate && *rate != own)
            return std::nullopt;
        rate = own;
    }
    return rate;
}

void writeClientRow(SheetXml &sheet, XlsxWorkbook &workbook, const ClientSum &client,
                    const TableBilling &billing)
{
    const BillingSum &sum = client.sum;
    sheet.text(0, clientCellName(client.client));
    sheet.integer(1, sum.events, CountStyle);
    sheet.number(2, double(sum.hundredths) / 100, HoursStyle);
    sheet.number(3, hoursOf(sum.billableMinutes), HoursStyle);
    // A row with an empty client name stops after the four count and hours columns.
    if (client.client.isEmpty())
        return;
    if (const auto rate = rateOf(client.client, billing.rules()))
        sheet.number(4, moneyOf(rate->first, rate->second), workbook.moneyStyle(rate->second));
    else
        sheet.text(4, QStringLiteral("several"));
    const auto amounts = sum.charges.amounts();
    if (amounts.size() > 1)
        return sheet.text(5, sum.charges.text('.'));
    // With no charges the amount is 0 in the first rule's currency, still in a money style.
    const QString currency =
        amounts.isEmpty() ? billing.rules().value(0).currency : amounts[0].first;
    const qint64 minor = amounts.isEmpty() ? 0 : amounts[0].second;
    sheet.number(5, moneyOf(minor, currency), workbook.moneyStyle(currency));
}

void addTotalsSheet(XlsxWorkbook &workbook, const EventTable &table, const TableBilling &billing)
{
    const QStringList headings = {QStringLiteral("Client"), QStringLiteral("Events"),
                                  QStringLiteral("Hours"),  QStringLiteral("Billable hours"),
                                  QStringLiteral("Rate"),   QStringLiteral("Amount")};
    SheetXml sheet(int(headings.size()));
    sheet.freezeHeadingRow(true);
    const QList<ClientSum> clients = clientSums(table, billing);
    // 6 is the length of the Client heading.
    int longestName = 6;
    for (const ClientSum &client : clients)
        longestName = std::max(longestName, int(clientCellName(client.client).size()));
    setWidth(sheet, 0, longestName);
    // Rate and Amount, columns 4 and 5, are 14 wide; the others are as wide as their headings.
    for (int column = 1; column < headings.size(); ++column)
        setWidth(sheet, column, column >= 4 ? 14 : int(headings[column].size()));
    writeHeadings(sheet, headings);
    for (int at = 0; at < clients.size(); ++at) {
        sheet.startRow(at + 1);
        writeClientRow(sheet, workbook, clients[at], billing);
        sheet.endRow();
    }
    workbook.addSheet(QStringLiteral("Totals"), sheet);
}

}  // namespace

QString addXlsxSheets(XlsxWorkbook &workbook, const EventTable &table, const TableBilling *billing)
{
    const QString error = addEventsSheet(workbook, table, billing);
    // Totals is added only when Events succeeded.
    if (error.isEmpty() && billing)
        addTotalsSheet(workbook, table, *billing);
    return error;
}

}  // namespace velloran
