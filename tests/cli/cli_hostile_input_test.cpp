// velloran-cli on calendars that are huge or damaged: each gives its table, within a few times
// the file's size of memory, and never hangs. The program runs as a child so that its own peak
// memory can be measured.

#include "../support/generated_calendar.h"
#include "../support/hostile_zones.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

struct ChildRun {
    int status = -1;      // exit status; -1 when killed or not started
    qint64 peakKiB = -1;  // the child's peak resident memory
    bool hung = false;
};

// Far beyond what reading the largest of these files takes on a loaded machine.
constexpr auto kHangBound = std::chrono::seconds(120);

// Runs velloran-cli with its standard error going to errorFile. A memory limit, when given,
// caps the child's address space.
ChildRun runCli(const QStringList &arguments, const QString &errorFile, rlim_t memoryLimit = 0)
{
    static QTemporaryDir config;  // no preferences file: the defaults of a new one
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    std::vector<QByteArray> storage;
    for (const QString &entry : environment.toStringList())
        storage.push_back(entry.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &entry : storage)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<QByteArray> argStorage{QByteArray(VELLORAN_CLI)};
    for (const QString &argument : arguments)
        argStorage.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : argStorage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const QByteArray errorPath = QFile::encodeName(errorFile);
    const rlimit limit{memoryLimit, memoryLimit};

    ChildRun run;
    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {  // only calls that are safe between fork and exec
        const int out = ::open("/dev/null", O_WRONLY);
        const int err = ::open(errorPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            (memoryLimit && setrlimit(RLIMIT_AS, &limit) != 0))
            _exit(127);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }

    const auto deadline = std::chrono::steady_clock::now() + kHangBound;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            run.hung = true;
            return run;
        }
        QThread::msleep(5);
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;  // kilobytes on Linux
    return run;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

struct Digest {
    QByteArray hash;
    qint64 lines = 0;
};

// Reads a large output in pieces rather than whole.
Digest digestOf(const QString &path)
{
    QFile file(path);
    Digest digest;
    if (!file.open(QIODevice::ReadOnly))
        return digest;
    QCryptographicHash hash(QCryptographicHash::Md5);
    while (!file.atEnd()) {
        const QByteArray piece = file.read(1 << 20);
        hash.addData(piece);
        digest.lines += piece.count('\n');
    }
    digest.hash = hash.result();
    return digest;
}

class CliHostileInput : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A sanitizer build's program takes many times the memory and time and reserves more
    // address space than any limit allows, so the big inputs are measured in normal builds.
    static bool sanitized() { return VELLORAN_SANITIZED; }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Runs velloran-cli on calendar with every column and every date; the table goes to
    // output. Checks that it finished well and, outside a sanitizer build, within its share of
    // memory.
    ChildRun table(const QString &calendar, const QString &output, double memoryPerByte)
    {
        const ChildRun run = runCli({QStringLiteral("--range"), QStringLiteral("all"),
                                     QStringLiteral("--output"), output, calendar},
                                    path("stderr.txt"));
        EXPECT_FALSE(run.hung) << "still running after " << kHangBound.count() << " s";
        EXPECT_EQ(run.status, 0) << contentOf(path("stderr.txt")).constData();
        const qint64 size = QFile(calendar).size();
        // What Qt and the program take on their own, whatever the file.
        const qint64 baseKiB = 64 * 1024;
        std::printf("[ memory   ] %s: %lld MB file, %lld MB peak\n",
                    qPrintable(QFile(calendar).fileName().section(u'/', -1)), size >> 20,
                    run.peakKiB >> 10);
        if (!sanitized()) {
            EXPECT_LE(run.peakKiB, qint64(memoryPerByte * double(size) / 1024) + baseKiB)
                << "peak " << run.peakKiB << " KiB for a file of " << size << " bytes";
        }
        return run;
    }

    QTemporaryDir dir;
};

TEST_F(CliHostileInput, TwoHundredMegabytesWithCrLfOrCrLineEndsGiveTheSameTable)
{
    if (sanitized())
        GTEST_SKIP() << "big inputs are measured in the normal build";
    Digest first;
    qint64 events = -1;  // the second file holds as many events as the first
    for (const QByteArray &lineEnd : {QByteArray("\r\n"), QByteArray("\r")}) {
        SCOPED_TRACE(lineEnd.toHex().constData());
        const QString calendar = path("large.ics");
        events = vtest::writeCalendar(calendar, qint64(200) << 20, lineEnd, events);
        ASSERT_GT(events, 0);
        table(calendar, path("large.csv"), 3);
        const Digest digest = digestOf(path("large.csv"));
        EXPECT_EQ(digest.lines, events + 1);  // the headings, then one line per event
        if (first.hash.isEmpty())
            first = digest;
        EXPECT_EQ(digest.hash, first.hash);
    }
}

TEST_F(CliHostileInput, FiftyMegabyteLineGivesItsWholeCell)
{
    if (sanitized())
        GTEST_SKIP() << "big inputs are measured in the normal build";
    const QString calendar = path("long-line.ics");
    const qint64 length = qint64(50) << 20;
    ASSERT_TRUE(vtest::writeLongLineCalendar(calendar, length));
    // Besides the file, the cell is made once and quoted once on its way out.
    table(calendar, path("long-line.csv"), 5);
    QFile csv(path("long-line.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    csv.readLine();  // the headings
    const QByteArray row = csv.readLine();
    EXPECT_TRUE(csv.atEnd());
    EXPECT_EQ(row.count('x'), length);
    EXPECT_TRUE(row.contains("\"After the long line\";"));
}

TEST_F(CliHostileInput, HundredThousandNestedEventsWithoutAnEnd)
{
    if (sanitized())
        GTEST_SKIP() << "big inputs are measured in the normal build";
    // Each BEGIN:VEVENT starts the event afresh, so nothing piles up; only the last one is
    // ever closed.
    QByteArray text = "BEGIN:VCALENDAR\r\n";
    for (int i = 0; i < 100000; ++i)
        text +=
            "BEGIN:VEVENT\r\nBEGIN:VALARM\r\nEND:VALARM\r\nDTSTART:20240305T090000\r\n"
            "SUMMARY:open " +
            QByteArray::number(i) + "\r\n";
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed at the end" : "never closed");
        QFile file(path("nested.ics"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text + (closed ? "END:VEVENT\r\n" : "") + "END:VCALENDAR\r\n");
        file.close();
        table(path("nested.ics"), path("nested.csv"), 3);
        const QByteArray csv = contentOf(path("nested.csv"));
        EXPECT_EQ(csv.count('\n'), closed ? 2 : 1) << csv.constData();
        EXPECT_EQ(csv.contains("\"open 99999\";"), closed);
    }
}

TEST_F(CliHostileInput, FileLargerThanTheMemoryGivesAMessage)
{
    if (sanitized())
        GTEST_SKIP() << "big inputs are measured in the normal build";
    // A sparse file: 64 GiB long, taking no room on the disk.
    QFile huge(path("disk-image.ics"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(64) << 30));
    huge.close();
    // Whatever the machine's memory and overcommit rules, the program gets no more than 4 GiB.
    const ChildRun run = runCli({QStringLiteral("--range"), QStringLiteral("all"), huge.fileName()},
                                path("stderr.txt"), rlim_t(4) << 30);
    EXPECT_FALSE(run.hung);
    EXPECT_EQ(run.status, 2);
    const QString error = QString::fromUtf8(contentOf(path("stderr.txt")));
    EXPECT_TRUE(error.contains(huge.fileName())) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("too large"))) << error.toStdString();
}

// Zones a calendar defines that would run on forever or fill the memory: each file lists its
// events, within a small share of memory, and says on standard error that the zone was cut.
TEST_F(CliHostileInput, ZoneBombsListTheirEventsWithANote)
{
    const QByteArray outlook =
        "BEGIN:STANDARD\nDTSTART:16010101T030000\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
        "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\nEND:STANDARD\n"
        "BEGIN:DAYLIGHT\nDTSTART:16010101T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
        "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\nEND:DAYLIGHT\n";
    struct Case {
        const char *name;
        QByteArray text;
        qint64 rows;
    };
    const std::vector<Case> cases{
        {"zone-secondly.ics", vtest::calendarInZone(vtest::observanceByRule("FREQ=SECONDLY")), 1},
        {"zone-minutely.ics", vtest::calendarInZone(vtest::observanceByRule("FREQ=MINUTELY")), 1},
        {"zone-hourly.ics", vtest::calendarInZone(vtest::observanceByRule("FREQ=HOURLY")), 1},
        {"zone-100000-observances.ics", vtest::calendarInZone(vtest::manyObservances(100'000)), 1},
        {"zone-events-in-2600.ics", vtest::calendarInZone(outlook, 2000, "26000304"), 2000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.text) == c.text.size());
        file.close();
        const ChildRun run = runCli({QStringLiteral("--from"), QStringLiteral("2024-01-01"),
                                     QStringLiteral("--to"), QStringLiteral("2600-12-31"),
                                     QStringLiteral("--output"), path("out.csv"), file.fileName()},
                                    path("stderr.txt"));
        EXPECT_FALSE(run.hung);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(digestOf(path("out.csv")).lines, c.rows + 1);
        EXPECT_TRUE(contentOf(path("stderr.txt")).contains("time zone that the calendar defines"))
            << contentOf(path("stderr.txt")).constData();
        if (!sanitized()) {
            EXPECT_LE(run.peakKiB, 64 * 1024 + 8 * c.text.size() / 1024);
        }
    }
}

// Writes a calendar of the given VEVENT bodies (CRLF line ends added).
bool writeEvents(const QString &path, const QList<QByteArray> &bodies)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    int uid = 0;
    for (const QByteArray &body : bodies) {
        text +=
            "BEGIN:VEVENT\r\nUID:" + QByteArray::number(++uid) + "@example.com\r\nSUMMARY:s\r\n";
        text += body + "END:VEVENT\r\n";
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text + "END:VCALENDAR\r\n") == text.size() + 15;
}

// Rules and dates that libical misreads or searches for long: each lists what it means, and
// none says the list was cut. A million RDATE lines holding three moments list those three.
TEST_F(CliHostileInput, RuleShapesThatLibicalMisreadsGiveTheirRows)
{
    const QByteArray start = "DTSTART:20240304T090000Z\r\nDTEND:20240304T100000Z\r\n";
    QList<QByteArray> positions;
    for (const char *rule :
         {"FREQ=MONTHLY;BYSETPOS=366", "FREQ=MONTHLY;BYSETPOS=-366",
          "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=24", "FREQ=YEARLY;BYDAY=MO;BYSETPOS=54"}) {
        for (int i = 0; i < 5; ++i)
            positions << start + "RRULE:" + rule + "\r\n";
    }
    QByteArray repeats = start;
    if (!sanitized()) {
        const QByteArray three[] = {"RDATE:20240305T090000Z\r\n", "RDATE:20240306T090000Z\r\n",
                                    "RDATE:20240307T090000Z\r\n"};
        repeats.reserve(1'000'000 * three[0].size() + start.size());
        for (int i = 0; i < 1'000'000; ++i)
            repeats += three[i % 3];
    }
    struct Case {
        const char *name;
        QList<QByteArray> events;
        qint64 rows;
    };
    const std::vector<Case> cases{
        {"BYSETPOS beyond every set", positions, 20},
        {"UNTIL on 37 March", {start + "RRULE:FREQ=WEEKLY;UNTIL=20240337T080000Z\r\n"}, 5},
        {"UNTIL on 31 February",
         {"DTSTART:20240204T090000Z\r\nRRULE:FREQ=DAILY;UNTIL=20240231\r\n"},
         28},
        // Daily from 4 March 2024 to the end of 2099, where the range ends.
        {"COUNT beyond an int", {start + "RRULE:FREQ=DAILY;COUNT=3000000000\r\n"}, 27'696},
        {"repeated RDATEs", {repeats}, sanitized() ? 1 : 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeEvents(path("rules.ics"), c.events));
        table(path("rules.ics"), path("rules.csv"), 3);
        EXPECT_EQ(digestOf(path("rules.csv")).lines, c.rows + 1);
        EXPECT_EQ(contentOf(path("stderr.txt")), QByteArray());
    }
}

struct DamagedCase {
    const char *fixture;
    QStringList summaries;  // the Summary column, read back as UTF-8
};

TEST_F(CliHostileInput, DamagedTextGivesATableOfWhatCanBeRead)
{
    // The line numbers keep the rows in file order.
    const std::vector<DamagedCase> cases{
        {"reader_nul_bytes.ics",
         {QStringLiteral("before"), QStringLiteral("ab"), QStringLiteral("after")}},
        {"reader_invalid_utf8.ics",
         {QStringLiteral("before"),
          QString::fromUtf8("a\xFF\xFE"
                            "b\xC0\xAF"
                            "c\xE2\x82"),
          QStringLiteral("after \u00E9")}},
        {"reader_utf16le_bom.ics", {QStringLiteral("Caf\u00E9 \u6771\u4EAC \U0001F600")}},
        {"reader_utf16be_bom.ics", {QStringLiteral("Caf\u00E9 \u6771\u4EAC \U0001F600")}},
        {"reader_bom_utf8.ics",
         {QStringLiteral("Caf\u00E9 f\u00FCr J\u00FCrgen \u2013 \u6771\u4EAC")}},
    };
    for (const DamagedCase &c : cases) {
        SCOPED_TRACE(c.fixture);
        const ChildRun run = runCli(
            {QStringLiteral("--range"), QStringLiteral("all"), QStringLiteral("--columns"),
             QStringLiteral("1.0.0.0.0.1.0.0.0.0.0"), QStringLiteral("--output"), path("out.csv"),
             QStringLiteral(VELLORAN_FIXTURES "/") + QString::fromUtf8(c.fixture)},
            path("stderr.txt"));
        EXPECT_EQ(run.status, 0) << contentOf(path("stderr.txt")).constData();
        if (run.status != 0)
            continue;  // no output of this case to look at
        // The CSV is UTF-8 whatever the calendar holds: U+FFFD for what is not, no NUL bytes.
        const QByteArray csv = contentOf(path("out.csv"));
        EXPECT_TRUE(csv.isValidUtf8());
        EXPECT_FALSE(csv.contains('\0'));
        QStringList summaries;
        const QList<QByteArray> lines = csv.split('\n');
        for (const QByteArray &line : lines.mid(1)) {
            if (!line.isEmpty())
                summaries.append(QString::fromUtf8(line.sliced(8, line.size() - 10)));
        }
        EXPECT_EQ(lines.first(), "\"Line No\";\"Summary\";");
        EXPECT_EQ(summaries, c.summaries);
    }
}

}  // namespace
