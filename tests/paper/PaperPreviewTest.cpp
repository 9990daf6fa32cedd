/*
 * Checks how a sheet is fitted into a box on the screen and drawn there as a preview. The first
 * test covers the calculation alone, with box and result in pixels and the sheet in millimetres.
 * The others draw into an image of 200 x 200 pixels and probe single points for background,
 * outline and label area.
 */
#include "PaperTestSupport.h"

#include "paper/PaperPreview.h"
#include "platform/Canvas.h"

#include <gtest/gtest.h>

namespace {

// sheet gives the edges as left, top, right and bottom. Where there is nothing to place, an empty
// rectangle and a scale of 0 are expected, so no division by a zero side may get through.
struct FitCase {
    const char* why;
    int boxWidth;
    int boxHeight;
    double sheetWidth;
    double sheetHeight;
    TRect sheet;
    double pixelsPerMM;
};

// The smaller of the two ratios sets the scale. In the third row that is 100 / 297, the width 210
// x 0.3367 = 70.7 is cut to 70, and half of the 30 pixels left over puts the sheet at 15. The
// first row cuts 51.5 to 51 in the same way.
const FitCase FitCases[] = {
    {"a tall box: box-wide, centred vertically", 210, 400, 210, 297, {0, 51, 210, 348}, 1.0},
    {"a wide box: box-high, centred horizontally", 400, 297, 210, 297, {95, 0, 305, 297}, 1.0},
    {"sizes are truncated", 100, 100, 210, 297, {15, 0, 85, 100}, 100 / 297.0},
    {"exactly as high as wide allows", 100, 200, 100, 200, {0, 0, 100, 200}, 1.0},
    {"a sheet without width", 100, 100, 0, 297, {}, 0},
    {"a sheet without height", 100, 100, 210, 0, {}, 0},
    {"an empty box", 0, 100, 210, 297, {}, 0},
};

TEST(PaperPreview, FitSheetIntoBox)
{
    for (const FitCase& c : FitCases) {
        SCOPED_TRACE(c.why);
        const TSheetPlacement p = FitSheetIntoBox(c.boxWidth, c.boxHeight, c.sheetWidth, c.sheetHeight);
        EXPECT_EQ(p.Sheet, c.sheet);
        EXPECT_DOUBLE_EQ(p.PixelsPerMM, c.pixelsPerMM);
    }
}

QImage Preview(const TPaperType& paper, bool rotated)
{
    QImage image(200, 200, QImage::Format_RGB32);
    // Blue occurs nowhere in the preview, so it marks the pixels that were left untouched.
    image.fill(QColor(0, 0, 255));
    TCanvas canvas(&image);
    DrawSheetPreview(canvas, paper, TRect{0, 0, 200, 200}, rotated, false);
    return image;
}

TEST(PaperPreview, WhiteSheetWithBlackOutlineAndItsLabels)
{
    // A4 in 2 x 2 labels of 105 x 148.5 mm.
    const auto grid = MakeGrid(2, 2, TCoordPoint(10500, 14850), {}, {});
    const QImage upright = Preview(*grid, false);
    // 200 px high: 200 / 297 px per mm, the sheet 141 px wide from x = 29.
    EXPECT_EQ(upright.pixelColor(10, 100), QColor(0, 0, 255)) << "outside the sheet";
    EXPECT_EQ(upright.pixelColor(29, 100), QColor(Qt::black)) << "the outline";
    // The sheet covers 141 columns from 29 on, so its last one is 29 + 141 - 1 = 169.
    EXPECT_EQ(upright.pixelColor(169, 100), QColor(Qt::black));
    EXPECT_EQ(upright.pixelColor(50, 50), QColor(Qt::white)) << "inside a label";
    bool border = false; // where the two upper labels meet, near x = 29 + 70.7
    // A few columns are searched because rounding decides which of them carries the line.
    for (int x = 98; x <= 101; ++x)
        border = border || upright.pixelColor(x, 50) != QColor(Qt::white);
    EXPECT_TRUE(border) << "the outline between the labels";

    const QImage turned = Preview(*grid, true);
    EXPECT_EQ(turned.pixelColor(100, 10), QColor(0, 0, 255)) << "turned: box-wide, centred vertically";
    // Turned, the sheet is 297 mm wide and fills the box; its height of 141 pixels leaves 59, so
    // the top edge is at y = 29.
    EXPECT_EQ(turned.pixelColor(100, 29), QColor(Qt::black));
    EXPECT_EQ(turned.pixelColor(10, 60), QColor(Qt::white));
}

TEST(PaperPreview, ASheetWithoutSizeDrawsNothing)
{
    auto grid = MakeGrid(2, 2, TCoordPoint(10500, 14850), {}, {}, TCoordPoint(0, 29700));
    const QImage image = Preview(*grid, false);
    // The middle would be covered by any sheet that was drawn, so blue here means that nothing was
    // painted.
    EXPECT_EQ(image.pixelColor(100, 100), QColor(0, 0, 255));
}

} // namespace
