// main() of core tests that need an event loop (network replies): a core application, the
// pinned zone and locale, then the tests.

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <ctime>

int main(int argc, char **argv)
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
