#pragma once

#include "calendar/table/event_table.h"

#include <QList>

namespace velloran {

// Pixels a column of the column model starts with; it is never narrower.
int startingWidth(int column);

// Pixels of each shown column of the table: 8 per character of its longest text, at least the
// column's starting width, at most 350.
QList<int> columnWidths(const EventTable &table);

}  // namespace velloran
