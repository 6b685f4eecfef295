// velloran-cli --mysql: the table it would print goes into the table of the preferences.

#include "mysql_test_server.h"

#include "settings/preferences_writer.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

using namespace velloran;
using namespace Qt::Literals::StringLiterals;

// Runs the built command-line binary against the test server. Each test edits `preferences`, and
// the next cli() call writes them out again, so changes made between two calls apply to the second
// call.
class CliMySqlTest : public velloran::testing::MySqlServerTest {
protected:
    // The outcome of one run. status stays -1 when the process did not end in time or did not exit
    // normally. Both streams are decoded as UTF-8.
    struct Run {
        int status = -1;
        QString out;
        QString err;
    };

    void SetUp() override
    {
        MySqlServerTest::SetUp();
        // When the base fixture skipped the test or failed, the table is left alone.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The table is recreated for every test, so ids restart and landed() sees only rows from
        // this test's runs.
        run({u"DROP TABLE IF EXISTS cli_rows"_s,
             u"CREATE TABLE cli_rows (id INT AUTO_INCREMENT PRIMARY KEY, summary TEXT, "
             "hours DECIMAL(6,2), customer VARCHAR(20), project VARCHAR(20))"_s});
        // All eleven columns are shown, so every mapped field is on. The second test turns the
        // sixth off with --columns to get error (0).
        preferences.showFlags = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        preferences.hoursSeparator = u","_s;
        // The table name sits at index 5 of this list; the second test swaps it out.
        preferences.MySQL = settingsList(u"cli_rows"_s);
        // Every entry starts as "0:", which maps it to no column. The three lines below then map
        // three of them.
        preferences.MySQLmatch =
            velloran::ColumnMapping::fromEntries(QStringList(velloran::kMySqlMatchCount, u"0:"_s));
        // Summary goes to the first column and hours to the second. The first test expects the
        // DECIMAL column to read 1.25 and 24.00, although the hours separator here is a comma.
        preferences.MySQLmatch.setEntry(5, u"1:summary (text)"_s);
        preferences.MySQLmatch.setEntry(10, u"2:hours (decimal(6,2))"_s);
        // Entry 15 is an extra field with a label, a query and, as its last part, a stored value.
        // That value lands in the customer column of every row.
        preferences.MySQLmatch.setEntry(15, u"3:customer (varchar(20)):Customer:select x:1042"_s);
    }

    // Writes the preferences, pins the time zone and locale so results do not depend on the
    // machine, and appends the test's arguments after the fixed range and --mysql. The empty-range
    // cases expect a later --from/--to to take effect.
    Run cli(const QStringList &arguments)
    {
        const QString prefs = folder.filePath(u"prefs.ini"_s);
        // An empty message means the preferences file was written.
        EXPECT_EQ(writePreferencesFile(prefs, preferences), QString());
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TZ"_s, u"Europe/Berlin"_s);
        environment.insert(u"LC_ALL"_s, u"en_GB.UTF-8"_s);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELLORAN_CLI),
                      QStringList{u"--prefs"_s, prefs, u"--from"_s, u"2024-03-01"_s, u"--to"_s,
                                  u"2024-03-31"_s, u"--mysql"_s} +
                          arguments);
        // A run still going after 60 seconds yields a default Run: status -1 and no output.
        if (!process.waitForFinished(60000))
            return {};
        // A crash reports -1 rather than an exit code.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Reads rows back in insert order through a new connection. A failed select gives an empty
    // list, which the tests also use to mean "nothing landed".
    QList<QStringList> landed(const QString &columns = u"summary, hours, customer"_s)
    {
        MySqlConnection connection(settings());
        const auto result =
            connection.select(u"SELECT %1 FROM cli_rows ORDER BY id"_s.arg(columns));
        QList<QStringList> rows;
        for (qsizetype i = 0; result && i < result->rowCount(); ++i)
            rows.append(result->row(i));
        return rows;
    }

    QTemporaryDir folder;
    StoredPreferences preferences;
};

// Three of its events fall in the fixed range, as the expected rows show.
const QString kCalendar = QStringLiteral(VELLORAN_FIXTURES "/cli/four-events.ics");

TEST_F(CliMySqlTest, ExportsTheTableItWouldPrint)
{
    // Sorting by column 5, the summary, gives the expected order, which ignores case.
    const Run done = cli({u"--sort"_s, u"5"_s, kCalendar});
    EXPECT_EQ(done.status, 0);
    // With --mysql the table is exported instead of printed, and the success line goes to stderr.
    EXPECT_EQ(done.out, QString());
    EXPECT_EQ(done.err, u"Export to MySQL successful!\n"_s);
    const QList<QStringList> expected = {{u"Billing day"_s, u"24.00"_s, u"1042"_s},
                                         {u"call with berlin"_s, u"1.25"_s, u"1042"_s},
                                         {u"Workshop \"Alpha\""_s, u"1.50"_s, u"1042"_s}};
    EXPECT_EQ(landed(), expected);
}

TEST_F(CliMySqlTest, FailuresSayWhyAndExitWithThree)
{
    preferences.MySQL[5] = u"no_such_table"_s;
    Run failed = cli({kCalendar});
    // Export failures exit with 3. The bracketed number tells the kind of failure, and the last
    // line counts the rows of the whole export.
    EXPECT_EQ(failed.status, 3);
    EXPECT_TRUE(failed.err.startsWith(u"Export to MySQL error (2): "_s))
        << failed.err.toStdString();
    EXPECT_TRUE(failed.err.endsWith(u"\n0 of 3 rows were inserted before the error.\n"_s))
        << failed.err.toStdString();

    preferences.MySQL[5] = u"cli_rows"_s;
    // The sixth flag, which is the mapped summary, is off. This is reported as error (0).
    failed = cli({u"--columns"_s, u"1.1.1.1.1.0.1.1.1.1.1"_s, kCalendar});
    EXPECT_EQ(failed.status, 3);
    EXPECT_TRUE(failed.err.startsWith(u"Export to MySQL error (0): "_s));

    // Spoiling index 3 of the connection list makes connecting fail with error (1). The message
    // must not echo the spoiled value.
    preferences.MySQL[3] += u"wrong"_s;
    failed = cli({kCalendar});
    EXPECT_EQ(failed.status, 3);
    EXPECT_TRUE(failed.err.startsWith(u"Export to MySQL error (1): "_s));
    EXPECT_FALSE(failed.err.contains(preferences.MySQL[3]));
    // None of the failed runs inserted anything.
    EXPECT_TRUE(landed().isEmpty());

    // Nothing in the range is nothing to do, not a failure.
    const Run empty = cli({u"--from"_s, u"1999-01-01"_s, u"--to"_s, u"1999-01-31"_s, kCalendar});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.err, u"No data to export...\n"_s);
    // Asking for a file output together with --mysql is a usage error, which exits with 1.
    EXPECT_EQ(cli({u"--output"_s, u"x.csv"_s, kCalendar}).status, 1);
}

TEST_F(CliMySqlTest, MappedExtraFieldsNeedAValueWhichTheCommandLineCanGive)
{
    // Saving the preferences drops the values chosen at the last export from the window.
    preferences.MySQLmatch.setEntry(15, u"3:customer (varchar(20)):Customer:select x"_s);
    // Entry 16 has index -1, no label and no query. Its error line names it only by number and
    // column, while entry 15's line quotes its label.
    preferences.MySQLmatch.setEntry(16, u"-1:project::"_s);
    const QString customerMissing =
        u"Extra field 1 \"Customer\" (column customer) has no value: give one with --extra1 "
        "VALUE.\n"_s;
    const QString projectMissing =
        u"Extra field 2 (column project) has no value: give one with --extra2 VALUE.\n"_s;
    struct Case {
        QStringList options;
        int status;
        QString err;
    };
    // Every case writes the same preferences. Missing values are reported together, and before any
    // data is read, as the empty-range case shows.
    const Case cases[] = {
        {{}, 3, customerMissing + projectMissing},
        {{u"--extra2"_s, u"P-7"_s}, 3, customerMissing},
        // Even with nothing to export: the settings are wrong either way.
        {{u"--from"_s, u"1999-01-01"_s, u"--to"_s, u"1999-01-31"_s},
         3,
         customerMissing + projectMissing},
        // The value goes in as given, not cut at " - " as a menu row of the window would be.
        {{u"--extra1"_s, u"ACME - 2"_s, u"--extra2"_s, u"P-7"_s},
         0,
         u"Export to MySQL successful!\n"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        // Only the last case succeeds, so afterwards the table holds exactly that run's three
        // rows.
        const Run done = cli(c.options + QStringList{kCalendar});
        EXPECT_EQ(done.status, c.status);
        EXPECT_EQ(done.err, c.err);
    }
    // Three rows are expected, each joining customer and project with a space.
    const QStringList expected(3, u"ACME - 2 P-7"_s);
    QStringList customerAndProject;
    for (const QStringList &row : landed(u"customer, project"_s))
        customerAndProject.append(row.join(u' '));
    EXPECT_EQ(customerAndProject, expected);

    // A value on the command line replaces the stored choice, colons and all.
    run({u"DELETE FROM cli_rows"_s});
    // Entry 15 gets its stored value back and entry 16 becomes unmapped, so only --extra1 matters
    // now.
    preferences.MySQLmatch.setEntry(15, preferences.MySQLmatch.entry(15) + u":1042"_s);
    preferences.MySQLmatch.setEntry(16, u"0::"_s);
    // The colon in "10:42" survives, although entries use ':' to separate their parts.
    EXPECT_EQ(cli({u"--extra1"_s, u"10:42"_s, kCalendar}).status, 0);
    const QList<QStringList> rows = landed();
    EXPECT_EQ(rows.size(), 3);
    // Cell 2 is the customer column of landed()'s default selection.
    for (const QStringList &row : rows)
        EXPECT_EQ(row.value(2), u"10:42"_s);
}

}  // namespace
