/*
 * Implements the table that views and exports read from a calendar. Each stored row in m_rows
 * holds an event index, a line number and, for an occurrence of a series, an index into
 * m_occurrences. m_sorted holds every stored row in the current order, and m_order holds the rows
 * listed, which listShownRows copies from it, filtered by m_shown, after each sort or showOnly.
 * Cell texts are formatted on demand by the CellFormatter, with shown column indexes mapped to
 * column-model indexes through m_columns. Text sorting collates each distinct text once and then
 * sorts integers.
 */
#include "calendar/table/event_table.h"

#include "calendar/table/columns.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>

#include <algorithm>
#include <cstring>

namespace velloran {

namespace {

// Characters of a UTF-8 text: its bytes less the continuation bytes (10xxxxxx), counted eight
// bytes at a time.
qsizetype countCharacters(const char *text, qsizetype size)
{
    qsizetype continuations = 0;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        // memcpy reads eight bytes at any alignment without breaking aliasing rules.
        std::memcpy(&word, text + i, 8);
        // One bit per continuation byte, at the top of its byte; shifted to the bottom, a
        // multiplication adds the eight bytes up in the top one.
        const quint64 marks = (word & ~(word << 1) & 0x8080808080808080ULL) >> 7;
        // Each byte of marks is 0 or 1, so the sum in the top byte is at most 8 and never carries.
        // The two bytes of "é" (0xC3, 0xA9) make one mark, so they count as one character.
        continuations += qsizetype((marks * 0x0101010101010101ULL) >> 56);
    }
    // The last 0 to 7 bytes are checked one at a time.
    for (; i < size; ++i)
        continuations += (uchar(text[i]) & 0xC0) == 0x80;
    return size - continuations;
}

// The characters of a cell's text, counted up to EventTable::kMostCountedCharacters: a long
// description costs no more than a short one.
int countedCharacters(QByteArrayView cell)
{
    // The text is counted in 256-byte pieces, and counting stops after the first piece that
    // reaches the limit, so at most one piece is read past it.
    constexpr qsizetype kPiece = 256;
    qsizetype characters = 0;
    for (qsizetype at = 0; at < cell.size(); at += kPiece) {
        characters += countCharacters(cell.data() + at, std::min(kPiece, cell.size() - at));
        if (characters >= EventTable::kMostCountedCharacters)
            return EventTable::kMostCountedCharacters;
    }
    return int(characters);
}

// Whether a column's text is the event's alone, the same on every row of a series.
bool isEventText(int modelColumn)
{
    switch (modelColumn) {
    case Summary:
    case Categories:
    case Description:
    case Location:
    case Attendees:
        return true;
    default:
        return false;
    }
}

}  // namespace

// m_formatter is built on m_calendar.events(), the table's own member, which is already
// initialised because m_calendar is declared before m_formatter; the moved-from argument is not
// used.
EventTable::EventTable(QList<int> columns, CalendarLines calendar, char separator)
    : m_columns(std::move(columns)),
      m_calendar(std::move(calendar)),
      m_formatter(std::in_place, m_calendar.events(), separator)
{
}

QStringList EventTable::headings() const
{
    QStringList headings;
    for (int column = 0; column < columnCount(); ++column)
        headings.append(heading(column));
    return headings;
}

QString EventTable::heading(int column) const
{
    return columnHeading(m_columns.at(column));
}

QString EventTable::cellText(int row, int column) const
{
    std::string text;
    // `row` is a listed row, mapped through m_order to where it is stored. `column` is a shown
    // column.
    appendStoredCell(m_order[size_t(row)], column, text);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void EventTable::appendCellUtf8(int row, int column, std::string &out) const
{
    appendStoredCell(m_order[size_t(row)], column, out);
}

void EventTable::appendRowUtf8(int row, std::string &out, CellFraming &framing) const
{
    // The times and the line number are looked up once per row rather than once per cell. close is
    // given the offset where the cell's bytes begin.
    const int stored = m_order[size_t(row)];
    const ScannedEvent &event = eventOf(stored);
    const Occurrence times = timesOf(stored);
    const int lineNo = m_rows[size_t(stored)].lineNo;
    for (const int modelColumn : m_columns) {
        framing.open(out);
        const size_t start = out.size();
        m_formatter->append(out, modelColumn, event, times, lineNo);
        framing.close(out, start);
    }
}

const ScannedEvent &EventTable::eventOf(int storedRow) const
{
    return m_calendar.events()[m_rows[size_t(storedRow)].event];
}

Occurrence EventTable::timesOf(int storedRow) const
{
    const Row &row = m_rows[size_t(storedRow)];
    // An occurrence row takes its stored times; any other row takes the event's own times.
    if (row.occurrence >= 0)
        return m_occurrences[size_t(row.occurrence)];
    return m_calendar.events()[row.event].ownTimes();
}

void EventTable::appendModelCell(int storedRow, int modelColumn, std::string &out) const
{
    const ScannedEvent &event = eventOf(storedRow);
    // Text that can be shared is copied as it is, and the times are worked out only when a cell
    // must be formatted.
    if (const auto shared = m_formatter->sharedText(modelColumn, event))
        out.append(shared->data(), size_t(shared->size()));
    else
        m_formatter->append(out, modelColumn, event, timesOf(storedRow),
                            m_rows[size_t(storedRow)].lineNo);
}

QString EventTable::modelCellText(int row, int modelColumn) const
{
    std::string text;
    appendModelCell(m_order[size_t(row)], modelColumn, text);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

RowKeys EventTable::storedKeys(int storedRow) const
{
    const Occurrence times = timesOf(storedRow);
    RowKeys keys;
    keys.start = times.start.epoch;
    keys.lineNo = m_rows[size_t(storedRow)].lineNo;
    // Without an end, hasEnd stays false and both end and minutes stay 0.
    if (times.end) {
        keys.hasEnd = true;
        keys.end = times.end->epoch;
        keys.minutes = minutesBetween(times.start, *times.end);
    }
    return keys;
}

void EventTable::reserve(size_t rows)
{
    m_rows.reserve(rows);
    m_sorted.reserve(rows);
    m_order.reserve(rows);
}

void EventTable::addRow(size_t event, int lineNo)
{
    // Each new row goes to the end of both m_sorted and m_order. Clearing m_longestTexts makes the
    // next call count again.
    m_rows.push_back({event, lineNo, -1});
    m_sorted.push_back(int(m_rows.size() - 1));
    m_order.push_back(int(m_rows.size() - 1));
    m_longestTexts.clear();
}

void EventTable::addOccurrence(size_t event, int lineNo, const Occurrence &times)
{
    m_occurrences.push_back(times);
    m_rows.push_back({event, lineNo, int(m_occurrences.size() - 1)});
    m_sorted.push_back(int(m_rows.size() - 1));
    m_order.push_back(int(m_rows.size() - 1));
    m_longestTexts.clear();
}

const QList<int> &EventTable::longestTexts() const
{
    // An empty list means "not counted yet". With no columns it stays empty and is returned at
    // once.
    if (!m_longestTexts.isEmpty() || m_columns.isEmpty())
        return m_longestTexts;
    m_longestTexts.fill(0, m_columns.size());
    std::string text;
    const int rowCount = int(m_rows.size());
    for (int stored = 0; stored < rowCount; ++stored) {
        const Row &row = m_rows[size_t(stored)];
        const ScannedEvent &event = m_calendar.events()[row.event];
        // The rows of a series lie together: their event's texts are measured once, and every
        // event's are.
        const bool sameEvent = stored > 0 && m_rows[size_t(stored - 1)].event == row.event;
        std::optional<Occurrence> occurrence;
        for (int column = 0; column < columnCount(); ++column) {
            const int modelColumn = m_columns.at(column);
            if (isEventText(modelColumn) && sameEvent)
                continue;
            QByteArrayView cell;
            // Shared text is measured where it lies. Any other text is formatted into the one
            // reused buffer.
            if (const auto shared = m_formatter->sharedText(modelColumn, event)) {
                cell = *shared;
            } else {
                // The times are looked up at most once per row, and only if some column needs
                // them.
                if (!occurrence)
                    occurrence = timesOf(stored);
                text.clear();
                m_formatter->append(text, modelColumn, event, *occurrence, row.lineNo);
                cell = QByteArrayView(text.data(), qsizetype(text.size()));
            }
            m_longestTexts[column] = std::max(m_longestTexts[column], countedCharacters(cell));
        }
    }
    return m_longestTexts;
}

void EventTable::showOnly(std::vector<bool> shown)
{
    m_shown = std::move(shown);
    listShownRows();
}

void EventTable::listShownRows()
{
    // An empty m_shown lists every stored row, in the sorted order.
    if (m_shown.empty()) {
        m_order = m_sorted;
        return;
    }
    m_order.clear();
    for (const int stored : m_sorted) {
        // m_shown is indexed by stored row, so it needs one flag for each row in m_rows.
        if (m_shown[size_t(stored)])
            m_order.push_back(stored);
    }
}

void EventTable::sortBy(int column, Qt::SortOrder order)
{
    // A column outside the shown ones leaves the order as it is.
    if (column < 0 || column >= columnCount())
        return;
    // A descending sort swaps the comparator's arguments rather than reversing the result, so
    // equal keys still keep their earlier order.
    auto sortWith = [this, order](auto less) {
        // A table is built in file order, which sorting by Line No keeps: then nothing moves.
        if (order == Qt::DescendingOrder)
            std::stable_sort(m_sorted.begin(), m_sorted.end(),
                             [&less](int a, int b) { return less(b, a); });
        else if (!std::is_sorted(m_sorted.begin(), m_sorted.end(), less))
            std::stable_sort(m_sorted.begin(), m_sorted.end(), less);
        listShownRows();
    };
    auto sortByKey = [&](auto keyOf) {
        // Keys are made once per stored row, indexed by stored row, so the comparator does no
        // formatting while sorting.
        std::vector<decltype(keyOf(RowKeys(), 0))> keys;
        keys.reserve(m_rows.size());
        for (int stored = 0; stored < int(m_rows.size()); ++stored)
            keys.push_back(keyOf(storedKeys(stored), stored));
        sortWith([&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    };
    switch (m_columns.at(column)) {
    case LineNo:
        return sortWith(
            [this](int a, int b) { return m_rows[size_t(a)].lineNo < m_rows[size_t(b)].lineNo; });
    case FromDate:
    case StartAt:
        return sortByKey([](const RowKeys &k, int) { return k.start; });
    case ToDate:
    case EndAt:
        // Events without an end come first, as their empty cells would.
        return sortByKey([](const RowKeys &k, int) { return std::pair(k.hasEnd, k.end); });
    case Hours:
        // Rows without an end sort first. The minutes are compared before rounding to hundredths.
        return sortByKey([](const RowKeys &k, int) { return std::pair(k.hasEnd, k.minutes); });
    default:
        break;
    }
    // Every other column is a text, sorted by the rank of its text.
    const std::vector<int> ranks = textRanks(column);
    sortByKey([&ranks](const RowKeys &, int stored) { return ranks[size_t(stored)]; });
}

// The rank of each stored row's text in the column among the column's distinct texts, in the
// locale's order ignoring case. Calendars repeat their texts, so each distinct one is collated
// once and rows compare as integers.
std::vector<int> EventTable::textRanks(int column)
{
    // Maps each distinct text to an id, given in order of first appearance: 0, 1, 2 and so on.
    QHash<QByteArray, int> distinct;
    std::vector<int> ranks(m_rows.size());
    const bool eventText = isEventText(m_columns.at(column));
    for (int stored = 0; stored < int(m_rows.size()); ++stored) {
        // The rows of a series share their event's texts.
        if (eventText && stored > 0 &&
            m_rows[size_t(stored - 1)].event == m_rows[size_t(stored)].event) {
            // The row takes the rank of the row before it, which has the same event.
            ranks[size_t(stored)] = ranks[size_t(stored - 1)];
            continue;
        }
        m_scratch.clear();
        appendStoredCell(stored, column, m_scratch);
        const QByteArray text(m_scratch.data(), qsizetype(m_scratch.size()));
        auto found = distinct.constFind(text);
        // A new text takes the next id, equal to the number of texts seen before it.
        if (found == distinct.constEnd())
            found = distinct.insert(text, int(distinct.size()));
        ranks[size_t(stored)] = *found;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QCollatorSortKey, int>> keys;
    keys.reserve(size_t(distinct.size()));
    for (auto it = distinct.cbegin(); it != distinct.cend(); ++it)
        keys.emplace_back(collator.sortKey(QString::fromUtf8(it.key())), it.value());
    // Orders the distinct texts by their sort keys under the locale's case-insensitive collation.
    std::sort(keys.begin(), keys.end(),
              [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    // Texts that collate equal share a rank, so their rows keep their order.
    std::vector<int> rankOfDistinct(keys.size());
    int rank = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The rank grows only on a strictly greater key: "apple", "Apple" and "banana" get ranks
        // 0, 0 and 1.
        if (i > 0 && keys[i - 1].first.compare(keys[i].first) < 0)
            ++rank;
        rankOfDistinct[size_t(keys[i].second)] = rank;
    }
    for (int &r : ranks)
        r = rankOfDistinct[size_t(r)];
    return ranks;
}

QString totalHours(const EventTable &table, char separator)
{
    qint64 hundredths = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        // Only listed rows count. Each row is rounded before the adding: two rows of 1 minute make
        // 0.02 + 0.02 = 0.04, where 2 minutes together would round to 0.03.
        const RowKeys keys = table.keys(row);
        if (keys.hasEnd)
            hundredths += hundredthsOfHours(keys.minutes);
    }
    return hoursText(hundredths, separator);
}

}  // namespace velloran
