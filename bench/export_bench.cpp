// export_bench [--runs N] FILE.ics
//
// Times the file exports of every event of the calendar listed with all columns, each the
// median of N runs (default 5), written to a file in a temporary folder:
//   csv_ms          the CSV export
//   xlsx_ms         the Excel export
//   xlsx_billed_ms  the Excel export with three billing rules: billable hours, client, Totals
// with the rows, the files' sizes and the Excel export over the CSV export.

#include "timing.h"

#include "billing/table_billing.h"
#include "calendar/reading/calendar_lines.h"
#include "calendar/table/columns.h"
#include "calendar/table/table_builder.h"
#include "export/csv_file.h"
#include "export/xlsx_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace velloran;
using bench::Clock;
using bench::medianMs;
using bench::msSince;

namespace {

QList<BillingRule> someRules()
{
    const auto rule = [](const char *client, const char *filter, qint64 rate) {
        BillingRule made;
        made.client = QString::fromUtf8(client);
        made.filter = QString::fromUtf8(filter);
        made.rate = rate;
        made.currency = QStringLiteral("EUR");
        made.rounding = {15, RoundingMode::Up};
        return made;
    };
    return {rule("Reviews", "review -lunch", 9500), rule("Team", "summary:team", 8000),
            rule("Everything else", "", 6000)};
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto arguments = bench::parseArguments(argc, argv, "export_bench");
    if (!arguments)
        return 2;
    CalendarLines lines;
    if (const ReadOutcome read = readCalendarFile(QString::fromLocal8Bit(arguments->file), lines);
        !read.ok) {
        std::fprintf(stderr, "export_bench: %s\n", qPrintable(read.error));
        return 1;
    }
    TableOptions options;
    options.showFlags = QList<int>(kColumnCount, 1);
    options.dateFrom = QDateTime(QDate(1904, 1, 1), QTime(0, 0, 0));
    options.dateTo = QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59));
    const EventTable table = buildTable(lines, options);
    const TableBilling billing(table, someRules());
    const QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("rows.csv"));
    const QString xlsx = folder.filePath(QStringLiteral("rows.xlsx"));
    bool ok = true;
    const auto timed = [&](const std::function<CsvFileSaved()> &save) {
        return medianMs(arguments->runs, [&] {
            const auto start = Clock::now();
            ok = save().ok && ok;
            return msSince(start);
        });
    };
    const double csvMs = timed([&] { return saveCsvFile(table, csv); });
    const double xlsxMs = timed([&] { return saveXlsxFile(table, nullptr, xlsx); });
    const qint64 xlsxBytes = QFileInfo(xlsx).size();
    const double billedMs = timed([&] { return saveXlsxFile(table, &billing, xlsx); });
    if (!ok) {
        std::fprintf(stderr, "export_bench: an export failed\n");
        return 1;
    }
    std::printf("rows            %d\n", table.rowCount());
    std::printf("csv_ms          %.1f\n", csvMs);
    std::printf("xlsx_ms         %.1f\n", xlsxMs);
    std::printf("xlsx_billed_ms  %.1f\n", billedMs);
    std::printf("csv_bytes       %lld\n", QFileInfo(csv).size());
    std::printf("xlsx_bytes      %lld\n", xlsxBytes);
    std::printf("xlsx_over_csv   %.2f\n", xlsxMs / csvMs);
    return 0;
}
