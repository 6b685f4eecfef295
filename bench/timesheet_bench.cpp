// timesheet_bench [--runs N] FILE.ics
//
// Times the timesheet of every event of the calendar, listed with all columns and billed by
// three rules, each the median of N runs (default 5):
//   timesheet_data_ms  makeTimesheet: the rows' texts per client and the totals
//   timesheet_pdf_ms   those laid out on pages and written as a PDF file (in the temp folder)
//   total_ms           both, as velloran-cli --timesheet does after reading the calendar
// and the row and page counts and the file's size.

#include "timing.h"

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto arguments = bench::parseArguments(argc, argv, "timesheet_bench");
    if (!arguments)
        return 2;
    CalendarLines lines;
    if (const ReadOutcome read = readCalendarFile(QString::fromLocal8Bit(arguments->file), lines);
        !read.ok) {
        std::fprintf(stderr, "timesheet_bench: %s\n", qPrintable(read.error));
        return 1;
    }
    TableOptions options;
    options.showFlags = QList<int>(kColumnCount, 1);
    options.dateFrom = QDateTime(QDate(1904, 1, 1), QTime(0, 0, 0));
    options.dateTo = QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59));
    const EventTable table = buildTable(lines, options);
    const TableBilling billing(table, someRules());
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
