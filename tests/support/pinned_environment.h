#pragma once

// The surroundings every test runs in, whoever starts it (CTest, scripts/test or a person):
// the zone Europe/Berlin, the locale English (United Kingdom) and, for windows, the offscreen
// platform. They are set before main() and before any static of a test touches a date.

#include <QLocale>

namespace vtest {

// The locale every test starts with; tests that switch it use LocaleGuard.
QLocale pinnedLocale();

// Reads gtest's options and runs every test. The mains create their application object first.
int runTests(int &argc, char **argv);

}  // namespace vtest
