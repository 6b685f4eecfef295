#include "pinned_environment.h"

#include <gtest/gtest.h>

#include <ctime>

namespace vtest {

namespace {

void pinZoneAndLocale()
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QLocale::setDefault(pinnedLocale());
}

// A test that changes the zone or the locale and fails before putting them back leaves the
// next test none the wiser.
class PinnedEnvironment : public testing::Environment {
public:
    void SetUp() override { pinZoneAndLocale(); }
};

// Runs before main(), since every main calls runTests() and so links this file.
[[maybe_unused]] const bool pinnedEarly = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    pinZoneAndLocale();
    return true;
}();

}  // namespace

QLocale pinnedLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

int runTests(int &argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new PinnedEnvironment);
    return RUN_ALL_TESTS();
}

}  // namespace vtest
