#include "calendar/reading/calendar_reader.h"

#include <utility>

namespace velloran {

CalendarReader::CalendarReader() : m_events(std::make_unique<EventIndex>()) {}

bool CalendarReader::isUtf16(QByteArrayView start)
{
    return start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF");
}

void CalendarReader::append(QByteArrayView bytes)
{
    QByteArray first;
    if (!m_started) {
        // The first two bytes tell: calendar programs on Windows sometimes write UTF-16 with a
        // byte-order mark; everything after reading works on UTF-8.
        m_start.append(bytes);
        if (m_start.size() < 2)
            return;
        m_started = true;
        if (isUtf16(m_start)) {
            m_utf16.emplace(m_start.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                           : QStringConverter::Utf16BE);
        }
        first = std::exchange(m_start, {});
        bytes = first;
    }
    if (m_utf16)
        appendUtf16(bytes);
    else
        m_unfolder.append(bytes);
    scan(false);
}

void CalendarReader::appendUtf16(QByteArrayView bytes)
{
    // A character written as two units may be split between pieces: its first unit waits.
    QString text = std::exchange(m_firstUnit, {}) + QString(m_utf16->decode(bytes));
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
        m_firstUnit = text.back();
        text.chop(1);
    }
    m_unfolder.append(text.toUtf8());
}

char *CalendarReader::room(qsizetype size)
{
    m_started = true;
    return m_unfolder.room(size);
}

void CalendarReader::added(qsizetype size)
{
    m_unfolder.added(size);
    scan(false);
}

void CalendarReader::scan(bool atEnd)
{
    m_unfolder.unfold(atEnd, m_facts);
    const QByteArrayView lines = m_unfolder.lines();
    qsizetype offset = 0;
    while (m_scanner.next(lines, offset, m_event))
        m_events->add(m_event);
    m_unfolder.drop(offset);
}

CalendarContent CalendarReader::finish()
{
    m_unfolder.append(m_start);  // a file of one byte
    m_unfolder.append(m_firstUnit.toUtf8());
    scan(true);
    m_events->finish(m_facts.takeZones());
    return {std::move(m_events), m_facts.shape(), m_facts.name(), m_facts.lineCount()};
}

}  // namespace velloran
