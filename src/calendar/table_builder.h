#pragma once

#include "calendar/calendar_lines.h"
#include "calendar/event_table.h"

#include <QChar>
#include <QDateTime>
#include <QList>

namespace velloran {

struct TableOptions {
    QList<int> colStatus;  // show flags, eleven values
    QDateTime dateFrom;    // first moment listed (inclusive)
    QDateTime dateTo;      // last moment listed (inclusive)
    QChar decSep = u',';   // decimal separator of "Hours"
};

// Scans the calendar's VEVENTs and builds the table of the events inside the range, in file
// order. Text forms follow QLocale(); times are shown in the process's local time zone.
EventTable buildTable(const CalendarLines &lines, const TableOptions &options);

// The table of a file that is not there or unreadable: the shown columns and no rows.
EventTable emptyTable(const QList<int> &colStatus);

// The list-box column to sort by: sortCol when it names a shown column, otherwise column 0.
int effectiveSortColumn(int sortCol, const EventTable &table);

}  // namespace velloran
