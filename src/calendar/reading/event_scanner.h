#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace velloran {

// The property lines of one VEVENT that the table uses, kept whole (name and parameters
// included). Views point into the piece of the calendar being read.
struct RawEvent {
    QByteArrayView start;                   // the last DTSTART line
    QByteArrayView end;                     // the last DTEND line
    QByteArrayView location;                // the last LOCATION line
    QByteArrayView categories;              // the last CATEGORIES line
    QByteArray summary;                     // SUMMARY lines glued together
    QByteArray description;                 // DESCRIPTION lines glued together
    std::vector<QByteArrayView> attendees;  // every ATTENDEE line
    // What makes an event a series or an occurrence of one, and DURATION.
    QByteArrayView uid;
    QByteArrayView duration;
    QByteArrayView recurrenceId;
    std::vector<QByteArrayView> rules;    // every RRULE line
    std::vector<QByteArrayView> dates;    // every RDATE line
    std::vector<QByteArrayView> exdates;  // every EXDATE line

    bool isSeries() const { return !rules.empty() || !dates.empty(); }
    void clear();
};

// Keeps the line in the event when its property is one the table uses.
void keepProperty(QByteArrayView line, RawEvent &event);

// Walks the logical lines of a calendar, a piece at a time, and yields each VEVENT that is closed
// by END:VEVENT, in file order. Lines outside events and inside alarms are skipped; a BEGIN:VEVENT
// inside an open event starts it afresh. An alarm lasts until END:VALARM, even across events, as
// the lines say.
class EventScanner {
public:
    // The next event closed in lines (as LineUnfolder::lines() gives them) from offset on; false
    // at their end. An event still open there waits for the next piece: offset is put back to
    // its BEGIN:VEVENT, where the next call starts again with the lines that follow it added.
    bool next(QByteArrayView lines, qsizetype &offset, RawEvent &event);

private:
    bool m_inAlarm = false;
};

}  // namespace velloran
