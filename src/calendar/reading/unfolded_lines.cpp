#include "calendar/reading/unfolded_lines.h"

#include "base/utf8_space.h"

#include <QStringDecoder>

#include <cstring>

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

UnfoldedLines UnfoldedLines::fromBytes(QByteArray bytes)
{
    auto data = std::make_shared<Data>();
    data->text = toUtf8(std::move(bytes));
    data->count = unfold(data->text);
    UnfoldedLines lines;
    lines.m_data = std::move(data);
    return lines;
}

void UnfoldedLines::clear()
{
    m_data.reset();
}

qsizetype UnfoldedLines::size() const
{
    return m_data ? m_data->count : 0;
}

const QByteArray &UnfoldedLines::buffer() const
{
    static const QByteArray none;
    return m_data ? m_data->text : none;
}

bool UnfoldedLines::nextLine(qsizetype &offset, QByteArrayView &line) const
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

QList<QByteArrayView> UnfoldedLines::lines() const
{
    QList<QByteArrayView> all;
    all.reserve(size());
    QByteArrayView line;
    for (qsizetype offset = 0; nextLine(offset, line);)
        all.append(line);
    return all;
}

}  // namespace velloran
