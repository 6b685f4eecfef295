// Saves the two alternating settings to the file named on the command line, in turn, until it
// is killed. Says "saving" on standard output once the first save is done.

#include "alternating_preferences.h"
#include "settings/preferences_writer.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: preferences_save_loop PATH\n");
        return 1;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const velloran::StoredPreferences sets[] = {vtest::alternatingPreferences(0),
                                                vtest::alternatingPreferences(1)};
    for (unsigned long i = 0;; ++i) {
        const QString error = velloran::writePreferencesFile(path, sets[i % 2]);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        if (i == 0) {
            std::puts("saving");
            std::fflush(stdout);
        }
    }
}
