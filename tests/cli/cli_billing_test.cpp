// velloran-cli billing the listed rows: --rate, --round, --minimum, --rules, the rules of
// velloran.ini, and --totals with billable hours and amounts.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "../support/program_run.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using CliRun = vtest::ProgramRun;

CliRun runCli(const QStringList &arguments, const QString &configFolder)
{
    return vtest::runProgram(QStringLiteral(VELLORAN_CLI), arguments,
                             vtest::pinnedRunEnvironment(configFolder));
}

// The calendar's four events: a workshop of 90 minutes, a call of 75, an all-day "Billing day"
// (24 hours, noon to noon) and an April review of 20.
QStringList withCalendar(QStringList arguments)
{
    arguments << QStringLiteral("--range") << QStringLiteral("all")
              << QStringLiteral(VELLORAN_FIXTURES "/cli/four-events.ics");
    return arguments;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Three rules: the workshop for Acme at 100 an hour, rounded up to the quarter with a 30-minute
// minimum; the review at 60 to the nearest 15 minutes; the all-day event as 8 hours.
const QByteArray kRules =
    "[billing]\nyourName=Ann Smith\n[billing_rules]\n"
    "1\\client=Acme\n1\\filter=summary:workshop\n1\\rate=10000\n"
    "1\\rounding=15:up\n1\\minimumMinutes=30\n"
    "2\\client=Acme\n2\\filter=review\n2\\rate=6000\n"
    "2\\rounding=15:nearest\n"
    "3\\client=Internal\n3\\filter=\"billing day\"\n3\\rate=0\n"
    "3\\allDayMinutes=480\n"
    "size=3\n";

TEST(CliBilling, RateRoundAndMinimumBillEveryListedRow)
{
    const QTemporaryDir config;
    const CliRun byClient =
        runCli(withCalendar({u"--rate"_s, u"85"_s, u"--round"_s, u"15"_s, u"--minimum"_s, u"30"_s,
                             u"--totals"_s, u"client"_s}),
               config.path());
    EXPECT_EQ(byClient.status, 0) << byClient.err.toStdString();
    // 90 + 75 + 1440 + 30 (20 minutes, rounded up to 30 and kept by the minimum) = 1635 minutes
    // at 85,00 an hour: 2316,25.
    EXPECT_EQ(byClient.out.toStdString(),
              "\"Client\";\"Events\";\"Hours\";\"Share\";\"Billable hours\";\"Amount\";\n"
              "\"All\";\"4\";\"27,08\";\"100,0 %\";\"27,25\";\"2316,25\";\n");

    const CliRun bySummary =
        runCli(withCalendar({u"--filter"_s, u"-billing"_s, u"--rate"_s, u"85.50"_s, u"--round"_s,
                             u"15:down"_s, u"--totals"_s, u"summary"_s, u"--sep"_s, u"."_s}),
               config.path());
    EXPECT_EQ(bySummary.status, 0) << bySummary.err.toStdString();
    EXPECT_EQ(bySummary.out.toStdString(),
              "\"Summary\";\"Events\";\"Hours\";\"Share\";\"Billable hours\";\"Amount\";\n"
              "\"Workshop \"\"Alpha\"\"\";\"1\";\"1.50\";\"48.7 %\";\"1.50\";\"128.25\";\n"
              "\"call with berlin\";\"1\";\"1.25\";\"40.6 %\";\"1.25\";\"106.88\";\n"
              "\"April review\";\"1\";\"0.33\";\"10.7 %\";\"0.25\";\"21.38\";\n");
}

TEST(CliBilling, RulesOfVelloranIniBillTheTotalsButNeverChangeTheRows)
{
    const QTemporaryDir config;
    const QTemporaryDir empty;
    writeFile(config.filePath(QStringLiteral("velloran.ini")), kRules);
    const CliRun rows = runCli(withCalendar({}), config.path());
    const CliRun rowsWithout = runCli(withCalendar({}), empty.path());
    EXPECT_EQ(rows.status, 0);
    EXPECT_EQ(rows.out, rowsWithout.out);
    EXPECT_EQ(rows.err, QByteArray());

    // Acme: 90 minutes at 100 and 15 (20 to the nearest quarter) at 60 = 150 + 15; the all-day
    // event bills 8 hours at 0; the call is no rule's.
    const QByteArray byClient =
        "\"Client\";\"Events\";\"Hours\";\"Share\";\"Billable hours\";\"Amount\";\n"
        "\"Acme\";\"2\";\"1,83\";\"6,8 %\";\"1,75\";\"165,00\";\n"
        "\"Internal\";\"1\";\"24,00\";\"88,6 %\";\"8,00\";\"0,00\";\n"
        "\"(unassigned)\";\"1\";\"1,25\";\"4,6 %\";\"0,00\";\"0,00\";\n";
    const CliRun own = runCli(withCalendar({u"--totals"_s, u"client"_s}), config.path());
    EXPECT_EQ(own.status, 0) << own.err.toStdString();
    EXPECT_EQ(own.out.toStdString(), byClient.toStdString());

    // The same rules from another file; --rate puts one rule in their place.
    const QString other = empty.filePath(QStringLiteral("elsewhere/velloran.ini"));
    writeFile(other, kRules);
    const CliRun fromOther =
        runCli(withCalendar({u"--rules"_s, other, u"--totals"_s, u"client"_s}), empty.path());
    EXPECT_EQ(fromOther.out.toStdString(), byClient.toStdString());
    const CliRun overridden =
        runCli(withCalendar({u"--rate"_s, u"60"_s, u"--totals"_s, u"month"_s}), config.path());
    EXPECT_EQ(overridden.out.toStdString(),
              "\"Month\";\"Events\";\"Hours\";\"Share\";\"Billable hours\";\"Amount\";\n"
              "\"2024-03\";\"3\";\"26,75\";\"98,8 %\";\"26,75\";\"1605,00\";\n"
              "\"2024-04\";\"1\";\"0,33\";\"1,2 %\";\"0,33\";\"20,00\";\n");
    // Without billing the totals stay as they are.
    const CliRun plain = runCli(withCalendar({u"--totals"_s, u"month"_s}), empty.path());
    EXPECT_EQ(plain.out.toStdString(),
              "\"Month\";\"Events\";\"Hours\";\"Share\";\n"
              "\"2024-03\";\"3\";\"26,75\";\"98,8 %\";\n"
              "\"2024-04\";\"1\";\"0,33\";\"1,2 %\";\n");
}

TEST(CliBilling, WrongBillingOptionsAndUnusableRulesFilesSayWhy)
{
    const QTemporaryDir config;
    const QString badRules = config.filePath(QStringLiteral("bad.ini"));
    writeFile(badRules, "[billing_rules]\n1\\client=Acme\n1\\rate=-100\nsize=1\n");
    const QString noRules = config.filePath(QStringLiteral("none.ini"));
    writeFile(noRules, "[recent]\nsize=0\n");
    struct Case {
        QStringList arguments;
        int status;
        const char *message;
    };
    const Case cases[] = {
        {{u"--round"_s, u"15"_s}, 1, "--round needs --rate."},
        {{u"--minimum"_s, u"30"_s}, 1, "--minimum needs --rate."},
        {{u"--rate"_s, u"-85"_s}, 1, "Not an amount (such as 85 or 85.50): -85"},
        {{u"--rate"_s, u"85.505"_s}, 1, "Not an amount (such as 85 or 85.50): 85.505"},
        {{u"--rate"_s, u"85"_s, u"--round"_s, u"7"_s},
         1,
         "Rounding is 1, 5, 6, 10, 15, 30 or 60 minutes"},
        {{u"--rate"_s, u"85"_s, u"--round"_s, u"15:sideways"_s}, 1, "Rounding is"},
        {{u"--rate"_s, u"85"_s, u"--minimum"_s, u"-1"_s},
         1,
         "The minimum is 0 to 1440 minutes: -1"},
        {{u"--rate"_s, u"85"_s, u"--rules"_s, badRules},
         1,
         "--rate and --rules exclude each other."},
        {{u"--totals"_s, u"client"_s}, 1, "--totals client needs billing rules"},
        {{u"--totals"_s, u"clients"_s}, 1, "Unknown grouping: clients"},
        {{u"--rules"_s, config.filePath(u"missing.ini"_s)}, 2, "Could not read the rules from"},
        {{u"--rules"_s, badRules}, 2, "Rule 1 (Acme): The rate cannot be negative."},
        {{u"--rules"_s, noRules}, 2, "holds no billing rules"},
    };
    for (const Case &c : cases) {
        const CliRun run = runCli(withCalendar(c.arguments), config.path());
        EXPECT_EQ(run.status, c.status) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_EQ(run.out, QByteArray());
    }

    // A rule of the program's own file that cannot be used stops what would be billed, rather
    // than leave its events to the rules after it; the rows themselves are printed as ever.
    QFile::copy(badRules, config.filePath(u"velloran.ini"_s));
    const CliRun totals = runCli(withCalendar({u"--totals"_s, u"summary"_s}), config.path());
    EXPECT_EQ(totals.status, 2);
    EXPECT_TRUE(totals.err.contains("Rule 1 (Acme): The rate cannot be negative."));
    const CliRun rows = runCli(withCalendar({}), config.path());
    EXPECT_EQ(rows.status, 0);
    EXPECT_EQ(rows.err, QByteArray());
}

}  // namespace
