// The image processor's two stages and the trimmer's maps: what each setter drops, the
// colour effects, trimming and fading over the back colour, and turning.

#include "PixelTestSupport.h"

#include "ImageEd/ImageEdAssert.h"
#include "ImageEd/ImageProcessor.h"
#include "ImageEd/LookupTables.h"

#include <gtest/gtest.h>
#include <functional>

using namespace pixels;

namespace {

// The processor over a source picture.
class ImageProcessorTest : public ::testing::Test {
protected:
    // Replaces the picture but keeps the other settings, so effects set earlier in a test still
    // apply to the new one.
    void Take(const TBitmap32& picture) { Processor.SetSource(picture); }
    // Asks for the stage anew on each call, so a change made by a setter just before is already in
    // the colour returned.
    TColor Adjusted(int x, int y) { return Processor.GetAdjusted()->PixelColor(x, y); }

    // GoogleTest makes a new fixture for each test, so each one starts from the defaults: no mask,
    // no effects, white back colour.
    TImageProcessor Processor;
};

TEST_F(ImageProcessorTest, WithoutEffectsBothStagesEqualTheSource)
{
    const auto source = Asymmetric(9, 6);
    Take(*source);
    EXPECT_EQ(FirstDifference(*Processor.GetAdjusted(), *source), "");
    EXPECT_EQ(FirstDifference(*Processor.GetResult(), *source), "");
    // This compares the objects, not their pixels; the two checks above have already shown the
    // pixels to be equal.
    EXPECT_NE(Processor.GetResult(), Processor.GetAdjusted()) << "the result is a copy";
    EXPECT_FALSE(Processor.NeedsTransparency());
}

TEST_F(ImageProcessorTest, HalftoneAndMonotoneColourThePicture)
{
    // The grey mean adds three truncated thirds: (30, 60, 90) gives 9 + 19 + 29 = 57, not 60. The
    // system colour has 0 in its low three bytes and so acts as a black tint.
    struct TCase {
        const char* Why;
        int Halftone;
        TColor Monotone;
        TColor In, Out;
    } cases[] = {
        {"halftone 128 lifts black", 128, NoMonotoneColor, clBlack, RGBColor(128, 128, 128)},
        {"halftone 128 keeps white", 128, NoMonotoneColor, clWhite, clWhite},
        {"a black monotone turns everything black", 0, clBlack, RGBColor(250, 200, 100), clBlack},
        {"a white monotone is the grey mean", 0, clWhite, RGBColor(30, 60, 90), RGBColor(57, 57, 57)},
        {"a red monotone keeps red only", 0, clRed, RGBColor(30, 60, 90), RGBColor(57, 0, 0)},
        {"a system colour counts by its low bytes", 0, static_cast<TColor>(0x80000000u), clWhite, clBlack},
    };
    // The processor keeps its settings from case to case, so each case sets both effects and
    // inherits neither.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        Take(*Plain(3, 3, c.In));
        Processor.SetHalftone(c.Halftone);
        Processor.SetMonotoneColor(c.Monotone);
        EXPECT_EQ(Adjusted(1, 1), c.Out);
        EXPECT_EQ(Processor.GetResult()->PixelColor(2, 2), c.Out);
    }
}

TEST_F(ImageProcessorTest, AFadeWithTheBorderCutFadesEveryEdgeToTheBackColour)
{
    const TColor back = RGBColor(0, 0, 255);
    // The picture is large enough for the middle to escape a fade of 20: (30, 25) is 25 steps from
    // the nearest cut, below the bottom edge.
    Take(*Plain(60, 50, clBlack));
    Processor.SetBackColor(back);
    Processor.SetFadeWidth(20);
    const std::vector<uint8_t> ramp = MakeSmoothStepTable(20, 255);
    for (int x : {0, 1, 5, 19}) {
        SCOPED_TRACE(x);
        const uint32_t h = ramp[x + 1]; // the border is one step outside
        // Black adds nothing to the blend, so only the back colour's share is left, divided by 256
        // rather than 255. At x = 19 the ramp has reached 255 and the share is 0.
        const TColor expected = RGBColor(0, 0, (255 * (255 - h)) / 256);
        EXPECT_EQ(Adjusted(x, 25), expected);
        EXPECT_EQ(Adjusted(59 - x, 25), expected) << "the right edge";
        EXPECT_EQ(Adjusted(30, x), expected) << "the top edge";
    }
    EXPECT_EQ(Adjusted(30, 25), clBlack) << "beyond the fade";
    EXPECT_FALSE(Processor.NeedsTransparency()) << "a fade alone needs no transparent colour";

    // There is no mask either, so no feature remains and the fade mask is 255 everywhere, even at
    // the corner.
    Processor.SetOutsideIsFar(true);
    EXPECT_EQ(Adjusted(0, 0), clBlack) << "nothing to fade toward";
    Take(*Plain(4, 4, back));
    // A shown pixel must differ from the back colour. Blue normally goes up by one, but at 255 it
    // can only go down, to 254.
    EXPECT_EQ(Adjusted(0, 0), RGBColor(0, 0, 254)) << "a pixel of the back colour is moved off it";
}

TEST_F(ImageProcessorTest, ATrimMaskCutsItsWhiteAwayAndNeedsTransparency)
{
    Take(*Asymmetric(8, 4));
    // Starts all black, which is the part kept; the two white bits set next are cut away.
    TBitmap1 mask(8, 4, false);
    mask.SetBit(0, 0, true);
    mask.SetBit(7, 3, true);
    Processor.SetTrimMask(&mask);
    // The cut-away pixels take the back colour, which is white unless set.
    EXPECT_EQ(Adjusted(0, 0), clWhite);
    EXPECT_EQ(Adjusted(7, 3), clWhite);
    EXPECT_EQ(Adjusted(3, 2), Asymmetric(8, 4)->PixelColor(3, 2));
    EXPECT_TRUE(Processor.NeedsTransparency());
    // The stored mask has cleared bits where the caller's was white, and cleared bits are what the
    // distance map measures from.
    EXPECT_FALSE(Processor.GetTrimMask()->Bit(0, 0)) << "kept inverted: the cut-away area is black";
    // Null takes the mask away, and with it the need for a transparent colour.
    Processor.SetTrimMask(nullptr);
    EXPECT_FALSE(Processor.NeedsTransparency());
    EXPECT_EQ(Adjusted(0, 0), Asymmetric(8, 4)->PixelColor(0, 0));
}

TEST_F(ImageProcessorTest, TurningByQuartersNeedsNoTransparencyOtherAnglesDo)
{
    const auto source = Asymmetric(10, 6);
    Take(*source);
    Processor.SetRotation(90);
    EXPECT_FALSE(Processor.NeedsTransparency());
    const auto quarter = Processor.GetResult();
    ASSERT_EQ(quarter->Width(), 6);
    ASSERT_EQ(quarter->Height(), 10);
    // The turn is clockwise on the screen: the bottom-left pixel moves to the top left, and the
    // top-right one to the bottom right.
    EXPECT_EQ(quarter->PixelColor(0, 0), source->PixelColor(0, 5));
    EXPECT_EQ(quarter->PixelColor(5, 9), source->PixelColor(9, 0));

    // At 45 degrees both sides come to about (40 + 20) x 0.707 = 42.4; the tolerance of 2 leaves
    // room for rounding at the edges.
    Take(*Plain(40, 20, clBlack));
    Processor.SetRotation(45);
    EXPECT_TRUE(Processor.NeedsTransparency());
    const auto turned = Processor.GetResult();
    EXPECT_NEAR(turned->Width(), 42, 2) << "cut to the turned picture's bounds";
    EXPECT_NEAR(turned->Height(), 42, 2);
    // The turned picture touches its bounds only near the middle of each side, so the corners show
    // the back colour.
    for (const TPoint corner : {TPoint{0, 0}, TPoint{turned->Width() - 1, 0}, TPoint{0, turned->Height() - 1},
                                TPoint{turned->Width() - 1, turned->Height() - 1}})
        EXPECT_EQ(turned->PixelColor(corner.X, corner.Y), clWhite) << corner.X << "," << corner.Y;
    EXPECT_EQ(turned->PixelColor(turned->Width() / 2, turned->Height() / 2), clBlack);
}

TEST_F(ImageProcessorTest, SizesThatDoNotMatchAreProgrammingErrors)
{
    Take(*Plain(8, 4, clWhite));
    const TBitmap1 wrong(8, 5);
    // Written as a try block because the message is checked too; without FAIL a call that threw
    // nothing would pass unnoticed.
    try {
        Processor.SetTrimMask(&wrong);
        FAIL() << "a mask of another size was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Programming Error");
    }
    TImageTrimmer trimmer;
    // The trimmer keeps the size it was given, so a picture one row short must be refused.
    trimmer.SetSize(8, 4);
    EXPECT_THROW(trimmer.RotateAndTrim(*Plain(8, 3, clWhite), 30), Exception);
}

TEST_F(ImageProcessorTest, AFailedBuildLeavesNoMapBehind)
{
    Take(*Plain(8, 4, clBlack));
    const TBitmap1 mask(8, 4);
    // The mask fits the 8 x 4 picture, so it is accepted here; the mismatch arises only with the
    // next picture.
    Processor.SetTrimMask(&mask);
    // A new picture of another size without its own mask: the old mask cannot be used.
    Take(*Plain(6, 6, clBlack));
    // SetSource itself does not refuse the old mask. The sizes are compared when the stage is
    // built, so the error comes from the getter.
    EXPECT_THROW(Processor.GetAdjusted(), EAssertionFailed);
    // Both maps must be gone after the failure, or a later build could take a map of the wrong
    // size for a finished one.
    EXPECT_EQ(Processor.Trimmer().DistanceMap(), nullptr);
    EXPECT_EQ(Processor.Trimmer().FadeMask(), nullptr);
    // The processor stays usable: once the mask is removed, the 6 x 6 picture builds normally.
    Processor.SetTrimMask(nullptr);
    EXPECT_EQ(Adjusted(5, 5), clBlack);
}

// Which stages and maps a setter leaves standing, told by the objects' identity.
TEST_F(ImageProcessorTest, EachSetterDropsExactlyTheStagesThatDependOnIt)
{
    const auto source = Asymmetric(12, 8);
    TBitmap1 mask(12, 8);
    mask.SetBit(3, 3, false);
    // The "unchanged" cases repeat the starting values below or the defaults, and must drop
    // nothing. Setting the same source or mask again still counts as a change. A new fade width
    // keeps the distance map, since distances do not depend on it, while a new outside mode
    // changes the distances and so both maps.
    struct TCase {
        const char* Why;
        std::function<void(TImageProcessor&)> Change;
        bool Adjusted, Result, DistanceMap, FadeMask; // true: built again
    } cases[] = {
        {"same source again", [&](TImageProcessor& p) { p.SetSource(*source); }, true, true, false, false},
        {"halftone", [](TImageProcessor& p) { p.SetHalftone(10); }, true, true, false, false},
        {"halftone unchanged", [](TImageProcessor& p) { p.SetHalftone(0); }, false, false, false, false},
        {"monotone", [](TImageProcessor& p) { p.SetMonotoneColor(clRed); }, true, true, false, false},
        {"monotone unchanged", [](TImageProcessor& p) { p.SetMonotoneColor(NoMonotoneColor); }, false, false, false,
         false},
        {"rotation", [](TImageProcessor& p) { p.SetRotation(30); }, false, true, false, false},
        {"rotation unchanged", [](TImageProcessor& p) { p.SetRotation(45); }, false, false, false, false},
        {"trim mask", [&](TImageProcessor& p) { p.SetTrimMask(&mask); }, true, true, true, true},
        {"fade width", [](TImageProcessor& p) { p.SetFadeWidth(7); }, true, true, false, true},
        {"fade width unchanged", [](TImageProcessor& p) { p.SetFadeWidth(3); }, false, false, false, false},
        {"outside is far", [](TImageProcessor& p) { p.SetOutsideIsFar(true); }, true, true, true, true},
        {"back colour", [](TImageProcessor& p) { p.SetBackColor(clRed); }, true, true, false, false},
        {"back colour unchanged", [](TImageProcessor& p) { p.SetBackColor(clWhite); }, false, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        // A new processor for each case keeps the change of one case from altering the starting
        // point of the next.
        TImageProcessor p;
        p.SetSource(*source);
        p.SetTrimMask(&mask);
        p.SetFadeWidth(3);
        p.SetRotation(45);
        const auto adjusted = p.GetAdjusted();
        const auto result = p.GetResult();
        const auto distances = p.Trimmer().DistanceMap();
        const auto fade = p.Trimmer().FadeMask();
        // If both maps were null, comparing them later would read as "left standing", so the test
        // stops here instead.
        ASSERT_NE(distances, nullptr);
        ASSERT_NE(fade, nullptr);
        c.Change(p);
        // The images are asked for before the maps are compared, because building the adjusted
        // image is what replaces dropped maps.
        EXPECT_EQ(p.GetAdjusted() != adjusted, c.Adjusted) << "adjusted image";
        EXPECT_EQ(p.GetResult() != result, c.Result) << "result";
        EXPECT_EQ(p.Trimmer().DistanceMap() != distances, c.DistanceMap) << "distance map";
        EXPECT_EQ(p.Trimmer().FadeMask() != fade, c.FadeMask) << "fade mask";
    }
}

} // namespace
