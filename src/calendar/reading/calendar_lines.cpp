#include "calendar/reading/calendar_lines.h"

#include "base/file_kind.h"
#include "base/text_encoding.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <new>

namespace velloran {

CalendarLines CalendarLines::fromBytes(QByteArrayView bytes)
{
    CalendarReader reader;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype size = std::min(reader.pieceSize(), bytes.size() - at);
        reader.append(bytes.sliced(at, size));
        at += size;
    }
    return CalendarLines(reader.finish());
}

void CalendarLines::clear()
{
    m_data.reset();
}

const EventIndex &CalendarLines::events() const
{
    static const EventIndex none;
    return m_data ? *m_data->events : none;
}

CalendarShape CalendarLines::shape() const
{
    return m_data ? m_data->shape : CalendarShape::NotCalendar;
}

QString CalendarLines::name() const
{
    return m_data ? m_data->name : QString();
}

qsizetype CalendarLines::lineCount() const
{
    return m_data ? m_data->lineCount : 0;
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
        // UTF-32, or UTF-16 without its mark, would give lines of letters and zero bytes: an
        // empty table without a word. Such a file holds no calendar the program reads.
        const QByteArray start = file.peek(4);
        if (const TextEncoding encoding = textEncoding(start); !isCalendarEncoding(encoding))
            return notCalendar(path, unreadEncodingReason(encoding));
        CalendarReader reader;
        if (CalendarReader::isUtf16(start)) {
            for (;;) {
                const QByteArray piece = file.read(reader.pieceSize());
                if (piece.isEmpty())
                    break;
                reader.append(piece);
            }
        } else {
            for (;;) {
                const qsizetype size = reader.pieceSize();
                const qint64 read = file.read(reader.room(size), size);
                if (read < 0)
                    return failure(file.errorString());
                reader.added(read);
                if (read == 0)
                    break;
            }
        }
        if (file.error() != QFileDevice::NoError)
            return failure(file.errorString());
        out = CalendarLines(reader.finish());
    } catch (const std::bad_alloc &) {
        return failure(QStringLiteral("it is too large for the memory available."));
    }
    ReadOutcome outcome = outcomeOfShape(path, out.shape());
    if (!outcome.ok)
        out.clear();
    return outcome;
}

ReadOutcome refreshLineCache(const QString &path, QString &readPath, CalendarLines &lines)
{
    if (!readPath.isEmpty() && path.compare(readPath, Qt::CaseInsensitive) == 0)
        return {};
    ReadOutcome outcome = readCalendarFile(path, lines);
    if (outcome.ok) {
        readPath = path;
    } else {
        // Nothing stale stays behind, and choosing the same file again tries again.
        lines.clear();
        readPath.clear();
    }
    return outcome;
}

}  // namespace velloran
