#include "billing/billed_totals.h"
#include "billing/table_billing.h"
#include "billing/timesheet.h"
#include "calendar/reading/calendar_lines.h"
#include "calendar/table/date_range.h"
#include "calendar/table/decimal_separator.h"
#include "calendar/table/filter_index.h"
#include "calendar/table/table_builder.h"
#include "calendar/time/date_time.h"
#include "cli/cli_options.h"
#include "cli/runtime_folder_notice.h"
#include "cli/table_output.h"
#include "export/mysql_export.h"
#include "export/output_target.h"
#include "export/xlsx_file.h"
#include "net/calendar_address.h"
#include "net/calendar_download.h"
#include "print/timesheet_pdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

namespace {

enum ExitStatus { Success = 0, BadUsage = 1, FileError = 2, MySqlFailed = 3 };

void printTo(FILE *stream, const QString &text)
{
    QTextStream(stream) << text << (text.endsWith(u'\n') ? "" : "\n");
}

velloran::DateRange dateRange(const velloran::CliOptions &options, const QDateTime &now)
{
    velloran::DateRange range = velloran::dateRangeForPreset(options.preset, now);
    if (options.from)
        range.from = velloran::makeDateTime(options.from->year(), options.from->month(),
                                            options.from->day(), 0, 0, 0);
    if (options.to)
        range.to = velloran::makeDateTime(options.to->year(), options.to->month(),
                                          options.to->day(), 23, 59, 59);
    return range;
}

velloran::TableOptions tableOptions(const velloran::CliOptions &options, const QDateTime &now)
{
    const velloran::DateRange range = dateRange(options, now);
    return {.showFlags = options.showFlags,
            .dateFrom = range.from,
            .dateTo = range.to,
            .hoursSeparator = options.hoursSeparator,
            .expandSeries = options.expandSeries,
            .now = now,
            .seriesLimits = {}};
}

// Saving the preferences drops the extra values chosen in the window; without one, its column
// would be NULL in every row. What is missing, one line per field; empty when nothing is.
QString missingExtraValues(const velloran::ColumnMapping &mapping)
{
    QStringList lines;
    for (const int field : mapping.extraFieldsWithoutValue()) {
        const velloran::ExtraField &extra = mapping.extraField(field);
        lines.append(QStringLiteral("Extra field %1%2 (column %3) has no value: give one with "
                                    "--extra%1 VALUE.")
                         .arg(QString::number(field),
                              extra.description.isEmpty()
                                  ? QString()
                                  : QStringLiteral(" \"") + extra.description + u'"',
                              extra.choice.columnName()));
    }
    return lines.join(u'\n');
}

// Nothing to export is not a failure: a script exporting an empty week goes on.
int exportToMySql(const velloran::EventTable &table, const velloran::CliOptions &options)
{
    if (const QString missing = missingExtraValues(options.mysqlMapping); !missing.isEmpty()) {
        printTo(stderr, missing);
        return MySqlFailed;
    }
    if (table.rowCount() == 0) {
        printTo(stderr, velloran::noDataToExportMessage());
        return Success;
    }
    const velloran::MySqlExportResult result =
        velloran::exportToMySql(table, options.showFlags, options.mysqlMapping,
                                velloran::MySqlSettings::fromList(options.mysqlSettings));
    printTo(stderr, result.message);
    return result.succeeded() ? Success : MySqlFailed;
}

// The totals the options ask for, with what they bill when there are rules; nothing for the
// rows themselves. The rules search the cells folded for the filter, folded here when the
// filter did not need them.
std::unique_ptr<velloran::ShownTable> totalsOf(const velloran::EventTable &table,
                                               std::optional<velloran::FilterIndex> &index,
                                               const velloran::CliOptions &options)
{
    const char separator = velloran::decimalSeparator(options.hoursSeparator);
    if (!options.totals && !options.totalsByClient)
        return nullptr;
    if (options.billingRules.isEmpty())
        return std::make_unique<velloran::TotalsTable>(table, *options.totals, separator);
    if (!index)
        index.emplace(table);
    const velloran::TableBilling billing(table, *index, options.billingRules);
    if (options.totalsByClient)
        return std::make_unique<velloran::BilledTotals>(table, billing, separator);
    return std::make_unique<velloran::BilledTotals>(table, billing, *options.totals, separator);
}

// Writes the timesheet where the CSV would go: a file replaced whole, a device or a FIFO (a pipe
// to a printer, /dev/stdout) written to as it is; returns why it could not, empty on success.
QString writeTimesheetFile(const velloran::Timesheet &sheet, const QString &path)
{
    const velloran::OutputTarget target = velloran::outputTarget(path);
    if (target.way == velloran::OutputTarget::Way::ReplaceWhole)
        return velloran::writeTimesheetPdf(sheet, path);
    const auto failed = [&](const QString &why) {
        return QStringLiteral("Could not write the timesheet to %1: %2")
            .arg(QDir::toNativeSeparators(path), why);
    };
    if (target.way == velloran::OutputTarget::Way::Refuse)
        return failed(target.refusal);
    const velloran::BrokenPipeAsError brokenPipe;
    QFile device(path);
    if (!device.open(QIODevice::WriteOnly))
        return failed(device.errorString());
    const QString error = velloran::writeTimesheetPdf(sheet, device);
    return error.isEmpty() && device.flush()
               ? QString()
               : failed(error.isEmpty() ? device.errorString() : error);
}

// The timesheet of the listed rows, billed by the rules when there are any.
int writeTimesheet(const velloran::EventTable &table, std::optional<velloran::FilterIndex> &index,
                   const velloran::CliOptions &options, const QDateTime &now)
{
    if (!index && !options.billingRules.isEmpty())
        index.emplace(table);
    const velloran::TableBilling billing =
        options.billingRules.isEmpty()
            ? velloran::TableBilling(table, {})
            : velloran::TableBilling(table, *index, options.billingRules);
    const velloran::TimesheetForm form{
        .yourName = options.yourName,
        .separator = velloran::decimalSeparator(options.hoursSeparator),
        .withDescription = true};
    const velloran::Timesheet sheet =
        velloran::makeTimesheet(table, billing, dateRange(options, now), form);
    if (const QString error = writeTimesheetFile(sheet, options.timesheet); !error.isEmpty()) {
        printTo(stderr, error);
        return FileError;
    }
    return Success;
}

// The listed rows as an Excel workbook, with what they bill when there are rules.
int writeXlsx(const velloran::EventTable &table, std::optional<velloran::FilterIndex> &index,
              const velloran::CliOptions &options)
{
    std::optional<velloran::TableBilling> billing;
    if (!options.billingRules.isEmpty()) {
        if (!index)
            index.emplace(table);
        billing.emplace(table, *index, options.billingRules);
    }
    const QString error =
        velloran::writeTableXlsx(table, billing ? &*billing : nullptr, options.output);
    if (!error.isEmpty()) {
        printTo(stderr, error);
        return FileError;
    }
    return Success;
}

// A calendar named by its web address is fetched as the window fetches it; a file is read.
velloran::ReadOutcome readCalendar(const QString &location, velloran::CalendarLines &lines)
{
    if (!velloran::isWebAddress(location))
        return velloran::readCalendarFile(QDir::toNativeSeparators(location), lines);
    velloran::CalendarDownload download;
    velloran::DownloadedCalendar fetched;
    QEventLoop loop;
    QObject::connect(&download, &velloran::CalendarDownload::finished, &loop,
                     [&](const velloran::DownloadedCalendar &result) {
                         fetched = result;
                         loop.quit();
                     });
    download.start(location);
    loop.exec();
    if (!fetched.ok)
        return {false, fetched.error};
    lines = fetched.lines;
    return {};
}

int run(const velloran::CliOptions &options)
{
    velloran::CalendarLines lines;
    const auto read = readCalendar(options.file, lines);
    if (!read.ok) {
        printTo(stderr, read.error);
        return FileError;
    }
    const QDateTime now = QDateTime::currentDateTime();
    velloran::EventTable table = velloran::buildTable(lines, tableOptions(options, now));
    table.sortBy(velloran::effectiveSortColumn(options.sortColumn, table));
    // The cells folded for search, once, for the filter and the rules of billing.
    std::optional<velloran::FilterIndex> index;
    if (!options.filter.isEmpty()) {
        index.emplace(table);
        table.showOnly(index->matches(velloran::parseRowFilter(options.filter)));
    }
    for (const QString &note : velloran::listNotes(table))
        printTo(stderr, note);
    if (options.mysql)
        return exportToMySql(table, options);
    if (!options.timesheet.isEmpty())
        return writeTimesheet(table, index, options, now);
    if (velloran::isXlsxPath(options.output) && !options.totals && !options.totalsByClient)
        return writeXlsx(table, index, options);
    const std::unique_ptr<velloran::ShownTable> totals = totalsOf(table, index, options);
    const velloran::ShownTable &printed = totals ? *totals : table;
    if (const QString error = velloran::writeTableCsv(printed, options.output); !error.isEmpty()) {
        printTo(stderr, error);
        return FileError;
    }
    return Success;
}

// Whether the arguments ask for a timesheet, which needs fonts and so a QGuiApplication.
bool drawsPages(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "--")
            return false;
        if (argument == "--timesheet" || argument.startsWith("--timesheet="))
            return true;
    }
    return false;
}

// Without TZ, the C library checks /etc/localtime again on every local time it converts (tens of
// thousands on a large calendar); naming that same file as TZ reads it once.
void readLocalZoneOnce()
{
#ifdef Q_OS_LINUX
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
}

}  // namespace

int main(int argc, char *argv[])
{
    readLocalZoneOnce();
    // Pages are drawn without a display: the offscreen platform has the fonts and needs none.
    std::unique_ptr<QCoreApplication> application;
    if (drawsPages(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const velloran::RuntimeFolderNoticeFilter quietStart;
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("velloran-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLORAN_VERSION));

    const velloran::ParsedCli parsed = velloran::parseCliArguments(QCoreApplication::arguments());
    switch (parsed.action) {
    case velloran::ParsedCli::Action::Help:
        printTo(stdout, parsed.text);
        return Success;
    case velloran::ParsedCli::Action::Version:
        printTo(stdout,
                QStringLiteral("velloran-cli %1").arg(QCoreApplication::applicationVersion()));
        return Success;
    case velloran::ParsedCli::Action::UsageError:
        printTo(stderr, parsed.text + QStringLiteral("\nTry velloran-cli --help."));
        return BadUsage;
    case velloran::ParsedCli::Action::UnreadablePreferences:
        printTo(stderr, parsed.text);
        return FileError;
    case velloran::ParsedCli::Action::Run:
        break;
    }
    if (!parsed.warning.isEmpty())
        printTo(stderr, parsed.warning);
    return run(parsed.options);
}
