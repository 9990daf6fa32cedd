// Ruled tables drawn on a page at screen and printer resolution: rule bands of exact
// thickness and their joins, what draws nothing, fills under rules, the rounded clip and the
// outer frame on the rectangle. The design is also printed onto a PDF page, kept as a
// picture in the build folder for a person to look at.

#include "document/ObjectKindsTestSupport.h"

#include "document/DrawingContext.h"
#include "document/frameline/DrawFrameLine.h"
#include "document/frameline/FrameLineElement.h"
#include "foundation/GraphicsContext.h"
#include "foundation/GraphicsRecorder.h"
#include "support/CollectingCanvas.h"
#include "support/PixelSupport.h"
#include "support/PrintQueueSupport.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

// Draws ruled tables into images and checks single pixels, runs and bounding boxes by exact
// colour. Render puts a table straight onto a white page, while the object tests go through
// PrintOn, into a collecting canvas or through a recorder onto a PDF page. TwoByTwo gives a table
// without visible rules, fills or outer frame, so each test switches on just what it measures.
// Table sizes are in 1/100 mm and drawing rectangles in mm.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// Draws the table over (0, 0)-(width, height) mm on a white page of 40 x 40 mm.
QImage Render(const TFrameLineProperty& table, double width, double height, int dpi, double left = 0,
              double top = 0)
{
    // The canvas scale equals the image's resolution, so a length of 1 mm covers dpi / 25.4
    // pixels. Tables may be larger than the page; what lies outside is simply not seen.
    QImage page = WhiteImage(PixelsOfMm(40, dpi), PixelsOfMm(40, dpi), dpi);
    TCanvas canvas(&page);
    TCanvasWrapper wrapper(canvas, {0, 0}, FloatPoint(static_cast<float>(dpi), static_cast<float>(dpi)));
    TFrameLineDrawing(table).DrawFrameLine(wrapper.GetContext(),
                                           FloatRect(static_cast<float>(left), static_cast<float>(top),
                                                     static_cast<float>(left + width), static_cast<float>(top + height)));
    // Checked on every drawing, since a clip left behind would cut whatever is drawn next on the
    // same page.
    EXPECT_EQ(wrapper.GetContext().ClipDepth(), 0u) << "the clip is removed";
    return page;
}

// Two columns and rows: the first of the given size (1/100 mm), the second 20 mm; rules of
// none and no fills, no outer frame.
TFrameLineProperty TwoByTwo(int32_t first)
{
    TFrameLineProperty table;
    // Divide is called for its four cells; the sizes it works out from 0 are replaced by the two
    // lists below. Each list must keep as many entries as there are columns or rows.
    table.Divide(2, 2, 0, 0, TFrameCells::MakeCell(0, psSolid, clBlack, 0, psSolid, clBlack, clNone));
    table.Columns.Items = {TCoordValue(first), TCoordValue(2000)};
    table.Rows.Items = {TCoordValue(first), TCoordValue(2000)};
    // Without this the outer frame would be drawn as well and would mix with the rules being
    // measured.
    table.OuterStyle = psClear;
    return table;
}

// The first and last x of colour in row y; -1, -1 when none.
std::pair<int, int> RunOf(const QImage& image, int y, QRgb colour)
{
    // Only the two ends are reported, so a run with gaps gives the same answer as a solid one.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != colour)
            continue;
        if (first < 0)
            first = x;
        last = x;
    }
    return {first, last};
}

// The column size is chosen so that the boundary falls on pixel 10 at either resolution: 2.65 mm
// at 96 dpi is 10.02 pixels and 0.42 mm at 600 dpi is 9.92. The fields from and to are both inside
// the band.
struct RuleCase {
    int dpi;
    int32_t column; // 1/100 mm: the boundary at x = 10
    int32_t rule;   // 1/100 mm: 3 or 4 pixels
    int from, to;
};

// A band is centred on its boundary, and an even thickness puts the spare pixel on the far side.
// So 0.79 mm at 96 dpi, 2.99 pixels, covers 9 to 11, and 1.06 mm, 4.01 pixels, covers 9 to 12.
const RuleCase kRuleCases[] = {
    {96, 265, 79, 9, 11}, {96, 265, 106, 9, 12}, {600, 42, 13, 9, 11}, {600, 42, 17, 9, 12},
    {96, 265, 20, 10, 10}, // under a pixel: at least one
};

TEST(FrameLineDrawing, SolidRulesAreBandsOfExactThickness)
{
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, rule " << c.rule);
        TFrameLineProperty table = TwoByTwo(c.column);
        table.Cells.GetCell(0, 0).RightWidth.Value = c.rule;
        table.Cells.GetCell(0, 0).RightColor = clRed;
        // The rectangle may be empty here: rules are placed by the column and row sizes, and there
        // is no outer frame or rounded clip that would need it.
        const QImage page = Render(table, 0, 0, c.dpi);
        // Row 5 is halfway down the first row, which is 10 pixels high. The line at 5 mm lies in
        // the second row, whose cells have no rule of their own.
        EXPECT_EQ(RunOf(page, 5, kRed), std::make_pair(c.from, c.to));
        EXPECT_EQ(RunOf(page, PixelsOfMm(5, c.dpi), kRed), std::make_pair(-1, -1)) << "the second row has no rule";
    }
}

TEST(FrameLineDrawing, RulesRunOnIntoTheRuleTheyMeet)
{
    // An L: the first cell's right and bottom rules alone, 3 pixels each at x = y = 10.
    for (const RuleCase& c : {kRuleCases[0], kRuleCases[2]}) {
        SCOPED_TRACE(c.dpi);
        TFrameLineProperty table = TwoByTwo(c.column);
        TFrameCell& cell = table.Cells.GetCell(0, 0);
        cell.RightWidth.Value = cell.BottomWidth.Value = c.rule;
        cell.RightColor = cell.BottomColor = clRed;
        const QImage page = Render(table, 0, 0, c.dpi);
        SaveTestPicture(page, QStringLiteral("frame-line-join-%1dpi").arg(c.dpi));
        // The bottom rule belongs to a cell that ends at x = 10 but runs on to 11, the far side of
        // the right rule. Without that the corner of the L would have a notch.
        for (int y = 9; y <= 11; ++y)
            EXPECT_EQ(RunOf(page, y, kRed), std::make_pair(0, 11)) << "row " << y;
        EXPECT_EQ(RunOf(page, 5, kRed), std::make_pair(9, 11)) << "the right rule above";
        EXPECT_EQ(RunOf(page, 12, kRed), std::make_pair(-1, -1)) << "nothing below the join";
        EXPECT_EQ(page.pixel(12, 10), kWhite) << "nothing beyond the join";
        EXPECT_EQ(page.pixel(10, 12), kWhite);
    }
}

TEST(FrameLineDrawing, BrokenStylesAreThinLinesAndNoneOrNoWidthDrawNothing)
{
    struct Case {
        int32_t width;
        TPenStyle style;
        bool ink;
    };
    // A clear style draws nothing even with a width, and a width of zero or less draws nothing
    // even when solid.
    for (const Case& c : {Case{79, psClear, false}, Case{0, psSolid, false}, Case{-5, psSolid, false},
                          Case{20, psDash, true}}) {
        TFrameLineProperty table = TwoByTwo(265);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column) {
                TFrameCell& cell = table.Cells.GetCell(column, row);
                cell.RightWidth.Value = cell.BottomWidth.Value = c.width;
                cell.RightStyle = cell.BottomStyle = c.style;
            }
        const QImage page = Render(table, 0, 0, 96);
        EXPECT_EQ(InkCount(page) > 0, c.ink) << c.width << " " << int(c.style);
        if (c.ink) {
            int column = 0;
            // Counts ink down the boundary at x = 10 over 68 rows, from 12 to 79. They start below
            // the rule at y = 10 and end before the second row does, near 86, so no crossing rule
            // fills a gap.
            for (int y = 12; y < 80; ++y)
                column += IsInk(page, 10, y);
            EXPECT_GT(column, 0);
            EXPECT_LT(column, 68) << "a dashed rule has gaps";
        }
    }
}

TEST(FrameLineDrawing, FillsLieUnderTheRules)
{
    TFrameLineProperty table = TwoByTwo(265);
    table.Cells.GetCell(0, 0).FillColor = clYellow;
    table.Cells.GetCell(1, 0).FillColor = clBlue;
    // The rule covers pixels 9 to 11 on the boundary at 10, so it overlaps both fills. Drawing the
    // fills later would hide part of the red.
    table.Cells.GetCell(0, 0).RightWidth.Value = 79;
    table.Cells.GetCell(0, 0).RightColor = clRed;
    const QImage page = Render(table, 0, 0, 96);
    EXPECT_EQ(page.pixel(8, 5), kYellow);
    for (int x = 9; x <= 11; ++x)
        EXPECT_EQ(page.pixel(x, 5), kRed) << x;
    EXPECT_EQ(page.pixel(12, 5), kBlue);
    EXPECT_EQ(page.pixel(5, PixelsOfMm(5, 96)), kWhite) << "an unfilled cell stays white";
}

class FrameLineOuterFrame : public ::testing::TestWithParam<int> {};

TEST_P(FrameLineOuterFrame, TheFrameIsOnTheRectangleAndTheRoundedClipCutsFillsAndRules)
{
    const int dpi = GetParam();
    TFrameLineProperty table;
    table.OuterWidth.Value = 100;
    // Two columns and rows of 10 mm fill the 20 mm square exactly. The inner boundaries therefore
    // lie at 15 mm on the page, which is the middle used below.
    table.Divide(2, 2, 2000, 2000, TFrameCells::MakeCell(50, psSolid, clRed, 50, psSolid, clRed, clYellow));
    const TRect rect{PixelsOfMm(5, dpi), PixelsOfMm(5, dpi), PixelsOfMm(25, dpi), PixelsOfMm(25, dpi)};
    const QImage square = Render(table, 20, 20, dpi, 5, 5);
    SaveTestPicture(square, QStringLiteral("frame-line-square-%1dpi").arg(dpi));
    // Only the frame is black, as the rules are red and the fills yellow, so the box of black
    // pixels is the frame's outer edge. The frame grows inwards from the rectangle and not to both
    // sides of it.
    EXPECT_EQ(BoxWhere(square, [](QRgb p) { return p == kBlack; }), rect) << "the frame's outer edge";
    // The cells' edges are sums from the left edge, which may round a pixel past the frame.
    const TRect cells = BoxWhere(square, [](QRgb p) { return p != kWhite; });
    EXPECT_EQ(cells.Left, rect.Left);
    EXPECT_EQ(cells.Top, rect.Top);
    EXPECT_LE(cells.Right - rect.Right, 1);
    EXPECT_LE(cells.Bottom - rect.Bottom, 1);
    EXPECT_EQ(square.pixel(rect.Left + 1, rect.Top + 1), kBlack);

    table.Radius.Value = 500;
    const QImage rounded = Render(table, 20, 20, dpi, 5, 5);
    SaveTestPicture(rounded, QStringLiteral("frame-line-rounded-%1dpi").arg(dpi));
    const TRect ink = BoxWhere(rounded, [](QRgb p) { return p != kWhite; });
    // The two sides share an allowance of 2 pixels, unlike the square frame, which has to match
    // exactly.
    EXPECT_LE(std::abs(ink.Left - rect.Left) + std::abs(ink.Right - rect.Right), 2) << "a rounded frame is stroked";
    EXPECT_LE(std::abs(ink.Top - rect.Top) + std::abs(ink.Bottom - rect.Bottom), 2);
    const int pw = PixelsOfMm(1, dpi);
    const int inset = PixelsOfMm(0.6, dpi);
    const int middle = PixelsOfMm(15, dpi);
    // With a corner radius of 5 mm, a point 0.6 mm in from both edges lies 4.4 x 1.414 = 6.2 mm
    // from the arc's centre. That is outside the curve, so neither fill nor frame may reach it.
    EXPECT_EQ(rounded.pixel(rect.Left + inset, rect.Top + inset), kWhite) << "the corner's fill is cut";
    EXPECT_EQ(rounded.pixel(rect.Right - 1 - inset, rect.Bottom - 1 - inset), kWhite);
    // The middle rule runs up to the top edge at this x, so black here shows that the frame is
    // drawn after the rules.
    EXPECT_EQ(rounded.pixel(middle, rect.Top + pw / 2), kBlack) << "the frame lies on top";
    EXPECT_EQ(rounded.pixel(rect.Left + pw / 2, middle), kBlack) << "over the middle rule's end";
    EXPECT_EQ(rounded.pixel(rect.Left + PixelsOfMm(5, dpi), rect.Top + PixelsOfMm(5, dpi)), kYellow);
    EXPECT_EQ(rounded.pixel(middle, middle), kRed) << "the rules cross in the middle";
    // Two frame widths up from the bottom is 1 mm clear of the frame, where the middle rule must
    // still be seen.
    EXPECT_EQ(rounded.pixel(middle, rect.Bottom - 2 * pw), kRed) << "the middle rule inside the frame";
}

INSTANTIATE_TEST_SUITE_P(Resolutions, FrameLineOuterFrame, ::testing::Values(96, 600));

TEST(FrameLineDrawing, AnEmptyTableShowsItsOuterFrameOnly)
{
    // Without a call to Divide the table has no cells, so there are no rules or fills, and the
    // rectangle alone decides where the frame goes.
    TFrameLineProperty table;
    table.OuterWidth.Value = 50;
    const QImage page = Render(table, 10, 10, 96, 5, 5);
    const TRect rect{PixelsOfMm(5, 96), PixelsOfMm(5, 96), PixelsOfMm(15, 96), PixelsOfMm(15, 96)};
    EXPECT_EQ(BoxWhere(page, [](QRgb p) { return p != kWhite; }), rect);
    EXPECT_EQ(page.pixel(PixelsOfMm(10, 96), PixelsOfMm(10, 96)), kWhite);
    table.OuterStyle = psClear;
    EXPECT_EQ(InkCount(Render(table, 10, 10, 96, 5, 5)), 0);
}

// The table is 20 km wide, some 470 million pixels at 600 dpi, of which the page shows 945. The
// size of 2000000000 still fits a signed 32-bit number. Both the fill and the curve at the corner
// must come out right on the small visible part.
TEST(FrameLineDrawing, AHugeRoundedTableIsClippedWhereTheDeviceShowsIt)
{
    TFrameLineProperty table;
    table.Radius.Value = 500;
    table.Divide(1, 1, 2000000000, 2000000000, TFrameCells::MakeCell(0, psSolid, 0, 0, psSolid, 0, clYellow));
    const QImage page = Render(table, 2e7, 2e7, 600);
    EXPECT_EQ(page.pixel(page.width() / 2, page.height() / 2), kYellow);
    EXPECT_EQ(page.pixel(3, 3), kWhite) << "the rounded corner";
}

class FrameLineObjectTest : public ObjectKindsTest {};

TEST_F(FrameLineObjectTest, PrintOnHandsOneElementWithACopyOfTheTable)
{
    auto table = CreateDrawObjectOf<TDrawFrameLine>();
    table->Frame() = TCoordRect(500, 500, 2500, 1500);
    table->FrameLine().Divide(2, 1, 2000, 1000, TFrameCells::MakeCell(30, psSolid, clRed, 30, psSolid, clRed, clYellow));
    TCollectingCanvas canvas;
    TDrawingContext context;
    table->PrintOn(canvas, FloatPoint(10, 0), context);
    // Changed after printing on purpose: the element has to keep its own copy, because it may be
    // drawn after the object has been edited.
    table->FrameLine().Cells.GetCell(0, 0).FillColor = clBlue;
    ASSERT_EQ(canvas.Elements.size(), 1u);
    TFloatRect box;
    canvas.Elements[0]->getDrawingBox(box);
    // The frame of (5, 5)-(25, 15) mm moved 10 mm to the right by the offset.
    EXPECT_EQ(box, FloatRect(15, 5, 35, 15)) << "moved by the print offset";
    const auto* element = canvas.Find<TDrawFrameLineElement>();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->Layout(), box);
    EXPECT_EQ(element->Drawing().Table().Cells.GetCell(0, 0).FillColor, clYellow) << "a snapshot";
}

TEST_F(FrameLineObjectTest, PrintedOntoAPdfPage)
{
    auto table = CreateDrawObjectOf<TDrawFrameLine>();
    table->Frame() = TCoordRect(500, 500, 3500, 2500);
    table->FrameLine().OuterWidth.Value = 50;
    table->FrameLine().Radius.Value = 300;
    table->FrameLine().Divide(3, 3, 3000, 2000, TFrameCells::MakeCell(20, psSolid, clBlack, 20, psDash, clRed, clNone));
    table->FrameLine().Cells.GetCell(1, 1).FillColor = clYellow;
    TGraphicsRecorder recorder;
    TDrawingContext context;
    table->PrintOn(recorder, FloatPoint(0, 0), context);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("table.pdf"));
    {
        // Closing this block finishes the PDF before it is rendered. The page is 40 x 30 mm, which
        // leaves a margin of 5 mm around the table.
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QSizeF(40, 30), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        TCanvas canvas(&writer);
        canvas.SetOutputCanvas(true);
        recorder.ReplayAll(canvas, FloatPoint(600, 600), FloatPoint(0, 0));
    }
    const QImage page = RenderPdfPage(pdf, 1, 150);
    if (page.isNull())
        SKIP_FOR_WANT_OF("pdftoppm is not installed");
    SaveTestPicture(page, QStringLiteral("frame-line-pdf"));
    const auto px = [](double mm) { return PixelsOfMm(mm, 150); };
    // The middle column spans 15 to 25 mm and the middle row about 11.7 to 18.3 mm, so (20, 15) is
    // well inside the filled cell and away from its rules.
    EXPECT_EQ(page.pixel(px(20), px(15)), kYellow) << "the middle cell";
    EXPECT_EQ(page.pixel(px(2), px(2)), kWhite) << "outside the table";
}

} // namespace
