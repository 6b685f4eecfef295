#include "export/xlsx_sheets.h"

#include "billing/billed_totals.h"
#include "billing/table_billing.h"
#include "calendar/table/cell_formatter.h"
#include "calendar/table/columns.h"
#include "calendar/table/event_table.h"
#include "export/xlsx_workbook.h"

#include <QByteArrayView>
#include <QDate>
#include <QHash>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace velloran {

namespace {

// The most characters Excel keeps in a cell.
constexpr qsizetype kMostCellCharacters = 32767;
// The widest a column is drawn, in characters of its texts (two more give the room around them).
constexpr int kWidestColumn = 58;
constexpr double kSecondsPerDay = 24 * 60 * 60;

// Excel counts days from 30 December 1899 and cannot show a date before 1 March 1900 (its
// calendar holds a 29 February 1900 that never was), so such a date is written as the table's
// text.
const QDate kExcelEpoch(1899, 12, 30);
const QDate kFirstExcelDate(1900, 3, 1);

// The text in UTF-8, cut to what a cell keeps (never inside a character).
QByteArray utf8Of(const QString &text)
{
    qsizetype kept = std::min(text.size(), kMostCellCharacters);
    if (kept < text.size() && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept).toUtf8();
}

// The formats of the cells, made once per workbook.
class Formats {
public:
    explicit Formats(lxw_workbook *workbook) : m_workbook(workbook)
    {
        heading = workbook_add_format(workbook);
        format_set_bold(heading);
        date = numberFormat("yyyy-mm-dd");
        dateTime = numberFormat("yyyy-mm-dd hh:mm");
        lineNo = numberFormat("0000");
        count = numberFormat("0");
        hours = numberFormat("0.00");
    }

    // Amounts in the currency's minor digits, followed by its code: "#,##0.00 "EUR"".
    lxw_format *money(const QString &currency)
    {
        auto found = m_money.constFind(currency);
        if (found != m_money.cend())
            return *found;
        const int digits = minorDigits(currency);
        QString pattern = QStringLiteral("#,##0");
        if (digits > 0)
            pattern += u'.' + QString(digits, u'0');
        if (!currency.isEmpty())
            pattern += QStringLiteral(" \"%1\"").arg(currency);
        return *m_money.insert(currency, numberFormat(pattern.toUtf8().constData()));
    }

    lxw_format *heading;
    lxw_format *date;
    lxw_format *dateTime;
    lxw_format *lineNo;
    lxw_format *count;
    lxw_format *hours;

private:
    lxw_format *numberFormat(const char *pattern)
    {
        lxw_format *format = workbook_add_format(m_workbook);
        format_set_num_format(format, pattern);
        return format;
    }

    lxw_workbook *m_workbook;
    QHash<QString, lxw_format *> m_money;
};

// Writes the cells of one sheet, keeping the first error.
class SheetWriter {
public:
    SheetWriter(lxw_worksheet *sheet, Formats &formats) : m_sheet(sheet), m_formats(&formats) {}

    void text(int row, int column, const QString &value, lxw_format *format = nullptr)
    {
        const QByteArray utf8 = utf8Of(value);
        if (!utf8.isEmpty())
            writeString(row, column, utf8.constData(), format);
    }
    // A cell's text in UTF-8 as a table appends it; one that is not valid UTF-8 (a damaged
    // calendar's) is repaired, and one longer than Excel keeps is cut.
    void tableText(int row, int column, const std::string &utf8)
    {
        const QByteArrayView view(utf8.data(), qsizetype(utf8.size()));
        if (view.isEmpty())
            return;
        if (view.size() <= kMostCellCharacters && view.isValidUtf8() && !view.contains('\0'))
            return writeString(row, column, utf8.c_str(), nullptr);
        text(row, column, QString::fromUtf8(view).remove(QChar(u'\0')));
    }
    void number(int row, int column, double value, lxw_format *format)
    {
        keep(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format));
    }
    // A date, or a date and time; false for a day Excel cannot show, which is left unwritten.
    bool moment(int row, int column, QDate date, int secondOfDay, bool withTime)
    {
        if (date < kFirstExcelDate)
            return false;
        const double day = double(kExcelEpoch.daysTo(date));
        if (withTime)
            number(row, column, day + secondOfDay / kSecondsPerDay, m_formats->dateTime);
        else
            number(row, column, day, m_formats->date);
        return true;
    }
    void headings(const QStringList &names)
    {
        for (int column = 0; column < names.size(); ++column)
            text(0, column, names[column], m_formats->heading);
    }
    // Widths may be set after the rows: the library writes them at the sheet's head on closing.
    void width(int column, int characters)
    {
        keep(worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column),
                                  std::clamp(characters + 2, 6, kWidestColumn + 2), nullptr));
    }
    // The heading row stays in view and filters the rows under it.
    void headingRow(int rows, int columns)
    {
        worksheet_freeze_panes(m_sheet, 1, 0);
        if (columns > 0)
            keep(worksheet_autofilter(m_sheet, 0, 0, lxw_row_t(rows), lxw_col_t(columns - 1)));
    }

    Formats &formats() const { return *m_formats; }
    QString error() const { return m_error == LXW_NO_ERROR ? QString() : xlsxErrorText(m_error); }

private:
    void writeString(int row, int column, const char *utf8, lxw_format *format)
    {
        keep(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8, format));
    }
    void keep(lxw_error error)
    {
        if (m_error == LXW_NO_ERROR)
            m_error = error;
    }

    lxw_worksheet *m_sheet;
    Formats *m_formats;
    lxw_error m_error = LXW_NO_ERROR;
};

// How wide a column of the table is drawn before its rows are written: for its typed cells the
// width of their form, for texts their heading, widened by the texts as they are written.
int columnWidth(const EventTable &table, int column)
{
    const int heading = int(table.heading(column).size());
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

// The characters of a UTF-8 text, counted up to `most`.
int charactersUpTo(const std::string &utf8, int most)
{
    int characters = 0;
    for (const char byte : utf8) {
        if ((byte & 0xC0) != 0x80 && ++characters >= most)
            break;
    }
    return characters;
}

double hoursOf(qint64 minutes)
{
    return double(hundredthsOfHours(minutes)) / 100;
}

// Writes a cell as the table's text, as the CSV export has it, and widens its column to fit.
void writeText(SheetWriter &sheet, const EventTable &table, int row, int column, std::string &cell,
               int &width)
{
    cell.clear();
    table.appendCellUtf8(row, column, cell);
    sheet.tableText(row + 1, column, cell);
    if (qsizetype(cell.size()) > width)  // never fewer bytes than characters
        width = std::max(width, charactersUpTo(cell, kWidestColumn));
}

void writeEventRow(SheetWriter &sheet, const EventTable &table, int row, std::string &cell,
                   std::vector<int> &widths)
{
    const Occurrence times = table.times(row);
    const int line = row + 1;
    for (int column = 0; column < table.columnCount(); ++column) {
        const int model = table.columns().at(column);
        const std::optional<LocalMoment> &end = times.end;
        bool written = true;
        switch (model) {
        case LineNo:
            sheet.number(line, column, table.keys(row).lineNo, sheet.formats().lineNo);
            break;
        case FromDate:
        case StartAt:
            written = sheet.moment(line, column, times.start.date, times.start.secondOfDay,
                                   model == StartAt);
            break;
        case ToDate:
        case EndAt:
            written =
                !end || sheet.moment(line, column, end->date, end->secondOfDay, model == EndAt);
            break;
        case Hours:
            if (end)
                sheet.number(line, column, hoursOf(minutesBetween(times.start, *end)),
                             sheet.formats().hours);
            break;
        default:
            written = false;
        }
        if (!written)
            writeText(sheet, table, row, column, cell, widths[size_t(column)]);
    }
}

QString addEventsSheet(lxw_workbook *workbook, Formats &formats, const EventTable &table,
                       const TableBilling *billing)
{
    lxw_worksheet *events = workbook_add_worksheet(workbook, "Events");
    SheetWriter sheet(events, formats);
    QStringList headings = table.headings();
    if (billing)
        headings << QStringLiteral("Billable hours") << QStringLiteral("Client");
    const int columns = table.columnCount();
    std::vector<int> widths;
    for (int column = 0; column < columns; ++column)
        widths.push_back(columnWidth(table, column));
    if (billing) {
        sheet.width(columns, int(headings[columns].size()));
        sheet.width(columns + 1, 20);
    }
    sheet.headingRow(table.rowCount(), int(headings.size()));
    sheet.headings(headings);
    std::string cell;
    for (int row = 0; row < table.rowCount(); ++row) {
        writeEventRow(sheet, table, row, cell, widths);
        if (!billing)
            continue;
        if (billing->ruleOf(row) != TableBilling::kUnassigned)
            sheet.number(row + 1, columns, hoursOf(billing->billableMinutesOf(row)), formats.hours);
        sheet.text(row + 1, columns + 1, clientCellName(billing->clientOf(row)));
    }
    for (int column = 0; column < columns; ++column)
        sheet.width(column, widths[size_t(column)]);
    return sheet.error();
}

double moneyOf(qint64 minor, const QString &currency)
{
    return double(minor) / std::pow(10.0, minorDigits(currency));
}

// The client's rate when all its rules bill at one rate in one currency.
std::optional<std::pair<qint64, QString>> rateOf(const QString &client,
                                                 const QList<BillingRule> &rules)
{
    std::optional<std::pair<qint64, QString>> rate;
    for (const BillingRule &rule : rules) {
        if (rule.client.trimmed() != client)
            continue;
        const std::pair<qint64, QString> own(rule.rate, rule.currency);
        if (rate && *rate != own)
            return std::nullopt;
        rate = own;
    }
    return rate;
}

void writeClientRow(SheetWriter &sheet, Formats &formats, int line, const ClientSum &client,
                    const TableBilling &billing)
{
    const BillingSum &sum = client.sum;
    sheet.text(line, 0, clientCellName(client.client));
    sheet.number(line, 1, sum.events, formats.count);
    sheet.number(line, 2, double(sum.hundredths) / 100, formats.hours);
    sheet.number(line, 3, hoursOf(sum.billableMinutes), formats.hours);
    if (client.client.isEmpty())
        return;
    if (const auto rate = rateOf(client.client, billing.rules()))
        sheet.number(line, 4, moneyOf(rate->first, rate->second), formats.money(rate->second));
    else
        sheet.text(line, 4, QStringLiteral("several"));
    const auto amounts = sum.charges.amounts();
    if (amounts.size() > 1)
        return sheet.text(line, 5, sum.charges.text('.'));
    const QString currency =
        amounts.isEmpty() ? billing.rules().value(0).currency : amounts[0].first;
    const qint64 minor = amounts.isEmpty() ? 0 : amounts[0].second;
    sheet.number(line, 5, moneyOf(minor, currency), formats.money(currency));
}

QString addTotalsSheet(lxw_workbook *workbook, Formats &formats, const EventTable &table,
                       const TableBilling &billing)
{
    SheetWriter sheet(workbook_add_worksheet(workbook, "Totals"), formats);
    const QStringList headings = {QStringLiteral("Client"), QStringLiteral("Events"),
                                  QStringLiteral("Hours"),  QStringLiteral("Billable hours"),
                                  QStringLiteral("Rate"),   QStringLiteral("Amount")};
    const QList<ClientSum> clients = clientSums(table, billing);
    int longestName = 6;
    for (const ClientSum &client : clients)
        longestName = std::max(longestName, int(clientCellName(client.client).size()));
    sheet.width(0, longestName);
    for (int column = 1; column < headings.size(); ++column)
        sheet.width(column, column >= 4 ? 14 : int(headings[column].size()));
    sheet.headingRow(int(clients.size()), int(headings.size()));
    sheet.headings(headings);
    for (int at = 0; at < clients.size(); ++at)
        writeClientRow(sheet, formats, at + 1, clients[at], billing);
    return sheet.error();
}

}  // namespace

QString addXlsxSheets(lxw_workbook *workbook, const EventTable &table, const TableBilling *billing)
{
    Formats formats(workbook);
    QString error = addEventsSheet(workbook, formats, table, billing);
    if (error.isEmpty() && billing)
        error = addTotalsSheet(workbook, formats, table, *billing);
    return error;
}

}  // namespace velloran
