// velloran-cli run as a user runs it: arguments in, CSV or a message out, an exit status.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "support/output_targets.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

namespace {

// A configuration folder without a preferences file, so a developer's own settings never
// change the results.
QString emptyConfigFolder()
{
    // Made once, on the first call, and removed when the test program ends. Every run that takes
    // the default folder shares it, so it stays without a preferences file only as long as no run
    // writes one there.
    static QTemporaryDir folder;
    return folder.path();
}

using CliRun = vtest::ProgramRun;

// Runs the built program to completion and returns its exit status with what it wrote to standard
// output and standard error. The configuration folder is the only part of the environment a test
// chooses; the rest comes from vtest::pinnedRunEnvironment.
CliRun runCli(const QStringList &arguments, const QString &configFolder = emptyConfigFolder())
{
    return vtest::runProgram(QStringLiteral(VELLORAN_CLI), arguments,
                             vtest::pinnedRunEnvironment(configFolder));
}

QString fixture(const char *name)
{
    // Fixtures of this file live in the cli subfolder of VELLORAN_FIXTURES; the name is read as
    // UTF-8.
    return QStringLiteral(VELLORAN_FIXTURES "/cli/") + QString::fromUtf8(name);
}

// Eleven quoted headings, each followed by the separator, the last one too, then a newline. A
// --columns mask has one digit per heading in this order, so "0.0.0.0.0.1.0.0.0.0.1" shows the
// sixth (Summary) and the eleventh (Hours).
const QByteArray kHeadings =
    "\"Line No\";\"From date\";\"Start at\";\"To date\";\"End at\";\"Summary\";\"Categories\";"
    "\"Description\";\"Location\";\"Attendees\";\"Hours\";\n";

// four-events.ics with every column, in file order, as a new preferences file has it.
const QByteArray kAllEvents =
    kHeadings +
    "\"0001\";\"Tuesday, 5 March 2024\";\"2024-03-05 09:00\";\"Tuesday, 5 March "
    "2024\";\"2024-03-05 10:30\";\"Workshop \"\"Alpha\"\"\";\"\";\"\";\"Room "
    "2\";\"\";\"1,50\";\n"
    "\"0002\";\"Monday, 4 March 2024\";\"2024-03-04 14:00\";\"Monday, 4 March "
    "2024\";\"2024-03-04 15:15\";\"call with berlin\";\"\";\"\";\"Phone\";\"\";"
    "\"1,25\";\n"
    "\"0003\";\"Wednesday, 6 March 2024\";\"2024-03-06 12:00\";\"Thursday, 7 "
    "March 2024\";\"2024-03-07 12:00\";\"Billing day\";\"\";\"\";\"\";\"\";"
    "\"24,00\";\n"
    "\"0004\";\"Monday, 1 April 2024\";\"2024-04-01 08:00\";\"Monday, 1 April "
    "2024\";\"2024-04-01 08:20\";\"April review\";\"\";\"\";\"\";\"\";\"0,33\";\n";

TEST(Cli, PrintsEveryColumnOfTheEventsInRangeInFileOrder)
{
    // With the range set to all, the rows do not depend on today's date.
    const CliRun run =
        runCli({QStringLiteral("--range"), QStringLiteral("all"), fixture("four-events.ics")});
    EXPECT_EQ(run.status, 0);
    // A run with nothing to report writes nothing at all to standard error.
    EXPECT_EQ(run.err, QByteArray());
    // Compared as std::string so that a failure prints both tables as readable text.
    EXPECT_EQ(run.out.toStdString(), kAllEvents.toStdString());
}

TEST(Cli, OptionsChooseRangeColumnsSeparatorAndSort)
{
    struct Case {
        QStringList options;
        QByteArray expected;
    };
    // The first line of every table below that shows only Summary and Hours.
    const QByteArray summaryAndHours = "\"Summary\";\"Hours\";\n";
    // Sixth and eleventh digits set: Summary and Hours only.
    const QStringList summaryHoursOnly = {QStringLiteral("--columns"),
                                          QStringLiteral("0.0.0.0.0.1.0.0.0.0.1")};
    // Worked numbers: with "--sep ." the Hours column reads 0.33 where the default gives 0,33.
    // "--sort 0" orders by the first shown column, and "call with berlin" falls between "Billing
    // day" and "Workshop", so case plays no part in that order. Month totals: 1.50 + 1.25 + 24.00
    // = 26.75 hours in March against 0.33 in April; 26.75 / 27.08 gives 98.8 % and 0.33 / 27.08
    // gives 1.2 %.
    const Case cases[] = {
        {summaryHoursOnly + QStringList{QStringLiteral("--from"), QStringLiteral("2024-03-05"),
                                        QStringLiteral("--to"), QStringLiteral("2024-03-06")},
         // The all-day event of 6 March is listed by its start, though it ends on the 7th.
         summaryAndHours + "\"Billing day\";\"24,00\";\n\"Workshop \"\"Alpha\"\"\";\"1,50\";\n"},
        {summaryHoursOnly + QStringList{QStringLiteral("--range"), QStringLiteral("4"),
                                        QStringLiteral("--sep"), QStringLiteral("."),
                                        QStringLiteral("--sort"), QStringLiteral("0")},
         summaryAndHours +
             "\"April review\";\"0.33\";\n\"Billing day\";\"24.00\";\n\"call with berlin\";"
             "\"1.25\";\n\"Workshop \"\"Alpha\"\"\";\"1.50\";\n"},
        {summaryHoursOnly + QStringList{QStringLiteral("--range"), QStringLiteral("all"),
                                        QStringLiteral("--sort"), QStringLiteral("1")},
         summaryAndHours + "\"April review\";\"0,33\";\n\"call with berlin\";\"1,25\";\n\"Workshop "
                           "\"\"Alpha\"\"\";\"1,50\";\n\"Billing day\";\"24,00\";\n"},
        // A column past the shown ones sorts by the first.
        {QStringList{QStringLiteral("--columns"), QStringLiteral("0.1.1.0.0.0.0.0.0.0.0"),
                     QStringLiteral("--from"), QStringLiteral("2024-03-04"), QStringLiteral("--to"),
                     QStringLiteral("2024-03-05"), QStringLiteral("--sort"), QStringLiteral("7")},
         "\"From date\";\"Start at\";\n\"Monday, 4 March 2024\";\"2024-03-04 14:00\";\n"
         "\"Tuesday, 5 March 2024\";\"2024-03-05 09:00\";\n"},
        // The filter keeps what the window's filter field would; totals sum what is kept.
        {summaryHoursOnly + QStringList{QStringLiteral("--range"), QStringLiteral("all"),
                                        QStringLiteral("--filter"), QStringLiteral("-billing R")},
         summaryAndHours + "\"April review\";\"0,33\";\n\"call with berlin\";\"1,25\";\n"
                           "\"Workshop \"\"Alpha\"\"\";\"1,50\";\n"},
        {QStringList{QStringLiteral("--range"), QStringLiteral("all"), QStringLiteral("--totals"),
                     QStringLiteral("month"), QStringLiteral("--sep"), QStringLiteral(".")},
         "\"Month\";\"Events\";\"Hours\";\"Share\";\n\"2024-03\";\"3\";\"26.75\";\"98.8 %\";\n"
         "\"2024-04\";\"1\";\"0.33\";\"1.2 %\";\n"},
        {QStringList{QStringLiteral("--range"), QStringLiteral("all"), QStringLiteral("--totals"),
                     QStringLiteral("summary"), QStringLiteral("--filter"),
                     QStringLiteral("summary:review")},
         "\"Summary\";\"Events\";\"Hours\";\"Share\";\n\"April review\";\"1\";\"0,33\";"
         "\"100,0 %\";\n"},
        // Every column hidden: no columns, no rows.
        {QStringList{QStringLiteral("--columns"), QStringLiteral("0.0.0.0.0.0.0.0.0.0.0"),
                     QStringLiteral("--range"), QStringLiteral("all")},
         "\n"},
    };
    for (const Case &c : cases) {
        const CliRun run = runCli(c.options + QStringList{fixture("four-events.ics")});
        // The joined options name the failing case, since every case runs the same fixture.
        EXPECT_EQ(run.status, 0) << c.options.join(u' ').toStdString();
        EXPECT_EQ(run.out.toStdString(), c.expected.toStdString())
            << c.options.join(u' ').toStdString();
    }
}

TEST(Cli, OutputFileHoldsWhatStandardOutputWouldAndReplacesAnOldFile)
{
    // Each QTemporaryDir is removed with everything in it when the test ends.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.csv"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is longer than the table, so a run that wrote over it without cutting it short
    // would leave a tail of x's and fail the comparison.
    old.write(QByteArray(10000, 'x'));
    old.close();

    const QStringList arguments = {QStringLiteral("--range"), QStringLiteral("all"),
                                   fixture("four-events.ics")};
    // The output option comes before the others, so the order of options has to make no
    // difference.
    const CliRun toFile = runCli(QStringList{QStringLiteral("--output"), path} + arguments);
    EXPECT_EQ(toFile.status, 0);
    // With --output, nothing goes to standard output.
    EXPECT_TRUE(toFile.out.isEmpty());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A second run to standard output gives the text the file must match byte for byte.
    EXPECT_EQ(written.readAll(), runCli(arguments).out);
}

// A repeating event gives one row per occurrence, an override in place of the occurrence it
// moves; --no-expand lists each VEVENT once at its own start. A series cut at a limit says so on
// standard error, and the table is still printed.
TEST(Cli, RepeatingEventsOnePerOccurrenceOrOnceWithNoExpand)
{
    const QString file = fixture("repeating-events.ics");
    // In file order, which a new preferences file sorts by.
    const QStringList columns = {QStringLiteral("--columns"),
                                 QStringLiteral("1.0.1.0.0.1.0.0.0.0.1")};
    // A window that ends before 20 March, when the every-second series begins, so only the
    // Stand-up and Review events fall inside it.
    const QStringList early = {QStringLiteral("--from"), QStringLiteral("2024-03-01"),
                               QStringLiteral("--to"), QStringLiteral("2024-03-19")};
    // The mask 1.0.1.0.0.1.0.0.0.0.1 shows Line No, Start at, Summary and Hours.
    const QByteArray heading = "\"Line No\";\"Start at\";\"Summary\";\"Hours\";\n";

    const CliRun expanded = runCli(columns + early + QStringList{file});
    EXPECT_EQ(expanded.status, 0);
    EXPECT_EQ(expanded.err, QByteArray());
    // Each Stand-up occurrence is listed before Review, though Review starts on 8 March, so the
    // rows keep the order of the events in the file rather than the order of dates. The moved
    // occurrence on 14 March carries its own time and length.
    EXPECT_EQ(expanded.out.toStdString(),
              (heading + "\"0001\";\"2024-03-04 09:00\";\"Stand-up\";\"0,25\";\n"
                         "\"0002\";\"2024-03-06 09:00\";\"Stand-up\";\"0,25\";\n"
                         "\"0003\";\"2024-03-14 10:00\";\"Stand-up (moved)\";\"0,50\";\n"
                         "\"0004\";\"2024-03-18 09:00\";\"Stand-up\";\"0,25\";\n"
                         "\"0005\";\"2024-03-08 14:00\";\"Review\";\"1,00\";\n")
                  .toStdString());

    const CliRun once = runCli(columns + early + QStringList{QStringLiteral("--no-expand"), file});
    EXPECT_EQ(once.status, 0);
    EXPECT_EQ(once.err, QByteArray());
    // Three rows: the series itself at its first start, its override, and Review.
    EXPECT_EQ(once.out.toStdString(),
              (heading + "\"0001\";\"2024-03-04 09:00\";\"Stand-up\";\"0,25\";\n"
                         "\"0002\";\"2024-03-14 10:00\";\"Stand-up (moved)\";\"0,50\";\n"
                         "\"0003\";\"2024-03-08 14:00\";\"Review\";\"1,00\";\n")
                  .toStdString());

    // Every second from 20 March: more than a series may list.
    const QStringList day20 = {QStringLiteral("--from"), QStringLiteral("2024-03-20"),
                               QStringLiteral("--to"), QStringLiteral("2024-03-20")};
    const CliRun cut = runCli(columns + day20 + QStringList{file});
    EXPECT_EQ(cut.status, 0);
    EXPECT_TRUE(cut.err.contains("the list was cut")) << cut.err.toStdString();
    // Only the start is checked, since the cut list still holds many Ticker rows. Stand-up at
    // 09:00 comes before Ticker at 01:00, again in file order.
    EXPECT_TRUE(cut.out.startsWith(heading +
                                   "\"0001\";\"2024-03-20 09:00\";\"Stand-up\";\"0,25\";\n"
                                   "\"0002\";\"2024-03-20 01:00\";\"Ticker\";\"\";\n"
                                   "\"0003\";\"2024-03-20 01:00\";\"Ticker\";\"\";\n"));
    // Listed once, Ticker is a single row and nothing is cut, so standard error stays empty.
    const CliRun uncut = runCli(columns + day20 + QStringList{QStringLiteral("--no-expand"), file});
    EXPECT_EQ(uncut.status, 0);
    EXPECT_EQ(uncut.err, QByteArray());
    EXPECT_EQ(uncut.out.toStdString(),
              (heading + "\"0001\";\"2024-03-20 01:00\";\"Ticker\";\"\";\n").toStdString());
}

// A rule whose parts never meet (every other minute from 00:00, on minute 1) stops looking and
// says so on standard error, apart from the note of a list cut for too many occurrences.
TEST(Cli, ARuleThatStopsLookingAndACutListEachSaySo)
{
    const QString file = fixture("rules-that-stop.ics");
    const QStringList columns = {QStringLiteral("--columns"),
                                 QStringLiteral("0.0.1.0.0.1.0.0.0.0.0")};
    const QStringList spring = {QStringLiteral("--from"), QStringLiteral("2024-03-01"),
                                QStringLiteral("--to"), QStringLiteral("2024-06-30")};
    // Only Start at and Summary are shown, from March through June.
    const CliRun run = runCli(columns + spring + QStringList{file});
    EXPECT_EQ(run.status, 0);
    // Trimmed first, so the final newline does not give an empty third note.
    const QList<QByteArray> notes = run.err.trimmed().split('\n');
    // Exactly two notes: one for the cut list and one for the rule that stops looking, in that
    // order.
    ASSERT_EQ(notes.size(), 2) << run.err.toStdString();
    EXPECT_TRUE(notes[0].contains("the list was cut")) << run.err.toStdString();
    EXPECT_TRUE(
        notes[1].startsWith("a repeating event stops looking after trying 20,000 times "
                            "without finding an occurrence"))
        << run.err.toStdString();
    // The rule that stops looking still gives its first row at its own start.
    EXPECT_TRUE(
        run.out.startsWith("\"Start at\";\"Summary\";\n"
                           "\"2024-03-01 00:00\";\"Never on minute 1\";\n"
                           "\"2024-03-20 01:00\";\"Ticker\";\n"));
}

TEST(Cli, BadUsageExitsWithOneAndSaysWhy)
{
    const QString file = fixture("four-events.ics");
    // Each case breaks one rule of usage: an unknown option, no calendar, two calendars, a range
    // or a date the program does not accept, a bad separator, mask, sort or extra value, or totals
    // it refuses, alone or together with --mysql.
    const QList<QStringList> cases = {
        {QStringLiteral("--bogus"), file},
        {},
        {file, file},
        {QStringLiteral("--range"), QStringLiteral("5"), file},
        {QStringLiteral("--range"), QStringLiteral("next-year"), file},
        {QStringLiteral("--from"), QStringLiteral("5.3.2024"), file},
        {QStringLiteral("--to"), QStringLiteral("2024-02-30"), file},
        {QStringLiteral("--sep"), QStringLiteral(";"), file},
        {QStringLiteral("--columns"), QStringLiteral("yes"), file},
        {QStringLiteral("--sort"), QStringLiteral("-1"), file},
        {QStringLiteral("--extra2"), QStringLiteral("7"), file},
        {QStringLiteral("--totals"), QStringLiteral("year"), file},
        {QStringLiteral("--mysql"), QStringLiteral("--totals"), QStringLiteral("day"), file},
        // A colon at the end would be lost where the mapping keeps the value.
        {QStringLiteral("--mysql"), QStringLiteral("--extra1"), QStringLiteral("09:"), file},
    };
    for (const QStringList &arguments : cases) {
        const CliRun run = runCli(arguments);
        // Exit status 1 is for usage errors; nothing is printed on standard output and the reason
        // goes to standard error.
        EXPECT_EQ(run.status, 1) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << arguments.join(u' ').toStdString();
    }
}

TEST(Cli, UnreadableCalendarOrNoCalendarExitsWithTwoNamingTheFile)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("missing.ics"));
    const QString notes = folder.filePath(QStringLiteral("notes.txt"));
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Call Acme on Monday.\n");
    text.close();
    // A file that does not exist, a folder, and a file of plain text each exit with 2.
    for (const QString &path : {missing, folder.path(), notes}) {
        const CliRun run = runCli({path});
        EXPECT_EQ(run.status, 2) << path.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        // The message names the path in the platform's own form of separators.
        EXPECT_TRUE(run.err.contains(QDir::toNativeSeparators(path).toUtf8())) << run.err.data();
    }
    // Only the plain text file is said not to be a calendar.
    EXPECT_TRUE(runCli({notes}).err.contains("is not a calendar"));
}

// A calendar in UTF-32 is not read; the message says what it was found to be.
TEST(Cli, CalendarInUtf32ExitsWithTwoNamingTheEncoding)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wide.ics"));
    QFile wide(path);
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
    QFile calendar(fixture("four-events.ics"));
    ASSERT_TRUE(calendar.open(QIODevice::ReadOnly));
    // The whole fixture is converted to UTF-32 big-endian, so the program has to recognise that
    // encoding from the bytes of the file.
    wide.write(QStringEncoder(QStringConverter::Utf32BE)(QString::fromUtf8(calendar.readAll())));
    wide.close();
    const CliRun run = runCli({QStringLiteral("--range"), QStringLiteral("all"), path});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty());
    // The whole message is checked: the path in curly quotes, the encoding found, and a closing
    // newline.
    EXPECT_EQ(QString::fromUtf8(run.err),
              QStringLiteral("The file \u201C%1\u201D is not a calendar: it is written in "
                             "UTF-32 (big-endian), which Velloran does not read (it reads "
                             "UTF-8).\n")
                  .arg(path));
}

TEST(Cli, OutputThatCannotBeWrittenExitsWithTwo)
{
    QTemporaryDir folder;
    // The folder named in the path does not exist, so the table cannot be created.
    const CliRun run = runCli({QStringLiteral("--output"),
                               folder.filePath(QStringLiteral("no/such/folder/table.csv")),
                               fixture("four-events.ics")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("table.csv")) << run.err.data();

    const CliRun ontoFolder =
        runCli({QStringLiteral("--output"), folder.path(), fixture("four-events.ics")});
    EXPECT_EQ(ontoFolder.status, 2);
    // Writing onto a folder gets its own message naming the folder.
    EXPECT_EQ(QString::fromUtf8(ontoFolder.err),
              QStringLiteral("Cannot create \u201C%1\u201D: it is a folder.\n").arg(folder.path()));
    // The folder is still a folder after the failed run; it was not removed or replaced.
    EXPECT_EQ(vtest::kindAt(folder.path()), mode_t(S_IFDIR));
}

// A FIFO or a character device named by --output is written to as it is, never replaced.
TEST(Cli, OutputOntoAFifoOrADeviceIsWrittenToAsItIs)
{
    QTemporaryDir folder;
    const QStringList arguments = {QStringLiteral("--range"), QStringLiteral("all"),
                                   fixture("four-events.ics")};
    const QString fifo = folder.filePath(QStringLiteral("pipe"));
    // The reader is opened before the program starts, so the program has a reader to write its
    // table to.
    vtest::FifoReader reader(fifo);
    ASSERT_TRUE(reader.isOpen());
    const CliRun toFifo = runCli(QStringList{QStringLiteral("--output"), fifo} + arguments);
    EXPECT_EQ(toFifo.status, 0) << toFifo.err.data();
    // What the reader collected is the whole table, the same as standard output would have given.
    EXPECT_EQ(reader.stop().toStdString(), kAllEvents.toStdString());
    // The FIFO is still a FIFO, not replaced by a regular file.
    EXPECT_EQ(vtest::kindAt(fifo), mode_t(S_IFIFO));

    // Returns an empty string where no character device can be had, and the rest of the test is
    // then skipped; the FIFO checks above still count.
    const QString null = vtest::characterDevice(folder.path(), "null");
    if (null.isEmpty())
        GTEST_SKIP() << "no character device to write to";
    const CliRun toNull = runCli(QStringList{QStringLiteral("--output"), null} + arguments);
    EXPECT_EQ(toNull.status, 0) << toNull.err.data();
    // Everything went to the device and nothing to standard output.
    EXPECT_TRUE(toNull.out.isEmpty());
    EXPECT_EQ(vtest::kindAt(null), mode_t(S_IFCHR));
}

TEST(Cli, HelpAndVersion)
{
    const CliRun help = runCli({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    // The help text has to mention each of these options.
    for (const char *option :
         {"--range", "--from", "--to", "--columns", "--sep", "--sort", "--output", "--prefs",
          "--mysql", "--extra1", "--extra2", "--extra3"})
        EXPECT_TRUE(help.out.contains(option)) << option;
    const CliRun version = runCli({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // The version line starts with the program's name and the version the build defines.
    EXPECT_TRUE(version.out.startsWith("velloran-cli " VELLORAN_VERSION)) << version.out.data();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A marker that differs from any expected content, the empty one included, so a file that
    // cannot be read fails the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(Cli, PreferencesFileGivesTheDefaultsAndOptionsOverrideThem)
{
    // The file shows Summary and Hours only, with ".", sorted by Hours, over all dates.
    const QByteArray stored =
        contents(QStringLiteral(VELLORAN_FIXTURES "/prefs/cli-hidden-dot-all.ini"));
    // Pins the fixture's exact bytes, so a changed fixture fails here rather than in the cases
    // below. Its first line is the column mask for Summary and Hours, and its second is the "."
    // separator.
    ASSERT_EQ(stored, "0.0.0.0.0.1.0.0.0.0.1\n.\n1.4\n\n");
    QTemporaryDir config;
    // The name the program looks for in its configuration folder.
    const QString ownFile = config.filePath(QStringLiteral("ics-prefs.ini"));
    QTemporaryDir elsewhere;
    // Another name, in another folder, reached only through --prefs.
    const QString namedFile = elsewhere.filePath(QStringLiteral("other.ini"));
    for (const QString &path : {ownFile, namedFile}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stored);
    }

    struct Case {
        QStringList options;
        QString configFolder;
        QByteArray expected;
    };
    const QStringList named = {QStringLiteral("--prefs"), namedFile};
    // Sorted by Hours, with "." as the separator: 0.33, 1.25, 1.50, 24.00.
    const QByteArray fromFile =
        "\"Summary\";\"Hours\";\n\"April review\";\"0.33\";\n\"call with berlin\";\"1.25\";\n"
        "\"Workshop \"\"Alpha\"\"\";\"1.50\";\n\"Billing day\";\"24.00\";\n";
    // Cases: the program's own file, a file named by --prefs, options that override separator,
    // sort and dates while the file's columns stay, a mask that overrides the file's, and a range
    // that holds none of the 2024 events.
    const Case cases[] = {
        {{}, config.path(), fromFile},
        {named, emptyConfigFolder(), fromFile},
        {{QStringLiteral("--sep"), QStringLiteral(","), QStringLiteral("--sort"),
          QStringLiteral("0"), QStringLiteral("--from"), QStringLiteral("2024-03-04"),
          QStringLiteral("--to"), QStringLiteral("2024-03-05")},
         config.path(),
         "\"Summary\";\"Hours\";\n\"call with berlin\";\"1,25\";\n"
         "\"Workshop \"\"Alpha\"\"\";\"1,50\";\n"},
        {named + QStringList{QStringLiteral("--columns"), QStringLiteral("0.0.0.0.0.1.0.0.0.0.0")},
         emptyConfigFolder(),
         "\"Summary\";\n\"April review\";\n\"Billing day\";\n\"call with berlin\";\n"
         "\"Workshop \"\"Alpha\"\"\";\n"},
        // The current month of today holds none of the 2024 events.
        {{QStringLiteral("--range"), QStringLiteral("current-month")},
         config.path(),
         "\"Summary\";\"Hours\";\n"},
    };
    for (const Case &c : cases) {
        const CliRun run =
            runCli(c.options + QStringList{fixture("four-events.ics")}, c.configFolder);
        EXPECT_EQ(run.status, 0) << c.options.join(u' ').toStdString();
        EXPECT_EQ(run.err, QByteArray()) << c.options.join(u' ').toStdString();
        EXPECT_EQ(run.out.toStdString(), c.expected.toStdString())
            << c.options.join(u' ').toStdString();
    }
    // Only read: neither file is rewritten.
    EXPECT_EQ(contents(ownFile), stored);
    // Both files still hold exactly what was written, so the program only read them.
    EXPECT_EQ(contents(namedFile), stored);
}

TEST(Cli, OwnPreferencesFileMissingOrUnreadableGivesTheNewFileDefaults)
{
    QTemporaryDir config;
    const QStringList all = {QStringLiteral("--range"), QStringLiteral("all"),
                             fixture("four-events.ics")};
    // An empty configuration folder gives the defaults of a new preferences file, which show every
    // column in file order.
    const CliRun run = runCli(all, config.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, QByteArray());
    EXPECT_EQ(run.out.toStdString(), kAllEvents.toStdString());
    // The program does not create its preferences file when it is missing.
    EXPECT_TRUE(QDir(config.path()).isEmpty());

    // The program's own file that cannot be read is named on standard error; the run goes on.
    const QString own = config.filePath(QStringLiteral("ics-prefs.ini"));
    // A folder in the file's place gives a preferences file that exists but cannot be read as a
    // file.
    ASSERT_TRUE(QDir().mkdir(own));
    const CliRun unreadable = runCli(all, config.path());
    EXPECT_EQ(unreadable.status, 0);
    // The unreadable file is named on standard error, and the table is still printed with the
    // defaults.
    EXPECT_TRUE(unreadable.err.contains(QFile::encodeName(own))) << unreadable.err.data();
    EXPECT_EQ(unreadable.out.toStdString(), kAllEvents.toStdString());
}

TEST(Cli, PreferencesFileNamedThatCannotBeReadExitsWithTwoNamingIt)
{
    // Its defaults in its place would only fail later, for another reason (a MySQL export
    // without a server).
    QTemporaryDir config;
    // The file's parent folder does not exist either.
    const QString missing = config.filePath(QStringLiteral("sub/ics-prefs.ini"));
    for (const QString &path : {missing, config.path()}) {
        SCOPED_TRACE(path.toStdString());
        // With or without --mysql, the unreadable file stops the run with status 2, before any
        // export begins.
        for (const QStringList &then : {QStringList{}, QStringList{QStringLiteral("--mysql")}}) {
            const CliRun run = runCli(QStringList{QStringLiteral("--prefs"), path} + then +
                                          QStringList{fixture("four-events.ics")},
                                      config.path());
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.out.isEmpty());
            EXPECT_TRUE(run.err.contains(QFile::encodeName(path))) << run.err.data();
        }
    }
    // The missing file is not created by the failed run.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

}  // namespace
