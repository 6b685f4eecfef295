// The reader: line ends, unfolding (RFC 5545), trimming, the byte-order mark, reading in pieces,
// and the line cache keyed by path; unreadable files.

#include "calendar/reading/calendar_lines.h"
#include "calendar/reading/calendar_reader.h"
#include "calendar/reading/line_unfolder.h"

#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace velloran;
using namespace vtest;  // the helpers of test_support.h, Qt's string literals

namespace {

// The logical lines that bytes unfold into when they come piece bytes at a time, as the reader
// takes them: each piece unfolded and the lines closed so far dropped, as the reader drops those
// it has scanned. The lines shown to the watcher are the lines that were dropped.
class Collect : public LineWatcher {
public:
    // Each logical line the unfolder reports is decoded from UTF-8 and appended in order, so
    // unfold can compare what the watcher was told with what it read from the buffer.
    void line(QByteArrayView line) override { seen << QString::fromUtf8(line); }
    QStringList seen;
};

// Slices the bytes into pieces of at most piece bytes, the last one shorter when the size is no
// multiple (7 bytes in pieces of 3 go in as 3, 3 and 1), and unfolds after each append. The final
// call with true comes once, after the last piece, and closes a line that has no line end, as in
// the "no line end at the end" case.
QStringList unfold(QByteArrayView bytes, qsizetype piece)
{
    LineUnfolder unfolder;
    Collect watcher;
    QStringList dropped;
    // Scans every closed line from the start of the unfolder's output with nextLine, then drops
    // exactly the bytes scanned; whatever the unfolder holds back stays for the next piece.
    auto takeLines = [&] {
        const QByteArrayView lines = unfolder.lines();
        QByteArrayView line;
        for (qsizetype offset = 0; nextLine(lines, offset, line);)
            dropped << QString::fromUtf8(line);
        unfolder.drop(lines.size());
    };
    // The bound at takes the shorter of piece and the bytes left, so sliced never reads past the
    // end.
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        unfolder.append(bytes.sliced(at, std::min(piece, bytes.size() - at)));
        // False while more pieces may follow; only the call after the loop passes true.
        unfolder.unfold(false, watcher);
        takeLines();
    }
    unfolder.unfold(true, watcher);
    takeLines();
    // The watcher must have seen the same lines in the same order as the ones scanned from the
    // buffer: a line reported but not scanned, or scanned but not reported, fails here.
    EXPECT_EQ(dropped, watcher.seen);
    return dropped;
}

// A case's name goes into the trace, its raw bytes are the input, and lines are the logical lines
// expected after unfolding, trimming and dropping blanks.
struct ReaderCase {
    const char *name;
    QByteArray bytes;
    QStringList lines;
};

// Every case is read in pieces of 1, 2, 3 and 1000 bytes: pieces of 1 cut every CR LF, fold and
// multi-byte UTF-8 character between two appends, and 1000 takes any of these cases in one piece,
// so all must unfold alike.
TEST(LineUnfolder, SplitsUnfoldsTrimsAndDropsBlankLinesWhateverThePieces)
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
        {"only a byte-order mark", "\xEF\xBB\xBF", {}},
        {"fold inside a UTF-8 character", "S:Caf\xC3\r\n \xA9\r\n", {u"S:Caf\u00e9"_s}},
        {"UTF-8 kept", "S:\xE6\x9D\xB1\xE4\xBA\xAC \xC3\xBC\r\n", {u"S:\u6771\u4eac \u00fc"_s}},
        {"empty input", "", {}},
        {"only blank and white-space lines", "\r\n \r\n\t\r\n\r\n", {}},
    };
    for (const auto &c : cases) {
        for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(1000)}) {
            // The trace names the case and the piece size, so a failure points at the split that
            // broke it.
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            EXPECT_EQ(unfold(c.bytes, piece), c.lines);
        }
    }
}

// An input that starts with a continuation line has no earlier line to join, and the test accepts
// either reading of it.
TEST(LineUnfolder, ContinuationBeforeAnyLineDoesNotDisturbTheRest)
{
    // Left to the implementer: dropped or kept as a line of its own; either way the lines
    // after it are read as usual.
    const QStringList got = unfold(" orphan\r\nBEGIN:VCALENDAR\r\nX:1\r\n", 1000);
    // Two lines if the orphan was dropped, three if it was kept; any other count means the orphan
    // disturbed the lines after it.
    ASSERT_GE(got.size(), 2);
    ASSERT_LE(got.size(), 3);
    // The calendar lines must be the last two, so a kept orphan can only come first.
    EXPECT_EQ(got.mid(got.size() - 2), (QStringList{u"BEGIN:VCALENDAR"_s, u"X:1"_s}));
    // Kept, the orphan loses its one leading fold character like any continuation.
    if (got.size() == 3) {
        EXPECT_EQ(got[0], u"orphan"_s);
    }
}

// The texts of a calendar's events and its facts, read by a CalendarReader that is handed the
// bytes piece bytes at a time.
CalendarLines readInPieces(QByteArrayView bytes, qsizetype piece)
{
    CalendarReader reader;
    // Same slicing as unfold; finish is called once, after every piece was appended, and its
    // result becomes the CalendarLines.
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        reader.append(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    return CalendarLines(reader.finish());
}

// The UTF-16 bytes are built by hand in both byte orders, each behind its own mark, so no
// converter decides what the reader gets.
TEST(CalendarLines, Utf16WithAByteOrderMark)
{
    const QString text =
        u"BEGIN:VCALENDAR\r\nX-WR-CALNAME:K\u00f6ln\r\nBEGIN:VEVENT\r\nDTSTART:20240305T090000\r\n"
        u"SUMMARY:Caf\u00e9\r\n \u6771\u4eac\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"_s;
    QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Each code unit is split into its low and high byte, in opposite orders: for the é of
        // Café, 0x00E9, the little-endian bytes are E9 00 and the big-endian bytes are 00 E9.
        le.append(char(u & 0xFF)).append(char(u >> 8));
        be.append(char(u >> 8)).append(char(u & 0xFF));
    }
    for (const QByteArray &bytes : {le, be}) {
        // Pieces of 1 and 3 bytes cut code units in half; bytes.size() reads the whole file in one
        // piece.
        for (const qsizetype piece : {qsizetype(1), qsizetype(3), bytes.size()}) {
            SCOPED_TRACE(piece);
            const CalendarLines lines = readInPieces(bytes, piece);
            EXPECT_EQ(lines.shape(), CalendarShape::Whole);
            EXPECT_EQ(lines.name(), u"K\u00f6ln"_s);
            // The text has eight physical lines, one of them a continuation of the summary, so
            // seven logical lines remain.
            EXPECT_EQ(lines.lineCount(), 7);
            const EventTable table = buildTable(lines, wideOptions());
            // The fold's leading space is removed, so Café and the two CJK characters join with no
            // space between them.
            EXPECT_EQ(columnTexts(table, Summary), QStringList{u"Caf\u00e9\u6771\u4eac"_s});
        }
    }
}

// A copy taken before clear still holds its one event, so clear empties only the object it is
// called on.
TEST(CalendarLines, ClearEmptiesAndCopiesKeepTheirEvents)
{
    CalendarLines lines = CalendarLines::fromBytes(oneEvent("DTSTART:20240305T090000\n"));
    const CalendarLines copy = lines;
    lines.clear();
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(lines.events().size(), 0U);
    EXPECT_EQ(lines.lineCount(), 0);
    EXPECT_EQ(copy.events().size(), 1U);
}

QString fixture(const QString &name)
{
    // The fixture path comes from the VELLORAN_FIXTURES macro, joined to the name by a slash.
    return QStringLiteral(VELLORAN_FIXTURES) + u'/' + name;
}

// The row count and every cell of a table's first rows (a fuzz seed makes rows by the minute).
QList<QStringList> cellsOf(const EventTable &table)
{
    // The first row holds the row count as text, so two tables whose first 200 rows agree but
    // whose lengths differ still compare unequal.
    QList<QStringList> rows{{QString::number(table.rowCount())}};
    // At most 200 rows are compared, which keeps a long series from making the comparison slow.
    for (int row = 0; row < std::min(table.rowCount(), 200); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << table.cellText(row, column);
        rows << cells;
    }
    return rows;
}

// A piece may end anywhere: inside a line, a folded line, a CR LF, a UTF-8 character, an event
// or an alarm. Whatever the pieces, every calendar of the tests lists the same (over the years
// most of them are in: series from 1904 on would make the test slow).
TEST(CalendarReader, ListsTheSameWhateverThePieces)
{
    const TableOptions options = dayRange(QDate(2023, 1, 1), QDate(2026, 12, 31));
    // Walks the fixture folder and its subfolders for every file matching *.ics.
    QDirIterator files(QStringLiteral(VELLORAN_FIXTURES), {u"*.ics"_s}, QDir::Files,
                       QDirIterator::Subdirectories);
    int read = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The reference is the whole file read at once by fromBytes; each piecewise read must
        // match it in cells, shape, name and line count.
        const CalendarLines whole = CalendarLines::fromBytes(bytes);
        const QList<QStringList> expected = cellsOf(buildTable(whole, options));
        // Piece sizes of 1, 2, 7 and 64 bytes put the cuts at many different places in each file.
        for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(7), qsizetype(64)}) {
            SCOPED_TRACE(piece);
            const CalendarLines lines = readInPieces(bytes, piece);
            EXPECT_EQ(cellsOf(buildTable(lines, options)), expected);
            EXPECT_EQ(lines.shape(), whole.shape());
            EXPECT_EQ(lines.name(), whole.name());
            EXPECT_EQ(lines.lineCount(), whole.lineCount());
        }
        ++read;
    }
    // More than 20 files must have been read, so a fixture path that matches nothing fails instead
    // of passing with no checks.
    EXPECT_GT(read, 20);
}

// --- files ---------------------------------------------------------------------------------------

struct FileCase {
    // The file name under the fixture folder, its count of logical lines, and the summary and
    // description of its one event; an empty description means the event has none.
    QString file;
    qsizetype lines;
    QString summary;
    QString description;
};

// Each file must read without error and hold exactly one event, whose summary and description must
// come out with line ends, mark and folds already handled.
TEST(ReadCalendarFile, FixtureFiles)
{
    const std::vector<FileCase> cases{
        {u"reader_mixed_line_ends.ics"_s, 7, u"Mixed ends"_s, {}},
        {u"reader_bom_utf8.ics"_s, 6, u"Caf\u00e9 f\u00fcr J\u00fcrgen \u2013 \u6771\u4eac"_s, {}},
        {u"reader_folded_space_and_tab.ics"_s, 7, u"Caf\u00e9 au lait"_s,
         u"This is a long description that continues with a tab"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        CalendarLines lines;
        const ReadOutcome outcome = readCalendarFile(fixture(c.file), lines);
        // On failure the reader's own error text is printed with the check.
        EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
        EXPECT_EQ(lines.lineCount(), c.lines);
        const EventTable table = buildTable(lines, wideOptions());
        ASSERT_EQ(table.rowCount(), 1);
        EXPECT_EQ(cell(table, 0, Summary), c.summary);
        EXPECT_EQ(cell(table, 0, Description), c.description);
    }
}

// A file whose first line is a continuation must still read as a whole calendar, with the event
// after it intact.
TEST(ReadCalendarFile, ContinuationFirstInTheFile)
{
    CalendarLines lines;
    const ReadOutcome outcome =
        readCalendarFile(fixture(u"reader_continuation_first.ics"_s), lines);
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(lines.shape(), CalendarShape::Whole);
    const EventTable table = buildTable(lines, vtest::wideOptions());
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(vtest::cell(table, 0, Summary), u"After orphan"_s);
}

// Each test gets a new temporary folder with filesv and calLines empty; the tests hand both to
// refreshLineCache, which updates them, and the checks after each call show whether the file was
// read again.
class LineCache : public testing::Test {
protected:
    // The test stops before any write if the temporary folder could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // A calendar file of one event with each of the summaries.
    QString write(const QString &name, const QByteArrayList &summaries)
    {
        // Truncate lets a second write with the same name replace the old events; each summary
        // becomes one VEVENT with the same start.
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("BEGIN:VCALENDAR\r\n");
        for (const QByteArray &summary : summaries) {
            file.write("BEGIN:VEVENT\r\nDTSTART:20240305T090000\r\nSUMMARY:" + summary +
                       "\r\nEND:VEVENT\r\n");
        }
        file.write("END:VCALENDAR\r\n");
        file.close();
        return path;
    }
    // The summaries of the events read.
    QStringList held() const { return columnTexts(buildTable(calLines, wideOptions()), Summary); }
    // The temporary folder and the files written into it are removed when the fixture is
    // destroyed.
    QTemporaryDir dir;
    // After a successful read this holds the path of the cached file, as the checks below compare
    // it.
    QString filesv;
    // The lines the cache holds; held reads their summaries.
    CalendarLines calLines;
};

TEST_F(LineCache, FirstRunReadsTheFileAndRemembersItsPath)
{
    const QString path = write(u"a.ics"_s, {"1"});
    const ReadOutcome outcome = refreshLineCache(path, filesv, calLines);
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(held(), QStringList{u"1"_s});
    // The stored path is compared ignoring letter case, as the cache itself compares paths.
    EXPECT_EQ(filesv.compare(path, Qt::CaseInsensitive), 0);
}

TEST_F(LineCache, SamePathAfterTheFileChangedKeepsTheOldLines)
{
    const QString path = write(u"a.ics"_s, {"old"});
    ASSERT_TRUE(refreshLineCache(path, filesv, calLines).ok);
    // The rewrite adds a second event, yet the second refresh reports success and still holds only
    // the old one.
    write(u"a.ics"_s, {"new", "more"});
    EXPECT_TRUE(refreshLineCache(path, filesv, calLines).ok);
    EXPECT_EQ(held(), QStringList{u"old"_s});
}

TEST_F(LineCache, PathComparedIgnoringLetterCase)
{
    const QString path = write(u"a.ics"_s, {"old"});
    ASSERT_TRUE(refreshLineCache(path, filesv, calLines).ok);
    write(u"a.ics"_s, {"new"});
    // The upper-case path names no file here; being the cached path, it is not read at all.
    const ReadOutcome outcome = refreshLineCache(path.toUpper(), filesv, calLines);
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(held(), QStringList{u"old"_s});
}

TEST_F(LineCache, AnotherPathIsReadAndReplacesTheCache)
{
    const QString a = write(u"a.ics"_s, {"a"});
    const QString b = write(u"b.ics"_s, {"b"});
    ASSERT_TRUE(refreshLineCache(a, filesv, calLines).ok);
    ASSERT_TRUE(refreshLineCache(b, filesv, calLines).ok);
    EXPECT_EQ(held(), QStringList{u"b"_s});
    // After b was read, the path held names b.
    EXPECT_EQ(filesv.compare(b, Qt::CaseInsensitive), 0);
    // Back to the first path: the cache held only b, so a is read again, with its new content.
    write(u"a.ics"_s, {"a2"});
    ASSERT_TRUE(refreshLineCache(a, filesv, calLines).ok);
    EXPECT_EQ(held(), QStringList{u"a2"_s});
}

// Reading a path that names no file fails, and the message names the file so the user can tell
// which one.
TEST_F(LineCache, MissingFileFailsWithAMessageNamingTheFile)
{
    const QString path = dir.filePath(u"no-such-calendar.ics"_s);
    const ReadOutcome outcome = refreshLineCache(path, filesv, calLines);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains(u"no-such-calendar.ics"_s)) << outcome.error.toStdString();
}

// A failed read leaves nothing cached for that path, so the next call reads the file once it
// exists.
TEST_F(LineCache, FailedReadIsRetriedOnceTheFileIsThere)
{
    const QString path = dir.filePath(u"late.ics"_s);
    EXPECT_FALSE(refreshLineCache(path, filesv, calLines).ok);
    write(u"late.ics"_s, {"late"});
    const ReadOutcome outcome = refreshLineCache(path, filesv, calLines);
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(held(), QStringList{u"late"_s});
}

// After a failed read of another path, reading a again must give a's lines and no mix of old and
// failed state.
TEST_F(LineCache, FailedReadLeavesAConsistentCache)
{
    const QString a = write(u"a.ics"_s, {"a"});
    ASSERT_TRUE(refreshLineCache(a, filesv, calLines).ok);
    EXPECT_FALSE(refreshLineCache(dir.filePath(u"missing.ics"_s), filesv, calLines).ok);
    // Whether a is read again or its lines were kept, they must be a's lines.
    EXPECT_TRUE(refreshLineCache(a, filesv, calLines).ok);
    EXPECT_EQ(held(), QStringList{u"a"_s});
}

TEST_F(LineCache, FileWithoutACalendarIsRefusedAndNothingOfItKept)
{
    const QString a = write(u"a.ics"_s, {"a"});
    ASSERT_TRUE(refreshLineCache(a, filesv, calLines).ok);
    const QString notes = dir.filePath(u"notes.txt"_s);
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("X:not a calendar\r\n");
    file.close();
    // Starting from a copy of the cached lines shows that the refused read emptied them instead of
    // leaving a's lines behind.
    CalendarLines lines = calLines;
    const ReadOutcome direct = readCalendarFile(notes, lines);
    EXPECT_FALSE(direct.ok);
    // notCalendar marks this kind of refusal, apart from files that could not be read at all.
    EXPECT_TRUE(direct.notCalendar);
    // The whole message is checked, with the full path placed between the curly quotes.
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
    // A folder named like a calendar must fail through both the cache and the direct read, each
    // naming it.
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
    // 0600 gives the owner read and write; with no process writing to the FIFO, an open that waits
    // for a writer would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const ReadOutcome outcome = refreshLineCache(path, filesv, calLines);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains(u"pipe.ics"_s)) << outcome.error.toStdString();
}

TEST_F(LineCache, UnreadableFileFailsWithAMessageNamingIt)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their permissions";
    const QString path = write(u"locked.ics"_s, {"1"});
    // An empty permission set removes every read, write and execute bit.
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
    // UTF-32 is checked in both byte orders with and without its mark; UTF-16 only without it,
    // since with the mark it is read.
    for (const Case &c : {Case{Encoding::Utf32LE, true, u"UTF-32 (little-endian)"_s},
                          Case{Encoding::Utf32LE, false, u"UTF-32 (little-endian)"_s},
                          Case{Encoding::Utf32BE, true, u"UTF-32 (big-endian)"_s},
                          Case{Encoding::Utf32BE, false, u"UTF-32 (big-endian)"_s},
                          Case{Encoding::Utf16LE, false, u"UTF-16 (little-endian)"_s},
                          Case{Encoding::Utf16BE, false, u"UTF-16 (big-endian)"_s}}) {
        SCOPED_TRACE((c.name + (c.withMark ? u" with its mark"_s : u""_s)).toStdString());
        // WriteBom puts the encoding's mark before the text; Default writes the text alone.
        QStringEncoder encoder(c.encoding, c.withMark ? QStringConverter::Flag::WriteBom
                                                      : QStringConverter::Flag::Default);
        // The same path is reused for every case, and Truncate replaces the previous case's bytes.
        const QString path = dir.filePath(u"wide.ics"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(encoder(text));
        file.close();
        CalendarLines lines;
        const ReadOutcome outcome = readCalendarFile(path, lines);
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.notCalendar);
        // The message names the file and the encoding, the same name whether or not the mark was
        // written.
        EXPECT_EQ(outcome.error,
                  u"The file \u201C%1\u201D is not a calendar: it is written in %2, which "
                  u"Velloran does not read (it reads UTF-8)."_s.arg(path, c.name));
    }
}

}  // namespace
