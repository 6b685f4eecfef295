// The reader: line ends, unfolding (RFC 5545), trimming, the byte-order mark, and the line
// cache keyed by path; unreadable files.

#include "calendar/reading/calendar_lines.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace velloran;
using namespace vtest;  // the helpers of test_support.h, Qt's string literals

namespace {

struct ReaderCase {
    const char *name;
    QByteArray bytes;
    QStringList lines;
};

TEST(CalendarLines, SplitsUnfoldsTrimsAndDropsBlankLines)
{
    const std::vector<ReaderCase> cases{
        {"LF", "A\nB\nC\n", {u"A"_s, u"B"_s, u"C"_s}},
        {"CR", "A\rB\rC\r", {u"A"_s, u"B"_s, u"C"_s}},
        {"CR LF", "A\r\nB\r\nC\r\n", {u"A"_s, u"B"_s, u"C"_s}},
        {"mixed", "A\rB\nC\r\nD", {u"A"_s, u"B"_s, u"C"_s, u"D"_s}},
        {"no line end at the end", "A\r\nB", {u"A"_s, u"B"_s}},
        {"CR then CR LF is a blank line, dropped", "A\r\r\nB\r\n", {u"A"_s, u"B"_s}},
        {"blank lines dropped", "\r\n\r\nA\r\n\r\n\r\nB\r\n\r\n", {u"A"_s, u"B"_s}},
        {"trailing white space trimmed", "A  \t\r\nB \r\n", {u"A"_s, u"B"_s}},
        {"fold with a space", "DESCRIPTION:lo\r\n ng\r\n", {u"DESCRIPTION:long"_s}},
        {"fold with a tab", "DESCRIPTION:lo\r\n\tng\r\n", {u"DESCRIPTION:long"_s}},
        {"only one white-space character removed at a fold", "X:a\r\n  b\r\n", {u"X:a b"_s}},
        {"blank before the fold kept", "X:two \r\n words\r\n", {u"X:two words"_s}},
        {"tab after the fold character kept", "X:a\r\n \tb\r\n", {u"X:a\tb"_s}},
        {"several continuations", "X:a\r\n b\r\n c\r\n\td\r\nY:e\r\n", {u"X:abcd"_s, u"Y:e"_s}},
        {"fold with LF only", "X:a\n b\nY\n", {u"X:ab"_s, u"Y"_s}},
        {"fold with CR only", "X:a\r b\rY\r", {u"X:ab"_s, u"Y"_s}},
        {"continuation after a blank line continues the last kept line",
         "X:a\r\n\r\n b\r\n",
         {u"X:ab"_s}},
        {"white-space-only continuation adds nothing", "X:a\r\n   \r\nY\r\n", {u"X:a"_s, u"Y"_s}},
        {"byte-order mark skipped",
         "\xEF\xBB\xBF"
         "BEGIN:VCALENDAR\r\nX\r\n",
         {u"BEGIN:VCALENDAR"_s, u"X"_s}},
        {"fold inside a UTF-8 character", "S:Caf\xC3\r\n \xA9\r\n", {u"S:Caf\u00e9"_s}},
        {"UTF-8 kept", "S:\xE6\x9D\xB1\xE4\xBA\xAC \xC3\xBC\r\n", {u"S:\u6771\u4eac \u00fc"_s}},
        {"empty input", "", {}},
        {"only blank and white-space lines", "\r\n \r\n\t\r\n\r\n", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarLines lines = CalendarLines::fromBytes(c.bytes);
        EXPECT_EQ(linesOf(lines), c.lines);
        EXPECT_EQ(lines.size(), c.lines.size());
        EXPECT_EQ(lines.isEmpty(), c.lines.isEmpty());
    }
}

TEST(CalendarLines, ContinuationBeforeAnyLineDoesNotDisturbTheRest)
{
    // Left to the implementer: dropped or kept as a line of its own; either way the lines
    // after it are read as usual.
    const CalendarLines lines = CalendarLines::fromBytes(" orphan\r\nBEGIN:VCALENDAR\r\nX:1\r\n");
    const QStringList got = linesOf(lines);
    ASSERT_GE(got.size(), 2);
    ASSERT_LE(got.size(), 3);
    EXPECT_EQ(got.mid(got.size() - 2), (QStringList{u"BEGIN:VCALENDAR"_s, u"X:1"_s}));
    if (got.size() == 3) {
        EXPECT_EQ(got[0], u"orphan"_s);
    }
}

TEST(CalendarLines, NextLineWalksTheUtf8Lines)
{
    const CalendarLines lines = CalendarLines::fromBytes("A:\xC3\xA9\r\nB:2\r\n \r\n\r\nC\r\n");
    ASSERT_EQ(lines.size(), 3);
    QList<QByteArray> walked;
    qsizetype offset = 0;
    QByteArrayView line;
    while (lines.nextLine(offset, line))
        walked << line.toByteArray();
    EXPECT_EQ(walked, (QList<QByteArray>{"A:\xC3\xA9", "B:2", "C"}));
    EXPECT_EQ(lines.lines().size(), 3);
    EXPECT_FALSE(lines.nextLine(offset, line));

    const CalendarLines none;
    qsizetype start = 0;
    EXPECT_FALSE(none.nextLine(start, line));
    EXPECT_TRUE(none.lines().isEmpty());
}

TEST(CalendarLines, Utf16WithAByteOrderMark)
{
    const QString text =
        u"BEGIN:VCALENDAR\r\nSUMMARY:Caf\u00e9\r\n \u6771\u4eac\r\nEND:VCALENDAR\r\n"_s;
    const QStringList expected{u"BEGIN:VCALENDAR"_s, u"SUMMARY:Caf\u00e9\u6771\u4eac"_s,
                               u"END:VCALENDAR"_s};
    QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        le.append(char(u & 0xFF)).append(char(u >> 8));
        be.append(char(u >> 8)).append(char(u & 0xFF));
    }
    EXPECT_EQ(linesOf(CalendarLines::fromBytes(le)), expected);
    EXPECT_EQ(linesOf(CalendarLines::fromBytes(be)), expected);
}

TEST(CalendarLines, ClearEmptiesAndCopiesKeepTheirLines)
{
    CalendarLines lines = CalendarLines::fromBytes("A\r\nB\r\n");
    const CalendarLines copy = lines;
    lines.clear();
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(lines.size(), 0);
    EXPECT_TRUE(lines.lines().isEmpty());
    EXPECT_EQ(linesOf(copy), (QStringList{u"A"_s, u"B"_s}));
}

// --- files ---------------------------------------------------------------------------------------

QString fixture(const char *name)
{
    return QStringLiteral(VELLORAN_FIXTURES) + u'/' + QString::fromUtf8(name);
}

struct FileCase {
    const char *file;
    QStringList lines;
};

TEST(ReadCalendarFile, FixtureFiles)
{
    const std::vector<FileCase> cases{
        {"reader_mixed_line_ends.ics",
         {u"BEGIN:VCALENDAR"_s, u"VERSION:2.0"_s, u"BEGIN:VEVENT"_s, u"DTSTART:20240305T090000"_s,
          u"SUMMARY:Mixed ends"_s, u"END:VEVENT"_s, u"END:VCALENDAR"_s}},
        {"reader_bom_utf8.ics",
         {u"BEGIN:VCALENDAR"_s, u"BEGIN:VEVENT"_s, u"DTSTART:20240305T090000"_s,
          u"SUMMARY:Caf\u00e9 f\u00fcr J\u00fcrgen \u2013 \u6771\u4eac"_s, u"END:VEVENT"_s,
          u"END:VCALENDAR"_s}},
        {"reader_folded_space_and_tab.ics",
         {u"BEGIN:VCALENDAR"_s, u"BEGIN:VEVENT"_s, u"DTSTART:20240305T090000"_s,
          u"DESCRIPTION:This is a long description that continues with a tab"_s,
          u"SUMMARY:Caf\u00e9 au lait"_s, u"END:VEVENT"_s, u"END:VCALENDAR"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        CalendarLines lines;
        const ReadOutcome outcome = readCalendarFile(fixture(c.file), lines);
        EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
        EXPECT_EQ(linesOf(lines), c.lines);
    }
}

TEST(ReadCalendarFile, ContinuationFirstInTheFile)
{
    CalendarLines lines;
    const ReadOutcome outcome = readCalendarFile(fixture("reader_continuation_first.ics"), lines);
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    const QStringList got = linesOf(lines);
    ASSERT_GE(got.size(), 6);
    EXPECT_EQ(got.mid(got.size() - 6),
              (QStringList{u"BEGIN:VCALENDAR"_s, u"BEGIN:VEVENT"_s, u"DTSTART:20240305T090000"_s,
                           u"SUMMARY:After orphan"_s, u"END:VEVENT"_s, u"END:VCALENDAR"_s}));
    const EventTable table = buildTable(lines, vtest::wideOptions());
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(vtest::cell(table, 0, Summary), u"After orphan"_s);
}

class LineCache : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // A calendar file of the given lines.
    QString write(const QString &name, const QByteArray &lines)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("BEGIN:VCALENDAR\r\n" + lines + "END:VCALENDAR\r\n");
        file.close();
        return path;
    }
    // The lines read, those between BEGIN:VCALENDAR and END:VCALENDAR.
    QStringList held() const
    {
        const QStringList lines = linesOf(calLines);
        return lines.mid(1, lines.size() - 2);
    }
    QTemporaryDir dir;
    QString filesv;
    CalendarLines calLines;
};

TEST_F(LineCache, FirstRunReadsTheFileAndRemembersItsPath)
{
    const QString path = write(u"a.ics"_s, "X:1\r\n");
    const ReadOutcome outcome = refreshLineCache(path, filesv, calLines);
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(held(), QStringList{u"X:1"_s});
    EXPECT_EQ(filesv.compare(path, Qt::CaseInsensitive), 0);
}

TEST_F(LineCache, SamePathAfterTheFileChangedKeepsTheOldLines)
{
    const QString path = write(u"a.ics"_s, "X:old\r\n");
    ASSERT_TRUE(refreshLineCache(path, filesv, calLines).ok);
    write(u"a.ics"_s, "X:new\r\nY:more\r\n");
    EXPECT_TRUE(refreshLineCache(path, filesv, calLines).ok);
    EXPECT_EQ(held(), QStringList{u"X:old"_s});
}

TEST_F(LineCache, PathComparedIgnoringLetterCase)
{
    const QString path = write(u"a.ics"_s, "X:old\r\n");
    ASSERT_TRUE(refreshLineCache(path, filesv, calLines).ok);
    write(u"a.ics"_s, "X:new\r\n");
    // The upper-case path names no file here; being the cached path, it is not read at all.
    const ReadOutcome outcome = refreshLineCache(path.toUpper(), filesv, calLines);
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(held(), QStringList{u"X:old"_s});
}

TEST_F(LineCache, AnotherPathIsReadAndReplacesTheCache)
{
    const QString a = write(u"a.ics"_s, "X:a\r\n");
    const QString b = write(u"b.ics"_s, "X:b\r\n");
    ASSERT_TRUE(refreshLineCache(a, filesv, calLines).ok);
    ASSERT_TRUE(refreshLineCache(b, filesv, calLines).ok);
    EXPECT_EQ(held(), QStringList{u"X:b"_s});
    EXPECT_EQ(filesv.compare(b, Qt::CaseInsensitive), 0);
    // Back to the first path: the cache held only b, so a is read again, with its new content.
    write(u"a.ics"_s, "X:a2\r\n");
    ASSERT_TRUE(refreshLineCache(a, filesv, calLines).ok);
    EXPECT_EQ(held(), QStringList{u"X:a2"_s});
}

TEST_F(LineCache, MissingFileFailsWithAMessageNamingTheFile)
{
    const QString path = dir.filePath(u"no-such-calendar.ics"_s);
    const ReadOutcome outcome = refreshLineCache(path, filesv, calLines);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains(u"no-such-calendar.ics"_s)) << outcome.error.toStdString();
}

TEST_F(LineCache, FailedReadIsRetriedOnceTheFileIsThere)
{
    const QString path = dir.filePath(u"late.ics"_s);
    EXPECT_FALSE(refreshLineCache(path, filesv, calLines).ok);
    write(u"late.ics"_s, "X:late\r\n");
    const ReadOutcome outcome = refreshLineCache(path, filesv, calLines);
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(held(), QStringList{u"X:late"_s});
}

TEST_F(LineCache, FailedReadLeavesAConsistentCache)
{
    const QString a = write(u"a.ics"_s, "X:a\r\n");
    ASSERT_TRUE(refreshLineCache(a, filesv, calLines).ok);
    EXPECT_FALSE(refreshLineCache(dir.filePath(u"missing.ics"_s), filesv, calLines).ok);
    // Whether a is read again or its lines were kept, they must be a's lines.
    EXPECT_TRUE(refreshLineCache(a, filesv, calLines).ok);
    EXPECT_EQ(held(), QStringList{u"X:a"_s});
}

TEST_F(LineCache, FileWithoutACalendarIsRefusedAndNothingOfItKept)
{
    const QString a = write(u"a.ics"_s, "X:a\r\n");
    ASSERT_TRUE(refreshLineCache(a, filesv, calLines).ok);
    const QString notes = dir.filePath(u"notes.txt"_s);
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("X:not a calendar\r\n");
    file.close();
    CalendarLines lines = calLines;
    const ReadOutcome direct = readCalendarFile(notes, lines);
    EXPECT_FALSE(direct.ok);
    EXPECT_TRUE(direct.notCalendar);
    EXPECT_EQ(direct.error,
              u"The file \u201C%1\u201D is not a calendar: it holds no iCalendar "
              u"data (no BEGIN:VCALENDAR line), or text in an encoding that is "
              u"not read."_s.arg(notes));
    EXPECT_TRUE(lines.isEmpty());
    // A file that cannot be read is no refusal of this kind.
    EXPECT_FALSE(readCalendarFile(dir.filePath(u"missing.ics"_s), lines).notCalendar);
}

TEST_F(LineCache, DirectoryFailsWithAMessageNamingIt)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.ics"_s));
    const QString path = dir.filePath(u"folder.ics"_s);
    const ReadOutcome outcome = refreshLineCache(path, filesv, calLines);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains(u"folder.ics"_s)) << outcome.error.toStdString();

    CalendarLines lines;
    const ReadOutcome direct = readCalendarFile(path, lines);
    EXPECT_FALSE(direct.ok);
    EXPECT_TRUE(direct.error.contains(u"folder.ics"_s)) << direct.error.toStdString();
}

TEST_F(LineCache, FifoFailsWithoutBlocking)
{
    const QString path = dir.filePath(u"pipe.ics"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const ReadOutcome outcome = refreshLineCache(path, filesv, calLines);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains(u"pipe.ics"_s)) << outcome.error.toStdString();
}

TEST_F(LineCache, UnreadableFileFailsWithAMessageNamingIt)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their permissions";
    const QString path = write(u"locked.ics"_s, "X:1\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions{}));
    CalendarLines lines;
    const ReadOutcome outcome = readCalendarFile(path, lines);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains(u"locked.ics"_s)) << outcome.error.toStdString();
}

// A calendar in UTF-32, or in UTF-16 without its mark, would read as letters and zero bytes and
// give an empty table without a word: the message names the file and what it is written in.
// UTF-16 with its mark is read (CalendarLines.Utf16WithAByteOrderMark).
TEST_F(LineCache, EncodingsThatAreNotReadAreNamed)
{
    const QString text =
        u"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240305T090000\r\nSUMMARY:Caf\u00e9\r\n"
        u"END:VEVENT\r\nEND:VCALENDAR\r\n"_s;
    using Encoding = QStringConverter::Encoding;
    struct Case {
        Encoding encoding;
        bool withMark;
        QString name;
    };
    for (const Case &c : {Case{Encoding::Utf32LE, true, u"UTF-32 (little-endian)"_s},
                          Case{Encoding::Utf32LE, false, u"UTF-32 (little-endian)"_s},
                          Case{Encoding::Utf32BE, true, u"UTF-32 (big-endian)"_s},
                          Case{Encoding::Utf32BE, false, u"UTF-32 (big-endian)"_s},
                          Case{Encoding::Utf16LE, false, u"UTF-16 (little-endian)"_s},
                          Case{Encoding::Utf16BE, false, u"UTF-16 (big-endian)"_s}}) {
        SCOPED_TRACE((c.name + (c.withMark ? u" with its mark"_s : u""_s)).toStdString());
        QStringEncoder encoder(c.encoding, c.withMark ? QStringConverter::Flag::WriteBom
                                                      : QStringConverter::Flag::Default);
        const QString path = dir.filePath(u"wide.ics"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(encoder(text));
        file.close();
        CalendarLines lines;
        const ReadOutcome outcome = readCalendarFile(path, lines);
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.notCalendar);
        EXPECT_EQ(outcome.error,
                  u"The file \u201C%1\u201D is not a calendar: it is written in %2, which "
                  u"Velloran does not read (it reads UTF-8)."_s.arg(path, c.name));
    }
}

}  // namespace
