#pragma once

#include "calendar/shown_table.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <Qt>

#include <vector>

namespace velloran {

// What sorting needs besides the cell texts. Times are seconds since the epoch.
struct RowKeys {
    qint64 start = 0;
    qint64 end = 0;
    qint64 minutes = 0;  // duration in whole minutes; meaningful only with an end
    int lineNo = 0;
    bool hasEnd = false;
};

// The table built from a calendar: the shown columns, their headings and widths, and the rows.
// Cell texts live in one UTF-8 buffer; sorting reorders an index, never the texts.
class EventTable : public ShownTable {
public:
    EventTable() = default;
    explicit EventTable(QList<int> columns);

    const QList<int> &columns() const { return m_columns; }  // column-model indexes
    QStringList headings() const;
    const QList<int> &widths() const { return m_widths; }  // pixels, one per shown column
    int totalWidth() const;

    int rowCount() const override { return int(m_order.size()); }
    int columnCount() const override { return int(m_columns.size()); }
    QString heading(int column) const override;
    QString cellText(int row, int column) const override;
    QByteArray cellUtf8(int row, int column) const override;
    const RowKeys &keys(int row) const { return m_keys[size_t(m_order[size_t(row)])]; }

    // Stable sort by a shown column: times chronologically, "Line No" and "Hours" numerically,
    // other texts case-insensitively in the user's locale. Equal keys keep their order.
    void sortBy(int column, Qt::SortOrder order = Qt::AscendingOrder);

    // Filling, one row at a time, its cells in shown-column order.
    QByteArray &openCell() { return m_text; }  // append the cell's UTF-8 text, then closeCell
    void closeCell();
    void closeRow(const RowKeys &keys);

private:
    qsizetype cellStart(int storedRow, int column) const;
    qsizetype cellEnd(int storedRow, int column) const;
    QByteArray storedCellUtf8(int storedRow, int column) const;

    QList<int> m_columns;
    QList<int> m_widths;
    QByteArray m_text;
    std::vector<qsizetype> m_cellEnds;  // columnCount() per stored row
    qsizetype m_cellOpen = 0;           // where the cell being filled starts
    std::vector<RowKeys> m_keys;        // per stored row
    std::vector<int> m_order;           // shown row -> stored row
};

}  // namespace velloran
