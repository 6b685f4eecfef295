#pragma once

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velloran {

struct CliOptions {
    QString file;
    int preset = 0;
    std::optional<QDate> from;
    std::optional<QDate> to;
    QList<int> colStatus;
    QChar decSep = u',';
    int sortCol = 0;
    QString output;  // empty: standard output
};

struct ParsedCli {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    CliOptions options;
    QString text;  // the help text, or what is wrong with the arguments
};

// Reads velloran-cli's arguments (the program name first). Defaults are those of a new
// preferences file.
ParsedCli parseCliArguments(const QStringList &arguments);

}  // namespace velloran
