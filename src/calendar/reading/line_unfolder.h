#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace velloran {

// Told of each logical line once, as it is unfolded; the view lasts for the call only.
class LineWatcher {
public:
    virtual void line(QByteArrayView line) = 0;

protected:
    ~LineWatcher() = default;
};

// Unfolds a calendar's UTF-8 bytes as they are read, a piece at a time: splits them at CR, LF and
// CR LF, joins continuation lines (a leading space or tab continues the last kept line), trims
// the logical lines and drops blank ones. A leading byte-order mark is skipped. The logical lines
// stay in one buffer, each followed by a line feed (which no logical line contains), until the
// reader drops those it is done with; a line that a piece ends inside waits for the next piece.
class LineUnfolder {
public:
    // Room for at least size more bytes of the file, to be announced by added().
    char *room(qsizetype size);
    void added(qsizetype size);
    void append(QByteArrayView bytes);

    // Unfolds the bytes that have come; atEnd: no more will come, so the last line needs no line
    // end. Each logical line closed is shown to watcher.
    void unfold(bool atEnd, LineWatcher &watcher);
    // The logical lines unfolded and not dropped, each followed by "\n".
    QByteArrayView lines() const { return QByteArrayView(m_text.constData(), m_closed); }
    // Drops the first bytes of lines(): the lines before offset.
    void drop(qsizetype offset);
    // The bytes held: lines not dropped and bytes not unfolded yet.
    qsizetype held() const { return m_text.size(); }

private:
    void closeOpenLine(LineWatcher &watcher);

    // The buffer: closed lines [0, m_closed), the open line [m_closed, m_written), then a gap,
    // then the bytes not unfolded yet [m_raw, size).
    QByteArray m_text;
    qsizetype m_closed = 0;
    qsizetype m_written = 0;
    qsizetype m_raw = 0;
    qsizetype m_roomStart = 0;
    bool m_open = false;
    bool m_started = false;  // the byte-order mark has been looked for
};

// Reads the next of the lines that unfold as LineUnfolder::lines() gives them, from offset (0
// for the first), and moves offset to the line after it; false after the last line.
bool nextLine(QByteArrayView lines, qsizetype &offset, QByteArrayView &line);

}  // namespace velloran
