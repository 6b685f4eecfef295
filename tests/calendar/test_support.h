#pragma once

// Shared helpers of the core calendar tests: switching zone and locale for a while, inline
// calendars, and what to compare tables with.

#include "calendar/reading/calendar_lines.h"
#include "calendar/table/columns.h"
#include "calendar/table/event_table.h"
#include "calendar/table/table_builder.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "support/pinned_environment.h"
#include "support/qt_printers.h"

namespace vtest {

using namespace Qt::Literals::StringLiterals;

// Another default locale while it lives.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale &locale) : m_saved(QLocale())
    {
        QLocale::setDefault(locale);
    }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

private:
    QLocale m_saved;
};

// Runs the process in another time zone (TZ) while it lives; calendars must be read inside it.
class ZoneGuard {
public:
    explicit ZoneGuard(const char *tz);
    ~ZoneGuard();
    ZoneGuard(const ZoneGuard &) = delete;
    ZoneGuard &operator=(const ZoneGuard &) = delete;

private:
    QByteArray m_saved;
};

inline QDateTime local(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

inline QList<int> allShown()
{
    return QList<int>(velloran::kColumnCount, 1);
}

// Every event from 1904 to 2099 is inside this range.
velloran::TableOptions wideOptions(QChar separator = u'.');
velloran::TableOptions rangeOptions(const QDateTime &from, const QDateTime &to,
                                    QChar separator = u'.');
// From 00:00:00 of the first day to 23:59:59 of the last, local.
velloran::TableOptions dayRange(QDate first, QDate last);

// Text written with "\n" line ends, turned into CR LF as calendar programs write it.
QByteArray crlf(const char *text);

velloran::EventTable build(const char *text, const velloran::TableOptions &options = wideOptions());
velloran::EventTable build(const QByteArray &bytes, const velloran::TableOptions &options);

// A calendar of the given VEVENT blocks, written with "\n", as CR LF.
QByteArray calendarOf(const QByteArray &events);
// One calendar with one event: the given properties between BEGIN:VEVENT and END:VEVENT.
QByteArray oneEvent(const char *properties);
// The same with DTSTART 2024-03-05 09:00 and DTEND 2024-03-05 10:30 (local) put first.
QByteArray timedEvent(const char *properties);

// The cell of a column-model index in a row, "<hidden>" when the column is not shown, or
// "<no row N>": a case table goes on to its next case after a wrong row count.
QString cell(const velloran::EventTable &table, int row, int column);
QStringList columnTexts(const velloran::EventTable &table, int column);
// A cell as the exports read it: UTF-8 appended to a buffer.
QByteArray cellUtf8(const velloran::ShownTable &table, int row, int shownColumn);

// The rows' starts and ends as wall times of a zone (local time when not given), written
// "yyyy-MM-dd HH:mm" (":ss" added when the seconds are not zero); an end is "" without one.
QStringList startTimes(const velloran::EventTable &table, const QTimeZone &zone = QTimeZone());
QStringList endTimes(const velloran::EventTable &table, const QTimeZone &zone = QTimeZone());
QString wallTime(qint64 epoch, const QTimeZone &zone = QTimeZone());

// The expected text forms in the current default locale.
QString longDate(QDate date);
QString startAt(QDate date, QTime time);

}  // namespace vtest
