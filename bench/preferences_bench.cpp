// preferences_bench [--runs N] FOLDER
//
// Times a save of the preferences as the window makes one after a column switch, in
// FOLDER/ics-prefs.ini, each the median of N runs (default 5):
//   save_ms   read the file as it is now, put this window's change over it, write it atomically
//   write_ms  the atomic write alone (what a save cost before it read the file first)
// The settings are full ones (six connection settings, a mapping with a long query); each run
// switches one column, so every save writes. Point FOLDER at the disk the configuration folder
// is on: the write waits until the file is on that disk.

#include "timing.h"

#include "settings/preferences_changes.h"
#include "settings/preferences_writer.h"

#include <QDir>

#include <cstdio>

using namespace velloran;

namespace {

StoredPreferences fullSettings()
{
    StoredPreferences p;
    p.showFlags = QList<int>(11, 1);
    p.hoursSeparator = QStringLiteral(",");
    p.MySQL = {QStringLiteral("db.example.org"), QStringLiteral("3306"),
               QStringLiteral("velloran"),       QStringLiteral("secret"),
               QStringLiteral("billing"),        QStringLiteral("worklog")};
    for (int i = 0; i < kMySqlMatchCount; ++i)
        p.MySQLmatch.setEntry(i, QStringLiteral("%1:column_%1 (varchar(64))").arg(i));
    p.MySQLmatch.setEntry(
        kFirstExtraEntry,
        QStringLiteral("7:customer (varchar(64)):Customer:SELECT id, name FROM customers "
                       "WHERE active = 1 AND region = 'north' ORDER BY name::"));
    return p;
}

}  // namespace

int main(int argc, char **argv)
{
    const std::optional<bench::Arguments> arguments =
        bench::parseArguments(argc, argv, "preferences_bench");
    if (!arguments)
        return 2;
    const QString path =
        QDir(QString::fromLocal8Bit(arguments->file)).filePath(QStringLiteral("ics-prefs.ini"));
    StoredPreferences known = fullSettings();
    if (const QString error = writePreferencesFile(path, known); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    const double saveMs = bench::medianMs(arguments->runs, [&] {
        StoredPreferences mine = known;
        mine.showFlags[5] = 1 - mine.showFlags[5];
        const auto start = bench::Clock::now();
        const QString error = savePreferenceChanges(path, known, mine);
        const double ms = bench::msSince(start);
        if (!error.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(error));
        known = mine;
        return ms;
    });
    const double writeMs = bench::medianMs(arguments->runs, [&] {
        known.showFlags[5] = 1 - known.showFlags[5];
        const auto start = bench::Clock::now();
        const QString error = writePreferencesFile(path, known);
        const double ms = bench::msSince(start);
        if (!error.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return ms;
    });
    std::printf("save_ms %.3f\nwrite_ms %.3f\n", saveMs, writeMs);
    return 0;
}
