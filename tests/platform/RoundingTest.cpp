#include "platform/Color.h"
#include "platform/Rounding.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct RoundCase {
    long double value;
    int64_t round;
    int64_t trunc;
};

const RoundCase kRounding[] = {
    {0.5L, 0, 0},   {1.5L, 2, 1},    {2.5L, 2, 2},     {-0.5L, 0, 0},  {-1.5L, -2, -1},
    {-2.5L, -2, -2}, {2.4999L, 2, 2}, {-1.7L, -2, -1}, {37.7953L, 38, 37},
};

TEST(Rounding, HalvesToEvenAndTruncTowardZero)
{
    for (const auto& c : kRounding) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(Round(c.value), c.round);
        EXPECT_EQ(Trunc(c.value), c.trunc);
    }
}

TEST(Rounding, SaturatesInsteadOfUndefinedBehaviour)
{
    EXPECT_EQ(Round(std::numeric_limits<long double>::quiet_NaN()), 0);
    EXPECT_EQ(Round(1e30L), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Trunc(-1e30L), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ClampToInt32(int64_t{1} << 40), std::numeric_limits<int32_t>::max());
}

TEST(Color, ValuesAreBgr)
{
    EXPECT_EQ(RGBColor(0x12, 0x34, 0x56), 0x563412);
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ColorToQColor(clBlue), QColor(0, 0, 255));
    EXPECT_EQ(QColorToColor(QColor(1, 2, 3)), RGBColor(1, 2, 3));
    EXPECT_TRUE(IsSystemColor(clBtnFace));
    EXPECT_FALSE(IsSystemColor(clNone));
    // System colours resolve through the palette; plain colours lose nothing.
    EXPECT_FALSE(IsSystemColor(ColorToRGB(clWindow)));
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
}

} // namespace
