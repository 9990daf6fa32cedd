// The image editor's pixel library: ramps and the smooth step, colour matrices and their
// tables, the colour passes, composition over the back colour, rotation in 12-bit fixed
// point and the content bounds of a grey map.

#include "PixelTestSupport.h"

#include "ImageEd/BitmapGeometry.h"
#include "ImageEd/ColorMatrix.h"
#include "ImageEd/ImageEdAssert.h"
#include "ImageEd/PixelPasses.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace pixels;

namespace {

// Kept in long double, as the rotation functions are given their angles in that precision.
constexpr long double Pi = 3.1415926535897932385L;

// The product with Pi comes first, so the division by 180 is never an integer one.
long double Radians(int degrees)
{
    return degrees * Pi / 180;
}

TEST(LookupTablesTest, RampsAreExactAndTheByteRampIsClamped)
{
    // An entry is Start + k x Numerator / Denominator, truncated: 100 + 2 x 156 / 255 = 101.2
    // gives 101. The same ramp would end at 256 and is held at 255, and the falling one shows that
    // the numerator may be negative.
    struct TCase {
        const char* Why;
        int Start, Numerator, Denominator;
        std::vector<std::pair<int, int>> Entries; // k -> entry
    } cases[] = {
        {"identity", 0, 255, 255, {{0, 0}, {1, 1}, {128, 128}, {255, 255}}},
        {"from 100 up to 255", 100, 156, 255, {{0, 100}, {1, 100}, {2, 101}, {128, 178}, {255, 255}}},
        {"halftone 128", 128, 127, 255, {{0, 128}, {255, 255}, {100, 177}}},
        {"clamped above", 200, 510, 255, {{27, 254}, {28, 255}, {255, 255}}},
        {"clamped below, truncated toward zero", -10, 255, 255, {{0, 0}, {10, 0}, {11, 1}}},
        {"falling", 255, -255, 255, {{0, 255}, {255, 0}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        const TByteTable table = MakeByteRamp(c.Start, c.Numerator, c.Denominator);
        for (const auto& [k, entry] : c.Entries)
            EXPECT_EQ(table[k], entry) << "k = " << k;
    }
    // Signed entries beyond a byte must survive here: -50 + 510 = 460. Passes that add several
    // tables clamp only the sum.
    const TWordTable words = MakeWordRamp(-50, 510, 255);
    EXPECT_EQ(words[0], -50) << "the word ramp is not clamped";
    EXPECT_EQ(words[255], 460);
    EXPECT_EQ(MakeWordRamp(0, -7, 3)[1], -2) << "-7 / 3 truncates toward zero";
}

TEST(LookupTablesTest, TheSmoothStepRisesFromZeroToTheHeight)
{
    // The curve is 3t^2 - 2t^3 times the height, truncated. For k = 2 of 10, t = 0.2 gives 0.104 x
    // 255 = 26.5, so 26.
    EXPECT_EQ(MakeSmoothStepTable(10, 255), (std::vector<uint8_t>{0, 7, 26, 55, 89, 127, 165, 199, 228, 247, 255}));
    // The table has width + 1 entries, so width 0 still yields one, the level 0 of the cut itself.
    EXPECT_EQ(MakeSmoothStepTable(0, 255), std::vector<uint8_t>{0});
    EXPECT_EQ(MakeSmoothStepTable(1, 255), (std::vector<uint8_t>{0, 255}));
    const std::vector<uint8_t> widest = MakeSmoothStepTable(255, 255);
    ASSERT_EQ(widest.size(), 256u);
    EXPECT_EQ(widest.back(), 255);
    // Neighbouring entries may be equal, since truncation flattens the slow start and end of the
    // curve; they must just never fall.
    for (size_t k = 1; k < widest.size(); ++k)
        EXPECT_GE(widest[k], widest[k - 1]) << k;
    EXPECT_EQ(MakeSmoothStepTable(4, 100), (std::vector<uint8_t>{0, 15, 50, 84, 100}));
}

TEST(ColorMatrixTest, AThirdBecomesTheNumerator84InExtendedPrecision)
{
    const TColorMatrix grey = MakeMonotoneMatrix(255, 255, 255);
    EXPECT_EQ(grey[0][0], 1.0 / 3);
    // The double nearest to a third lies slightly below it. A product rounded to double climbs
    // back to 85, while extended precision keeps it just under, and truncation then gives 84.
    EXPECT_EQ(std::floor(255 * grey[0][0]), 85.0) << "plain double arithmetic would give 85";
    const TChannelTables tables = MatrixToChannelTables(grey);
    for (const TWordTable& table : tables) {
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[255], 84);
    }
    // An output channel is the sum of three table entries, one for each input channel, so the
    // offset is split among them. Each third is truncated: 100 starts each table at 33, and
    // together they give 99.
    const TChannelTables offset = MatrixToChannelTables(MakeScaleOffsetMatrix(100, 0.5));
    EXPECT_EQ(offset[0][0], 33) << "a third of the offset starts each table";
    EXPECT_EQ(offset[0][255], 33 + 127);
    EXPECT_EQ(offset[1][255], 33) << "off the diagonal the weight is 0";
}

TEST(ColorMatrixTest, TheProductAppliesTheRightMatrixFirst)
{
    // A green tint weighs each input by a third in row 1 and by 0 in row 0. The scale of 2 makes
    // the third 2/3, and the last column carries the offset of 10.
    const TColorMatrix product = MultiplyColorMatrix(MakeScaleOffsetMatrix(10, 2), MakeMonotoneMatrix(0, 255, 0));
    EXPECT_EQ(product[0][0], 0);
    EXPECT_DOUBLE_EQ(product[1][2], 2.0 / 3);
    EXPECT_EQ(product[1][3], 10);
    EXPECT_EQ(product[3][3], 1);
}

TEST(ColorPassTest, LevelsAndMonotoneGiveTheTabledColours)
{
    // In the first case 100 becomes 128 + 100 x 127 / 255 = 177, where 128 + 100 x 0.5 would be
    // 178. The darkest tint gives each table less than 1 and truncates to 0. Black with offset 128
    // gets 42 from each of three tables, hence 126.
    struct TCase {
        const char* Why;
        bool Monotone;
        TColor Tint;
        double Offset, Scale;
        TColor In, Out;
    } cases[] = {
        {"halftone 128 keeps white", false, 0, 128, 0.5, RGBColor(0, 255, 100), RGBColor(128, 255, 177)},
        {"no change", false, 0, 0, 1, RGBColor(30, 60, 90), RGBColor(30, 60, 90)},
        {"grey mean of (30, 60, 90) is 9 + 19 + 29", true, clWhite, 0, 1, RGBColor(30, 60, 90), RGBColor(57, 57, 57)},
        {"tint scales the mean", true, RGBColor(255, 0, 0), 0, 1, RGBColor(30, 60, 90), RGBColor(57, 0, 0)},
        {"darkest tint with no halftone is black", true, 0x010101, 0, 1, clWhite, clBlack},
        {"monotone with halftone 128", true, clWhite, 128, 0.5, clBlack, RGBColor(126, 126, 126)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        auto image = Plain(3, 2, c.In);
        // The target starts black and the rectangle leaves out column 0, so a write outside it
        // shows whenever the result is not black.
        auto target = Plain(3, 2, clBlack);
        if (c.Monotone)
            AdjustMonotone(*target, {1, 0, 3, 2}, *image, GetRValue(c.Tint), GetGValue(c.Tint), GetBValue(c.Tint),
                           c.Offset, c.Scale, {0, 0});
        else
            AdjustLevels(*target, {1, 0, 3, 2}, *image, c.Offset, c.Scale, {0, 0});
        EXPECT_EQ(target->PixelColor(2, 1), c.Out);
        EXPECT_EQ(target->PixelColor(0, 0), clBlack) << "outside the rectangle";
    }
}

TEST(ColorPassTest, ChannelTablesMapEachByteOnItsOwnAndReadBeforeWriting)
{
    auto image = Asymmetric(4, 3);
    // Saved first, because the pass below uses the same bitmap as source and target and overwrites
    // it.
    const TColor before = image->PixelColor(2, 1);
    TByteTable invert;
    for (int k = 0; k < 256; ++k)
        invert[k] = static_cast<uint8_t>(255 - k);
    const TByteTable identity = MakeByteRamp(0, 255, 255);
    const TByteTable zero = MakeByteRamp(0, 0, 255);
    // The three tables come in the order blue, green, red: the inverted channel in the result is
    // blue, and the zeroed one is red.
    ApplyChannelTables(*image, image->Bounds(), *image, invert, identity, zero, {0, 0});
    EXPECT_EQ(image->PixelColor(2, 1), RGBColor(0, GetGValue(before), 255 - GetBValue(before)));
    // QImage returns alpha in the top eight bits, and a table wrongly applied to it would change
    // the 0xFF.
    EXPECT_EQ(image->Image().pixel(2, 1) >> 24, 0xFFu) << "the fourth byte is never written";
}

TEST(ColorPassTest, AMatrixSumAboveOrBelowTheByteIsClamped)
{
    auto image = Plain(1, 1, RGBColor(200, 100, 0));
    TColorMatrix m = MakeScaleOffsetMatrix(0, 2);
    // Rows are outputs and columns inputs, in the order red, green, blue. Blue becomes 2 x 0 - 200
    // = -200 and is held at 0, while red becomes 400 and is held at 255.
    m[2][0] = -1; // blue = 2 blue - red
    ApplyColorMatrixTables(*image, image->Bounds(), *image, MatrixToChannelTables(m), {0, 0});
    EXPECT_EQ(image->PixelColor(0, 0), RGBColor(255, 200, 0));
    // Without a negative weight only the upper limit can be passed, and it must still hold: 2 x
    // 200 gives 255, and 2 x 10 stays 20.
    auto bright = Plain(1, 1, RGBColor(200, 100, 10));
    ApplyColorMatrixTables(*bright, bright->Bounds(), *bright, MatrixToChannelTables(MakeScaleOffsetMatrix(0, 2)),
                           {0, 0});
    EXPECT_EQ(bright->PixelColor(0, 0), RGBColor(255, 200, 20)) << "no negative weight, still clamped";
}

TEST(ColorPassTest, TheGuardsRefuseRectanglesOutsideTheImages)
{
    auto small = Plain(4, 4, clWhite);
    auto other = Plain(2, 2, clWhite);
    // The first two rectangles leave the target, on the right and on the left; the next two fit
    // the target but leave the source.
    EXPECT_THROW(AdjustLevels(*small, {0, 0, 5, 4}, *small, 0, 1, {0, 0}), EAssertionFailed);
    EXPECT_THROW(AdjustLevels(*small, {-1, 0, 2, 2}, *small, 0, 1, {0, 0}), EAssertionFailed);
    EXPECT_THROW(AdjustLevels(*small, {0, 0, 3, 3}, *other, 0, 1, {0, 0}), EAssertionFailed) << "too big a source";
    // The last argument is the source pixel for the rectangle's top left. Starting at x = 1, two
    // columns would reach past a source 2 wide.
    EXPECT_THROW(AdjustLevels(*small, {0, 0, 2, 2}, *other, 0, 1, {1, 0}), EAssertionFailed);
    // The source point does not follow the target rectangle: the whole 2 x 2 source lands in the
    // far corner, an exact fit on both sides.
    EXPECT_NO_THROW(AdjustLevels(*small, {2, 2, 4, 4}, *other, 0, 1, {0, 0}));
    // No FAIL is needed here, as the first check has already required this same call to throw.
    // This one looks only at the text, which must name the source folder of the guard.
    try {
        AdjustLevels(*small, {0, 0, 5, 4}, *small, 0, 1, {0, 0});
    } catch (const EAssertionFailed& e) {
        EXPECT_NE(std::string(e.what()).find("src/ImageEd/"), std::string::npos) << e.what();
    }
}

TEST(ComposeTest, TheMaskBlendsTheImageOverTheBackColour)
{
    // A blend is (image x level + back x (255 - level)) / 256, but levels 0 and 255 give the plain
    // colours. If a visible pixel comes out equal to the back colour, its blue moves by one, so
    // that it can be told from a cut-away one. (41 x 100 + 40 x 155) / 256 truncates to 40, the
    // back, and blue becomes 41; 40 x 255 / 256 gives 39 and needs no move.
    struct TCase {
        const char* Why;
        uint8_t Level;
        TColor Image, Back, Out;
    } cases[] = {
        {"cut away", 0, RGBColor(10, 20, 30), RGBColor(200, 100, 50), RGBColor(200, 100, 50)},
        {"shown", 255, RGBColor(10, 20, 30), RGBColor(200, 100, 50), RGBColor(10, 20, 30)},
        {"half: div 256", 128, RGBColor(10, 20, 30), RGBColor(200, 100, 50),
         RGBColor((10 * 128 + 200 * 127) / 256, (20 * 128 + 100 * 127) / 256, (30 * 128 + 50 * 127) / 256)},
        {"white on white is nudged", 255, clWhite, clWhite, RGBColor(255, 255, 254)},
        {"a blend equal to the back goes up in blue", 100, RGBColor(41, 41, 41), RGBColor(40, 40, 40),
         RGBColor(40, 40, 41)},
        {"a blend near the back stays", 100, RGBColor(40, 40, 40), RGBColor(40, 40, 40), RGBColor(39, 39, 39)},
        {"the back colour itself where cut away", 0, clWhite, clWhite, clWhite},
        {"back colour other than white", 255, RGBColor(1, 2, 3), RGBColor(1, 2, 3), RGBColor(1, 2, 4)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        auto image = Plain(2, 2, c.Image);
        TGrayScaleMap mask(3, 3, c.Level);
        // The rectangle is the single pixel (1, 1). The two points at the end say where to start
        // reading in the source and in the mask; {2, 2} is the last pixel of the 3 x 3 mask.
        ComposeOverColor(*image, {1, 1, 2, 2}, *image, mask, c.Back, {1, 1}, {2, 2});
        EXPECT_EQ(image->PixelColor(1, 1), c.Out);
        EXPECT_EQ(image->PixelColor(0, 0), c.Image) << "outside the rectangle";
    }
}

TEST(GeometryTest, RotatedBoundsCoverTheTurnedCorners)
{
    // The corners turned are pixels, so the far one is (Right - 1, Bottom - 1), and 1 is added
    // after rounding. For the quarter turn (3, 2) goes to (-2, 3), which gives {-2, 0, 1, 4}. At
    // 30 degrees the corner (10, 6) lands at y = 10.2, hence a bottom of 11.
    struct TCase {
        const char* Why;
        TPoint Centre;
        TRect Source;
        TPoint Origin;
        int Degrees;
        TRect Bounds;
    } cases[] = {
        {"no turn", {0, 0}, {0, 0, 4, 3}, {0, 0}, 0, {0, 0, 4, 3}},
        {"a quarter: width and height swap", {0, 0}, {0, 0, 4, 3}, {0, 0}, 90, {-2, 0, 1, 4}},
        {"a half turn", {0, 0}, {0, 0, 4, 3}, {0, 0}, 180, {-3, -2, 1, 1}},
        {"moved to the centre", {10, 20}, {2, 2, 6, 5}, {2, 2}, 0, {10, 20, 14, 23}},
        {"30 degrees", {0, 0}, {0, 0, 11, 7}, {0, 0}, 30, {-3, 0, 10, 11}},
        {"-45 degrees", {0, 0}, {0, 0, 3, 1}, {0, 0}, -45, {0, -1, 2, 1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        EXPECT_EQ(RotatedBounds(c.Centre, c.Source, c.Origin, Radians(c.Degrees)), c.Bounds);
    }
    // The arguments after the point are the cosine and the sine. 0.5 rounds to 0 and 1.5 to 2, so
    // rounding halves up or away from zero would fail the first check.
    EXPECT_EQ(RotatePoint({1, 1}, 0.5L, 0), TPoint(0, 0)) << "halves go to even";
    EXPECT_EQ(RotatePoint({3, 3}, 0.5L, 0), TPoint(2, 2));
    EXPECT_EQ(RotatePoint({3, 1}, 0, 1), TPoint(-1, 3));
}

// The rotation formula evaluated on its own for every pixel: the source position in 1/4096
// pixel, written when it lies within the source rectangle, neighbours past the bitmap read
// as 0 (their weight is 0 there).
template <class TMap>
void TurnPixelByPixel(TMap& target, const TPoint& centre, const TMap& source, const TRect& rect, const TPoint& origin,
                      long double angle, int channels, int bytes)
{
    // 4096 stands for 1.0. The factors are rounded to whole steps before use, so the reference has
    // the same small angle error as the code it checks.
    const int64_t c = static_cast<int16_t>(std::nearbyintl(std::cos(angle) * 4096));
    const int64_t s = static_cast<int16_t>(std::nearbyintl(std::sin(angle) * 4096));
    const TRect drawn = IntersectRects(RotatedBounds(centre, rect, origin, angle), target.Bounds());
    // A neighbour just past the last column or row is asked for even when its weight is 0, so the
    // read has to be guarded.
    const auto at = [&](int x, int y, int channel) -> uint64_t {
        return x < source.Width() && y < source.Height() ? source.Row(y)[x * bytes + channel] : 0;
    };
    for (int y = drawn.Top; y < drawn.Bottom; ++y)
        for (int x = drawn.Left; x < drawn.Right; ++x) {
            // Works backwards, from the target pixel to its place in the source, so no target
            // pixel is left as a hole. The centre maps exactly onto the origin.
            const int64_t u = c * (x - centre.X) + s * (y - centre.Y) + origin.X * 4096;
            const int64_t v = -s * (x - centre.X) + c * (y - centre.Y) + origin.Y * 4096;
            // The limits are the first and last pixel themselves, both included. A position beyond
            // the last one is skipped rather than blended with what lies outside the rectangle.
            if (u < rect.Left * 4096 || u > (rect.Right - 1) * 4096 || v < rect.Top * 4096 ||
                v > (rect.Bottom - 1) * 4096)
                continue;
            // The check above leaves no negative positions, so the division rounds down and the
            // remainder is a fraction from 0 to 4095.
            const int ix = static_cast<int>(u / 4096), iy = static_cast<int>(v / 4096);
            const uint64_t a = u % 4096, b = v % 4096;
            for (int ch = 0; ch < channels; ++ch) {
                // The four weights add up to 4096 x 4096 = 2^24, so the shift by 24 divides by
                // their total. The sum can reach 255 x 2^24, which needs more than a signed 32-bit
                // value.
                const uint64_t sum = at(ix, iy, ch) * (4096 - a) * (4096 - b) + at(ix + 1, iy, ch) * a * (4096 - b) +
                                     at(ix, iy + 1, ch) * (4096 - a) * b + at(ix + 1, iy + 1, ch) * a * b;
                target.Row(y)[x * bytes + ch] = static_cast<uint8_t>(sum >> 24);
            }
        }
}

TEST(RotationTest, RotateIntoEqualsTheFormulaPixelByPixel)
{
    const auto source = Asymmetric(13, 7);
    TGrayScaleMap grey(13, 7);
    // Levels change from pixel to pixel, so a swapped neighbour or weight shows. The cast wraps
    // large values: (12, 6) gives 294, stored as 38.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            grey.Row(y)[x] = static_cast<uint8_t>(x * 19 + y * 11);
    // Reaching the bitmap's last column and row, so the guarded neighbours are read.
    const TRect rect{2, 1, 13, 7};
    // The origin is not the middle of the rectangle, so a mix-up of the two would move the picture
    // and fail the comparison.
    const TPoint origin{5, 3};
    const TPoint centre{20, 19};
    // Covers quarter and half turns, both directions and a small angle, so sine and cosine take
    // either sign and also the value 0.
    for (int degrees : {30, 90, 120, 180, -60, -150, 7}) {
        SCOPED_TRACE(degrees);
        const long double angle = Radians(degrees);
        auto turned = Plain(40, 40, RGBColor(1, 2, 3));
        auto expected = Plain(40, 40, RGBColor(1, 2, 3));
        const TRect drawn = turned->RotateInto(centre, *source, rect, origin, angle);
        // Three channels are compared in pixels of four bytes; the grey map below uses one of one.
        TurnPixelByPixel(*expected, centre, *source, rect, origin, angle, 3, 4);
        EXPECT_EQ(drawn, IntersectRects(RotatedBounds(centre, rect, origin, angle), turned->Bounds()));
        EXPECT_EQ(FirstDifference(*turned, *expected), "");
        // Counts the pixels that lost the fill colour, since two pictures with nothing drawn would
        // also be equal. The limit is 49 of the 66 source pixels, because positions just beyond
        // the edge pixels are dropped.
        int written = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                written += turned->PixelColor(x, y) != RGBColor(1, 2, 3);
        EXPECT_GT(written, 11 * 6 * 3 / 4) << "most of the 11 x 6 source lands";

        TGrayScaleMap greyTurned(40, 40, 7), greyExpected(40, 40, 7);
        greyTurned.RotateInto(centre, grey, rect, origin, angle);
        TurnPixelByPixel(greyExpected, centre, grey, rect, origin, angle, 1, 1);
        EXPECT_TRUE(greyTurned.Image() == greyExpected.Image());
    }
}

TEST(RotationTest, TheTargetIsClippedToItsBitmap)
{
    const auto source = Asymmetric(10, 10);
    // The source's middle is placed on the target's corner (0, 0), so much of the turned picture
    // falls left of or above the bitmap and must be cut off.
    auto turned = Plain(6, 6, clBlack);
    auto expected = Plain(6, 6, clBlack);
    EXPECT_EQ(turned->RotateInto({0, 0}, *source, source->Bounds(), {5, 5}, Radians(30)), TRect(0, 0, 6, 6));
    TurnPixelByPixel(*expected, {0, 0}, *source, source->Bounds(), {5, 5}, Radians(30), 3, 4);
    EXPECT_EQ(FirstDifference(*turned, *expected), "");
    // The target is clipped, but a source rectangle one column too wide is refused, even without a
    // turn.
    EXPECT_THROW(turned->RotateInto({0, 0}, *source, {0, 0, 11, 10}, {0, 0}, 0), EAssertionFailed)
        << "the source rectangle must lie inside the source";
}

TEST(RotationTest, NoTurnCopiesTheRectangleAndAQuarterTurnIsExact)
{
    const auto source = Asymmetric(9, 5);
    const auto copy = TBitmap32::RotateToNew(*source, {2, 1, 7, 5}, clBlack, 0);
    EXPECT_EQ(FirstDifference(*copy, *source->Part({2, 1, 7, 5})), "");

    // The cosine of 90 degrees rounds to 0 and the sine to 4096, so each position falls on a whole
    // pixel and nothing is blended.
    const auto quarter = TBitmap32::RotateToNew(*source, source->Bounds(), clBlack, Radians(90));
    ASSERT_EQ(quarter->Width(), 5);
    ASSERT_EQ(quarter->Height(), 9);
    // Column x of the result is source row 4 - x: (0, 0) comes from the bottom-left pixel (0, 4).
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(quarter->PixelColor(x, y), source->PixelColor(y, 4 - x)) << x << "," << y;
    const auto half = TBitmap32::RotateToNew(*source, source->Bounds(), clBlack, Radians(180));
    EXPECT_EQ(half->PixelColor(0, 0), source->PixelColor(8, 4));
}

TEST(RotationTest, AWhitePictureTurnedStaysWhiteInside)
{
    const auto white = Plain(60, 40, clWhite);
    const auto turned = TBitmap32::RotateToNew(*white, white->Bounds(), clBlack, Radians(30));
    int inside = 0;
    for (int y = 0; y < turned->Height(); ++y)
        for (int x = 0; x < turned->Width(); ++x) {
            const TColor c = turned->PixelColor(x, y);
            // Black occurs only as the fill, so these pixels lie outside the turned picture. Any
            // other colour must be pure white: even a slightly grey edge would mean that the fill
            // was blended in or the weights fell short.
            if (c == clBlack)
                continue;
            ++inside;
            // 255 x 4096 x 4096 overflows a 32-bit signed sum.
            ASSERT_EQ(c, clWhite) << x << "," << y;
        }
    // Without this count an all-black result would pass the loop. At least 2160 of the 2400 pixels
    // must land.
    EXPECT_GT(inside, 60 * 40 * 9 / 10);
    EXPECT_EQ(turned->PixelColor(0, 0), clBlack) << "the corners get the fill";
}

TEST(GrayScaleMapTest, ContentBoundsHoldEveryOtherLevel)
{
    TGrayScaleMap map(8, 6, 0);
    EXPECT_EQ(map.FindContentBounds(map.Bounds(), 0), TRect(0, 0, 0, 0));
    EXPECT_EQ(map.FindContentBounds({2, 3, 8, 6}, 0), TRect(2, 3, 2, 3)) << "empty at rect's top-left";
    map.Row(1)[5] = 9;
    map.Row(4)[2] = 255;
    // Right and bottom are exclusive: the pixels (5, 1) and (2, 4) give columns 2 to 5 and rows 1
    // to 4, so {2, 1, 6, 5}.
    EXPECT_EQ(map.FindContentBounds(map.Bounds(), 0), TRect(2, 1, 6, 5));
    // Starting at x = 3 leaves out the pixel at (2, 4), so only the one at (5, 1) counts.
    EXPECT_EQ(map.FindContentBounds({3, 0, 8, 6}, 0), TRect(5, 1, 6, 2));
    // With 255 as the blank level the zeros become content. The one blank pixel lies inside and
    // does not shrink the bounds.
    EXPECT_EQ(map.FindContentBounds(map.Bounds(), 255), TRect(0, 0, 8, 6));
}

TEST(MaskTest, InversionAndReductionToBlackAndWhite)
{
    // Ten pixels a row do not fill whole bytes, so the second byte of a row is in use as well.
    QImage picture(10, 2, QImage::Format_ARGB32);
    picture.fill(qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(200, 200, 200));
    picture.setPixel(2, 0, qRgb(100, 100, 100));
    // The colour here is black with alpha 0, so only the alpha can make this pixel white in the
    // mask.
    picture.setPixel(9, 1, qRgba(0, 0, 0, 0));
    const auto mask = TBitmap1::FromImage(picture);
    EXPECT_EQ(mask->RowBytes(), 2);
    EXPECT_TRUE(mask->Bit(1, 0));
    EXPECT_FALSE(mask->Bit(2, 0));
    EXPECT_TRUE(mask->Bit(9, 1)) << "transparent counts as white";
    // The leftmost pixel is the highest bit of a byte, so pixel 1 alone gives 0x40.
    EXPECT_EQ(mask->Row(0)[0], 0x40);

    // Deliberately of another size: AssignInverted takes over the size of its source.
    TBitmap1 inverted(1, 1);
    inverted.AssignInverted(*mask);
    EXPECT_EQ(inverted.Width(), 10);
    EXPECT_FALSE(inverted.Bit(1, 0));
    EXPECT_TRUE(inverted.Bit(2, 0));
    // Source and target are the same object here, so a resize that cleared the bits before they
    // were read would lose the mask.
    inverted.AssignInverted(inverted);
    EXPECT_TRUE(inverted.Bit(1, 0)) << "inverting itself twice gives the mask back";

    // The part starts at bit 1, not on a byte boundary, so its bits have to be shifted to the
    // front.
    const auto part = mask->Part({1, 0, 3, 2});
    EXPECT_TRUE(part->Bit(0, 0));
    EXPECT_FALSE(part->Bit(1, 0));
    // One bit is set before the merge and another comes from the part. Both must be there
    // afterwards, and a bit clear in both must stay clear.
    TBitmap1 ored(2, 2, false);
    ored.SetBit(1, 1, true);
    ored.OrWith(*part);
    EXPECT_TRUE(ored.Bit(0, 0));
    EXPECT_TRUE(ored.Bit(1, 1));
    EXPECT_FALSE(ored.Bit(1, 0));
}

} // namespace
