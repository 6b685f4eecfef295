/*
 * Holds the shared settings and tells the windows of each real change: every setter compares with
 * the held value first and returns without a signal when nothing differs. The settings kept in
 * ics-prefs.ini also emit storedSettingsChanged, while the sort order alone and the listed range
 * signal only their own change. takeStored runs the setters one after another, so taking a file's
 * settings signals just the parts that differ, each with its own signals.
 */
#include "app/app_state.h"

#include "calendar/table/columns.h"

#include <utility>

namespace velloran {

AppState::AppState(Clock clock, QObject *parent) : QObject(parent), m_clock(std::move(clock)) {}

void AppState::setColStatus(const QList<int> &flags)
{
    if (flags == m_colStatus)
        return;
    m_colStatus = flags;
    Q_EMIT columnsChanged();
    Q_EMIT storedSettingsChanged();
}

// Pads a short flag list with 1 (shown) up to kColumnCount entries so the index can be set; an
// empty list with column 3 hidden becomes a list of 1s with index 3 at 0. The column must lie
// inside the padded list.
void AppState::setColumnShown(int column, bool shown)
{
    QList<int> flags = m_colStatus;
    while (flags.size() < kColumnCount)
        flags.append(1);
    flags[column] = shown ? 1 : 0;
    setColStatus(flags);
}

void AppState::setDecSep(const QString &separator)
{
    if (separator == m_decSep)
        return;
    m_decSep = separator;
    Q_EMIT decSepChanged();
    Q_EMIT storedSettingsChanged();
}

void AppState::setSort(int column, Qt::SortOrder order)
{
    if (column == m_sortCol && order == m_sortOrder)
        return;
    // Only the column is stored, so a change of order alone emits sortChanged but no
    // storedSettingsChanged.
    const bool stored = column != m_sortCol;
    m_sortCol = column;
    m_sortOrder = order;
    Q_EMIT sortChanged();
    if (stored)
        Q_EMIT storedSettingsChanged();
}

void AppState::setDateRangePreset(int preset)
{
    if (preset == m_dateRange)
        return;
    m_dateRange = preset;
    Q_EMIT storedSettingsChanged();
}

void AppState::setRange(const DateRange &range)
{
    if (range.from == m_range.from && range.to == m_range.to)
        return;
    m_range = range;
    Q_EMIT rangeChanged();
}

// The same preset gives another range on another day; setRange signals only when from or to moved.
void AppState::setDateRange()
{
    setRange(dateRangeForPreset(m_dateRange, now()));
}

void AppState::setMySQL(const QStringList &settings)
{
    if (settings == m_MySQL)
        return;
    m_MySQL = settings;
    Q_EMIT storedSettingsChanged();
}

void AppState::setMySQLmatch(const ColumnMapping &mapping)
{
    if (mapping == m_MySQLmatch)
        return;
    m_MySQLmatch = mapping;
    Q_EMIT storedSettingsChanged();
}

// Edits a copy so that setMySQLmatch can compare it with the held mapping and signal only a real
// change.
void AppState::setMySQLmatchEntry(int index, const QString &entry)
{
    ColumnMapping mapping = m_MySQLmatch;
    mapping.setEntry(index, entry);
    setMySQLmatch(mapping);
}

StoredPreferences AppState::stored() const
{
    return {m_colStatus, m_decSep, m_sortCol, m_dateRange, m_MySQL, m_MySQLmatch};
}

// Each setter may emit storedSettingsChanged, so taking one file can signal several times.
void AppState::takeStored(const StoredPreferences &stored)
{
    setColStatus(stored.showFlags);
    setDecSep(stored.hoursSeparator);
    // A sort read from the file starts ascending.
    setSort(stored.sortColumn, Qt::AscendingOrder);
    setDateRangePreset(stored.dateRange);
    setMySQL(stored.MySQL);
    setMySQLmatch(stored.MySQLmatch);
}

void AppState::setRecentCalendars(const QList<RecentCalendar> &calendars)
{
    if (calendars == m_recentCalendars)
        return;
    m_recentCalendars = calendars;
    Q_EMIT recentCalendarsChanged();
}

// Rules and problems are replaced together; billingChanged fires when either differs.
void AppState::setBilling(const BillingSettings &billing, const QStringList &problems)
{
    if (billing == m_billing && problems == m_billingProblems)
        return;
    m_billing = billing;
    m_billingProblems = problems;
    Q_EMIT billingChanged();
}

}  // namespace velloran
