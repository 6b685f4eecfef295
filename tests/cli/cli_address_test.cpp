// velloran-cli given a web address instead of a file: it fetches the calendar as the window
// does, from a small HTTP server this test runs on 127.0.0.1.

#include "support/http_test_server.h"
#include "support/program_run.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using CliRun = vtest::ProgramRun;

// Runs the program while this process keeps serving.
CliRun runCliServing(const QStringList &arguments)
{
    // The folder is made new for each run and removed when this function returns, after the
    // program has ended.
    QTemporaryDir config;
    return vtest::runProgram(QStringLiteral(VELLORAN_CLI), arguments,
                             vtest::pinnedRunEnvironment(config.path()), [](QProcess &process) {
                                 // qWaitFor keeps processing events while it waits, so the
                                 // TestServer in this process can answer the program's request; a
                                 // blocking wait would leave the request unanswered. It gives up
                                 // after 60 seconds.
                                 return QTest::qWaitFor(
                                     [&process] { return process.state() == QProcess::NotRunning; },
                                     60000);
                             });
}

TEST(CliAddress, FetchesTheCalendarOrSaysWhyNotWithoutTheSecret)
{
    int argc = 1;
    char name[] = "cli_tests";
    char *argv[] = {name, nullptr};
    // The server needs an event loop, so an application is made only when none exists yet, and it
    // is destroyed at the end of the test.
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);

    const QString fixture = QStringLiteral(VELLORAN_FIXTURES "/cli/four-events.ics");
    QFile file(fixture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray calendar = file.readAll();
    const QStringList options{QStringLiteral("--range"), QStringLiteral("all")};
    // The run on the local file gives the output that the fetched calendar must match byte for
    // byte.
    const CliRun fromFile = runCliServing(options + QStringList{fixture});
    ASSERT_EQ(fromFile.status, 0);

    vtest::TestServer server(vtest::answer(vtest::httpResponse(200, calendar)));
    const QString secret = QStringLiteral("/p/SECRET42/four-events.ics?token=SECRET43");
    const CliRun fetched = runCliServing(options + QStringList{server.base().toString() + secret});
    EXPECT_EQ(fetched.status, 0);
    EXPECT_EQ(fetched.err, QByteArray());
    EXPECT_EQ(fetched.out, fromFile.out);

    vtest::TestServer missing(vtest::answer(vtest::httpResponse(404, "no")));
    const CliRun failed = runCliServing(options + QStringList{missing.base().toString() + secret});
    // A failed fetch gives status 2, prints no rows, and its message shows only the server's base
    // followed by "/…", so neither the path nor the query with its tokens reaches stderr.
    EXPECT_EQ(failed.status, 2);
    EXPECT_EQ(failed.out, QByteArray());
    EXPECT_EQ(QString::fromUtf8(failed.err),
              QStringLiteral("The calendar at %1/\u2026 cannot be opened: the server has no "
                             "calendar there (HTTP 404).\n")
                  .arg(missing.base().toString()));
}

}  // namespace
