// billing_bench [--runs N] FILE.ics
//
// Times what billing adds to the totals, each the median of N runs (default 5), over every event
// of the calendar listed with all columns:
//   totals_summary_ms   TotalsTable by summary: the totals without billing, for comparison
//   billing_rows_ms     TableBilling of three rules (two with a filter, a catch-all last): the
//                       table folded for search once, each rule's filter, each row's minutes
//   billing_indexed_ms  the same with the table's FilterIndex made beforehand, as the window has it
//   billed_summary_ms   BilledTotals by summary from that TableBilling
//   billed_client_ms    BilledTotals by client from it
//   billed_window_ms    BilledTotals by summary with the rate column, as the Totals window shows
//                       it with rules
//   row_sum_ms          BillingSum of every row, what the status line adds up when all rows are
//                       selected (Ctrl+A) or listed
// and the row count, and the billed totals against the plain ones beside their goal: at most
// 1.20 times as long.

#include "timing.h"
#include "whole_table.h"

#include "billing/billed_totals.h"
#include "billing/table_billing.h"
#include "calendar/reading/calendar_lines.h"
#include "calendar/table/columns.h"
#include "calendar/table/filter_index.h"
#include "calendar/table/table_builder.h"
#include "calendar/table/totals.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velloran;
using bench::Clock;
using bench::medianMs;
using bench::msSince;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto arguments = bench::parseArguments(argc, argv, "billing_bench");
    if (!arguments)
        return 2;
    const std::optional<EventTable> whole = bench::wholeTable(arguments->file, "billing_bench");
    if (!whole)
        return 1;
    const EventTable &table = *whole;
    const int runs = arguments->runs;
    const auto timed = [runs](const std::function<void()> &step) {
        return medianMs(runs, [&] {
            const auto start = Clock::now();
            step();
            return msSince(start);
        });
    };
    const double rowsMs = timed([&] { TableBilling(table, bench::someBillingRules()); });
    const FilterIndex index(table);
    const double indexedMs = timed([&] { TableBilling(table, index, bench::someBillingRules()); });
    const TableBilling billing(table, bench::someBillingRules());
    // The plain totals and the billed ones by summary taken in turn, so that each meets the table
    // (its caches of texts) and the heap as the others do: the first steps of a run leave both
    // changed, and what is timed first runs faster.
    std::vector<double> plainRuns, summaryRuns, windowRuns;
    const auto timeOnce = [](const std::function<void()> &step) {
        const auto start = Clock::now();
        step();
        return msSince(start);
    };
    for (int run = 0; run < runs; ++run) {
        plainRuns.push_back(timeOnce([&] { TotalsTable(table, TotalsGrouping::Summary, ','); }));
        summaryRuns.push_back(
            timeOnce([&] { BilledTotals(table, billing, TotalsGrouping::Summary, ','); }));
        windowRuns.push_back(timeOnce([&] {
            BilledTotals(table, billing, TotalsGrouping::Summary, ',', {true, true});
        }));
    }
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const double totalsMs = median(plainRuns);
    const double summaryMs = median(summaryRuns);
    const double windowMs = median(windowRuns);
    const double clientMs = timed([&] { BilledTotals(table, billing, ','); });
    const double rowSumMs = timed([&] {
        BillingSum sum;
        for (int row = 0; row < table.rowCount(); ++row)
            sum.addRow(table, billing, row);
    });

    std::printf("rows               %d\n", table.rowCount());
    std::printf("totals_summary_ms  %.2f\n", totalsMs);
    std::printf("billing_rows_ms    %.2f\n", rowsMs);
    std::printf("billing_indexed_ms %.2f\n", indexedMs);
    std::printf("billed_summary_ms  %.2f\n", summaryMs);
    std::printf("billed_client_ms   %.2f\n", clientMs);
    std::printf("billed_window_ms   %.2f\n", windowMs);
    std::printf("row_sum_ms         %.2f\n", rowSumMs);
    std::printf("billed_over_plain  %.2f (goal: at most 1.20)\n", summaryMs / totalsMs);
    std::printf("window_over_plain  %.2f (goal: at most 1.20)\n", windowMs / totalsMs);
    return 0;
}
