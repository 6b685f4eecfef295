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
// and the row count.

#include "timing.h"

#include "billing/billed_totals.h"
#include "billing/table_billing.h"
#include "calendar/reading/calendar_lines.h"
#include "calendar/table/columns.h"
#include "calendar/table/filter_index.h"
#include "calendar/table/table_builder.h"
#include "calendar/table/totals.h"

#include <QCoreApplication>

#include <cstdio>

using namespace velloran;
using bench::Clock;
using bench::medianMs;
using bench::msSince;

namespace {

QList<BillingRule> someRules()
{
    const auto rule = [](const char *client, const char *filter, qint64 rate, int round) {
        BillingRule made;
        made.client = QString::fromUtf8(client);
        made.filter = QString::fromUtf8(filter);
        made.rate = rate;
        made.currency = QStringLiteral("EUR");
        made.rounding = {round, RoundingMode::Up};
        made.minimumMinutes = 15;
        return made;
    };
    return {rule("Reviews", "review -lunch", 9500, 15), rule("Team", "summary:team", 8000, 6),
            rule("Everything else", "", 6000, 30)};
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto arguments = bench::parseArguments(argc, argv, "billing_bench");
    if (!arguments)
        return 2;
    CalendarLines lines;
    if (const ReadOutcome read = readCalendarFile(QString::fromLocal8Bit(arguments->file), lines);
        !read.ok) {
        std::fprintf(stderr, "billing_bench: %s\n", qPrintable(read.error));
        return 1;
    }
    TableOptions options;
    options.showFlags = QList<int>(kColumnCount, 1);
    options.dateFrom = QDateTime(QDate(1904, 1, 1), QTime(0, 0, 0));
    options.dateTo = QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59));
    const EventTable table = buildTable(lines, options);
    const int runs = arguments->runs;
    const auto timed = [runs](const std::function<void()> &step) {
        return medianMs(runs, [&] {
            const auto start = Clock::now();
            step();
            return msSince(start);
        });
    };
    const double totalsMs = timed([&] { TotalsTable(table, TotalsGrouping::Summary, ','); });
    const double rowsMs = timed([&] { TableBilling(table, someRules()); });
    const FilterIndex index(table);
    const double indexedMs = timed([&] { TableBilling(table, index, someRules()); });
    const TableBilling billing(table, someRules());
    const double summaryMs =
        timed([&] { BilledTotals(table, billing, TotalsGrouping::Summary, ','); });
    const double clientMs = timed([&] { BilledTotals(table, billing, ','); });

    std::printf("rows               %d\n", table.rowCount());
    std::printf("totals_summary_ms  %.2f\n", totalsMs);
    std::printf("billing_rows_ms    %.2f\n", rowsMs);
    std::printf("billing_indexed_ms %.2f\n", indexedMs);
    std::printf("billed_summary_ms  %.2f\n", summaryMs);
    std::printf("billed_client_ms   %.2f\n", clientMs);
    return 0;
}
