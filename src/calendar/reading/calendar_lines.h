#pragma once

#include "calendar/reading/event_index.h"
#include "calendar/reading/unfolded_lines.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>

namespace velloran {

// A calendar file's logical lines with its events, scanned once. Copies share both.
class CalendarLines : public UnfoldedLines {
public:
    CalendarLines() = default;
    // Unfolds the bytes (see UnfoldedLines) and scans the events.
    static CalendarLines fromBytes(QByteArray bytes);

    void clear();
    const EventIndex &events() const;

private:
    explicit CalendarLines(UnfoldedLines lines) : UnfoldedLines(std::move(lines)) {}

    std::shared_ptr<const EventIndex> m_events;
};

struct ReadOutcome {
    bool ok = true;
    QString error;             // names the file and the reason when !ok
    bool notCalendar = false;  // the file was read, but holds no calendar (a text, a picture)
    bool cut = false;          // read, but it ends before its calendar does (no END:VCALENDAR)
};

// Reads the calendar file at path into lines unless readPath already names it (compared
// ignoring letter case): a rebuild starts from the events read then and never rereads the file.
ReadOutcome refreshLineCache(const QString &path, QString &readPath, CalendarLines &lines);

// Reads and unfolds one file; used by refreshLineCache and by the benchmarks. A file that holds
// no calendar (calendarShape) is refused, with notCalendar set; one cut off before its end is
// read, with cut set.
ReadOutcome readCalendarFile(const QString &path, CalendarLines &out);

}  // namespace velloran
