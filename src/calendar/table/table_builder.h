#pragma once

#include "calendar/limits.h"
#include "calendar/reading/calendar_lines.h"
#include "calendar/table/event_table.h"

#include <QChar>
#include <QDateTime>
#include <QList>
#include <QStringList>

namespace velloran {

struct TableOptions {
    QList<int> showFlags;         // of the eleven columns
    QDateTime dateFrom;           // first moment listed (inclusive)
    QDateTime dateTo;             // last moment listed (inclusive)
    QChar hoursSeparator = u',';  // decimal separator of "Hours"
    // One row per occurrence of a repeating event; false lists each VEVENT once, as written.
    bool expandSeries = true;
    // The moment the range was chosen (invalid: when the table is built), which sets how far
    // a series without end runs in a range to the end of 2099.
    QDateTime now;
    // How many rows repeating events may list.
    SeriesLimits seriesLimits;
};

// The last moment to which a series without COUNT or UNTIL is listed: the range's end, or for
// a range to the end of 2099, the later of one year after now and the last moment written in
// the file.
qint64 seriesHorizon(const TableOptions &options, qint64 lastWritten);

// Builds the table of the calendar's events and occurrences that start inside the range, in
// file order: a series' occurrences where the series stands, in time order. Text forms follow
// QLocale(); times are shown in the process's local time zone.
EventTable buildTable(const CalendarLines &lines, const TableOptions &options);

// The table of a file that is not there or unreadable: the shown columns and no rows.
EventTable emptyTable(const QList<int> &showFlags);

// What the status line and velloran-cli say of a list that a limit on repeating events cut, and
// of one where a repeating event stopped looking for its occurrences; listNotes gives those that
// apply to a table.
QString cutListNote();
QString gaveUpNote();
QStringList listNotes(const EventTable &table);

// What the status line and velloran-cli say when a time zone that the calendar defines was used
// past a bound on zones: read in part, or past the years worked out of it.
QString zoneCutNote();

// The list-box column to sort by: sortColumn when it names a shown column, otherwise column 0.
int effectiveSortColumn(int sortColumn, const EventTable &table);

}  // namespace velloran
