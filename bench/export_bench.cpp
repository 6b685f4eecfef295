// export_bench [--runs N] FILE.ics
//
// Times the file exports of every event of the calendar listed with all columns, each the
// median of N runs (default 5), written to a file in a temporary folder:
//   csv_ms          the CSV export
//   xlsx_ms         the Excel export
//   xlsx_billed_ms  the Excel export with three billing rules: billable hours, client, Totals
// with the rows, the files' sizes and the Excel export over the CSV export beside its goal of
// at most 2. Both exports go through the same steps (a temporary file, synced to disk and renamed
// over the old one), from the same table, so the ratio compares only how each writes its rows.
// csv_cpu_ms and xlsx_cpu_ms are the processor time of the same runs (median): the CSV export
// also waits for the disk to take its five times larger file, and a busy machine stretches wall
// times more than processor times.

#include "timing.h"
#include "whole_table.h"

#include "billing/table_billing.h"
#include "calendar/reading/calendar_lines.h"
#include "calendar/table/columns.h"
#include "calendar/table/table_builder.h"
#include "export/csv_file.h"
#include "export/xlsx_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace velloran;
using bench::Clock;
using bench::medianMs;
using bench::msSince;

// How much longer than the CSV export the Excel export may take.
constexpr double kMostXlsxOverCsv = 2.0;

namespace {

// The processor time the process has used so far.
double processMs()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) * 1000 + double(used.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto arguments = bench::parseArguments(argc, argv, "export_bench");
    if (!arguments)
        return 2;
    const std::optional<EventTable> whole = bench::wholeTable(arguments->file, "export_bench");
    if (!whole)
        return 1;
    const EventTable &table = *whole;
    const TableBilling billing(table, bench::someBillingRules());
    const QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("rows.csv"));
    const QString xlsx = folder.filePath(QStringLiteral("rows.xlsx"));
    bool ok = true;
    std::vector<double> processorMs;
    const auto timed = [&](const std::function<CsvFileSaved()> &save) {
        processorMs.clear();
        return medianMs(arguments->runs, [&] {
            const double processorStart = processMs();
            const auto start = Clock::now();
            ok = save().ok && ok;
            const double wall = msSince(start);
            processorMs.push_back(processMs() - processorStart);
            return wall;
        });
    };
    const double csvMs = timed([&] { return saveCsvFile(table, csv); });
    const double csvProcessorMs = median(processorMs);
    const double xlsxMs = timed([&] { return saveXlsxFile(table, nullptr, xlsx); });
    const double xlsxProcessorMs = median(processorMs);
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
    std::printf("xlsx_over_csv   %.2f   goal: at most %.1f\n", xlsxMs / csvMs, kMostXlsxOverCsv);
    std::printf("csv_cpu_ms      %.1f\n", csvProcessorMs);
    std::printf("xlsx_cpu_ms     %.1f\n", xlsxProcessorMs);
    return 0;
}
