// Distance maps in both border modes and the fade mask made from them.

#include "ImageEd/DistanceMap.h"
#include "ImageEd/GrayScaleMap.h"
#include "ImageEd/ImageEdAssert.h"
#include "ImageEd/LookupTables.h"
#include "ImageEd/MyBitmap.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {

// The map takes its size from the mask, so the size check in Build cannot fail here; mismatched
// sizes are tested on their own below.
TDistanceMap Built(const TBitmap1& mask, TOutsideMode mode)
{
    TDistanceMap map(mask.Width(), mask.Height());
    map.Build(mask, mode);
    return map;
}

TEST(DistanceMapTest, WithoutFeaturesTheBorderIsOneStepOutside)
{
    // A new TBitmap1 starts all white, and a feature is a cleared bit, so this mask has none and
    // the border alone supplies the distances.
    const TBitmap1 white(7, 5);
    TDistanceMap map(7, 5);
    map.Build(white, TOutsideMode::BorderIsCut);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // The nearest of the four sides, plus 1 because the cut lies one step outside the
            // bitmap. At (3, 2) that is min(3, 2, 3, 2) + 1 = 3, so the squared distance is 9.
            const int edge = std::min({x, y, 6 - x, 4 - y}) + 1;
            const TDistanceCell& cell = map.Cell(x, y);
            ASSERT_EQ(cell.SquaredDistance, uint32_t(edge * edge)) << x << "," << y;
            // Only the length of the offset is checked. Its direction may be a tie: (0, 0) is one
            // step from both the left and the top border.
            ASSERT_EQ(cell.Dx * cell.Dx + cell.Dy * cell.Dy, edge * edge);
        }
    EXPECT_EQ(map.Cell(0, 0).SquaredDistance, 1u) << "the corner pixel";
}

TEST(DistanceMapTest, WithoutFeaturesAndFarOutsideEverythingIsFar)
{
    const TBitmap1 white(6, 4);
    TDistanceMap map(6, 4);
    map.Build(white, TOutsideMode::OutsideIsFar);
    // With no feature and no border to measure from, a lower bound is enough; the exact value of
    // "far" is left open.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_GE(map.Cell(x, y).SquaredDistance, 0x20000000u) << x << "," << y;
    // Filled with 0, so a pixel that FromDistanceMap skipped would show up in the bounds below.
    TGrayScaleMap fade(6, 4, 0);
    fade.FromDistanceMap(map, 255);
    // The bounds enclose whatever differs from 255, so an empty rectangle proves that each level
    // is 255.
    EXPECT_EQ(fade.FindContentBounds(fade.Bounds(), 255), TRect(0, 0, 0, 0)) << "255 everywhere";
}

TEST(DistanceMapTest, EveryPixelPointsAtASingleFeature)
{
    TBitmap1 mask(9, 9);
    mask.SetBit(4, 4, false);
    // These pixels are nearer to the centre than to the border, so both modes must agree: (6, 4)
    // is 2 from the feature and 3 from the cut on the right.
    for (TOutsideMode mode : {TOutsideMode::OutsideIsFar, TOutsideMode::BorderIsCut}) {
        const TDistanceMap map = Built(mask, mode);
        // The offset runs from the feature to the pixel: 6 - 4 = 2. Swapping the two ends would
        // flip the sign.
        EXPECT_EQ(map.Cell(6, 4).Dx, 2);
        EXPECT_EQ(map.Cell(6, 4).Dy, 0);
        EXPECT_EQ(map.Cell(6, 4).SquaredDistance, 4u);
        EXPECT_EQ(map.Cell(5, 5).SquaredDistance, 2u);
        EXPECT_EQ(map.Cell(4, 4).SquaredDistance, 0u);
    }
    const TDistanceMap far = Built(mask, TOutsideMode::OutsideIsFar);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            ASSERT_EQ(far.Cell(x, y).Dx, x - 4) << x << "," << y;
            ASSERT_EQ(far.Cell(x, y).Dy, y - 4) << x << "," << y;
        }
    // Here the modes part: (0, 4) is 4 from the feature but 1 from the cut, so 1 wins over 16.
    const TDistanceMap border = Built(mask, TOutsideMode::BorderIsCut);
    EXPECT_EQ(border.Cell(0, 4).SquaredDistance, 1u) << "nearer to the border than to the feature";
    EXPECT_EQ(border.Cell(8, 8).SquaredDistance, 1u);
}

TEST(DistanceMapTest, AMaskOfAnotherSizeIsAProgrammingError)
{
    // Each mask is wrong in one dimension only, so a check of just the width or just the height
    // would let one through.
    TDistanceMap map(5, 5);
    EXPECT_THROW(map.Build(TBitmap1(5, 4), TOutsideMode::OutsideIsFar), EAssertionFailed);
    EXPECT_THROW(map.Build(TBitmap1(4, 5), TOutsideMode::BorderIsCut), EAssertionFailed);
    TGrayScaleMap grey(5, 6);
    EXPECT_THROW(grey.FromDistanceMap(map, 10), EAssertionFailed);
}

// A cut edge along the left column: the fade follows the smooth step of the width.
TEST(FadeMaskTest, TheFadeRisesOverItsWidthFromAStraightCut)
{
    TBitmap1 mask(16, 3);
    for (int y = 0; y < 3; ++y)
        mask.SetBit(0, y, false);
    // One map serves all the cases, so widths 0 and 1 run over distances that width 10 has already
    // cached and must not be misled by them.
    TDistanceMap map = Built(mask, TOutsideMode::OutsideIsFar);
    // With the cut in column 0 the distance equals x. Width 0 still keeps the cut itself at 0, and
    // width 1 gives the same row because its ramp is just 0, 255.
    struct TCase {
        int Width;
        std::vector<uint8_t> Row; // levels at x = 0..15
    } cases[] = {
        {10, {0, 7, 26, 55, 89, 127, 165, 199, 228, 247, 255, 255, 255, 255, 255, 255}},
        {0, {0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {1, {0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Width);
        // The fill of 3 occurs in no expected row, so a pixel left unwritten fails the comparison.
        TGrayScaleMap fade(16, 3, 3);
        fade.FromDistanceMap(map, c.Width);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(std::vector<uint8_t>(fade.Row(y), fade.Row(y) + 16), c.Row) << "row " << y;
    }
}

TEST(FadeMaskTest, DistancesAreWorkedOutOnceAndOnlyInsideTheWidth)
{
    TBitmap1 mask(12, 1);
    mask.SetBit(0, 0, false);
    TDistanceMap map = Built(mask, TOutsideMode::OutsideIsFar);
    TGrayScaleMap fade(12, 1);
    // The width itself still counts as inside: x = 3 has 9 <= 3 x 3 and gets a distance, x = 4 has
    // 16 > 9 and does not.
    fade.FromDistanceMap(map, 3);
    EXPECT_FALSE(map.Cell(0, 0).Cached) << "a feature needs no distance";
    EXPECT_TRUE(map.Cell(3, 0).Cached);
    EXPECT_EQ(map.Cell(3, 0).CachedDistance, 3);
    EXPECT_FALSE(map.Cell(4, 0).Cached) << "beyond the width";
    // The features may have moved since the last build, so a cached distance must not outlive it.
    map.Build(mask, TOutsideMode::OutsideIsFar);
    EXPECT_FALSE(map.Cell(3, 0).Cached) << "a build forgets the distances";
}

TEST(FadeMaskTest, ADiagonalDistanceIsRounded)
{
    TBitmap1 mask(12, 12);
    mask.SetBit(0, 0, false);
    TDistanceMap map = Built(mask, TOutsideMode::OutsideIsFar);
    TGrayScaleMap fade(12, 12);
    fade.FromDistanceMap(map, 10);
    // The entry at k is the level at distance k, so each check names the rounded distance rather
    // than a level.
    const std::vector<uint8_t> ramp = MakeSmoothStepTable(10, 255);
    EXPECT_EQ(fade.Level(3, 2), ramp[4]) << "sqrt 13 = 3.6 rounds to 4";
    EXPECT_EQ(fade.Level(5, 5), ramp[7]) << "sqrt 50 = 7.07";
    EXPECT_EQ(fade.Level(7, 7), ramp[10]) << "sqrt 98 = 9.9";
    EXPECT_EQ(fade.Level(8, 8), 255) << "128 > 10 x 10";
    EXPECT_EQ(fade.Level(10, 0), ramp[10]);
    EXPECT_EQ(fade.Level(11, 0), 255);
}

} // namespace
