#pragma once

#include "calendar/table/shown_table.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velloran {

class EventTable;

// What the hours of the listed rows are summed by.
enum class TotalsGrouping { Summary, Categories, Location, Attendees, Day, Week, Month };

// The grouping's name on the command line ("summary" ... "month"); nullopt for any other text.
std::optional<TotalsGrouping> totalsGroupingNamed(const QString &name);
QStringList totalsGroupingNames();
// Whether an event can count in several groups of the grouping (several categories or
// attendees), so that the shares add up to more than the whole.
bool countsInSeveralGroups(TotalsGrouping grouping);

// One group's total. Hours in hundredths, each row rounded as its "Hours" cell shows it, so the
// groups add up to what the table shows.
struct TotalsGroup {
    QString name;
    int events = 0;
    qint64 hundredths = 0;
};

// The hours of a table's rows, as listed (after the filter), by group: named groups by their
// hours, largest first (equal hours by name); days, weeks and months in time order. Weeks start
// on the first day of the user's locale. A table of four columns: the group, "Events", "Hours"
// (with the table's decimal separator) and "Share" (percent of all the listed hours).
class TotalsTable : public ShownTable {
public:
    TotalsTable(const EventTable &table, TotalsGrouping grouping, char decimalSeparator);

    const QList<TotalsGroup> &groups() const { return m_groups; }
    qint64 totalHundredths() const { return m_total; }
    // All the listed hours, written as the "Hours" column is.
    QString totalHoursText() const;
    TotalsGrouping grouping() const { return m_grouping; }
    // Orders the groups by a column: names as the user's language sorts them (letter case
    // aside), the other columns by their numbers. Equal groups keep their order.
    void sortBy(int column, Qt::SortOrder order);
    // A group's text in the group column: its name, "(none)" for the events without one.
    static QString cellName(const TotalsGroup &group);

    int rowCount() const override { return int(m_groups.size()); }
    int columnCount() const override { return 4; }
    QString heading(int column) const override;
    QString cellText(int row, int column) const override;

private:
    QList<TotalsGroup> m_groups;
    qint64 m_total = 0;
    TotalsGrouping m_grouping;
    char m_separator;
};

// Whether the groups are days, weeks or months.
bool isTimeGrouping(TotalsGrouping grouping);

// The bars of a chart of the totals: for named groups the `most` largest by hours, largest
// first, and the rest summed as one group "Other"; days, weeks and months all, in time order.
QList<TotalsGroup> chartGroups(const TotalsTable &totals, int most = 20);
// The same for groups summed elsewhere under a grouping (a named grouping for any other).
QList<TotalsGroup> chartGroups(QList<TotalsGroup> groups, TotalsGrouping grouping, int most = 20);

// The name of the day, week (by its first day) or month that holds a day.
QString timeGroupName(QDate day, TotalsGrouping grouping);
// The groups row `row` of `table` counts in under `grouping`, as the totals name them; a row
// without categories or attendees counts in one unnamed group. RowGroups names many rows faster.
QStringList groupsOfRow(const EventTable &table, int row, TotalsGrouping grouping);

// The groups the rows of a table count in under a grouping, as the totals name them, numbered in
// the order first met. A summary, location or day is named once however many rows share it, so
// summing a table of a hundred thousand rows makes a text only for each distinct group.
class RowGroups {
public:
    RowGroups(const EventTable &table, TotalsGrouping grouping);

    // The numbers of the groups listed row `row` counts in (a number one past the last one met
    // is a new group); valid until the next call.
    const std::vector<qsizetype> &of(int row);
    const QStringList &names() const { return m_names; }

private:
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const
        {
            return std::hash<std::string_view>{}(text);
        }
    };

    qsizetype numbered(const QString &name);
    qsizetype numberedText(int column, int row);
    qsizetype numberedDay(int row);

    const EventTable &m_table;
    TotalsGrouping m_grouping;
    QStringList m_names;
    QHash<QString, qsizetype> m_byName;
    // A cell's trimmed UTF-8 text, or a day's Julian number, to its group.
    std::unordered_map<std::string, qsizetype, TextHash, std::equal_to<>> m_byText;
    QHash<qint64, qsizetype> m_byDay;
    std::string m_scratch;
    std::vector<qsizetype> m_found;
};

// The pieces of a "Categories" cell (split at unescaped commas) and of an "Attendees" cell (one
// per attendee, "Name (address)"), trimmed, empty ones left out.
QStringList categoriesOf(const QString &cell);
QStringList attendeesOf(const QString &cell);
// The first day of the week that holds `day`, weeks starting on `firstDay`.
QDate weekStart(QDate day, Qt::DayOfWeek firstDay);

}  // namespace velloran
