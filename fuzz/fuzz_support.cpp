/*
 * Support shared by the fuzz targets: a failed check prints what failed and aborts. libFuzzer's
 * initialize hook pins the time zone and locale before any input runs.
 */
#include "fuzz_support.h"

#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace vfuzz {

void expect(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "Broken promise: %s\n", what);
    std::abort();
}

void pinEnvironment()
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

}  // namespace vfuzz

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    vfuzz::pinEnvironment();
    return 0;
}
