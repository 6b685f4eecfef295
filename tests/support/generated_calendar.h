#pragma once

// Large calendars made at run time, for the tests of big inputs: written in blocks, so making
// one costs little memory.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <initializer_list>

namespace vtest {

// Fills the file at path with events of March 2024, in blocks of a thousand, until it holds at
// least size bytes or maxEvents events, each line ended by lineEnd; returns the number of
// events, or -1 when the file cannot be written. Every event has a zone, a fold, an escape, a
// location, a category and a named attendee, as calendar programs write them.
inline qint64 writeCalendar(const QString &path, qint64 size, const QByteArray &lineEnd = "\r\n",
                            qint64 maxEvents = -1)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    constexpr int kEventsPerBlock = 1000;
    QByteArray block;
    auto line = [&](std::initializer_list<QByteArrayView> parts) {
        for (QByteArrayView part : parts)
            block.append(part);
        block.append(lineEnd);
    };
    for (int i = 0; i < kEventsPerBlock; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray day = QByteArray::number(1 + i % 28).rightJustified(2, '0');
        line({"BEGIN:VEVENT"});
        line({"UID:", n, "@example.com"});
        line({"DTSTART;TZID=Europe/Berlin:202403", day, "T090000"});
        line({"DTEND;TZID=Europe/Berlin:202403", day, "T103000"});
        line({"SUMMARY:Client work ", n});
        line({"DESCRIPTION:Notes on the work for the customer\\, folded"});
        line({"  onto a second line ", n});
        line({"LOCATION:Room ", n.right(1)});
        line({"CATEGORIES:Work"});
        line({"ATTENDEE;CN=Alex:mailto:alex@example.com"});
        line({"END:VEVENT"});
    }
    qint64 written = file.write("BEGIN:VCALENDAR" + lineEnd + "VERSION:2.0" + lineEnd);
    qint64 events = 0;
    while (written < size && events != maxEvents) {
        written += file.write(block);
        events += kEventsPerBlock;
    }
    file.write("END:VCALENDAR" + lineEnd);
    return file.flush() && file.error() == QFileDevice::NoError ? events : -1;
}

// One event whose description is a single line of lineBytes letters.
inline bool writeLongLineCalendar(const QString &path, qint64 lineBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240305T090000\r\n"
        "DTEND:20240305T100000\r\nDESCRIPTION:");
    const QByteArray chunk(1 << 20, 'x');
    for (qint64 left = lineBytes; left > 0; left -= chunk.size())
        file.write(chunk.constData(), qMin<qint64>(left, chunk.size()));
    file.write("\r\nSUMMARY:After the long line\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    return file.flush() && file.error() == QFileDevice::NoError;
}

}  // namespace vtest
