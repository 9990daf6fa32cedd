/*
 * Checks that extents taken from 32-bit corners stop at the ends of the range, and that conversion
 * to and from QRect does too.
 */
#include "platform/Types.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// In the table, {-1, kMax} would be kMax + 1 wide and stops at kMax, while {1, kMin} stops at
// kMin.
struct ExtentCase {
    TRect rect;
    int32_t width;
    int32_t height;
};

// Corners a damaged record can hold: the extents saturate instead of wrapping.
const ExtentCase kExtents[] = {
    {{0, 0, 10, 20}, 10, 20},
    {{10, 20, 0, 0}, -10, -20},
    {{-5, -7, 5, 7}, 10, 14},
    {{kMin, kMin, kMax, kMax}, kMax, kMax},
    {{kMax, kMax, kMin, kMin}, kMin, kMin},
    {{-1, -1, kMax, kMax}, kMax, kMax},
    {{0, 0, kMax, kMax}, kMax, kMax},
    {{1, 1, kMin, kMin}, kMin, kMin},
    {{kMin, 0, 0, kMin}, kMax, kMin},
};

TEST(Rect, ExtentsSaturateAtTheEndsOfTheRange)
{
    for (const auto& c : kExtents) {
        SCOPED_TRACE(testing::Message() << c.rect.Left << "," << c.rect.Top << "," << c.rect.Right << ","
                                        << c.rect.Bottom);
        EXPECT_EQ(c.rect.Width(), c.width);
        EXPECT_EQ(c.rect.Height(), c.height);
    }
}

TEST(Rect, QtRectanglesCoverTheSamePixelsAndKeepTheEnds)
{
    const TRect ordinary{3, 4, 13, 24};
    // Right and Bottom lie one past the last pixel: 13 - 3 gives width 10, while the QRect's own
    // right() is 12.
    EXPECT_EQ(ordinary.ToQRect(), QRect(3, 4, 10, 20));
    EXPECT_EQ(TRect::FromQRect(ordinary.ToQRect()), ordinary);

    // The inclusive edge would be kMin - 1, so it stays at kMin.
    const QRect low = TRect{kMin, kMin, kMin, kMin}.ToQRect();
    EXPECT_EQ(low.right(), kMin);
    EXPECT_EQ(low.bottom(), kMin);
    // The exclusive edge would be kMax + 1, so it stays at kMax.
    const TRect high = TRect::FromQRect(QRect(QPoint(0, 0), QPoint(kMax, kMax)));
    EXPECT_EQ(high.Right, kMax);
    EXPECT_EQ(high.Bottom, kMax);
}

} // namespace
