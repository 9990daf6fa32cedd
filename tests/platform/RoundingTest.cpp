#include "platform/Color.h"
#include "platform/Rounding.h"

#include <gtest/gtest.h>
#include <cmath>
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

// Round takes a fast path inside +-2^62 and the environment-saving one outside: both must
// give the integers banker's rounding in long double gives, at halves, beside them and at
// the edges of the paths and of int64_t.
struct ExactRoundCase {
    long double value;
    int64_t round;
};

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t k2p62 = int64_t{1} << 62;

const ExactRoundCase kExactRounding[] = {
    {0.0L, 0},
    {-0.0L, 0},
    {3.5L, 4},
    {4.5L, 4},
    {-3.5L, -4},
    {-4.5L, -4},
    {0.49999999999999999995L, 0}, // the long double just below a half
    {0.50000000000000000011L, 1}, // and just above
    {-0.50000000000000000011L, -1},
    {1234567.5L, 1234568},
    {1234568.5L, 1234568},
    {8388608.5L, 8388608},                  // past float's integers
    {9007199254740993.5L, 9007199254740994}, // past double's integers
    {4503599627370497.5L, 4503599627370498},
    {0x1p62L - 1.5L, k2p62 - 2},
    {0x1p62L - 0.5L, k2p62},     // the last half of the fast path
    {-(0x1p62L - 0.5L), -k2p62},
    {0x1p62L, k2p62},            // the first value of the slow one
    {0x1p62L + 0.5L, k2p62},
    {0x1p62L + 1.5L, k2p62 + 2},
    {-0x1p62L - 1.5L, -k2p62 - 2},
    {0x1p63L - 1.5L, kInt64Max - 1},  // 2^63 - 2 is even
    {0x1p63L - 0.5L, kInt64Max},      // rounds to 2^63, which saturates
    {-0x1p63L, kInt64Min},
    {-0x1p63L - 1.0L, kInt64Min},
    {std::numeric_limits<long double>::infinity(), kInt64Max},
    {-std::numeric_limits<long double>::infinity(), kInt64Min},
};

TEST(Rounding, HalvesToEvenOnEitherPathAndAtTheEdgesOfInt64)
{
    for (const auto& c : kExactRounding) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(Round(c.value), c.round);
    }
}

// Trunc's fast path steps the nearest integer back toward zero: beside integers, at halves
// and at the edges it must give truncl's integer.
const ExactRoundCase kExactTrunc[] = {
    {0.99999999999999999995L, 0},
    {1.0L, 1},
    {1.00000000000000000011L, 1},
    {-0.99999999999999999995L, 0},
    {-1.00000000000000000011L, -1},
    {2.5L, 2},
    {3.5L, 3},  // nearest is 4, one past
    {-3.5L, -3},
    {-2.5L, -2},
    {1234567.75L, 1234567},
    {-1234567.75L, -1234567},
    {9007199254740993.5L, 9007199254740993},
    {0x1p62L - 0.25L, k2p62 - 1},
    {-(0x1p62L - 0.25L), -k2p62 + 1},
    {0x1p62L + 0.5L, k2p62},
    {0x1p63L - 0.5L, kInt64Max}, // the slow path up to the last int64_t
    {-0x1p63L - 1.0L, kInt64Min},
    {std::numeric_limits<long double>::infinity(), kInt64Max},
};

TEST(Rounding, TruncDropsTheFractionOnEitherPath)
{
    for (const auto& c : kExactTrunc) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(Trunc(c.value), c.round);
    }
    EXPECT_EQ(Trunc(std::numeric_limits<long double>::quiet_NaN()), 0);
}

// Banker's rounding by its definition, for the coordinates the program computes.
int64_t HalfToEven(long double v)
{
    const long double below = std::floor(v);
    const long double fraction = v - below;
    auto whole = static_cast<int64_t>(below);
    if (fraction > 0.5L || (fraction == 0.5L && whole % 2 != 0))
        ++whole;
    return whole;
}

TEST(Rounding, DeviceCoordinatesRoundAndTruncateAsByTheDefinitions)
{
    // Millimetres to dots as the graphics contexts convert them, the halves among them.
    const long double dpis[] = {72, 96, 254, 300, 600, 1200, 2400, 25.3999L};
    int halves = 0;
    for (const long double dpi : dpis) {
        for (int hundredths = -200000; hundredths <= 200000; hundredths += 7) {
            const long double v = hundredths / 100.0L * dpi / 25.3999L;
            halves += v - std::floor(v) == 0.5L;
            ASSERT_EQ(Round(v), HalfToEven(v)) << static_cast<double>(v) << " at " << static_cast<double>(dpi);
            ASSERT_EQ(Trunc(v), static_cast<int64_t>(std::trunc(v))) << static_cast<double>(v);
            // The text layout's device lengths: half up by truncation.
            ASSERT_EQ(Trunc(v + 0.5L), static_cast<int64_t>(std::trunc(v + 0.5L))) << static_cast<double>(v);
        }
    }
    EXPECT_GT(halves, 0) << "the sweep meets no half";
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
