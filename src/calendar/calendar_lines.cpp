#include "calendar/calendar_lines.h"

#include "calendar/calendar_shape.h"
#include "calendar/file_kind.h"
#include "calendar/huge_pages.h"
#include "calendar/text_encoding.h"
#include "calendar/utf8_space.h"

#include <QFile>
#include <QStringDecoder>

#include <cstring>
#include <new>

namespace velloran {

namespace {

// Calendar programs on Windows sometimes write UTF-16 with a byte-order mark; everything after
// reading works on UTF-8.
QByteArray toUtf8(QByteArray bytes)
{
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE
                                            : QStringConverter::Utf16BE);
        return QString(decoder(bytes)).toUtf8();
    }
    return bytes;
}

bool isContinuation(char first)
{
    return first == ' ' || first == '\t';
}

// Unfolds the lines in place, each logical line followed by a line feed; returns their count.
qsizetype unfold(QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    // Every line but the file's last one gives up its line end to the line feed written after
    // it; one byte more makes room for the last.
    bytes.resize(size + 1);
    char *const text = bytes.data();
    qsizetype count = 0;

    qsizetype written = 0;     // end of the unfolded text so far
    qsizetype openStart = -1;  // start of the logical line being joined, if any
    auto closeOpenLine = [&] {
        if (openStart < 0)
            return;
        const qsizetype begin = openStart + utf8LeadingSpace(text + openStart, written - openStart);
        const qsizetype end = written - utf8TrailingSpace(text + begin, written - begin);
        if (end > begin) {
            std::memmove(text + openStart, text + begin, size_t(end - begin));
            written = openStart + (end - begin);
            text[written++] = '\n';
            ++count;
        } else {
            written = openStart;
        }
        openStart = -1;
    };

    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Where the next LF lies (size when there is none). It is searched for again only once
    // passed: in a file with CR line ends, searching from every line would scan the rest of the
    // file each time.
    qsizetype nextLf = -1;
    for (qsizetype pos = start; pos < size;) {
        if (nextLf < pos) {
            const void *found = std::memchr(text + pos, '\n', size_t(size - pos));
            nextLf = found ? static_cast<const char *>(found) - text : size;
        }
        qsizetype lineEnd = nextLf;
        // A bare CR also ends a line; look for one before the next LF.
        if (const void *cr = std::memchr(text + pos, '\r', size_t(lineEnd - pos)))
            lineEnd = static_cast<const char *>(cr) - text;
        qsizetype next = lineEnd + 1;
        if (lineEnd < size && text[lineEnd] == '\r' && next < size && text[next] == '\n')
            ++next;

        const qsizetype length = lineEnd - pos;
        if (length > 0 && isContinuation(text[pos])) {
            if (openStart >= 0) {
                std::memmove(text + written, text + pos + 1, size_t(length - 1));
                written += length - 1;
            }
        } else if (utf8LeadingSpace(text + pos, length) < length) {
            closeOpenLine();
            std::memmove(text + written, text + pos, size_t(length));
            openStart = written;
            written += length;
        }
        pos = next;
    }
    closeOpenLine();

    bytes.truncate(written);
    if (written < size / 2)
        bytes.squeeze();
    return count;
}

}  // namespace

CalendarLines CalendarLines::fromBytes(QByteArray bytes)
{
    auto data = std::make_shared<Data>();
    data->text = toUtf8(std::move(bytes));
    data->count = unfold(data->text);
    CalendarLines lines;
    lines.m_data = data;
    data->events = EventIndex::scan(lines);
    return lines;
}

void CalendarLines::clear()
{
    m_data.reset();
}

qsizetype CalendarLines::size() const
{
    return m_data ? m_data->count : 0;
}

const QByteArray &CalendarLines::buffer() const
{
    static const QByteArray none;
    return m_data ? m_data->text : none;
}

const EventIndex &CalendarLines::events() const
{
    static const EventIndex none;
    return m_data ? m_data->events : none;
}

bool CalendarLines::nextLine(qsizetype &offset, QByteArrayView &line) const
{
    const QByteArray &text = buffer();
    if (offset >= text.size())
        return false;
    const char *const begin = text.constData() + offset;
    const auto *end =
        static_cast<const char *>(std::memchr(begin, '\n', size_t(text.size() - offset)));
    line = QByteArrayView(begin, end - begin);
    offset += line.size() + 1;
    return true;
}

QList<QByteArrayView> CalendarLines::lines() const
{
    QList<QByteArrayView> all;
    all.reserve(size());
    QByteArrayView line;
    for (qsizetype offset = 0; nextLine(offset, line);)
        all.append(line);
    return all;
}

namespace {

ReadOutcome notCalendar(const QString &path, const QString &reason)
{
    return ReadOutcome{
        false, QStringLiteral("The file \u201C%1\u201D is not a calendar: %2").arg(path, reason),
        true, false};
}

// What reading a file of the given shape comes to. Listed as "0 events", a file that holds no
// calendar would read like an empty month, so it is refused.
ReadOutcome outcomeOfShape(const QString &path, CalendarShape shape)
{
    ReadOutcome outcome;
    switch (shape) {
    case CalendarShape::Whole:
        break;
    case CalendarShape::CutOff:
        outcome.cut = true;
        break;
    case CalendarShape::WebPage:
    case CalendarShape::NotCalendar:
        outcome = notCalendar(
            path, shape == CalendarShape::WebPage
                      ? QStringLiteral("it is a web page.")
                      : QStringLiteral("it holds no iCalendar data (no BEGIN:VCALENDAR line), or "
                                       "text in an encoding that is not read."));
        break;
    }
    return outcome;
}

}  // namespace

ReadOutcome readCalendarFile(const QString &path, CalendarLines &out)
{
    auto failure = [&path](const QString &reason) {
        return ReadOutcome{false,
                           QStringLiteral("The calendar file \u201C%1\u201D cannot be read: %2")
                               .arg(path, reason)};
    };
    const FileKind kind = fileKind(path);
    switch (kind.kind) {
    case FileKind::Kind::Unreachable:
        return failure(QString::fromLocal8Bit(std::strerror(kind.error)));
    case FileKind::Kind::Folder:
        return failure(QStringLiteral("it is a folder."));
    case FileKind::Kind::Other:
        return failure(QStringLiteral("it is not a regular file."));
    case FileKind::Kind::RegularFile:
        break;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(file.errorString());
    // A file larger than the memory there is (a disk image chosen by mistake, a sparse file)
    // is refused like any unreadable file rather than ending the program.
    try {
        // Read into one buffer of the file's size (it may have changed since): no copies, and
        // few page faults on a large file.
        QByteArray bytes(qsizetype(kind.size) + 1, Qt::Uninitialized);
        adviseHugePages(bytes.data(), bytes.size());
        qsizetype total = 0;
        for (;;) {
            if (total == bytes.size())
                bytes.resize(bytes.size() * 2);
            const qint64 read = file.read(bytes.data() + total, bytes.size() - total);
            if (read < 0)
                return failure(file.errorString());
            if (read == 0)
                break;
            total += read;
        }
        bytes.truncate(total);
        // UTF-32, or UTF-16 without its mark, would give lines of letters and zero bytes: an
        // empty table without a word. Such a file holds no calendar the program reads.
        if (const TextEncoding encoding = textEncoding(bytes); !isCalendarEncoding(encoding))
            return notCalendar(path, unreadEncodingReason(encoding));
        out = CalendarLines::fromBytes(std::move(bytes));
    } catch (const std::bad_alloc &) {
        return failure(QStringLiteral("it is too large for the memory available."));
    }
    ReadOutcome outcome = outcomeOfShape(path, calendarShape(out));
    if (!outcome.ok)
        out.clear();
    return outcome;
}

ReadOutcome refreshLineCache(const QString &path, QString &filesv, CalendarLines &calLines)
{
    if (!filesv.isEmpty() && path.compare(filesv, Qt::CaseInsensitive) == 0)
        return {};
    ReadOutcome outcome = readCalendarFile(path, calLines);
    if (outcome.ok) {
        filesv = path;
    } else {
        // Nothing stale stays behind, and choosing the same file again tries again.
        calLines.clear();
        filesv.clear();
    }
    return outcome;
}

}  // namespace velloran
