#pragma once

#include "calendar/reading/calendar_facts.h"
#include "calendar/reading/event_index.h"
#include "calendar/reading/event_scanner.h"
#include "calendar/reading/line_unfolder.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <memory>
#include <optional>

namespace velloran {

// What reading a calendar keeps of it (see CalendarLines, which shares it).
struct CalendarContent {
    std::unique_ptr<const EventIndex> events;
    CalendarShape shape = CalendarShape::NotCalendar;
    QString name;
    qsizetype lineCount = 0;
};

// Reads a calendar a piece at a time, so that a large one never lies in memory whole: unfolds
// each piece, scans each event once its END:VEVENT has come, keeps what the table needs of it and
// lets the lines go. An event that a piece ends inside waits for the next piece.
class CalendarReader {
public:
    // How much to read at a time: a piece, or as much as is held back for an event not closed
    // yet, so that a long event is scanned again only a few times.
    static constexpr qsizetype kPieceSize = 1 << 20;
    qsizetype pieceSize() const { return std::max(kPieceSize, m_unfolder.held()); }

    CalendarReader();

    // Whether bytes starting so are UTF-16 with a byte-order mark, which append() reads.
    static bool isUtf16(QByteArrayView start);

    // The next bytes of the calendar. The first say what it is written in: UTF-16 with its mark,
    // or else UTF-8 (a byte-order mark is skipped).
    void append(QByteArrayView bytes);
    // The same for UTF-8 read straight into the reader: room for size bytes, then how many came.
    char *room(qsizetype size);
    void added(qsizetype size);

    CalendarContent finish();

private:
    void appendUtf16(QByteArrayView bytes);
    void scan(bool atEnd);

    LineUnfolder m_unfolder;
    CalendarFacts m_facts;
    EventScanner m_scanner;
    RawEvent m_event;
    std::unique_ptr<EventIndex> m_events;
    std::optional<QStringDecoder> m_utf16;
    QString m_firstUnit;  // a UTF-16 high surrogate whose low one is in the next piece
    QByteArray m_start;   // the first byte, until the second tells the encoding
    bool m_started = false;
};

}  // namespace velloran
