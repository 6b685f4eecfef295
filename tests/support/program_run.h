#pragma once

// Runs velloran-cli, or another program the tests read its output with, in an environment that
// does not depend on the machine: the zone and locale pinned and, when given, a settings folder
// of the test's own, so a developer's settings never change the results.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace vtest {

struct ProgramRun {
    int status = -1;  // -1 when it crashed or did not end in time
    QByteArray out;
    QByteArray err;
};

inline QProcessEnvironment pinnedRunEnvironment(const QString &configFolder = {},
                                                const QString &locale = QStringLiteral("en_GB"))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    environment.insert(QStringLiteral("LC_ALL"), locale + QStringLiteral(".UTF-8"));
    if (!configFolder.isEmpty())
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
    return environment;
}

// Runs the program to its end; `ended` waits for that (by default up to two minutes; a test
// that serves the program meanwhile waits with an event loop).
inline ProgramRun runProgram(const QString &program, const QStringList &arguments,
                             const QProcessEnvironment &environment,
                             const std::function<bool(QProcess &)> &ended = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = ended ? ended(process) : process.waitForFinished(120000);
    if (!finished)
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

}  // namespace vtest
