#include "core/settings_area.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsArea, StartsBesideTheTreeCorner) {
    struct Case {
        int32_t x, y;
        ossiant::AreaRect expected;
    } cases[] = {
        {0, 0, {3, -2, 433, 420}},
        {231, 23, {234, 21, 664, 443}},
        {-10, 5, {-7, 3, 423, 425}},
    };
    for (const Case& c : cases) {
        ossiant::AreaRect area = ossiant::SettingsAreaFromTreeCorner(c.x, c.y);
        EXPECT_EQ(area.left, c.expected.left);
        EXPECT_EQ(area.top, c.expected.top);
        EXPECT_EQ(area.right, c.expected.right);
        EXPECT_EQ(area.bottom, c.expected.bottom);
        EXPECT_EQ(area.width(), 430);
        EXPECT_EQ(area.height(), 422);
    }
}

}  // namespace
