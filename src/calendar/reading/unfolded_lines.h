#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <memory>

namespace velloran {

// The logical lines of a calendar file: unfolded, trimmed, blank lines dropped. They are kept as
// UTF-8 in one buffer, each followed by a line feed (which no logical line contains), so a large
// calendar costs no more than its own size. Copies share the lines.
class UnfoldedLines {
public:
    UnfoldedLines() = default;
    // Splits raw file bytes at CR, LF and CR LF and unfolds continuation lines (a leading space
    // or tab continues the last kept line). A leading UTF-8 byte-order mark is skipped, UTF-16
    // with a byte-order mark is read as such.
    static UnfoldedLines fromBytes(QByteArray bytes);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    void clear();

    // Reads the line that starts at offset (0 for the first) and moves offset to the next one;
    // false after the last line.
    bool nextLine(qsizetype &offset, QByteArrayView &line) const;
    QList<QByteArrayView> lines() const;

    // Every line's bytes lie in this buffer.
    const QByteArray &buffer() const;

private:
    struct Data {
        QByteArray text;
        qsizetype count = 0;
    };
    std::shared_ptr<const Data> m_data;
};

}  // namespace velloran
