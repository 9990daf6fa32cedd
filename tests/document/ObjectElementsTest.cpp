/*
 * Draws document elements into small in-memory images, or records them, and checks pixels and
 * boxes against sizes worked out from millimetres. The element tests go mainly through Render,
 * which paints one element at a chosen resolution, saves the picture and returns the image for
 * IsColour and CountColour to probe. For whole drawing objects, RecordedBoxes reads back what a
 * TGraphicsRecorder collected, so placement can be compared without pixel rounding. Pixel
 * rectangles are half-open: the last pixel of a box is at Right - 1 and Bottom - 1.
 */
#include "DocumentTestClasses.h"

#include "document/DrawingContext.h"
#include "document/ObjectElements.h"
#include "foundation/GraphicsRecorder.h"
#include "support/PixelSupport.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const auto Px = PixelsOfMm;

QImage FilledImage(int w, int h, int dpi, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    // QImage keeps its resolution in dots per metre. Adding 0.5 before the cast rounds to nearest:
    // 96 dpi gives 3779.5, stored as 3780, and 300 dpi gives 11811.
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    return image;
}

bool IsColour(const QImage& image, int x, int y, QRgb colour)
{
    return (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
}

int CountColour(const QImage& image, const TRect& r, QRgb colour)
{
    // Right and Bottom are exclusive and nothing is clipped to the image, so callers must pass a
    // rectangle that lies within it; an empty or inverted one counts 0.
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            n += IsColour(image, x, y, colour) ? 1 : 0;
    return n;
}

// Draws one element at dpi through a canvas wrapper and keeps a PNG for a person to look at.
QImage Render(std::unique_ptr<TGraphicsElement> element, int w, int h, int dpi, const QString& name,
              QColor background = Qt::white)
{
    QImage image = FilledImage(w, h, dpi, background);
    {
        // The inner block destroys the wrapper and then the canvas before the image is saved and
        // returned, so neither still refers to it when its pixels are read.
        TCanvas canvas(&image);
        TCanvasWrapper wrapper(canvas, {0, 0}, FloatPoint(dpi, dpi));
        wrapper.drawElement(std::move(element));
    }
    SaveTestPicture(image, name);
    return image;
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGray = qRgb(128, 128, 128);
const QRgb kSilver = qRgb(192, 192, 192);

class InvalidMarkerAtResolution : public ::testing::TestWithParam<int> {};

TEST_P(InvalidMarkerAtResolution, CrossWithoutMessage)
{
    const int dpi = GetParam();
    const TFloatRect box = FloatRect(2, 2, 22, 12);
    const QImage image = Render(std::make_unique<TInvalidElement>(box, ""), Px(25, dpi), Px(15, dpi), dpi,
                                QStringLiteral("invalid-cross-%1dpi").arg(dpi));
    const TRect r{Px(2, dpi), Px(2, dpi), Px(22, dpi), Px(12, dpi)};
    // Outline corners and both diagonals' ends, red.
    EXPECT_TRUE(IsColour(image, r.Left, r.Top, kRed));
    EXPECT_TRUE(IsColour(image, r.Right - 1, r.Bottom - 1, kRed));
    EXPECT_TRUE(IsColour(image, r.Left, r.Bottom - 1, kRed));
    EXPECT_TRUE(IsColour(image, r.Right - 1, r.Top, kRed));
    // The middle of the first diagonal.
    const int mx = r.Left + (r.Width() - 1) / 2;
    // When the end pixels are an odd distance apart the middle falls between two: the integer
    // division above rounds down and lround rounds up, so a box of 76 by 38 pixels is probed 37
    // across and 19 down. The loop also accepts red one row above or below, since either neighbour
    // may have been drawn.
    const int my = r.Top + static_cast<int>(std::lround((r.Height() - 1) * 0.5));
    int nearRed = 0;
    for (int dy = -1; dy <= 1; ++dy)
        nearRed += IsColour(image, mx, my + dy, kRed) ? 1 : 0;
    EXPECT_GE(nearRed, 1);
    // Nothing outside the box, and the inside stays mostly white (a thin cross, no fill).
    EXPECT_EQ(CountColour(image, {0, 0, image.width(), r.Top}, kRed), 0);
    EXPECT_EQ(CountColour(image, {r.Right, 0, image.width(), image.height()}, kRed), 0);
    const TRect inside{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    EXPECT_GT(CountColour(image, inside, kWhite), inside.Width() * inside.Height() * 3 / 4);
}

TEST_P(InvalidMarkerAtResolution, MessageStaysInsideTheBox)
{
    const int dpi = GetParam();
    const TFloatRect box = FloatRect(2, 2, 42, 12);
    const QImage image = Render(std::make_unique<TInvalidElement>(box, Sjis("データ不正")), Px(45, dpi),
                                Px(15, dpi), dpi, QStringLiteral("invalid-message-%1dpi").arg(dpi));
    const TRect r{Px(2, dpi), Px(2, dpi), Px(42, dpi), Px(12, dpi)};
    const TRect inside{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    // Red text pixels (allowing anti-aliased shades) inside, none outside, no diagonals.
    int reddish = 0;
    for (int y = inside.Top; y < inside.Bottom; ++y)
        for (int x = inside.Left; x < inside.Right; ++x) {
            const QColor c = image.pixelColor(x, y);
            reddish += (c.red() > 150 && c.green() < 120 && c.blue() < 120) ? 1 : 0;
        }
    EXPECT_GT(reddish, 10);
    EXPECT_FALSE(IsColour(image, inside.Left + 1, inside.Top + 1, kRed)) << "no diagonal with a message";
    EXPECT_EQ(CountColour(image, {0, r.Bottom, image.width(), image.height()}, kRed), 0);
    // The text is at most 20 pixels tall, centred vertically.
    int top = -1, bottom = -1;
    for (int y = inside.Top; y < inside.Bottom; ++y)
        for (int x = inside.Left; x < inside.Right; ++x)
            if (!IsColour(image, x, y, kWhite)) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    // Without ink both values stay at -1 and the height would come out as 1, which passes the
    // limit below, so the test has to stop here.
    ASSERT_GE(top, 0);
    EXPECT_LE(bottom - top + 1, TInvalidElement::MaxMessageHeight);
}

// The 10 mm box is about 38 pixels high at 96 dpi and about 118 at 300, so the message's limit in
// pixels is tried in a low box and in a tall one.
INSTANTIATE_TEST_SUITE_P(TwoResolutions, InvalidMarkerAtResolution, ::testing::Values(96, 300));

TEST(ObjectElements, PlaceholderHatchesAndCentresItsCaption)
{
    const int dpi = 96;
    // A yellow background keeps three things apart: grey hatching, the white caption cell and the
    // pixels the element left untouched.
    const QColor yellow(255, 255, 0);
    const QImage image = Render(std::make_unique<TDrawEmptyObjElement>(FloatRect(1, 1, 61, 21), Sjis("画像なし"), false),
                                Px(65, dpi), Px(25, dpi), dpi, QStringLiteral("placeholder"), yellow);
    const TRect r{Px(1, dpi), Px(1, dpi), Px(61, dpi), Px(21, dpi)};
    EXPECT_TRUE(IsColour(image, r.Left, r.Top, kGray));
    EXPECT_TRUE(IsColour(image, r.Right - 1, r.Bottom - 1, kGray));
    const TRect inside{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    EXPECT_GT(CountColour(image, inside, kGray), 50) << "grey hatching";
    EXPECT_GT(CountColour(image, inside, yellow.rgb()), 50) << "the hatch is not a fill";
    // The caption's white cell, centred.
    int l = image.width(), t = image.height(), rt = -1, b = -1;
    for (int y = inside.Top; y < inside.Bottom; ++y)
        for (int x = inside.Left; x < inside.Right; ++x)
            if (IsColour(image, x, y, kWhite)) {
                l = std::min(l, x);
                t = std::min(t, y);
                rt = std::max(rt, x);
                b = std::max(b, y);
            }
    ASSERT_GE(rt, 0) << "a caption was drawn";
    // Compares the free space on both sides of the cell, counting Right - 1 as the last column of
    // the box; the tolerance of two pixels leaves room for an odd remainder and rounding.
    EXPECT_LE(std::abs((l - r.Left) - (r.Right - 1 - rt)), 2);
    EXPECT_LE(std::abs((t - r.Top) - (r.Bottom - 1 - b)), 2);
}

TEST(ObjectElements, PlaceholderCaptionThatNeverFitsIsLeftOut)
{
    const QColor yellow(255, 255, 0);
    // About 10 x 40 pixels: four vertical characters fit at a small size; 4 x 4 fits nothing.
    const QImage tall = Render(std::make_unique<TDrawEmptyObjElement>(FloatRect(1, 1, 3.6f, 12), Sjis("未設定値"), true),
                               40, 60, 96, QStringLiteral("placeholder-vertical"), yellow);
    const TRect tr{Px(1, 96), Px(1, 96), Px(3.6, 96), Px(12, 96)};
    const int white = CountColour(tall, {tr.Left + 1, tr.Top + 1, tr.Right - 1, tr.Bottom - 1}, kWhite);
    EXPECT_GT(white, 0) << "a small size fits below the 10-pixel width";

    const QImage tiny = Render(std::make_unique<TDrawEmptyObjElement>(FloatRect(1, 1, 2.2f, 2.2f), Sjis("未設定"), false),
                               20, 20, 96, QStringLiteral("placeholder-tiny"), yellow);
    // The box is only 1.2 mm a side, about 4.5 pixels. On yellow, a white pixel anywhere would
    // mean that a caption cell had been painted.
    EXPECT_EQ(CountColour(tiny, {0, 0, 20, 20}, kWhite), 0);
}

TEST(ObjectElements, PlaceholderOutsideTheClipDrawsNothing)
{
    QImage image = FilledImage(100, 100, 96, Qt::white);
    {
        TCanvas canvas(&image);
        TCanvasWrapper wrapper(canvas, {0, 0}, FloatPoint(96, 96), TRect{80, 80, 100, 100});
        wrapper.drawElement(std::make_unique<TDrawEmptyObjElement>(FloatRect(1, 1, 10, 10), "A", false));
    }
    EXPECT_EQ(CountColour(image, {0, 0, 100, 100}, kGray), 0);
}

TEST(ObjectElements, SplitsShiftJisCharacters)
{
    // Six bytes give four characters: A and the half-width kana take one byte each, the other two
    // take two.
    const auto chars = SplitSjisCharacters(Sjis("Aあｱ漢"));
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[1], Sjis("あ"));
    EXPECT_EQ(chars[2].size(), 1u) << "half-width kana is one byte";
    EXPECT_EQ(SplitSjisCharacters("\x82").size(), 1u) << "a lone lead byte at the end";
}

class PrintOnTest : public ::testing::Test {
protected:
    TTestClassRegistry classes;
};

// Lists the boxes in recording order, so a test can check drawing order as well as position.
// Records of other kinds are skipped, so an index here matches one in Records only if nothing
// before it was skipped.
std::vector<TFloatRect> RecordedBoxes(const TGraphicsRecorder& recorder)
{
    std::vector<TFloatRect> boxes;
    for (const auto& record : recorder.Records) {
        auto* element = dynamic_cast<TGraphicsRecord*>(record.get());
        if (!element)
            continue;
        TFloatRect box;
        element->Element->getDrawingBox(box);
        boxes.push_back(box);
    }
    return boxes;
}

// Objects are in 1/100 mm and recorded elements in millimetres: the second child, (2000, 0, 3000,
// 500), becomes (20, 0, 30, 5), and the origin (10, 20) moves it to (30, 20, 40, 25). With a
// context that has no TObjFrameContext the same call records nothing.
TEST_F(PrintOnTest, FramesOnlyWhenTheContextAsksAndGroupsDrawTheLastChildFirst)
{
    TDrawGroup group;
    group.AddChild(NewBox(0, 0, 1000, 1000));
    group.AddChild(NewBox(2000, 0, 3000, 500));

    TGraphicsRecorder plain;
    TDrawingContext noFrames;
    group.PrintOn(plain, FloatPoint(10, 20), noFrames);
    EXPECT_TRUE(plain.IsEmpty());

    TGraphicsRecorder recorder;
    TDrawingContext context;
    context.AddExtension(std::make_unique<TObjFrameContext>(true));
    group.PrintOn(recorder, FloatPoint(10, 20), context);
    const auto boxes = RecordedBoxes(recorder);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], FloatRect(30, 20, 40, 25)) << "the last child first, moved by the origin";
    EXPECT_EQ(boxes[1], FloatRect(10, 20, 20, 30));
    EXPECT_NE(dynamic_cast<TDrawObjFrameElement*>(
                  dynamic_cast<TGraphicsRecord&>(*recorder.Records[0]).Element.get()),
              nullptr);

    QImage image = FilledImage(200, 150, 96, Qt::white);
    {
        TCanvas canvas(&image);
        recorder.ReplayAll(canvas, FloatPoint(96, 96), FloatPoint(0, 0));
    }
    EXPECT_TRUE(IsColour(image, Px(10, 96), Px(20, 96), kSilver));
}

TEST_F(PrintOnTest, PrintInvalidAddsTheMarkerForTheFrame)
{
    // This frame is (1, 2, 11, 7) in millimetres, and the origin (5, 5) moves it to (6, 7, 16,
    // 12).
    auto box = NewBox(100, 200, 1100, 700);
    TGraphicsRecorder recorder;
    box->PrintInvalid(recorder, FloatPoint(5, 5), Sjis("エラー"));
    ASSERT_EQ(recorder.Count(), 1u);
    auto* element = dynamic_cast<TInvalidElement*>(dynamic_cast<TGraphicsRecord&>(*recorder.Records[0]).Element.get());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->Box, FloatRect(6, 7, 16, 12));
    EXPECT_EQ(element->Message, Sjis("エラー"));
}

TEST_F(PrintOnTest, BaseObjectMustOverridePrintOnAndDrawGhost)
{
    TDrawObject object;
    TGraphicsRecorder recorder;
    TDrawingContext context;
    // FAIL returns from the test when PrintOn comes back without throwing; the catch block is
    // there to compare the message text.
    try {
        object.PrintOn(recorder, {}, context);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TDrawObject.PrintOn Called !!!");
    }
    QImage image = FilledImage(10, 10, 96, Qt::white);
    TCanvas canvas(&image);
    EXPECT_THROW(object.DrawGhost(TCoordSystem{}, canvas, {}), Exception);
}

TEST_F(PrintOnTest, GhostIsTheBoundingBoxMovedByTheOffset)
{
    auto box = NewBox(1000, 1000, 3000, 2000);
    // At 100 units per pixel the frame is (10, 10, 30, 20). The bounding box starts one pixel
    // further left and up, and after the offset its last pixel is (34, 24).
    TCoordSystem system{100, 100, 1, 1, 0, 0};
    QImage image = FilledImage(60, 40, 96, Qt::white);
    {
        TCanvas canvas(&image);
        canvas.Pen = TPen{clRed, 1, psSolid, pmCopy};
        canvas.Brush.Style = bsClear;
        box->DrawGhost(system, canvas, {5, 5});
    }
    // Bounding box (9, 9, 30, 20) moved by (5, 5).
    EXPECT_TRUE(IsColour(image, 14, 14, kRed));
    EXPECT_TRUE(IsColour(image, 34, 24, kRed));
    EXPECT_FALSE(IsColour(image, 13, 14, kRed));
}

} // namespace
