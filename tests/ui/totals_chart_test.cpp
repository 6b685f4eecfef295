// Which bars of the Totals chart's time axis carry a label: both ends, and as many between as
// fit without two labels meeting (12 pixels apart at least).

#include "ui/totals_chart.h"

#include <gtest/gtest.h>

using namespace velloran;

namespace {

struct LabelCase {
    const char *name;
    int count;
    double width;
    double labelWidth;
    QList<int> bars;
};

TEST(TimeAxisLabels, BothEndsAndEveryStepBetween)
{
    const LabelCase cases[] = {
        {"no bars", 0, 400, 60, {}},
        {"one bar", 1, 400, 60, {0}},
        {"room for all", 5, 400, 60, {0, 1, 2, 3, 4}},
        {"every second", 10, 400, 60, {0, 2, 4, 6, 9}},
        // The last label takes the place of the step before it where they would meet.
        {"hundreds of days", 400, 380, 70, {0, 87, 174, 261, 399}},
        {"room for one", 3, 60, 60, {0}},
        {"room for the ends", 3, 160, 60, {0, 2}},
    };
    for (const LabelCase &c : cases)
        EXPECT_EQ(labelledBars(c.count, c.width, c.labelWidth), c.bars) << c.name;
}

}  // namespace
