// The arithmetic of the sheet view, the face viewer and the face preview: which face each
// label's plane shows, where the planes lie, the printable-area bands, and how a face is
// fitted into the viewer's panel and the preview's host.

#include "document/SheetTestSupport.h"
#include "editor/CardDataViewerLayout.h"
#include "editor/CardViewerLayout.h"
#include "editor/SheetEditorLayout.h"

#include <gtest/gtest.h>

namespace {

// Checks layout arithmetic without opening a window: which face and record each label's plane
// shows, where planes and printable-area bands lie in pixels, and how a face is fitted into a
// panel or a host. Small builders make papers and layouts, Sheet joins them into a sheet object,
// and Slots turns the plane list into text that a table row can state. Paper and label sizes are
// in 1/100 mm, whereas the printable area is given in millimetres. How halves are rounded differs
// between the functions, and the tables pin that down.
std::unique_ptr<TSheetObject> Sheet(std::unique_ptr<TPaperType> paper, const TSheetLayout& layout = {})
{
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), layout);
    return sheet;
}

std::unique_ptr<TPaperType> FreePaper(int32_t labels)
{
    auto paper = std::make_unique<TFreePaperType>();
    paper->Size = TCoordPoint(21000, 29700);
    for (int32_t i = 0; i < labels; ++i) {
        auto label = std::make_unique<TLabelType>();
        // Labels are 5000 wide and start 6000 apart, so they don't overlap, and three fit the page
        // width of 21000: the third ends at 18000.
        label->Position = TCoordPoint(1000 + i * 6000, 2000);
        label->Size = TCoordPoint(5000, 3000);
        paper->AddLabel(std::move(label));
    }
    return paper;
}

std::unique_ptr<TPaperType> OnePaper()
{
    auto paper = std::make_unique<TOnePaperType>();
    paper->Size = TCoordPoint(10000, 14800);
    paper->LabelRect = TCoordRect(0, 0, 10000, 14800);
    return paper;
}

TSheetLayout Layout(uint8_t perLabel, uint8_t rotated = 0, uint8_t order = 0)
{
    TSheetLayout layout;
    layout.PerLabelDesigns = perLabel;
    layout.Rotated = rotated;
    layout.LabelOrder = order;
    return layout;
}

// Writes one pair per plane in the order SheetPlaneSlots returns them: the face's index, then the
// label's place in the filling order.
std::string Slots(const TSheetObject& sheet)
{
    std::string out;
    for (const TSheetPlaneSlot& slot : SheetPlaneSlots(sheet))
        out += std::to_string(slot.CardIndex) + ":" + std::to_string(slot.LabelOrder) + " ";
    return out;
}

} // namespace

TEST(SheetViewLayout, PlanesPerPaperKind)
{
    struct Row {
        std::unique_ptr<TPaperType> paper;
        TSheetLayout layout;
        const char* expected;
        const char* why;
    };
    // Not const, because the loop moves each paper out of its row. The grid's labels are listed
    // row by row. With 2 columns and 3 rows, column order gives the label right of the first 1 * 3
    // + 0 = 3. Turned, the label in row r and column c gets (1 - c) * 3 + r, so the first label
    // has 3 and its right neighbour 0.
    Row rows[] = {
        {MakeGridPaper(2, 5), Layout(0), "0:0 0:1 0:2 0:3 0:4 0:5 0:6 0:7 0:8 0:9 ",
         "2 x 5 sharing face 0, each with its own label order"},
        {MakeGridPaper(2, 3), Layout(0, 0, 1), "0:0 0:3 0:1 0:4 0:2 0:5 ", "column by column from the left"},
        {MakeGridPaper(2, 3), Layout(0, 1), "0:3 0:0 0:4 0:1 0:5 0:2 ", "turned: the orders of the turned grid"},
        {MakeGridPaper(2, 3), Layout(1), "0:0 1:0 2:0 3:0 4:0 5:0 ", "a face per label, in list order"},
        {FreePaper(3), Layout(0), "0:0 0:1 0:2 ",
         "a free paper sharing one face: a plane per label, each taking the next record"},
        {FreePaper(3), Layout(1), "0:0 1:0 2:0 ", "a free paper with a face per label, all taking the sheet's record"},
        {OnePaper(), Layout(0), "0:0 ", "a one-label paper"},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(Slots(*Sheet(std::move(row.paper), row.layout)), row.expected);
    }
}

TEST(SheetViewLayout, PageSizeTurnsWithTheLayout)
{
    EXPECT_EQ(SheetPageSize(*Sheet(MakeGridPaper(2, 6))), (TPoint{21000, 29700}));
    EXPECT_EQ(SheetPageSize(*Sheet(MakeGridPaper(2, 6), Layout(0, 1))), (TPoint{29700, 21000}));
    EXPECT_EQ(SheetPageSize(*SheetManager().NewSheet()), (TPoint{})) << "no paper";
}

TEST(SheetViewLayout, PlaneGeometryTable)
{
    struct Row {
        TLabelGeometry label;
        float fx, fy;
        TSheetPlaneGeometry plane;
        const char* why;
    };
    // Position and size are rounded separately and then added: 1660 * 0.04 gives 66, 9040 * 0.04
    // gives 362, and their sum 428 less the inset of 8 is 420. The neighbour starts at 412, moved
    // in by 8 to 420 as well. The coordinate system keeps the full 362 pixels though only 354 are
    // visible, so the drawing is cut and not squeezed.
    const Row rows[] = {
        {{1860, 2160, 8640, 4230}, 0.04f, 0.04f,
         {{74, 86, 420, 255}, {0, 0, 0, 0}, {8640, 4230, 346, 169, 0, 0}},
         "first label of the 12-label A4 at 0.04 pixels per 1/100 mm"},
        {{10500, 6390, 8640, 4230}, 0.04f, 0.04f,
         {{420, 256, 766, 425}, {0, 0, 0, 0}, {8640, 4230, 346, 169, 0, 0}},
         "second column, second row"},
        {{1660, 1960, 9040, 4630, 200, 200, 0, 0, 200, 200}, 0.04f, 0.04f,
         {{66, 78, 420, 255}, {0, 0, 8, 8}, {9040, 4630, 362, 185, 0, 0}},
         "2 mm of bleed cut back towards the neighbours on the right and below"},
        {{10300, 6190, 9040, 4630, 200, 200, 200, 200, 0, 0}, 0.04f, 0.04f,
         {{420, 256, 774, 433}, {-8, -8, 0, 0}, {9040, 4630, 362, 185, 0, 0}},
         "the neighbour's cut back on its left and top: the planes meet without overlap"},
        {{1, 3, 3, 5}, 0.5f, 0.5f, {{0, 2, 2, 4}, {0, 0, 0, 0}, {3, 5, 2, 2, 0, 0}},
         "halves round to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2"},
        {{2160, 1860, 4230, 8640}, 0.02f, 0.05f,
         {{43, 93, 128, 525}, {0, 0, 0, 0}, {4230, 8640, 85, 432, 0, 0}}, "scales differing per axis"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(SheetPlaneGeometry(row.label, row.fx, row.fy), row.plane);
    }
}

TEST(SheetViewLayout, LabelGeometryOfTheSheetTakesLayoutAndObjectOffset)
{
    auto turned = Sheet(MakeGridPaper(2, 6), Layout(0, 1));
    const TLabelGeometry g = SheetLabelGeometry(*turned, 0);
    EXPECT_EQ(g.Width, 4230) << "turned: the label lies on its side";
    EXPECT_EQ(g.Height, 8640);

    auto bled = Sheet(MakeGridPaper(2, 6));
    // An offset of 200 moves the corner out by 200 and widens the label by twice that: 1860 - 200
    // = 1660 and 8640 + 400 = 9040. These are the numbers the third row of the geometry table
    // starts from.
    bled->SetObjectOffset(TCoordValue(200));
    const TLabelGeometry b = SheetLabelGeometry(*bled, 0);
    EXPECT_EQ((TPoint{b.X, b.Y}), (TPoint{1660, 1960}));
    EXPECT_EQ(b.Width, 9040);
    EXPECT_EQ(b.InsetRight, 200);
}

TEST(SheetViewLayout, PrintableAreaBandsAroundTheArea)
{
    // A4 in an 840 x 1188 overlay, 5 mm margins all round.
    const TPrintableAreaBands bands = PrintableAreaBands({0, 0, 840, 1188}, {5, 5, 205, 292}, 0.04L, 0.04L);
    // At 0.04 pixels per 1/100 mm a millimetre is 4 pixels, so the area's 5, 205 and 292 become
    // 20, 820 and 1168. The upper and left bands end one pixel inside the area.
    EXPECT_EQ(bands.Area, (TRect{20, 20, 820, 1168}));
    EXPECT_EQ(bands.Bands[0], (TRect{0, 0, 840, 21})) << "above, reaching into the frame line";
    EXPECT_EQ(bands.Bands[1], (TRect{0, 1168, 840, 1188})) << "below";
    EXPECT_EQ(bands.Bands[2], (TRect{0, 20, 21, 1169})) << "left";
    EXPECT_EQ(bands.Bands[3], (TRect{820, 20, 840, 1169})) << "right";
}

TEST(FaceViewerLayout, FitTable)
{
    struct Row {
        TPoint panel;
        TPoint face;
        TRect rect;
        const char* why;
    };
    // A margin of 5 on each side leaves 200 x 100 of the first panel. The height limits the face:
    // 100 * 9100 / 5500 is 165, and the spare 35 halves to 17, so the left edge is 5 + 17 = 22.
    const Row rows[] = {
        {{210, 110}, {9100, 5500}, {22, 5, 187, 105}, "landscape: the inner height, 165 wide, centred"},
        {{210, 110}, {5500, 9100}, {75, 5, 135, 105}, "portrait too high for the width: 60 x 100"},
        {{110, 310}, {5500, 9100}, {5, 72, 105, 237}, "portrait in a tall panel: the inner width, 165 high"},
        {{310, 110}, {5000, 5000}, {105, 5, 205, 105}, "square in a wide panel: the full inner height"},
        {{110, 110}, {9000, 3000}, {5, 38, 105, 71}, "wider than the panel allows: the inner width"},
        {{16, 16}, {4, 1}, {5, 7, 11, 9}, "Round(1.5) = 2: halves to even"},
        {{20, 20}, {4, 1}, {5, 9, 15, 11}, "Round(2.5) = 2: halves to even"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TCardViewerLayout out;
        // Asserted, since a failed fit leaves the layout unfilled and the checks below would
        // compare nothing useful.
        ASSERT_TRUE(FitCardIntoPanel(row.panel.X, row.panel.Y, row.face.X, row.face.Y, out));
        EXPECT_EQ(out.LabelRect, row.rect);
        EXPECT_EQ(out.System, (TCoordSystem{row.face.X, row.face.Y, row.rect.Width(), row.rect.Height(),
                                            row.rect.Left, row.rect.Top}));
    }
}

TEST(FaceViewerLayout, NothingToFitLeavesThePreviousLayout)
{
    const TCardViewerLayout before{{1, 2, 3, 4}, {1, 1, 1, 1, 1, 1}};
    // Only the first pair names its type; the others take it from there. A panel side of 10 leaves
    // nothing between two margins of 5.
    for (const auto& [panel, face] : {std::pair{TPoint{210, 110}, TPoint{0, 5500}}, {TPoint{210, 110}, TPoint{9100, 0}},
                                      {TPoint{10, 110}, TPoint{9100, 5500}}, {TPoint{210, 10}, TPoint{9100, 5500}},
                                      {TPoint{4, 4}, TPoint{9100, 5500}}}) {
        TCardViewerLayout out = before;
        EXPECT_FALSE(FitCardIntoPanel(panel.X, panel.Y, face.X, face.Y, out));
        EXPECT_EQ(out, before);
    }
}

TEST(FacePreviewLayout, FitTable)
{
    struct Row {
        TPoint host;
        int32_t reserve;
        TPoint face;
        TPoint viewer;
        TRect frame;
        const char* why;
    };
    // The viewer keeps at least 10 from the host's edges and the frame lies 2 outside it, so 200 x
    // 100 gets a frame of 204 x 104, and (220 - 104) / 2 = 58. Halves go up here, whereas the
    // panel fit rounds them to even.
    const Row rows[] = {
        {{220, 220}, 0, {10000, 5000}, {200, 100}, {8, 58, 212, 162}, "twice as wide in a square host: centred"},
        {{220, 220}, 40, {10000, 5000}, {200, 100}, {8, 38, 212, 142}, "centred above the bottom reserve"},
        {{220, 220}, 0, {5000, 10000}, {100, 200}, {58, 8, 162, 212}, "twice as high"},
        {{120, 120}, 0, {3000, 1000}, {100, 33}, {8, 41, 112, 78}, "100 / 3 + 0.5 -> 33"},
        {{120, 120}, 0, {1000, 3000}, {33, 100}, {41, 8, 78, 112}, "the other way round"},
        {{121, 120}, 0, {2000, 1000}, {101, 51}, {8, 32, 113, 87}, "50.5 + 0.5 -> 51: halves go up"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const TCardDataViewerLayout out = FitCardIntoHost(row.host.X, row.host.Y, row.reserve, row.face.X, row.face.Y);
        ASSERT_TRUE(out.Visible);
        EXPECT_EQ(out.ViewerSize, row.viewer);
        EXPECT_EQ(out.Frame, row.frame);
    }
}

TEST(FacePreviewLayout, NoFaceSizeOrTooSmallAHostHidesThePreview)
{
    struct Row {
        TPoint host;
        int32_t reserve;
        TPoint face;
        const char* why;
    };
    // The margins take 20 in each direction, so a height of 20 leaves nothing and 21 leaves 1. The
    // reserve of 210 leaves 220 - 210 - 20, which is below zero. In the last row 200 / 100000 +
    // 0.5 is cut to 0.
    const Row rows[] = {
        {{220, 220}, 0, {0, 0}, "a face of size 0"},
        {{220, 220}, 0, {9100, 0}, "a face without height"},
        {{19, 220}, 0, {9100, 5500}, "a host narrower than its margins"},
        {{220, 20}, 0, {9100, 5500}, "a host no higher than its margins"},
        {{220, 220}, 210, {9100, 5500}, "the reserve takes the height"},
        {{220, 21}, 0, {100000, 1}, "so flat that nothing is left of the height"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_FALSE(FitCardIntoHost(row.host.X, row.host.Y, row.reserve, row.face.X, row.face.Y).Visible);
    }
}
