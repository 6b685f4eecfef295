// Reads any bytes as a calendar file and builds tables from them as the data window does: with
// every column, once over all time with each event as written and once over thirty years with
// one row per occurrence of a repeating event, and with the columns, range, separator, locale and
// sort that the first four bytes choose. The reader skips whatever stands before BEGIN:VEVENT, so a
// seed may start with four bytes of its own. Every cell is read both ways the program reads it, and
// what holds for any file is checked.

#include "base/utf8_space.h"
#include "calendar/reading/calendar_lines.h"
#include "calendar/reading/calendar_reader.h"
#include "calendar/reading/line_unfolder.h"
#include "calendar/series/series_rows.h"
#include "calendar/table/columns.h"
#include "calendar/table/date_range.h"
#include "calendar/table/table_builder.h"
#include "fuzz_support.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace velloran;
using vfuzz::expect;

namespace {

struct Variant {
    TableOptions options;
    QLocale locale;
    int sortColumn = 0;  // may name no shown column, which sorting ignores
    Qt::SortOrder order = Qt::AscendingOrder;
};

// Wider than any moment the reader makes: its years run from -9999 to 99999 before the days
// carry over.
TableOptions allTime()
{
    TableOptions options;
    options.showFlags = QList<int>(kColumnCount, 1);
    options.dateFrom = QDateTime(QDate(-10001, 1, 1), QTime(0, 0), QTimeZone::utc());
    options.dateTo = QDateTime(QDate(100001, 12, 31), QTime(23, 59, 59), QTimeZone::utc());
    options.hoursSeparator = u'.';
    return options;
}

// The series list fewer rows than the program's limits allow, in every table but the one of each
// event as written: a rule by the minute fills 50,000 rows in any range, and a row of a day of its
// own takes some 60 microseconds under the sanitizers, so that such files took a thousand times
// the work of most inputs and half the fuzzer's time. The limits work alike at any size.
constexpr SeriesLimits kFuzzLimits = {500, 5'000, 200'000};

// The years the series are listed over with every column: 2000 to 2029, where a rule by the day
// makes some 11,000 rows before the limits. Over the window's widest range, 1904 to 2099, a daily
// rule from 1904 (44,000 rows) took longer than the fuzzer's time limit.
TableOptions listedYears()
{
    TableOptions options = allTime();
    options.dateFrom = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    options.dateTo = QDateTime(QDate(2029, 12, 31), QTime(23, 59, 59));
    options.seriesLimits = kFuzzLimits;
    return options;
}

QLocale localeNumbered(int n)
{
    switch (n) {
    case 0:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case 1:
        return QLocale(QLocale::German, QLocale::Germany);
    case 2:
        return QLocale(QLocale::Arabic, QLocale::Egypt);  // other digits, right to left
    default:
        return QLocale::c();
    }
}

Variant variantOf(const uint8_t *data, size_t size)
{
    uint8_t b[4] = {};
    std::copy_n(data, std::min<size_t>(size, 4), b);
    Variant v;
    const unsigned hidden = b[0] | (b[1] & 0x07u) << 8;
    for (int column = 0; column < kColumnCount; ++column)
        v.options.showFlags.append(hidden >> column & 1 ? 0 : 1);
    static constexpr char16_t separators[] = {u',', u'.', u';', u','};
    v.options.hoursSeparator = separators[b[1] >> 3 & 3];
    v.locale = localeNumbered(b[1] >> 5 & 3);
    v.order = b[1] & 0x80 ? Qt::DescendingOrder : Qt::AscendingOrder;

    const QDate first = QDate(2000, 1, 1).addDays(qint64(b[2] >> 2) * 200);
    const QTime midnight(0, 0);
    const QTime lastSecond(23, 59, 59);
    switch (b[2] & 3) {
    case 0:  // the last year the window offers, where series without end stop a year after now
        v.options.dateFrom = QDateTime(QDate(lastRangeDay().year(), 1, 1), midnight);
        v.options.dateTo = QDateTime(lastRangeDay(), lastSecond);
        break;
    case 1:  // a month, as the start-up preset gives it
        v.options.dateFrom = QDateTime(QDate(2024, 3, 1), midnight);
        v.options.dateTo = QDateTime(QDate(2024, 3, 31), lastSecond);
        break;
    case 2:
        v.options.dateFrom = QDateTime(first, midnight);
        v.options.dateTo = QDateTime(first.addDays(b[3] * 7), lastSecond);
        break;
    default:  // running backwards
        v.options.dateFrom = QDateTime(first.addDays(b[3]), midnight);
        v.options.dateTo = QDateTime(first, midnight).addSecs(-1);
        break;
    }
    v.sortColumn = b[3] % (kColumnCount + 1);
    // A range may end on 31 December 2099, where series without end run to a horizon from now.
    v.options.now = QDateTime(QDate(2024, 6, 15), QTime(12, 0));
    v.options.seriesLimits = kFuzzLimits;
    return v;
}

class Collect : public LineWatcher {
public:
    void line(QByteArrayView line) override { lines.push_back(line.toByteArray()); }
    std::vector<QByteArray> lines;
};

// The logical lines of bytes unfolded as they come, piece bytes at a time.
std::vector<QByteArray> unfoldInPieces(QByteArrayView bytes, qsizetype piece)
{
    LineUnfolder unfolder;
    Collect collect;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        unfolder.append(bytes.sliced(at, std::min(piece, bytes.size() - at)));
        unfolder.unfold(false, collect);
        unfolder.drop(unfolder.lines().size());
    }
    unfolder.unfold(true, collect);
    return collect.lines;
}

// The lines are unfolded and trimmed, blank ones dropped, and the same whatever pieces the
// bytes come in.
void checkLines(QByteArrayView bytes, qsizetype piece, const CalendarLines &read)
{
    const std::vector<QByteArray> lines = unfoldInPieces(bytes, bytes.size() + 1);
    for (const QByteArray &line : lines) {
        expect(!line.isEmpty(), "no line is blank");
        expect(!line.contains('\r') && !line.contains('\n'), "no line holds a line end");
        expect(utf8LeadingSpace(line.data(), line.size()) == 0 &&
                   utf8TrailingSpace(line.data(), line.size()) == 0,
               "lines are trimmed");
    }
    // UTF-16 is unfolded once it is UTF-8.
    if (!CalendarReader::isUtf16(bytes)) {
        expect(unfoldInPieces(bytes, piece) == lines, "pieces unfold as the whole does");
        expect(qsizetype(lines.size()) == read.lineCount(), "lineCount() counts the lines");
    }
}

// Rows in file order start in the range and are numbered from 1.
void checkRows(const EventTable &table, const TableOptions &options)
{
    const qint64 from = options.dateFrom.toSecsSinceEpoch();
    const qint64 to = options.dateTo.toSecsSinceEpoch();
    for (int row = 0; row < table.rowCount(); ++row) {
        const RowKeys keys = table.keys(row);
        expect(keys.lineNo == row + 1, "rows are numbered in file order");
        expect(keys.start >= from, "no row starts before the range");
        expect(keys.start <= to, "no row starts after the range");
    }
}

// Whether an event starts inside a table's range.
bool startsIn(const ScannedEvent &event, const TableOptions &options)
{
    return event.start && event.start->epoch >= options.dateFrom.toSecsSinceEpoch() &&
           event.start->epoch <= options.dateTo.toSecsSinceEpoch();
}

// With one row per occurrence: every event in the range that neither repeats nor replaces an
// occurrence is one row, and the series add rows up to their limit. A file without series
// lists each event in the range once.
void checkExpansion(const CalendarLines &lines, const EventTable &expanded,
                    const TableOptions &options)
{
    const EventIndex &events = lines.events();
    int inRange = 0;
    int single = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const bool starts = startsIn(events[i], options);
        inRange += starts;
        single += starts && events[i].series < 0 && !events[i].replacesOccurrence;
    }
    expect(expanded.rowCount() >= single, "every single event is a row");
    expect(qint64(expanded.rowCount()) <= qint64(single) + qint64(options.seriesLimits.seriesRows),
           "the series' rows stay within their limit");
    if (events.series().empty()) {
        expect(expanded.rowCount() == inRange, "without series every event is one row");
        expect(!expanded.isCut(), "without series nothing is cut");
        expect(!expanded.gaveUp(), "without series no rule stops looking");
    }
}

// What a time or number column sorts by; nothing for a text column.
std::optional<std::pair<bool, qint64>> sortKey(int modelColumn, const RowKeys &k)
{
    switch (modelColumn) {
    case LineNo:
        return std::pair(true, qint64(k.lineNo));
    case FromDate:
    case StartAt:
        return std::pair(true, k.start);
    case ToDate:
    case EndAt:
        return std::pair(k.hasEnd, k.end);
    case Hours:
        return std::pair(k.hasEnd, k.minutes);
    default:
        return std::nullopt;
    }
}

// Sorts a table that is in file order and checks the order: a permutation of the rows, keys in
// order, and rows with equal keys (equal texts) still in file order.
void checkSort(EventTable &table, int column, Qt::SortOrder order)
{
    const int rows = table.rowCount();
    table.sortBy(column, order);
    expect(table.rowCount() == rows, "sorting keeps the rows");
    std::vector<bool> seen(size_t(rows), false);
    for (int row = 0; row < rows; ++row) {
        const int lineNo = table.keys(row).lineNo;
        expect(lineNo >= 1 && lineNo <= rows && !seen[size_t(lineNo - 1)],
               "sorting reorders the rows");
        seen[size_t(lineNo - 1)] = true;
    }
    if (column < 0 || column >= table.columnCount())
        return;
    const int modelColumn = table.columns().at(column);
    for (int row = 1; row < rows; ++row) {
        const RowKeys a = table.keys(row - 1);
        const RowKeys b = table.keys(row);
        bool equal = false;
        if (const auto ka = sortKey(modelColumn, a)) {
            const auto kb = sortKey(modelColumn, b);
            expect(order == Qt::AscendingOrder ? *ka <= *kb : *kb <= *ka, "rows are in order");
            equal = *ka == *kb;
        } else {
            equal = table.cellText(row - 1, column) == table.cellText(row, column);
        }
        expect(!equal || a.lineNo < b.lineNo, "equal keys keep their order");
    }
}

// The rows whose cells are read: all of a table of up to 512 rows; of a longer one, which a
// rule by the second or minute makes in any range, the first 256, about 256 spread over
// the rest and the last, so that no input takes long on reading alone.
int nextReadRow(int row, int rowCount)
{
    constexpr int kFirst = 256;
    if (row + 1 < kFirst || rowCount <= 2 * kFirst)
        return row + 1;
    const int next = row + (rowCount - kFirst) / kFirst;
    return next < rowCount || row == rowCount - 1 ? next : rowCount - 1;  // the last row too
}

// Reads the cells as the screen does and as the exports do, and measures the columns.
void readCells(const EventTable &table)
{
    const QList<int> &longest = table.longestTexts();
    expect(longest.size() == table.columnCount(), "one longest text per column");
    std::string utf8;
    for (int row = 0; row < table.rowCount(); row = nextReadRow(row, table.rowCount())) {
        for (int column = 0; column < table.columnCount(); ++column) {
            utf8.assign("|");
            table.appendCellUtf8(row, column, utf8);
            expect(utf8[0] == '|', "a cell is appended");
            expect(table.cellText(row, column) ==
                       QString::fromUtf8(utf8.data() + 1, qsizetype(utf8.size() - 1)),
                   "the exports write what the screen shows");
            const auto characters = std::count_if(utf8.begin() + 1, utf8.end(), [](char byte) {
                return (uchar(byte) & 0xC0) != 0x80;  // not a UTF-8 continuation byte
            });
            expect(std::min<qsizetype>(characters, EventTable::kMostCountedCharacters) <=
                       longest.value(column),
                   "no cell is longer than its column's longest text");
        }
    }
    expect(table.headings().size() == table.columnCount(), "one heading per column");
}

// Read a piece at a time, the calendar lists the same.
void checkPieces(QByteArrayView bytes, qsizetype piece, const EventTable &whole,
                 const TableOptions &options)
{
    CalendarReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        reader.append(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    const EventTable table = buildTable(CalendarLines(reader.finish()), options);
    expect(table.rowCount() == whole.rowCount(), "pieces list as many rows as the whole");
    for (int row = 0; row < table.rowCount(); row = nextReadRow(row, table.rowCount())) {
        for (int column = 0; column < table.columnCount(); ++column) {
            expect(table.cellText(row, column) == whole.cellText(row, column),
                   "pieces list the cells of the whole");
        }
    }
}

// Over all time, each event as written: every event with a start is one row, nothing is cut
// and no rule is walked; the cells of any year read both ways.
void checkAsWritten(const CalendarLines &lines, QByteArrayView bytes, qsizetype piece)
{
    const EventIndex &events = lines.events();
    int withStart = 0;
    for (size_t i = 0; i < events.size(); ++i)
        withStart += events[i].start.has_value();
    TableOptions once = allTime();
    once.expandSeries = false;
    const EventTable table = buildTable(lines, once);
    expect(table.rowCount() == withStart, "without expansion every event with a start is a row");
    expect(!table.isCut(), "without expansion nothing is cut");
    expect(!table.gaveUp(), "without expansion no rule stops looking");
    checkRows(table, once);
    readCells(table);
    checkPieces(bytes, piece, table, once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QLocale pinned(QLocale::English, QLocale::UnitedStates);
    QLocale::setDefault(pinned);
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const CalendarLines lines = CalendarLines::fromBytes(bytes);
    // Pieces of 1 to 64 bytes end inside lines, folds and events.
    const qsizetype piece = size > 4 ? data[4] % 64 + 1 : 1;
    checkLines(bytes, piece, lines);
    const Variant variant = variantOf(data, size);

    checkAsWritten(lines, bytes, piece);
    const TableOptions listed = listedYears();
    EventTable all = buildTable(lines, listed);
    checkExpansion(lines, all, listed);
    checkRows(all, listed);
    checkSort(all, effectiveSortColumn(variant.sortColumn, all), variant.order);
    readCells(all);

    QLocale::setDefault(variant.locale);
    EventTable table = buildTable(lines, variant.options);
    expect(table.columns() == shownColumns(variant.options.showFlags), "the flags' columns");
    checkRows(table, variant.options);
    checkSort(table, variant.sortColumn, variant.order);
    readCells(table);
    QLocale::setDefault(pinned);
    return 0;
}
