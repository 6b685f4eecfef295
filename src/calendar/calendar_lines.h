#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace velloran {

// The logical lines of a calendar file: unfolded, trimmed, blank lines dropped, kept as UTF-8
// in one buffer so that a large calendar costs little more than its own size.
class CalendarLines {
public:
    CalendarLines() = default;
    // Splits raw file bytes at CR, LF and CR LF and unfolds continuation lines (a leading space
    // or tab continues the last kept line). A leading UTF-8 byte-order mark is skipped.
    static CalendarLines fromBytes(QByteArray bytes);

    qsizetype size() const { return qsizetype(m_ends.size()); }
    bool isEmpty() const { return m_ends.empty(); }
    QByteArrayView at(qsizetype i) const;
    void clear();

private:
    QByteArray m_text;
    std::vector<qsizetype> m_ends;
};

struct ReadOutcome {
    bool ok = true;
    QString error;  // names the file and the reason when !ok
};

// Reads the calendar file at path into calLines unless filesv already names it (compared
// ignoring letter case): a rebuild rescans memory and never rereads the file.
ReadOutcome refreshLineCache(const QString &path, QString &filesv, CalendarLines &calLines);

// Reads and unfolds one file; used by refreshLineCache and by the benchmarks.
ReadOutcome readCalendarFile(const QString &path, CalendarLines &out);

}  // namespace velloran
