#include "calendar/reading/line_unfolder.h"

#include "base/utf8_space.h"

#include <cstring>

namespace velloran {

namespace {

bool isContinuation(char first)
{
    return first == ' ' || first == '\t';
}

}  // namespace

char *LineUnfolder::room(qsizetype size)
{
    m_roomStart = m_text.size();
    m_text.resize(m_roomStart + size);
    return m_text.data() + m_roomStart;
}

void LineUnfolder::added(qsizetype size)
{
    m_text.truncate(m_roomStart + size);
}

void LineUnfolder::append(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    std::memcpy(room(bytes.size()), bytes.data(), size_t(bytes.size()));
    added(bytes.size());
}

void LineUnfolder::closeOpenLine(LineWatcher &watcher)
{
    if (!m_open)
        return;
    m_open = false;
    char *const text = m_text.data();
    const qsizetype begin = m_closed + utf8LeadingSpace(text + m_closed, m_written - m_closed);
    const qsizetype end = m_written - utf8TrailingSpace(text + begin, m_written - begin);
    if (end > begin) {
        std::memmove(text + m_closed, text + begin, size_t(end - begin));
        watcher.line(QByteArrayView(text + m_closed, end - begin));
        m_closed += end - begin;
        text[m_closed++] = '\n';
    }
    m_written = m_closed;
}

void LineUnfolder::unfold(bool atEnd, LineWatcher &watcher)
{
    const qsizetype size = m_text.size();
    if (!m_started) {
        if (size < 3 && !atEnd)
            return;
        m_started = true;
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_raw = 3;
    }
    // One byte more than the text lets the last line get its line feed even when the file's
    // last line has no line end to give up for it.
    if (atEnd)
        m_text.resize(size + 1);
    char *const text = m_text.data();
    // Where the next LF lies (size when there is none). It is searched for again only once
    // passed: in a file with CR line ends, searching from every line would scan the rest of the
    // piece each time.
    qsizetype nextLf = -1;
    while (m_raw < size) {
        const qsizetype pos = m_raw;
        if (nextLf < pos) {
            const void *found = std::memchr(text + pos, '\n', size_t(size - pos));
            nextLf = found ? static_cast<const char *>(found) - text : size;
        }
        qsizetype lineEnd = nextLf;
        // A bare CR also ends a line; look for one before the next LF.
        if (const void *cr = std::memchr(text + pos, '\r', size_t(lineEnd - pos)))
            lineEnd = static_cast<const char *>(cr) - text;
        // A line without its end, or a CR that may yet be followed by LF, waits for more.
        if (!atEnd && (lineEnd == size || (text[lineEnd] == '\r' && lineEnd + 1 == size)))
            break;
        qsizetype next = lineEnd + 1;
        if (lineEnd < size && text[lineEnd] == '\r' && next < size && text[next] == '\n')
            ++next;

        const qsizetype length = lineEnd - pos;
        if (length > 0 && isContinuation(text[pos])) {
            if (m_open) {
                std::memmove(text + m_written, text + pos + 1, size_t(length - 1));
                m_written += length - 1;
            }
        } else if (utf8LeadingSpace(text + pos, length) < length) {
            closeOpenLine(watcher);
            std::memmove(text + m_written, text + pos, size_t(length));
            m_open = true;
            m_written += length;
        }
        m_raw = std::min(next, size);
    }
    if (atEnd) {
        closeOpenLine(watcher);
        m_text.truncate(m_closed);
        m_raw = m_written = m_closed;
    }
}

void LineUnfolder::drop(qsizetype offset)
{
    if (m_text.isEmpty())
        return;
    char *const text = m_text.data();
    const qsizetype kept = m_written - offset;
    std::memmove(text, text + offset, size_t(kept));
    // An open line keeps one byte between it and the bytes still to come: closing it writes its
    // line feed there.
    const qsizetype rawStart = kept + (m_open ? 1 : 0);
    const qsizetype raw = m_text.size() - m_raw;
    std::memmove(text + rawStart, text + m_raw, size_t(raw));
    m_closed -= offset;
    m_written = kept;
    m_raw = rawStart;
    m_text.truncate(rawStart + raw);
}

bool nextLine(QByteArrayView lines, qsizetype &offset, QByteArrayView &line)
{
    if (offset >= lines.size())
        return false;
    const char *const begin = lines.data() + offset;
    const auto *end =
        static_cast<const char *>(std::memchr(begin, '\n', size_t(lines.size() - offset)));
    line = QByteArrayView(begin, end - begin);
    offset += line.size() + 1;
    return true;
}

}  // namespace velloran
