#pragma once

#include "calendar/shown_table.h"

#include <QByteArray>
#include <QList>
#include <QByteArrayView>
#include <QStringList>
#include <Qt>

#include <string>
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
// A cell that shows a calendar text unchanged points into the calendar's lines, which the table
// shares; other cell texts live in one UTF-8 buffer of the table's own. Sorting reorders an
// index, never the texts.
class EventTable : public ShownTable {
public:
    EventTable() = default;
    explicit EventTable(QList<int> columns, QByteArray source = {});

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

    // Filling, one row at a time, its cells in shown-column order: either append the cell's
    // UTF-8 text to openCell() and call closeCell(), or add a text with addCell().
    std::string &openCell() { return m_text; }
    void closeCell();
    void addCell(QByteArrayView utf8);  // shared when it lies in the source, copied otherwise
    void closeRow(const RowKeys &keys);

private:
    struct Cell {
        qsizetype offset;  // in the table's own text; ~offset (negative) in the source
        qsizetype size;
    };
    void appendCell(Cell cell, const char *text);
    QByteArrayView storedCell(int storedRow, int column) const;

    QList<int> m_columns;
    QList<int> m_widths;
    QByteArray m_source;
    std::string m_text;
    qsizetype m_openStart = 0;    // where the cell being filled starts in m_text
    std::vector<Cell> m_cells;    // columnCount() per stored row
    std::vector<RowKeys> m_keys;  // per stored row
    std::vector<int> m_order;     // shown row -> stored row
};

}  // namespace velloran
