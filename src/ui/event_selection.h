#pragma once

#include "calendar/table/event_table.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

class QTableView;

namespace velloran {

// What tells an event apart when its calendar is read again: its start, its end and its
// summary. Its line number changes when events are added above it, so it does not count.
struct EventMark {
    qint64 start = 0;
    qint64 end = 0;
    QString summary;
    bool operator==(const EventMark &) const = default;
};

inline size_t qHash(const EventMark &mark, size_t seed = 0)
{
    return qHashMulti(seed, mark.start, mark.end, mark.summary);
}

// The events of the view's selected rows, the table being the one the view shows.
QList<EventMark> selectedEvents(const QTableView &view, const EventTable &table);
// Selects the rows of those events that the table still lists, and shows the first of them.
void selectEvents(QTableView &view, const EventTable &table, const QList<EventMark> &marks);

}  // namespace velloran
