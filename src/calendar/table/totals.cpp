/*
 * Sums the hours of a table's rows by group, for the totals table and its chart. The TotalsTable
 * constructor walks each row once and asks RowGroups for the numbers of the groups that row counts
 * in. It appends a TotalsGroup the first time a number appears, so numbers and positions in
 * m_groups agree until the final sort. RowGroups caches groups by name, by a cell's UTF-8 bytes
 * and by Julian day, so each distinct group is named once however many rows share it. chartGroups
 * reorders a copy of the groups into bars: time groupings are padded with empty steps, and named
 * groupings keep the largest groups and fold the rest into "Other".
 */
#include "calendar/table/totals.h"

#include "base/utf8_space.h"
#include "calendar/table/cell_formatter.h"
#include "calendar/table/columns.h"
#include "calendar/table/event_table.h"

#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace velloran {

namespace {

struct GroupingInfo {
    TotalsGrouping grouping;
    const char *name;     // on the command line
    const char *heading;  // of the group column
};

// Kept in the enum's order: infoOf indexes this array by the enumerator's value, so a new grouping
// must take the same place here as in TotalsGrouping.
constexpr GroupingInfo kGroupings[] = {
    {TotalsGrouping::Summary, "summary", "Summary"},
    {TotalsGrouping::Categories, "categories", "Categories"},
    {TotalsGrouping::Location, "location", "Location"},
    {TotalsGrouping::Attendees, "attendees", "Attendee"},
    {TotalsGrouping::Day, "day", "Day"},
    {TotalsGrouping::Week, "week", "Week"},
    {TotalsGrouping::Month, "month", "Month"},
};

const GroupingInfo &infoOf(TotalsGrouping grouping)
{
    return kGroupings[int(grouping)];
}

bool largerFirst(const TotalsGroup &a, const TotalsGroup &b)
{
    // Equal hours fall back to name order, so the order is total and repeatable: two groups of 150
    // hundredths named "B" and "A" come out A, then B.
    return a.hundredths != b.hundredths ? a.hundredths > b.hundredths : a.name < b.name;
}

QDate nextTimeStep(QDate step, TotalsGrouping grouping)
{
    // Day and Week step by days, Month by calendar months, so a step from 2024-01-31 lands on the
    // last day of February.
    if (grouping == TotalsGrouping::Month)
        return step.addMonths(1);
    return step.addDays(grouping == TotalsGrouping::Week ? 7 : 1);
}

// Days, weeks or months in time order, with an empty group for each step between them that has
// no events, so that bars stand on a time axis. A span of more steps than a chart can show
// apart is left with the steps that have events.
QList<TotalsGroup> withEmptySteps(QList<TotalsGroup> groups, TotalsGrouping grouping)
{
    // Caps the padded list; a longer span returns the groups sorted but unpadded.
    constexpr qsizetype kMostSteps = 1500;
    std::sort(groups.begin(), groups.end(),
              [](const TotalsGroup &a, const TotalsGroup &b) { return a.name < b.name; });
    if (groups.isEmpty())
        return groups;
    // Month names are "yyyy-MM", seven characters; adding "-01" makes "2024-03" parse as
    // 2024-03-01. Day names and week names (a week's first day) parse as they are.
    const QString &first = groups.first().name;  // a month's name is its first day's, cut
    QDate step =
        QDate::fromString(first.size() == 7 ? first + QStringLiteral("-01") : first, Qt::ISODate);
    QList<TotalsGroup> steps;
    // Each step either takes the next group, when its name matches the step's name, or inserts an
    // empty group; the walk ends once every group is taken. Weeks with events only on 2024-01-01
    // and 2024-01-22 give four steps, the two between them empty.
    for (qsizetype at = 0; at < groups.size(); step = nextTimeStep(step, grouping)) {
        // An invalid date, from a name that does not parse or a step past QDate's range, also ends
        // padding and returns the sorted groups as they are.
        if (steps.size() == kMostSteps || !step.isValid())
            return groups;
        const QString name = timeGroupName(step, grouping);
        steps.append(groups[at].name == name ? groups[at++] : TotalsGroup{name, 0, 0});
    }
    return steps;
}

// The pieces trimmed, without empty ones and repeats, in their order.
QStringList distinctPieces(const QStringList &pieces)
{
    QStringList distinct;
    for (const QString &piece : pieces) {
        // Trimmed before the repeat check, so " Work" and "Work" count once.
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty() && !distinct.contains(trimmed))
            distinct.append(trimmed);
    }
    return distinct;
}

}  // namespace

QString timeGroupName(QDate day, TotalsGrouping grouping)
{
    switch (grouping) {
    case TotalsGrouping::Week:
        // The name is the ISO date of the week's first day under the locale's first weekday, so
        // every day of one week gets the same name.
        return weekStart(day, QLocale().firstDayOfWeek()).toString(Qt::ISODate);
    case TotalsGrouping::Month:
        return day.toString(QStringLiteral("yyyy-MM"));
    default:
        return day.toString(Qt::ISODate);
    }
}

QStringList groupsOfRow(const EventTable &table, int row, TotalsGrouping grouping)
{
    // A lambda, so a row's times are read only for the time groupings.
    const auto day = [&] { return table.times(row).start.date; };
    // A row with no categories or attendees still counts once, in the empty-named group that
    // cellName shows as "(none)".
    const auto orUnnamed = [](QStringList names) {
        return names.isEmpty() ? QStringList{QString()} : names;
    };
    switch (grouping) {
    case TotalsGrouping::Summary:
        // An empty or all-space summary becomes the empty name, the "(none)" group.
        return {table.modelCellText(row, Summary).trimmed()};
    case TotalsGrouping::Location:
        return {table.modelCellText(row, Location).trimmed()};
    case TotalsGrouping::Categories:
        return orUnnamed(categoriesOf(table.modelCellText(row, Categories)));
    case TotalsGrouping::Attendees:
        return orUnnamed(attendeesOf(table.modelCellText(row, Attendees)));
    case TotalsGrouping::Day:
    case TotalsGrouping::Week:
    case TotalsGrouping::Month:
        return {timeGroupName(day(), grouping)};
    }
    return {};
}

std::optional<TotalsGrouping> totalsGroupingNamed(const QString &name)
{
    for (const GroupingInfo &info : kGroupings) {
        // Exact, case-sensitive comparison with the command-line names.
        if (name == QLatin1StringView(info.name))
            return info.grouping;
    }
    return std::nullopt;
}

QStringList totalsGroupingNames()
{
    QStringList names;
    for (const GroupingInfo &info : kGroupings)
        names.append(QString::fromLatin1(info.name));
    return names;
}

bool countsInSeveralGroups(TotalsGrouping grouping)
{
    // Every other grouping puts each row in exactly one group.
    return grouping == TotalsGrouping::Categories || grouping == TotalsGrouping::Attendees;
}

TotalsTable::TotalsTable(const EventTable &table, TotalsGrouping grouping, char decimalSeparator)
    : m_grouping(grouping), m_separator(decimalSeparator)
{
    RowGroups groups(table, grouping);
    for (int row = 0; row < table.rowCount(); ++row) {
        const RowKeys keys = table.keys(row);
        // A row without an end adds no hours but still counts as an event in each of its groups.
        const qint64 hundredths = keys.hasEnd ? hundredthsOfHours(keys.minutes) : 0;
        // The total counts each row once even when it falls in several groups, so under categories
        // or attendees the shares can add up to more than 100 %.
        m_total += hundredths;
        for (const qsizetype number : groups.of(row)) {
            // RowGroups numbers groups in the order first met, and a new number is one past the
            // last, so it equals the current size exactly when the group is new.
            if (number == m_groups.size())
                m_groups.append({groups.names().at(number), 0, 0});
            TotalsGroup &group = m_groups[number];
            ++group.events;
            group.hundredths += hundredths;
        }
    }
    // Time groups have ISO names, which sort as text in time order.
    if (isTimeGrouping(grouping)) {
        std::sort(m_groups.begin(), m_groups.end(),
                  [](const TotalsGroup &a, const TotalsGroup &b) { return a.name < b.name; });
    } else {
        std::sort(m_groups.begin(), m_groups.end(), largerFirst);
    }
}

void TotalsTable::sortBy(int column, Qt::SortOrder order)
{
    // Names as the table's texts sort: in the user's language, letter case aside.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Three-way comparison: negative, zero or positive, as QCollator::compare returns.
    const auto compare = [column, &collator](const TotalsGroup &a, const TotalsGroup &b) {
        switch (column) {
        case 0:
            return collator.compare(cellName(a), cellName(b));
        case 1:
            return a.events - b.events;
        default:
            // Compared rather than subtracted, since the lambda returns int and a difference of
            // two qint64 values could not be held in it.
            return a.hundredths < b.hundredths ? -1 : a.hundredths > b.hundredths ? 1 : 0;
        }
    };
    // A stable sort keeps equal groups in their previous order, so sorting by one column and then
    // another leaves the first as the tie-breaker.
    std::stable_sort(m_groups.begin(), m_groups.end(),
                     [&](const TotalsGroup &a, const TotalsGroup &b) {
                         const int sign = compare(a, b);
                         return order == Qt::AscendingOrder ? sign < 0 : sign > 0;
                     });
}

QString TotalsTable::cellName(const TotalsGroup &group)
{
    // Used for chart bars too, so the unnamed group reads the same in both.
    return group.name.isEmpty() ? QStringLiteral("(none)") : group.name;
}

QString TotalsTable::totalHoursText() const
{
    return hoursText(m_total, m_separator);
}

QString TotalsTable::heading(int column) const
{
    switch (column) {
    case 0:
        return QString::fromLatin1(infoOf(m_grouping).heading);
    case 1:
        return QStringLiteral("Events");
    case 2:
        return QStringLiteral("Hours");
    default:
        return QStringLiteral("Share");
    }
}

QString TotalsTable::cellText(int row, int column) const
{
    // row must be below rowCount(); it is not checked here.
    const TotalsGroup &group = m_groups[row];
    switch (column) {
    case 0:
        return cellName(group);
    case 1:
        return QString::number(group.events);
    case 2:
        return hoursText(group.hundredths, m_separator);
    default: {
        // Percent with one decimal: hundredths of hours to tenths of a percent, rounded.
        const qint64 tenths = m_total > 0 ? (group.hundredths * 1000 + m_total / 2) / m_total : 0;
        return QString::number(tenths / 10) + QLatin1Char(m_separator) +
               QString::number(tenths % 10) + QStringLiteral(" %");
    }
    }
}

bool isTimeGrouping(TotalsGrouping grouping)
{
    return grouping == TotalsGrouping::Day || grouping == TotalsGrouping::Week ||
           grouping == TotalsGrouping::Month;
}

QList<TotalsGroup> chartGroups(const TotalsTable &totals, int most)
{
    return chartGroups(totals.groups(), totals.grouping(), most);
}

QList<TotalsGroup> chartGroups(QList<TotalsGroup> groups, TotalsGrouping grouping, int most)
{
    if (isTimeGrouping(grouping))
        return withEmptySteps(std::move(groups), grouping);
    // Re-sorted by hours because the table's groups may have been reordered by sortBy.
    std::sort(groups.begin(), groups.end(), largerFirst);
    for (TotalsGroup &group : groups)
        group.name = TotalsTable::cellName(group);
    // With most 20 and 25 groups, the chart gets 20 bars plus "Other" holding the sum of the five
    // smallest. Time groupings never reach this and ignore most.
    if (groups.size() <= most)
        return groups;
    TotalsGroup other{QStringLiteral("Other"), 0, 0};
    for (qsizetype i = most; i < groups.size(); ++i) {
        other.events += groups[i].events;
        other.hundredths += groups[i].hundredths;
    }
    groups.resize(most);
    groups.append(other);
    return groups;
}

RowGroups::RowGroups(const EventTable &table, TotalsGrouping grouping)
    : m_table(table), m_grouping(grouping)
{
}

const std::vector<qsizetype> &RowGroups::of(int row)
{
    // One vector is reused for every row, which is why the returned reference holds only until the
    // next call.
    m_found.clear();
    switch (m_grouping) {
    case TotalsGrouping::Summary:
        m_found.push_back(numberedText(Summary, row));
        break;
    case TotalsGrouping::Location:
        m_found.push_back(numberedText(Location, row));
        break;
    case TotalsGrouping::Day:
    case TotalsGrouping::Week:
    case TotalsGrouping::Month:
        m_found.push_back(numberedDay(row));
        break;
    case TotalsGrouping::Categories:
    case TotalsGrouping::Attendees:
        // Categories and attendees are split from the cell's text on each row; the other groupings
        // use the cached paths below.
        for (const QString &name : groupsOfRow(m_table, row, m_grouping))
            m_found.push_back(numbered(name));
        break;
    }
    return m_found;
}

qsizetype RowGroups::numbered(const QString &name)
{
    // A name seen before keeps its number; a new one gets the next number and its place in
    // m_names, so number and index into names() agree.
    auto found = m_byName.constFind(name);
    if (found == m_byName.cend()) {
        found = m_byName.insert(name, m_names.size());
        m_names.append(name);
    }
    return *found;
}

// Texts that differ only in bytes that are not UTF-8 read alike and so share their group.
qsizetype RowGroups::numberedText(int column, int row)
{
    m_scratch.clear();
    // Reads the stored cell as UTF-8 bytes, so a cached text costs no QString.
    m_table.appendStoredModelCellUtf8(m_table.storedRow(row), column, m_scratch);
    const qsizetype size = qsizetype(m_scratch.size());
    const qsizetype begin = utf8LeadingSpace(m_scratch.data(), size);
    // The trailing space is measured from begin, so an all-space cell gives an empty text rather
    // than crossing ends.
    const qsizetype end = size - utf8TrailingSpace(m_scratch.data() + begin, size - begin);
    const std::string_view text(m_scratch.data() + begin, size_t(end - begin));
    // TextHash with is_transparent and std::equal_to<> lets the string_view be looked up without
    // building a std::string on a hit.
    if (const auto found = m_byText.find(text); found != m_byText.end())
        return found->second;
    // Only on a miss is a QString built; numbered then joins byte texts that decode to the same
    // name.
    const qsizetype number = numbered(QString::fromUtf8(text.data(), qsizetype(text.size())));
    m_byText.emplace(std::string(text), number);
    return number;
}

// A row's day is the local date of its start, as "From date" shows it.
qsizetype RowGroups::numberedDay(int row)
{
    const QDate day = m_table.times(row).start.date;
    // Keyed by Julian day, so each distinct date is named once; different days of one week or
    // month reach the same number through numbered.
    auto found = m_byDay.constFind(day.toJulianDay());
    if (found == m_byDay.cend())
        found = m_byDay.insert(day.toJulianDay(), numbered(timeGroupName(day, m_grouping)));
    return *found;
}

QStringList categoriesOf(const QString &cell)
{
    // The lookbehind splits only at commas not preceded by a backslash: "Work\,Home,Travel" gives
    // "Work,Home" and "Travel" once unescaped.
    static const QRegularExpression unescapedComma(QStringLiteral("(?<!\\\\),"));
    QStringList pieces = cell.split(unescapedComma);
    for (QString &piece : pieces)
        piece.replace(QStringLiteral("\\,"), QStringLiteral(","));
    return distinctPieces(pieces);
}

QStringList attendeesOf(const QString &cell)
{
    // Attendees are joined with ", " and each ends with its address in parentheses; a name may
    // hold a comma itself ("Smith, Ann (ann@x.org)").
    static const QRegularExpression betweenAttendees(QStringLiteral("(?<=\\)), "));
    return distinctPieces(cell.split(betweenAttendees));
}

QDate weekStart(QDate day, Qt::DayOfWeek firstDay)
{
    // Counts days back to firstDay; adding 7 keeps the remainder non-negative. A Wednesday (3)
    // with weeks from Monday (1) steps back (3 - 1 + 7) % 7 = 2 days; with weeks from Sunday (7)
    // it steps back (3 - 7 + 7) % 7 = 3.
    return day.addDays(-((day.dayOfWeek() - int(firstDay) + 7) % 7));
}

}  // namespace velloran
