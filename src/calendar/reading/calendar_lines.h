#pragma once

#include "calendar/reading/calendar_reader.h"

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <utility>

namespace velloran {

// A calendar as read: its events, scanned once, and what the file says about itself. The lines
// themselves are not kept, only what the table shows of them. Copies share all of it.
class CalendarLines {
public:
    CalendarLines() = default;
    explicit CalendarLines(CalendarContent content)
        : m_data(std::make_shared<const CalendarContent>(std::move(content)))
    {
    }
    // Reads a calendar held in memory (see CalendarReader).
    static CalendarLines fromBytes(QByteArrayView bytes);

    void clear();
    bool isEmpty() const { return !m_data; }
    const EventIndex &events() const;
    CalendarShape shape() const;
    // The calendar's own name (X-WR-CALNAME); empty without one.
    QString name() const;
    // Its logical lines, after unfolding.
    qsizetype lineCount() const;

private:
    std::shared_ptr<const CalendarContent> m_data;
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

// Reads one file a piece at a time; used by refreshLineCache and by the benchmarks. A file that
// holds no calendar (CalendarShape) is refused, with notCalendar set; one cut off before its
// end is read, with cut set.
ReadOutcome readCalendarFile(const QString &path, CalendarLines &out);

}  // namespace velloran
