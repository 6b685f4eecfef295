// calendar_bench [--runs N] [--from YYYY-MM-DD] [--to YYYY-MM-DD] FILE.ics
//
// Times the steps the program takes on a calendar, each the median of N runs (default 5):
//   read_ms          readCalendarFile: read the file, unfold it, prepare it for scanning
//   build_ms         scan the lines and build the table: all columns, separator ","
//   build_faults     minor page faults during one such build: fresh memory the build touched
//   rebuild_sep_ms   the same lines again with separator "." (what a separator change costs)
//   rebuild_cols_ms  the same lines again with Description and Attendees hidden
//   cells_ms         every cell of a fresh all-column table read as UTF-8, row by row as the CSV
//                    export does
//   sort_summary_ms  EventTable::sortBy on "Summary" (locale-aware text) of a fresh table
//   sort_start_ms    EventTable::sortBy on "Start at" (chronological), for comparison
//   filter_index_ms  FilterIndex of a fresh all-column table: every cell folded for search once
//   filter_word_ms   one keystroke's work in the filter field: the rows that keep "review", listed
//   filter_terms_ms  the same for "team -lunch summary:meeting" (a word, an exclusion, a column)
//   filter_hidden_ms the keystroke of filter_word_ms with Description and Attendees hidden (the
//                    filter still searches them), its FilterIndex made beforehand
//   totals_summary_ms, totals_week_ms
//                    TotalsTable of a fresh table by summary and by week
// and the row count, the number of logical lines, the file size and the peak resident set size
// (once after reading, once at the end). The range is 1904-01-01 00:00:00 to 2099-12-31
// 23:59:59, so every event in a generated calendar of single events is listed; --from and --to
// set its first day (from 00:00:00) and last day (to 23:59:59), as velloran-cli's do. A
// calendar of repeating events needs them: its series without end run to a year after today.

#include "timing.h"

#include "calendar/reading/calendar_lines.h"
#include "calendar/table/columns.h"
#include "calendar/table/event_table.h"
#include "calendar/table/filter_index.h"
#include "calendar/table/table_builder.h"
#include "calendar/table/totals.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace velloran;

namespace {

using bench::Clock;
using bench::medianMs;
using bench::msSince;

rusage selfUsage()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

struct Range {
    QDateTime from{QDate(1904, 1, 1), QTime(0, 0, 0)};
    QDateTime to{QDate(2099, 12, 31), QTime(23, 59, 59)};
};

// Sets moment to the day a --from or --to names, at time; false when it is not a day.
bool readDay(const char *text, QTime time, QDateTime &moment)
{
    if (!text)
        return true;
    const QDate day = QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
    if (!day.isValid()) {
        std::fprintf(stderr, "calendar_bench: %s is not a day (YYYY-MM-DD)\n", text);
        return false;
    }
    moment = QDateTime(day, time);
    return true;
}

std::optional<Range> rangeOf(const bench::Arguments &arguments)
{
    Range range;
    if (!readDay(arguments.from, QTime(0, 0, 0), range.from) ||
        !readDay(arguments.to, QTime(23, 59, 59), range.to))
        return std::nullopt;
    return range;
}

TableOptions optionsFor(const Range &range, QList<int> showFlags, QChar separator)
{
    TableOptions options;
    options.showFlags = std::move(showFlags);
    options.dateFrom = range.from;
    options.dateTo = range.to;
    options.hoursSeparator = separator;
    return options;
}

// The cells of a row one after the other, with nothing around them: what reading them costs.
class NoFraming final : public CellFraming {
public:
    void open(std::string &) override {}
    void close(std::string &, size_t) override {}
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);  // locale and time zone set up as in the program

    const auto arguments = bench::parseArguments(argc, argv, "calendar_bench", true);
    if (!arguments)
        return 2;
    const auto range = rangeOf(*arguments);
    if (!range)
        return 2;
    const int runs = arguments->runs;
    const char *const file = arguments->file;
    const QString path = QString::fromLocal8Bit(file);
    std::error_code sizeError;
    const auto fileBytes = std::filesystem::file_size(file, sizeError);
    if (sizeError) {
        std::fprintf(stderr, "calendar_bench: %s: %s\n", file, sizeError.message().c_str());
        return 1;
    }

    CalendarLines lines;
    bool readOk = true;
    const double readMs = medianMs(runs, [&] {
        lines.clear();
        const auto start = Clock::now();
        const ReadOutcome outcome = readCalendarFile(path, lines);
        const double ms = msSince(start);
        if (!outcome.ok) {
            std::fprintf(stderr, "calendar_bench: %s\n", qPrintable(outcome.error));
            readOk = false;
        }
        return ms;
    });
    if (!readOk)
        return 1;
    const long rssAfterRead = selfUsage().ru_maxrss;

    const QList<int> allColumns(kColumnCount, 1);
    QList<int> fewerColumns = allColumns;
    fewerColumns[Description] = 0;
    fewerColumns[Attendees] = 0;

    int rows = 0;
    std::vector<long> faults;  // of each run of the last timeBuild
    auto timeBuild = [&](const TableOptions &options) {
        faults.clear();
        return medianMs(runs, [&] {
            const long faultsBefore = selfUsage().ru_minflt;
            const auto start = Clock::now();
            const EventTable table = buildTable(lines, options);
            table.longestTexts();  // the window sizes its columns from them
            const double ms = msSince(start);
            faults.push_back(selfUsage().ru_minflt - faultsBefore);
            rows = table.rowCount();
            return ms;
        });
    };
    const double buildMs = timeBuild(optionsFor(*range, allColumns, u','));
    std::sort(faults.begin(), faults.end());
    const long buildFaults = faults[faults.size() / 2];
    const int rowsFirst = rows;
    const double rebuildSepMs = timeBuild(optionsFor(*range, allColumns, u'.'));
    const double rebuildColsMs = timeBuild(optionsFor(*range, fewerColumns, u','));
    if (rows != rowsFirst) {
        std::fprintf(stderr, "calendar_bench: rebuild listed %d rows, first build %d\n", rows,
                     rowsFirst);
        return 1;
    }

    std::size_t cellBytes = 0;
    const double cellsMs = medianMs(runs, [&] {
        const EventTable table = buildTable(lines, optionsFor(*range, allColumns, u','));
        std::string cells;
        NoFraming framing;
        cellBytes = 0;
        const auto start = Clock::now();
        for (int row = 0; row < table.rowCount(); ++row) {
            cells.clear();
            table.appendRowUtf8(row, cells, framing);
            cellBytes += cells.size();
        }
        return msSince(start);
    });

    auto timeSort = [&](Column column) {
        const TableOptions options = optionsFor(*range, allColumns, u',');
        return medianMs(runs, [&] {
            EventTable table = buildTable(lines, options);  // every run sorts the file order
            const int shown = int(table.columns().indexOf(int(column)));
            const auto start = Clock::now();
            table.sortBy(shown, Qt::AscendingOrder);
            return msSince(start);
        });
    };
    const double sortSummaryMs = timeSort(Summary);
    const double sortStartMs = timeSort(StartAt);

    EventTable filtered = buildTable(lines, optionsFor(*range, allColumns, u','));
    std::optional<FilterIndex> index;
    const double filterIndexMs = medianMs(runs, [&] {
        const auto start = Clock::now();
        index.emplace(filtered);
        return msSince(start);
    });
    auto timeFilter = [&](const QString &typed) {
        return medianMs(runs, [&] {
            const auto start = Clock::now();
            filtered.showOnly(index->matches(parseRowFilter(typed)));
            return msSince(start);
        });
    };
    const double filterWordMs = timeFilter(QStringLiteral("review"));
    const double filterTermsMs = timeFilter(QStringLiteral("team -lunch summary:meeting"));
    EventTable narrower = buildTable(lines, optionsFor(*range, fewerColumns, u','));
    const FilterIndex narrowerIndex(narrower);
    const double filterHiddenMs = medianMs(runs, [&] {
        const auto start = Clock::now();
        narrower.showOnly(narrowerIndex.matches(parseRowFilter(QStringLiteral("review"))));
        return msSince(start);
    });
    auto timeTotals = [&](TotalsGrouping grouping) {
        const EventTable table = buildTable(lines, optionsFor(*range, allColumns, u','));
        return medianMs(runs, [&] {
            const auto start = Clock::now();
            const TotalsTable totals(table, grouping, ',');
            return msSince(start);
        });
    };
    const double totalsSummaryMs = timeTotals(TotalsGrouping::Summary);
    const double totalsWeekMs = timeTotals(TotalsGrouping::Week);

    std::printf("file_bytes        %llu\n", static_cast<unsigned long long>(fileBytes));
    std::printf("lines             %lld\n", static_cast<long long>(lines.lineCount()));
    std::printf("rows              %d\n", rowsFirst);
    std::printf("read_ms           %.2f\n", readMs);
    std::printf("build_ms          %.2f\n", buildMs);
    std::printf("build_faults      %ld\n", buildFaults);
    std::printf("rebuild_sep_ms    %.2f\n", rebuildSepMs);
    std::printf("rebuild_cols_ms   %.2f\n", rebuildColsMs);
    std::printf("cells_ms          %.2f\n", cellsMs);
    std::printf("cell_bytes        %zu\n", cellBytes);
    std::printf("sort_summary_ms   %.2f\n", sortSummaryMs);
    std::printf("sort_start_ms     %.2f\n", sortStartMs);
    std::printf("filter_index_ms   %.2f\n", filterIndexMs);
    std::printf("filter_word_ms    %.2f\n", filterWordMs);
    std::printf("filter_terms_ms   %.2f\n", filterTermsMs);
    std::printf("filter_hidden_ms  %.2f\n", filterHiddenMs);
    std::printf("totals_summary_ms %.2f\n", totalsSummaryMs);
    std::printf("totals_week_ms    %.2f\n", totalsWeekMs);
    std::printf("rss_after_read_kb %ld\n", rssAfterRead);
    std::printf("peak_rss_kb       %ld\n", selfUsage().ru_maxrss);
    return 0;
}
