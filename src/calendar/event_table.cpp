#include "calendar/event_table.h"

#include "calendar/columns.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>

namespace velloran {

namespace {

constexpr int kPixelsPerCharacter = 8;
constexpr int kWidestColumn = 350;

qsizetype countCharacters(const char *text, qsizetype size)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < size; ++i)
        count += (uchar(text[i]) & 0xC0) != 0x80;
    return count;
}

}  // namespace

EventTable::EventTable(QList<int> columns) : m_columns(std::move(columns))
{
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
    const int stored = m_order[size_t(row)];
    const qsizetype begin = cellStart(stored, column);
    return QString::fromUtf8(m_text.constData() + begin, cellEnd(stored, column) - begin);
}

QByteArray EventTable::cellUtf8(int row, int column) const
{
    return storedCellUtf8(m_order[size_t(row)], column);
}

QByteArray EventTable::storedCellUtf8(int storedRow, int column) const
{
    const qsizetype begin = cellStart(storedRow, column);
    return QByteArray::fromRawData(m_text.constData() + begin, cellEnd(storedRow, column) - begin);
}

qsizetype EventTable::cellStart(int storedRow, int column) const
{
    const size_t index = size_t(storedRow) * size_t(columnCount()) + size_t(column);
    return index == 0 ? 0 : m_cellEnds[index - 1];
}

qsizetype EventTable::cellEnd(int storedRow, int column) const
{
    return m_cellEnds[size_t(storedRow) * size_t(columnCount()) + size_t(column)];
}

void EventTable::closeCell()
{
    const int column = int(m_cellEnds.size() % size_t(columnCount()));
    const qsizetype characters = countCharacters(m_text.constData() + m_cellOpen,
                                                 m_text.size() - m_cellOpen);
    const int width = int(std::min<qsizetype>(characters * kPixelsPerCharacter, kWidestColumn));
    m_widths[column] = std::max(m_widths[column], width);
    m_cellEnds.push_back(m_text.size());
    m_cellOpen = m_text.size();
}

void EventTable::closeRow(const RowKeys &keys)
{
    m_order.push_back(int(m_keys.size()));
    m_keys.push_back(keys);
}

void EventTable::sortBy(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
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
            return std::pair(key(a).hasEnd, key(a).end) < std::pair(key(b).hasEnd, key(b).end);
        });
    case Hours:
        return sortWith([&](int a, int b) {
            return std::pair(key(a).hasEnd, key(a).minutes) <
                   std::pair(key(b).hasEnd, key(b).minutes);
        });
    default:
        break;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> textKeys;
    textKeys.reserve(m_keys.size());
    for (int stored = 0; stored < int(m_keys.size()); ++stored)
        textKeys.push_back(collator.sortKey(QString::fromUtf8(storedCellUtf8(stored, column))));
    sortWith([&](int a, int b) { return textKeys[size_t(a)].compare(textKeys[size_t(b)]) < 0; });
}

}  // namespace velloran
