#pragma once

#include "calendar/reading/calendar_lines.h"
#include "calendar/table/cell_formatter.h"
#include "calendar/table/shown_table.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <Qt>

#include <optional>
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

// The table built from a calendar: the shown columns, their headings, and the rows.
// A row refers to its event in the calendar, which the table keeps alive; cell texts are made
// when asked for, so a table of a hundred thousand events costs little memory and a rebuild
// little time. Sorting reorders an index.
class EventTable : public ShownTable {
public:
    EventTable() = default;
    EventTable(QList<int> columns, CalendarLines calendar, char separator);

    const QList<int> &columns() const { return m_columns; }  // column-model indexes
    QStringList headings() const;
    // A text is counted no further: no window shows a column that wide.
    static constexpr int kMostCountedCharacters = 1000;
    // Characters of the longest text of each shown column (0 without rows; at most
    // kMostCountedCharacters), over the rows built, listed or not: an event's own texts once for
    // the rows of a series, the dates, times, hours and line numbers of every row. Counted when
    // first asked for.
    const QList<int> &longestTexts() const;

    int rowCount() const override { return int(m_order.size()); }
    int columnCount() const override { return int(m_columns.size()); }
    QString heading(int column) const override;
    QString cellText(int row, int column) const override;
    void appendCellUtf8(int row, int column, std::string &out) const override;
    void appendRowUtf8(int row, std::string &out, CellFraming &framing) const override;
    RowKeys keys(int row) const { return storedKeys(m_order[size_t(row)]); }
    // A listed row's start and end on the local clock, as its cells show them.
    Occurrence times(int row) const { return timesOf(m_order[size_t(row)]); }
    // Where a shown row is kept; it stays the same when the table is sorted.
    int storedRow(int row) const { return m_order[size_t(row)]; }
    int storedRowCount() const { return int(m_rows.size()); }
    // The keys of a stored row, listed or not.
    RowKeys storedRowKeys(int storedRow) const { return storedKeys(storedRow); }
    // Appends the cell of a stored row in any column of the column model, shown or not, in
    // UTF-8.
    void appendStoredModelCellUtf8(int storedRow, int modelColumn, std::string &out) const
    {
        appendModelCell(storedRow, modelColumn, out);
    }
    // The text of a row in any column of the column model, shown or not.
    QString modelCellText(int row, int modelColumn) const;

    // Lists only the stored rows marked in `shown` (one flag per stored row), in the sorted
    // order; an empty list shows every row. Sorting keeps the choice.
    void showOnly(std::vector<bool> shown);

    // Stable sort by a shown column: times chronologically, "Line No" and "Hours" numerically,
    // other texts case-insensitively in the user's locale. Equal keys keep their order.
    void sortBy(int column, Qt::SortOrder order = Qt::AscendingOrder);

    // Makes room for rows without touching it: a large table then grows without copying.
    void reserve(size_t rows);
    // Adds the row of an event of the calendar at its own times, numbered lineNo.
    void addRow(size_t event, int lineNo);
    // Adds the row of an occurrence of a series: the event's texts at the occurrence's times.
    void addOccurrence(size_t event, int lineNo, const Occurrence &times);

    // Whether a limit on repeating events cut the list short.
    bool isCut() const { return m_cut; }
    void setCut(bool cut) { m_cut = cut; }
    // Whether a repeating event stopped looking for its occurrences.
    bool gaveUp() const { return m_gaveUp; }
    void setGaveUp(bool gaveUp) { m_gaveUp = gaveUp; }
    // Whether a time zone that the calendar defines was used past a bound on zones.
    bool isZoneCut() const { return m_zoneCut; }
    void setZoneCut(bool cut) { m_zoneCut = cut; }

private:
    struct Row {
        size_t event;
        int lineNo;
        int occurrence;  // among m_occurrences; -1: the event's own times
    };
    const ScannedEvent &eventOf(int storedRow) const;
    Occurrence timesOf(int storedRow) const;
    RowKeys storedKeys(int storedRow) const;
    void appendStoredCell(int storedRow, int column, std::string &out) const
    {
        appendModelCell(storedRow, m_columns.at(column), out);
    }
    void appendModelCell(int storedRow, int modelColumn, std::string &out) const;
    std::vector<int> textRanks(int column);
    void listShownRows();

    QList<int> m_columns;
    mutable QList<int> m_longestTexts;  // empty until counted
    CalendarLines m_calendar;
    // Making a text fills caches of text forms, which reading the table may do.
    mutable std::optional<CellFormatter> m_formatter;
    std::string m_scratch;
    std::vector<Row> m_rows;
    std::vector<Occurrence> m_occurrences;
    std::vector<int> m_sorted;  // every stored row, in the sorted order
    std::vector<bool> m_shown;  // per stored row; empty: all
    std::vector<int> m_order;   // shown row -> stored row
    bool m_cut = false;
    bool m_gaveUp = false;
    bool m_zoneCut = false;
};

// The hours of the rows that have an end, added up from each row's rounded hundredths, as the
// status line shows the total: "26,75" with ',' as the separator.
QString totalHours(const EventTable &table, char separator);

}  // namespace velloran
