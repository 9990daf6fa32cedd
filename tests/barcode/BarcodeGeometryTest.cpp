/*
 * Checks the arithmetic that takes barcode lengths in hundredths of a millimetre to device pixels
 * and places symbol coordinates in a frame turned by quarter turns. Lengths are divided by the
 * pixel size and then rounded and bounded; points and rectangles are turned about the frame and
 * may be clipped to it. The tables hold results worked out by hand, and the extreme rows require
 * saturation where 32-bit arithmetic would overflow.
 */
#include "barcode/BarcodeGeometry.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

// The threshold is 4/9 = 0.444..., not one half, and it applies to the magnitude: 0.44444445 goes
// up, 0.4444444 goes down, and -2.5 becomes -3.
TEST(BarcodeGeometry, DevRoundRoundsUpFromFourNinths)
{
    const struct {
        long double x;
        int32_t expected;
    } rows[] = {
        {0.45L, 1},   {0.44L, 0},   {-0.45L, -1}, {-0.44L, 0}, {0.44444445L, 1}, {0.4444444L, 0},
        {24.09L, 24}, {7.795L, 8},  {0, 0},       {1.5L, 2},   {-2.5L, -3},      {2.44L, 2},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DevRound(row.x), row.expected) << static_cast<double>(row.x);
}

TEST(BarcodeGeometry, PixelSizeAndDeviceLengths)
{
    const long double at600 = PixelSizeForDpi(600);
    // The unit is a hundredth of a millimetre: 25.4 mm / 600 is about 0.0423 mm, hence 4.233.
    EXPECT_NEAR(static_cast<double>(at600), 10000.0 / 236221 * 100, 1e-12);
    EXPECT_NEAR(static_cast<double>(at600), 4.23332, 1e-5);
    // Stored records may hold any 32-bit length; the panels give 0 to 999.99 mm.
    const struct {
        // 64 bits wide, so that the last row can add two 32-bit lengths without overflowing before
        // the call.
        int64_t length;
        int32_t dpi;
        int32_t expected;
        const char* why;
    } rows[] = {
        {33, 600, 8, "JAN module 7.795 px"},
        {2286, 600, 540, "JAN-13 bar height"},
        {353, 600, 83, "10-point cell height"},
        {176, 600, 42, "10-point cell width"},
        {102, 600, 24, "ITF narrow element"},
        {57, 600, 14, "Code 128 module"},
        {33, 300, 4, "JAN module at 300 dpi: 3.9 px"},
        {33, 1200, 16, "JAN module at 1200 dpi: 15.6 px"},
        {0, 600, 0, "nothing"},
        {99999, 2400, 94488, "the panels' longest at 2400 dpi is exact"},
        {99999, 9600, 377950, "and at 9600 dpi"},
        {-33, 600, -8, "a negative length keeps its sign"},
        {kMax32, 600, MaxBarcodeDeviceLength, "the largest stored length is bounded"},
        {kMin32, 600, -MaxBarcodeDeviceLength, "so is the smallest"},
        {-443855162, 600, -MaxBarcodeDeviceLength, "a damaged module size"},
        {int64_t{kMax32} + kMax32, 600, MaxBarcodeDeviceLength, "a sum of two stored lengths"},
    };
    // 57 at 600 dpi shows the rounding rule at work: 57 / 4.23332 = 13.46, which gives 14 where
    // rounding at one half would give 13.
    for (const auto& row : rows)
        EXPECT_EQ(ToDevice(row.length, PixelSizeForDpi(row.dpi)), row.expected) << row.why;
    // A pixel size of 0 must not be divided by.
    EXPECT_EQ(ToDevice(33, 0), 0) << "no pixel size, no length";
    EXPECT_EQ(DeviceLength(1e30L), MaxBarcodeDeviceLength);
    EXPECT_EQ(DeviceLength(-1e30L), -MaxBarcodeDeviceLength);
}

TEST(BarcodeGeometry, PlacingInFourDirections)
{
    const TRect frame = {100, 200, 400, 300};
    const TRect r = {10, 20, 30, 50};
    // The point (x, y) lands at (Left + x, Top + y), (Right - y, Top + x), (Right - x, Bottom - y)
    // and (Left + y, Bottom - x) for directions 0 to 3. So (10, 20) in direction 1 gives (400 -
    // 20, 200 + 10) = (380, 210). A turned rectangle has its edges put back in order, left before
    // right and top before bottom.
    const struct {
        int32_t direction;
        TRect rect;
        TPoint point; // of (10, 20)
        int32_t along, across;
    } rows[] = {
        {0, {110, 220, 130, 250}, {110, 220}, 300, 100},
        {1, {350, 210, 380, 230}, {380, 210}, 100, 300},
        {2, {370, 250, 390, 280}, {390, 280}, 300, 100},
        {3, {120, 270, 150, 290}, {120, 290}, 100, 300},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(RotateBarcodeRect(row.direction, frame, r), row.rect) << row.direction;
        EXPECT_EQ(RotateBarcodePoint(row.direction, frame, 10, 20), row.point) << row.direction;
        EXPECT_EQ(LengthAlong(row.direction, frame), row.along) << row.direction;
        EXPECT_EQ(LengthAcross(row.direction, frame), row.across) << row.direction;
    }
}

TEST(BarcodeGeometry, DirectionOutOfRangeIsNormal)
{
    // The value counts quarter turns, so 270 is out of range like the others and does not mean
    // three turns.
    for (int32_t rotate : {-1, 4, 270, 1000})
        EXPECT_EQ(DrawnDirection(rotate), 0) << rotate;
    for (int32_t rotate : {0, 1, 2, 3})
        EXPECT_EQ(DrawnDirection(rotate), rotate);
}

TEST(BarcodeGeometry, ClipToFrame)
{
    // The result tells whether anything is left, and the rectangle is cut in either case. Right
    // and bottom edges are exclusive: a rectangle starting at x = 100 in a frame 100 wide is cut
    // to zero width and answers false.
    const TRect frame = {0, 0, 100, 50};
    const struct {
        TRect in;
        bool left;
        TRect out;
    } rows[] = {
        {{10, 10, 20, 20}, true, {10, 10, 20, 20}},
        {{-5, 40, 10, 60}, true, {0, 40, 10, 50}},
        {{100, 0, 110, 50}, false, {100, 0, 100, 50}},
        {{95, 49, 120, 70}, true, {95, 49, 100, 50}},
    };
    for (const auto& row : rows) {
        TRect r = row.in;
        EXPECT_EQ(ClipToFrame(frame, r), row.left);
        EXPECT_EQ(r, row.out);
    }
}

TEST(BarcodeGeometry, FramesOverTheWholeRangeSaturate)
{
    // Right - Left is 2^32 - 1 here, which no int32_t holds, so the length stops at the bound.
    const TRect wide = {kMin32, 0, kMax32, 100};
    EXPECT_EQ(LengthAlong(0, wide), MaxBarcodeCoordinate);
    EXPECT_EQ(LengthAcross(0, wide), 100);
    EXPECT_EQ(LengthAlong(1, wide), 100);
    EXPECT_EQ(LengthAcross(1, wide), MaxBarcodeCoordinate);
    EXPECT_EQ(LengthAlong(2, {kMax32, 0, kMin32, 1}), -MaxBarcodeCoordinate) << "a turned-over frame keeps its sign";

    // A frame at the far corner of the range: points beyond it saturate on the device.
    const TRect frame = {kMax32 - 10, kMin32 + 10, kMax32, kMin32 + 20};
    const int32_t far = MaxBarcodeCoordinate;
    // Each coordinate saturates by itself. In direction 0 the X sum passes kMax32 and stops there,
    // while Y = kMin32 + 10 + far is still in range and must come out exact.
    const struct {
        int32_t direction, x, y;
        TPoint expected;
    } rows[] = {
        {0, far, far, {kMax32, kMin32 + 10 + far}},
        {1, -far, -far, {kMax32, kMin32}},
        {2, -far, far, {kMax32, kMin32}},
        {3, far, -far, {kMax32 - 10 - far, kMin32}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RotateBarcodePoint(row.direction, frame, row.x, row.y), row.expected) << row.direction;
}

TEST(BarcodeGeometry, EmptyRectanglesStayEmptyInEveryDirection)
{
    const TRect frame = {100, 200, 400, 300};
    // These have left beyond right or top beyond bottom. Merely sorting the turned corners would
    // make {30, 20, 10, 50} a real rectangle of 20 by 30 pixels, and something that should not be
    // drawn would appear.
    for (const TRect r : {TRect{30, 20, 10, 50}, TRect{10, 50, 30, 20}, TRect{-5, 0, -MaxBarcodeCoordinate, 10}})
        for (int32_t direction = 0; direction < 4; ++direction)
            EXPECT_TRUE(RotateBarcodeRect(direction, frame, r).IsEmpty()) << direction;
}

} // namespace
