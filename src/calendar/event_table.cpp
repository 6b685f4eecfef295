/*
 * Fills, sizes and sorts the table of events. Cells are added row by row in shown-column order;
 * each one is stored as an offset and a size, either into the calendar source the table shares,
 * when the text lies inside it, or into the table's own text buffer. Each cell widens its column
 * to eight pixels per character, up to 350. closeRow stores the row's sort keys and appends the
 * row to the shown order, and sorting reorders only that order: by the row keys for line, time and
 * hours columns, by locale collation keys for the rest.
 */
#include "calendar/event_table.h"

#include "calendar/columns.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace velloran {

namespace {

constexpr int kPixelsPerCharacter = 8;
constexpr int kWidestColumn = 350;

// Characters of a UTF-8 text: its bytes less the continuation bytes (10xxxxxx), counted eight
// bytes at a time.
qsizetype countCharacters(const char *text, qsizetype size)
{
    qsizetype continuations = 0;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, text + i, 8);
        // The shift moves each byte's bit 6 into its own bit 7, so the mask keeps bit 7 only where
        // a byte reads 10xxxxxx. "é" (C3 A9) gives one continuation, so 2 bytes make 1 character.
        // memcpy reads the eight bytes at any alignment.
        continuations += std::popcount(word & ~(word << 1) & 0x8080808080808080ULL);
    }
    for (; i < size; ++i)
        continuations += (uchar(text[i]) & 0xC0) == 0x80;
    return size - continuations;
}

}  // namespace

EventTable::EventTable(QList<int> columns, QByteArray source)
    : m_columns(std::move(columns)), m_source(std::move(source))
{
    // Columns start at their model width; cells only ever widen them.
    for (int column : m_columns)
        m_widths.append(columnModel().at(size_t(column)).startingWidth);
}

QStringList EventTable::headings() const
{
    QStringList headings;
    for (int column = 0; column < columnCount(); ++column)
        headings.append(heading(column));
    return headings;
}

int EventTable::totalWidth() const
{
    int total = 0;
    for (int width : m_widths)
        total += width;
    return total;
}

QString EventTable::heading(int column) const
{
    return columnHeading(m_columns.at(column));
}

QString EventTable::cellText(int row, int column) const
{
    const QByteArrayView text = storedCell(m_order[size_t(row)], column);
    return QString::fromUtf8(text.data(), text.size());
}

QByteArray EventTable::cellUtf8(int row, int column) const
{
    const QByteArrayView text = storedCell(m_order[size_t(row)], column);
    return QByteArray::fromRawData(text.data(), text.size());
}

QByteArrayView EventTable::storedCell(int storedRow, int column) const
{
    // Cells are stored row by row: stored row r, column c sits at r * columnCount() + c.
    const Cell cell = m_cells[size_t(storedRow) * size_t(columnCount()) + size_t(column)];
    // A negative offset is a position in the source, complemented: source offset 0 is stored as
    // -1, and ~(-1) gives 0 back.
    if (cell.offset < 0)
        return QByteArrayView(m_source.constData() + ~cell.offset, cell.size);
    return QByteArrayView(m_text.data() + cell.offset, cell.size);
}

void EventTable::appendCell(Cell cell, const char *text)
{
    // The column follows from the number of cells so far: with 3 columns, a cell that has 6 before
    // it goes to column 0.
    const int column = int(m_cells.size() % size_t(columnCount()));
    const qsizetype characters = countCharacters(text, cell.size);
    // 50 characters would give 400 pixels, capped at 350.
    const int width = int(std::min<qsizetype>(characters * kPixelsPerCharacter, kWidestColumn));
    m_widths[column] = std::max(m_widths[column], width);
    m_cells.push_back(cell);
}

void EventTable::closeCell()
{
    // The closed cell spans from where it was opened to the end of the text filled so far.
    appendCell({m_openStart, qsizetype(m_text.size()) - m_openStart}, m_text.data() + m_openStart);
    // The next cell starts where this one ended.
    m_openStart = qsizetype(m_text.size());
}

void EventTable::addCell(QByteArrayView utf8)
{
    const char *const source = m_source.constData();
    // std::less gives a total order to pointers into different buffers, where a plain comparison
    // has no defined result.
    const std::less<const char *> before;
    // Only a non-empty text lying wholly inside the source is shared; any other is copied, an
    // empty one as a cell of size 0.
    if (!utf8.isEmpty() && !before(utf8.data(), source) &&
        !before(source + m_source.size(), utf8.data() + utf8.size())) {
        appendCell({~qsizetype(utf8.data() - source), utf8.size()}, utf8.data());
        return;
    }
    m_text.append(utf8.data(), size_t(utf8.size()));
    closeCell();
}

void EventTable::closeRow(const RowKeys &keys)
{
    // The new row's stored index is the number of rows stored before it, so until a sort the shown
    // order is the filling order.
    m_order.push_back(int(m_keys.size()));
    m_keys.push_back(keys);
}

void EventTable::sortBy(int column, Qt::SortOrder order)
{
    // A column outside the shown ones leaves the order as it is.
    if (column < 0 || column >= columnCount())
        return;
    // Descending order swaps the arguments of the same comparison, so equal keys keep their order
    // in both directions.
    auto sortWith = [this, order](auto less) {
        if (order == Qt::AscendingOrder)
            std::stable_sort(m_order.begin(), m_order.end(), less);
        else
            std::stable_sort(m_order.begin(), m_order.end(),
                             [&less](int a, int b) { return less(b, a); });
    };
    const auto key = [this](int stored) -> const RowKeys & { return m_keys[size_t(stored)]; };
    switch (m_columns.at(column)) {
    case LineNo:
        return sortWith([&](int a, int b) { return key(a).lineNo < key(b).lineNo; });
    case FromDate:
    case StartAt:
        return sortWith([&](int a, int b) { return key(a).start < key(b).start; });
    case ToDate:
    case EndAt:
        // Events without an end come first, as their empty cells would.
        return sortWith([&](int a, int b) {
            // Events without an end sort first; only then are the ends compared.
            return std::pair(key(a).hasEnd, key(a).end) < std::pair(key(b).hasEnd, key(b).end);
        });
    case Hours:
        return sortWith([&](int a, int b) {
            // Durations count only with an end, so rows without one sort first, whatever minutes
            // they hold.
            return std::pair(key(a).hasEnd, key(a).minutes) <
                   std::pair(key(b).hasEnd, key(b).minutes);
        });
    default:
        break;
    }
    // Text columns get one collation key per stored row, built once, so each comparison compares
    // keys instead of collating the strings again.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> textKeys;
    textKeys.reserve(m_keys.size());
    for (int stored = 0; stored < int(m_keys.size()); ++stored)
        textKeys.push_back(collator.sortKey(QString::fromUtf8(storedCell(stored, column))));
    sortWith([&](int a, int b) { return textKeys[size_t(a)].compare(textKeys[size_t(b)]) < 0; });
}

}  // namespace velloran
