#pragma once

#include "calendar/event_index.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>

namespace velloran {

// The logical lines of a calendar file: unfolded, trimmed, blank lines dropped. They are kept as
// UTF-8 in one buffer, each followed by a line feed (which no logical line contains), so a large
// calendar costs no more than its own size; with them, the file's events as scanned once. Copies
// share the lines.
class CalendarLines {
public:
    CalendarLines() = default;
    // Splits raw file bytes at CR, LF and CR LF and unfolds continuation lines (a leading space
    // or tab continues the last kept line). A leading UTF-8 byte-order mark is skipped, UTF-16
    // with a byte-order mark is read as such.
    static CalendarLines fromBytes(QByteArray bytes);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    void clear();

    // Reads the line that starts at offset (0 for the first) and moves offset to the next one;
    // false after the last line.
    bool nextLine(qsizetype &offset, QByteArrayView &line) const;
    QList<QByteArrayView> lines() const;

    // Every line's bytes lie in this buffer.
    const QByteArray &buffer() const;
    const EventIndex &events() const;

private:
    struct Data {
        QByteArray text;
        qsizetype count = 0;
        EventIndex events;
    };
    std::shared_ptr<const Data> m_data;
};

struct ReadOutcome {
    bool ok = true;
    QString error;             // names the file and the reason when !ok
    bool notCalendar = false;  // the file was read, but holds no calendar (a text, a picture)
    bool cut = false;          // read, but it ends before its calendar does (no END:VCALENDAR)
};

// Reads the calendar file at path into calLines unless filesv already names it (compared
// ignoring letter case): a rebuild starts from the events read then and never rereads the file.
ReadOutcome refreshLineCache(const QString &path, QString &filesv, CalendarLines &calLines);

// Reads and unfolds one file; used by refreshLineCache and by the benchmarks. A file that holds
// no calendar (calendarShape) is refused, with notCalendar set; one cut off before its end is
// read, with cut set.
ReadOutcome readCalendarFile(const QString &path, CalendarLines &out);

}  // namespace velloran
