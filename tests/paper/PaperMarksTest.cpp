/*
 * Checks the marks printed around and on the labels: crop marks, label frames and the page number.
 * Some tests replay the recorded elements into an image of 10 pixels per millimetre and look for
 * dark pixels; others collect the elements and compare their geometry. The papers measure in
 * hundredths of a millimetre, the elements in millimetres, and the image in pixels, so 3000, 30
 * and 300 name the same place.
 */
#include "PaperTestSupport.h"

#include "foundation/GraphicsRecorder.h"
#include "paper/PaperMarks.h"
#include "support/CollectingCanvas.h"
#include "support/PixelSupport.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// 253.999 dpi: exactly 10 device pixels per mm.
const TFloatPoint kTenPerMm = FloatPoint(253.999f, 253.999f);

QImage Render(const TGraphicsRecorder& recorder, int widthMm, int heightMm)
{
    QImage image(widthMm * 10, heightMm * 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    recorder.ReplayAll(canvas, kTenPerMm, FloatPoint(0, 0));
    return image;
}

// Half grey is the limit, so faint edge pixels do not count as ink.
bool Ink(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Both ends are included, because QRect's right() and bottom() are its last column and row. A
// QRect built from two points includes both of them as well.
int InkIn(const QImage& image, const QRect& r)
{
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += Ink(image, x, y);
    return count;
}

// Collects what paper operations hand over.
using TCollector = TCollectingCanvas;

TEST(PaperMarks, SingleLabelBlock)
{
    TGraphicsRecorder recorder;
    // One label of 20 x 10 mm at (30, 30), so the block runs from 30 to 50 mm across and from 30
    // to 40 mm down.
    AddTomboElement(recorder, FloatPoint(30, 30), FloatPoint(20, 10), FloatPoint(0, 0), Point(1, 1));
    const QImage image = Render(recorder, 80, 70);

    // Corner L of the top-left corner: vertical at x = 27 from y = 12 to 27, end pixel unset.
    EXPECT_TRUE(Ink(image, 270, 120));
    EXPECT_TRUE(Ink(image, 270, 269));
    EXPECT_FALSE(Ink(image, 270, 270 + 1));
    EXPECT_TRUE(Ink(image, 120, 270)); // its horizontal arm at y = 27
    // Edge ticks above the left edge (x = 30) and right of the bottom edge (y = 40).
    EXPECT_TRUE(Ink(image, 300, 200));
    EXPECT_TRUE(Ink(image, 600, 400));
    // Centre crosses 13.5 mm outside the middle of each side.
    EXPECT_TRUE(Ink(image, 400, 165));
    // The lower cross lies at 40 + 13.5 = 53.5 mm, the upper one at 30 - 13.5 = 16.5 mm, both at
    // the middle of the width, x = 40 mm.
    EXPECT_TRUE(Ink(image, 400, 535));
    EXPECT_TRUE(Ink(image, 165, 350));
    EXPECT_TRUE(Ink(image, 635, 350));
    // Nothing within 3 mm of the block.
    EXPECT_EQ(InkIn(image, QRect(QPoint(271, 271), QPoint(529, 429))), 0);
    TFloatRect box;
    TTomboElement element;
    element.OriginX = 30;
    element.OriginY = 30;
    element.LabelWidth = 20;
    element.LabelHeight = 10;
    element.getDrawingBox(box);
    // The box reaches 21 mm beyond the block on each side: 30 - 21 = 9, 50 + 21 = 71 and 40 + 21 =
    // 61.
    EXPECT_EQ(box, FloatRect(9, 9, 71, 61));
    // Every mark lies within the drawing box.
    EXPECT_EQ(InkIn(image, QRect(0, 0, 800, 89)), 0);
    EXPECT_EQ(InkIn(image, QRect(0, 0, 89, 700)), 0);
}

// A line in a gap keeps 3 mm away from the labels on both sides. A gap of 10 mm leaves 10 - 6 = 4
// mm, which is 40 pixels; 5 mm leaves nothing to draw.
TEST(PaperMarks, GapLinesOnlyInGapsWiderThanSixMm)
{
    const struct {
        float gap;
        int expectedInk;
        const char* why;
    } rows[] = {
        {5, 0, "5 mm: no line"},
        {10, 40, "10 mm: a 4 mm line in the middle of the gap"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TGraphicsRecorder recorder;
        AddTomboElement(recorder, FloatPoint(30, 30), FloatPoint(20, 20), FloatPoint(row.gap, row.gap), Point(2, 2));
        const QImage image = Render(recorder, 120, 120);
        // The interior right edge of the first column (x = 50 mm) inside the gap between rows.
        const int gapTop = 500, gapBottom = static_cast<int>((50 + row.gap) * 10);
        EXPECT_EQ(InkIn(image, QRect(QPoint(500, gapTop), QPoint(500, gapBottom - 1))), row.expectedInk);
        // And across, at the interior bottom edge of the first row.
        EXPECT_EQ(InkIn(image, QRect(QPoint(gapTop, 500), QPoint(gapBottom - 1, 500))), row.expectedInk);
    }
}

// Compares two separate calculations: the block of the crop marks must be the rectangle around all
// label frames, whether the sheet is turned, mirrored or both. Marks beside the labels would cut
// the sheet in the wrong place.
TEST(PaperMarks, GridBlockFollowsTheTurnedAndMirroredLabels)
{
    auto grid = MakeGrid(2, 2, TCoordPoint(5000, 3000), TCoordPoint(500, 400), TCoordPoint(1000, 2000));
    for (bool rotated : {false, true})
        for (bool mirror : {false, true}) {
            SCOPED_TRACE(std::to_string(rotated) + std::to_string(mirror));
            TCollector marks;
            grid->AddTomboMarks(marks, rotated, mirror, FloatPoint(2, 1));
            ASSERT_EQ(marks.Elements.size(), 1u);
            const auto& tombo = dynamic_cast<const TTomboElement&>(*marks.Elements[0]);

            TCollector frames;
            grid->AddPrintFrames(frames, rotated, mirror, FloatPoint(2, 1));
            ASSERT_EQ(frames.Elements.size(), 4u);
            // Starts inside out, so that the first frame replaces all four edges.
            TFloatRect all{1e9f, 1e9f, -1e9f, -1e9f};
            for (int i = 0; i < 4; ++i) {
                TLabelGeometry g;
                grid->GetLabelGeometry(i, rotated, mirror, 0, g);
                TFloatRect frame;
                frames.Elements[i]->getDrawingBox(frame);
                // The label geometry is in hundredths of a millimetre, the frame in millimetres
                // and moved by the print offset of 2 and 1 mm.
                EXPECT_EQ(frame, FloatRect(g.X / 100.f + 2, g.Y / 100.f + 1, (g.X + g.Width) / 100.f + 2,
                                           (g.Y + g.Height) / 100.f + 1));
                all = FloatRect(std::min(all.Left, frame.Left), std::min(all.Top, frame.Top),
                                std::max(all.Right, frame.Right), std::max(all.Bottom, frame.Bottom));
            }
            const TFloatRect block = tombo.Block();
            // The block is worked out from origin, sizes and gaps, the other rectangle from single
            // frames, so float rounding may differ slightly.
            EXPECT_NEAR(block.Left, all.Left, 1e-3);
            EXPECT_NEAR(block.Top, all.Top, 1e-3);
            EXPECT_NEAR(block.Right, all.Right, 1e-3);
            EXPECT_NEAR(block.Bottom, all.Bottom, 1e-3);
        }
    // The worked case: turned, origin Y = 210 - 10 - 2 x 50 - 5 = 95; mirrored, X = 297 - 20 - 60 - 4.
    TCollector marks;
    grid->AddTomboMarks(marks, true, true, FloatPoint(0, 0));
    const auto& tombo = dynamic_cast<const TTomboElement&>(*marks.Elements[0]);
    // 297 is the turned sheet's width, 20 the former top margin, 60 two labels of 30 mm and 4 the
    // gap between them.
    EXPECT_FLOAT_EQ(tombo.OriginX, 213);
    EXPECT_FLOAT_EQ(tombo.OriginY, 95);
    // Turning exchanges the axes: the label height of 30 mm becomes its width, and the gap between
    // rows becomes the one between columns.
    EXPECT_FLOAT_EQ(tombo.LabelWidth, 30);
    EXPECT_FLOAT_EQ(tombo.GapX, 4);

    TFreePaperType free;
    free.AddLabel(MakeLabel(0, 0, 100, 100));
    TCollector none;
    free.AddTomboMarks(none, false, false, FloatPoint(0, 0));
    EXPECT_TRUE(none.Elements.empty()) << "free papers get no crop marks";
    free.AddPrintFrames(none, false, false, FloatPoint(0, 0));
    // The missing crop marks do not affect the frames, which come one per label.
    EXPECT_EQ(none.Elements.size(), 1u);
}

TEST(PaperMarks, OneLabelPaperMarksItsLabelRectangle)
{
    TOnePaperType one;
    one.Size = TCoordPoint(10000, 14800);
    // Left, top, right and bottom: from 10 to 90 mm across and from 20 to 120 mm down on a sheet
    // 100 mm wide.
    one.LabelRect = TCoordRect(1000, 2000, 9000, 12000);
    TCollector marks;
    one.AddTomboMarks(marks, false, true, FloatPoint(1, 1));
    one.AddPrintFrames(marks, false, true, FloatPoint(1, 1));
    ASSERT_EQ(marks.Elements.size(), 2u);
    const auto& tombo = dynamic_cast<const TTomboElement&>(*marks.Elements[0]);
    // Mirrored, the left edge is the sheet width less the old right edge, 100 - 90 = 10 mm, and
    // the offset adds 1.
    EXPECT_FLOAT_EQ(tombo.OriginX, 100 - 90 + 1);
    EXPECT_FLOAT_EQ(tombo.OriginY, 21);
    EXPECT_FLOAT_EQ(tombo.LabelWidth, 80);
    EXPECT_FLOAT_EQ(tombo.LabelHeight, 100);
    EXPECT_EQ(tombo.Columns, 1);
    TFloatRect frame;
    marks.Elements[1]->getDrawingBox(frame);
    EXPECT_EQ(frame, FloatRect(11, 21, 91, 121));
}

TEST(PaperMarks, PageNumberEndsAtTheRightEdge)
{
    TGraphicsRecorder recorder;
    AddPageNumberElement(recorder, FloatRect(10, 10, 60, 20), 12);
    const QImage image = Render(recorder, 70, 30);
    const int ink = InkIn(image, QRect(QPoint(100, 100), QPoint(599, 199)));
    // Only a lower limit, since the exact number of pixels depends on the font the machine
    // provides.
    EXPECT_GT(ink, 50) << "\"12ページ\" is drawn";
    // Begins at column 601, which allows the text to touch the edge at 60 mm itself.
    EXPECT_EQ(InkIn(image, QRect(QPoint(601, 0), QPoint(699, 299))), 0) << "nothing right of the rectangle";
    EXPECT_EQ(InkIn(image, QRect(QPoint(0, 0), QPoint(699, 99))), 0) << "nothing above its top";
}

TEST(PaperMarks, SheetForAPersonToLookAt)
{
    // A4 12-up, with crop marks, frames and a page number, written under build/.
    auto grid = MakeGrid(2, 6, TCoordPoint(8640, 4230), TCoordPoint(1000, 0), TCoordPoint(1360, 2160));
    TGraphicsRecorder recorder;
    grid->AddPrintFrames(recorder, false, false, FloatPoint(0, 0));
    grid->AddTomboMarks(recorder, false, false, FloatPoint(0, 0));
    AddPageNumberElement(recorder, FloatRect(150, 285, 200, 295), 1);
    const QImage image = Render(recorder, 210, 297);
    SaveTestPicture(image, QStringLiteral("paper-crop-marks"));
    // The frame of the first label: its top edge at 21.6 mm, from 13.6 mm on.
    EXPECT_TRUE(Ink(image, 136, 216));
    // 50 mm from the left is still on the same edge, which runs from 13.6 to 100 mm.
    EXPECT_TRUE(Ink(image, 500, 216));
}

} // namespace
