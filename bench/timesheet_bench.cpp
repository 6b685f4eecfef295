// timesheet_bench [--runs N] FILE.ics
//
// Times the timesheet of every event of the calendar, listed with all columns and billed by
// three rules, each the median of N runs (default 5):
//   timesheet_data_ms  makeTimesheet: the rows' texts per client and the totals
//   timesheet_pdf_ms   those laid out on pages and written as a PDF file (in the temp folder)
//   total_ms           both, as velloran-cli --timesheet does after reading the calendar
// and the row and page counts and the file's size.

#include "timing.h"
#include "whole_table.h"

#include "billing/table_billing.h"
#include "billing/timesheet.h"
#include "calendar/reading/calendar_lines.h"
#include "calendar/table/columns.h"
#include "calendar/table/date_range.h"
#include "calendar/table/table_builder.h"
#include "print/timesheet_pdf.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

using namespace velloran;
using bench::Clock;
using bench::medianMs;
using bench::msSince;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto arguments = bench::parseArguments(argc, argv, "timesheet_bench");
    if (!arguments)
        return 2;
    const std::optional<EventTable> whole = bench::wholeTable(arguments->file, "timesheet_bench");
    if (!whole)
        return 1;
    const EventTable &table = *whole;
    const TableBilling billing(table, bench::someBillingRules());
    const velloran::TableOptions options = bench::wholeRangeOptions();
    const DateRange period{options.dateFrom, options.dateTo};
    const TimesheetForm form{QStringLiteral("Ann Smith"), ',', true};
    const QString pdf = QDir::temp().filePath(QStringLiteral("timesheet_bench.pdf"));

    const auto timed = [&](const std::function<void()> &step) {
        return medianMs(arguments->runs, [&] {
            const auto start = Clock::now();
            step();
            return msSince(start);
        });
    };
    const double dataMs = timed([&] { makeTimesheet(table, billing, period, form); });
    const Timesheet sheet = makeTimesheet(table, billing, period, form);
    const double pdfMs = timed([&] { writeTimesheetPdf(sheet, pdf); });
    const double totalMs =
        timed([&] { writeTimesheetPdf(makeTimesheet(table, billing, period, form), pdf); });

    std::printf("rows               %d\n", table.rowCount());
    std::printf("pdf_bytes          %lld\n", QFileInfo(pdf).size());
    std::printf("timesheet_data_ms  %.1f\n", dataMs);
    std::printf("timesheet_pdf_ms   %.1f\n", pdfMs);
    std::printf("total_ms           %.1f\n", totalMs);
    QFile::remove(pdf);
    return 0;
}
