#pragma once

#include "billing/billing_settings.h"
#include "calendar/reading/calendar_lines.h"
#include "calendar/table/date_range.h"
#include "settings/recent_calendars.h"
#include "settings/stored_preferences.h"
#include "ui/clock.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace velloran {

// The program's shared state, under the names the windows know it by: the calendar open, the
// shown columns, the separator, the sort, the date range, the MySQL settings and mapping, and
// the recent calendars. It has one owner (the application) and says when a part changes; the
// windows read it, follow its signals and ask it to change. Each setter signals only a real
// change.
class AppState : public QObject {
    Q_OBJECT

public:
    explicit AppState(Clock clock, QObject *parent = nullptr);

    // The one clock of the run.
    QDateTime now() const { return m_clock(); }
    const Clock &clock() const { return m_clock; }

    // The calendar: its native path or web address (empty: none), and the lines read last with
    // the location they came from. The application reads them; no window follows them.
    const QString &file() const { return m_file; }
    const QString &filesv() const { return m_filesv; }
    const CalendarLines &calLines() const { return m_calLines; }
    void setFile(const QString &file) { m_file = file; }
    void setFilesv(const QString &filesv) { m_filesv = filesv; }
    void setCalLines(CalendarLines lines) { m_calLines = std::move(lines); }
    // Reads the file again when the lines are those of another location.
    ReadOutcome refreshCalLines() { return refreshLineCache(m_file, m_filesv, m_calLines); }

    // The message window's last answer: 1 = OK, 0 = Cancel.
    qint64 msgOK() const { return m_msgOK; }
    void setMsgOK(qint64 answer) { m_msgOK = answer; }

    // The show flags of the eleven columns; a value above 0 shows the column.
    const QList<int> &colStatus() const { return m_colStatus; }
    void setColStatus(const QList<int> &flags);
    void setColumnShown(int column, bool shown);

    // The decimal separator of "Hours": "," or ".".
    const QString &decSep() const { return m_decSep; }
    void setDecSep(const QString &separator);

    // The sorted column, counted among the shown ones, and its order; the order is not stored.
    int sortCol() const { return m_sortCol; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void setSort(int column, Qt::SortOrder order);

    // The start-up preset, and the range listed: dateFrom and dateTo, both inclusive.
    int dateRange() const { return m_dateRange; }
    void setDateRangePreset(int preset);
    const QDateTime &dateFrom() const { return m_range.from; }
    const QDateTime &dateTo() const { return m_range.to; }
    void setRange(const DateRange &range);
    // The range of the preset, as the clock reads now.
    void setDateRange();

    // The six connection settings, the target table's columns and the mapping.
    const QStringList &MySQL() const { return m_MySQL; }
    const QStringList &MySQLtable() const { return m_MySQLtable; }
    const ColumnMapping &MySQLmatch() const { return m_MySQLmatch; }
    void setMySQL(const QStringList &settings);
    void setMySQLtable(const QStringList &columns) { m_MySQLtable = columns; }
    void setMySQLmatch(const ColumnMapping &mapping);
    // Sets one entry, in the file's form.
    void setMySQLmatchEntry(int index, const QString &entry);

    // What "ics-prefs.ini" keeps, as held now; taking it replaces each of those settings.
    StoredPreferences stored() const;
    void takeStored(const StoredPreferences &stored);

    // File > Open Recent, latest first; kept in the program's own settings.
    const QList<RecentCalendar> &recentCalendars() const { return m_recentCalendars; }
    void setRecentCalendars(const QList<RecentCalendar> &calendars);

    // Billing: the rules and "Your name or business", kept in the program's own settings; and
    // what the settings file held that could not be used (each naming the rule and why).
    const BillingSettings &billing() const { return m_billing; }
    const QStringList &billingProblems() const { return m_billingProblems; }
    void setBilling(const BillingSettings &billing, const QStringList &problems = {});

Q_SIGNALS:
    // What the table is built from: the shown columns, the separator or the range.
    void columnsChanged();
    void decSepChanged();
    void rangeChanged();
    void sortChanged();
    void recentCalendarsChanged();
    // The billing rules, the name or the problems read with them.
    void billingChanged();
    // Any of the settings "ics-prefs.ini" keeps.
    void storedSettingsChanged();

private:
    Clock m_clock;
    QString m_file;
    QString m_filesv;
    CalendarLines m_calLines;
    qint64 m_msgOK = 0;
    QList<int> m_colStatus;
    QString m_decSep;
    int m_sortCol = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_dateRange = 0;
    DateRange m_range;
    QStringList m_MySQL;
    QStringList m_MySQLtable;
    ColumnMapping m_MySQLmatch;
    QList<RecentCalendar> m_recentCalendars;
    BillingSettings m_billing;
    QStringList m_billingProblems;
};

}  // namespace velloran
