// What the paper editors decide without their windows: when OK stays disabled and why, where
// the preview goes, and how the free editor's presses and drags move and size a label.

#include "PaperTestSupport.h"
#include "paper/PaperEditRules.h"

#include <gtest/gtest.h>

namespace {

// The expected texts are compared in UTF-8. Fits is the empty text, meaning the editor has nothing
// to complain about.
const char* const Fits = "";
const char* const Overflow = "ラベルが用紙からはみ出しています";
const char* const Overlap = "ラベルが重なっています";
const char* const Both = "ラベルが用紙からはみ出しています ／  ラベルが重なっています";
const char* const ZeroSize = "大きさが０の用紙またはラベルがあります";

// Converts the message from Shift-JIS, so that it can be compared with the UTF-8 literals above
// and is readable when a test fails.
std::string Status(const TPaperType& paper)
{
    return SjisToUtf8(PaperEditorStatus(paper));
}

// Lengths are in 1/100 mm. The sheet height is not a column of the table: the test uses 29700 for
// each row.
struct GridCase {
    const char* why;
    int32_t columns, rows, labelWidth, labelHeight, marginX, marginY, gapX, gapY, sheetWidth;
    const char* status;
};

// The needed width is margin + columns x label + (columns - 1) x gap. Two columns of 10000 with a
// gap of 1000 need exactly 21000 and fit; a gap of 1001 is one too many. Downwards, five rows of
// 6000 with four gaps of 1000 need 34000 of 29700. The row with 999 columns needs about 4 x 10^12,
// far beyond 32 bits.
const GridCase GridCases[] = {
    {"four columns of 52.5 mm fill A4 exactly", 4, 1, 5250, 7425, 0, 0, 0, 0, 21000, Fits},
    {"52.51 mm is one hundredth too wide", 4, 1, 5251, 7425, 0, 0, 0, 0, 21000, Overflow},
    {"the margin counts", 4, 1, 5250, 7425, 1, 0, 0, 0, 21000, Overflow},
    {"gaps count once between columns", 2, 1, 10000, 7425, 0, 0, 1000, 0, 21000, Fits},
    {"and push the last column out", 2, 1, 10000, 7425, 0, 0, 1001, 0, 21000, Overflow},
    {"downwards as well", 1, 5, 5000, 6000, 0, 0, 0, 1000, 21000, Overflow},
    {"999 columns of huge labels do not wrap around in 32 bits", 999, 1, 2000000000, 100, 0, 0, 2000000000, 0,
     21000, Overflow},
    {"a sheet of width 0", 1, 1, 5000, 5000, 0, 0, 0, 0, 0, ZeroSize},
    {"a label of width 0", 1, 1, 0, 5000, 0, 0, 0, 0, 21000, ZeroSize},
    {"no columns (a damaged paper)", 0, 1, 5000, 5000, 0, 0, 0, 0, 21000, ZeroSize},
};

TEST(PaperEditRules, GridStatus)
{
    for (const GridCase& c : GridCases) {
        SCOPED_TRACE(c.why);
        // MakeGrid takes the gap before the margin, while the table lists the margin first.
        auto grid = MakeGrid(c.columns, c.rows, TCoordPoint(c.labelWidth, c.labelHeight), TCoordPoint(c.gapX, c.gapY),
                             TCoordPoint(c.marginX, c.marginY), TCoordPoint(c.sheetWidth, 29700));
        EXPECT_EQ(Status(*grid), c.status);
        // This compares pointers, not texts. It works because the table rows use the named
        // constant itself; a row with the same words typed out as a literal could fail here.
        EXPECT_EQ(HasZeroSize(*grid), c.status == ZeroSize);
    }
}

// The four numbers are the edges of the label, not margins or a size. Margins of 5 mm on A4
// therefore read 500, 500, 20500, 29200.
struct OneCase {
    const char* why;
    int32_t left, top, right, bottom;
    const char* status;
};

// A width of exactly 0 and a negative width give different messages. Edges 10500 and 10500 leave 0
// and report the zero size; edges 15000 and 6000 leave -9000 and count as overflow.
const OneCase OneCases[] = {
    {"the whole sheet", 0, 0, 21000, 29700, Fits},
    {"margins of 5 mm", 500, 500, 20500, 29200, Fits},
    {"margins meeting in the middle leave a label of width 0", 10500, 0, 10500, 29700, ZeroSize},
    {"margins wider than the sheet leave no room at all", 15000, 0, 6000, 29700, Overflow},
    {"nor downwards", 0, 20000, 21000, 10000, Overflow},
};

TEST(PaperEditRules, OneLabelStatusChecksTheRoomTheMarginsLeave)
{
    for (const OneCase& c : OneCases) {
        SCOPED_TRACE(c.why);
        TOnePaperType one;
        one.Size = TCoordPoint(21000, 29700);
        one.LabelRect = TCoordRect(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(Status(one), c.status);
    }
}

// Each label is given as left, top, width and height, in the order MakeLabel takes them.
struct FreeCase {
    const char* why;
    std::vector<std::array<int32_t, 4>> labels;
    const char* status;
};

// Labels that share an edge are fine; they overlap only when they intersect on both axes. Overflow
// is tested on the right and bottom edges alone: 20001 + 1000 = 21001 exceeds 21000, whereas a
// position of -500 passes.
const FreeCase FreeCases[] = {
    {"no labels", {}, Fits},
    {"two labels side by side", {{0, 0, 1000, 1000}, {2000, 0, 1000, 1000}}, Fits},
    {"touching edges do not overlap", {{0, 0, 1000, 1000}, {1000, 0, 1000, 1000}}, Fits},
    {"one hundredth into the other", {{0, 0, 1000, 1000}, {999, 999, 1000, 1000}}, Overlap},
    {"one inside the other", {{0, 0, 5000, 5000}, {1000, 1000, 100, 100}}, Overlap},
    {"right edge beyond the sheet", {{20001, 0, 1000, 1000}}, Overflow},
    {"bottom edge beyond the sheet", {{0, 29000, 1000, 701}}, Overflow},
    {"a negative position is not checked", {{-500, -500, 1000, 1000}}, Fits},
    {"both faults", {{20500, 0, 1000, 1000}, {20600, 100, 1000, 1000}}, Both},
    {"a label without height", {{0, 0, 1000, 0}}, ZeroSize},
};

TEST(PaperEditRules, FreeStatusTellsOfOverflowAndOverlap)
{
    for (const FreeCase& c : FreeCases) {
        SCOPED_TRACE(c.why);
        TFreePaperType paper;
        paper.Size = TCoordPoint(21000, 29700);
        for (const auto& l : c.labels)
            paper.AddLabel(MakeLabel(l[0], l[1], l[2], l[3]));
        EXPECT_EQ(Status(paper), c.status);
    }
}

struct BoxCase {
    const char* why;
    int panelWidth, panelHeight, sheetWidth, sheetHeight;
    TRect box;
};

// The expected boxes keep 5 pixels free on each side. A 210 x 400 panel leaves 200 x 390, so A4
// becomes 200 wide and 282.86, rounded to 283, high. The spare (400 - 283) / 2 = 58.5 is cut to 58
// for the top, which puts the bottom at 341. A panel 10 wide has nothing left and gives an empty
// box.
const BoxCase BoxCases[] = {
    {"A4 in a tall panel: full width, 282.86 high, centred", 210, 400, 21000, 29700, {5, 58, 205, 341}},
    {"A4 in a wide panel: full height, 212.12 wide", 400, 310, 21000, 29700, {94, 5, 306, 305}},
    {"a square sheet in a square panel", 110, 110, 5000, 5000, {5, 5, 105, 105}},
    {"a half pixel rounds up: 101 x 100 / 200 = 50.5", 110, 110, 200, 101, {5, 29, 105, 80}},
    {"a sheet of width 0 has no box", 200, 200, 0, 29700, {}},
    {"a panel too small for the inset", 10, 200, 21000, 29700, {}},
};

TEST(PaperEditRules, PreviewBoxKeepsTheSheetsProportionsInsideTheInset)
{
    for (const BoxCase& c : BoxCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(PaperEditorPreviewBox(c.panelWidth, c.panelHeight, c.sheetWidth, c.sheetHeight), c.box);
    }
}

// A surface of 210 x 297 pixels over A4: one pixel a millimetre.
const TSurfaceMapping A4Surface{210, 297, 21000, 29700};

TEST(PaperEditRules, HandlesSitOnTheCornersAndEdgeCentres)
{
    // The handles run clockwise from the top-left corner, and the handle numbers in ResizeCases
    // follow this order. Centres are cut to whole pixels: (10 + 31) / 2 gives 20.
    const std::array<TPoint, 8> points = HandlePoints(TRect{10, 20, 31, 40});
    const std::array<TPoint, 8> expected = {TPoint{10, 20}, TPoint{20, 20}, TPoint{31, 20}, TPoint{31, 30},
                                            TPoint{31, 40}, TPoint{20, 40}, TPoint{10, 40}, TPoint{10, 30}};
    EXPECT_EQ(points, expected);
    EXPECT_EQ(SurfaceRect(TCoordRect(1050, 1049, 2000, 2000), A4Surface), (TRect{11, 10, 20, 20}))
        << "10.5 px rounds up, 10.49 down";
}

// The value -1 means no label, both for the selection before the press and for the result.
struct HitCase {
    const char* why;
    int selected;
    TPoint point;
    int chosen;
};

// Label 0 covers 10..50 mm, label 1 30..70 mm (both ways), label 2 lies apart.
const HitCase HitCases[] = {
    {"only the first contains the point", -1, {15, 15}, 0},
    {"of two, the last in the list wins", -1, {40, 40}, 1},
    {"unless the scan meets the selected one first", 0, {40, 40}, 0},
    {"the selected one later in the list wins as well", 1, {40, 40}, 1},
    {"the edge belongs to the label", -1, {50, 10}, 0},
    {"nothing there", 1, {100, 5}, -1},
};

// The expected results match a scan from the first label that remembers the latest hit and ends at
// the selected one. At (40, 40) both labels 0 and 1 match: with no selection 1 wins, with 0
// selected the scan ends there. A press on empty paper drops the selection.
TEST(PaperEditRules, APressChoosesTheLabelAsTheScanFindsIt)
{
    TFreePaperType paper;
    paper.Size = TCoordPoint(21000, 29700);
    paper.AddLabel(MakeLabel(1000, 1000, 4000, 4000));
    paper.AddLabel(MakeLabel(3000, 3000, 4000, 4000));
    paper.AddLabel(MakeLabel(15000, 15000, 1000, 1000));
    for (const HitCase& c : HitCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(HitLabel(paper, c.selected, c.point, A4Surface), c.chosen);
    }
}

struct MoveCase {
    const char* why;
    int dx, dy;
    TCoordRect moved;
};

// The distances are pixels, and one pixel is 100 units on this surface. A move of -50 would put
// the left edge at 2000 - 5000 = -3000, so it is held at 0. The label keeps its size when it is
// held: at the right edge it starts at 21000 - 5000 = 16000.
const MoveCase MoveCases[] = {
    {"a plain move", 10, 20, TCoordRect(3000, 4000, 8000, 8000)},
    {"held at the left edge", -50, 0, TCoordRect(0, 2000, 5000, 6000)},
    {"held at the right edge", 500, 0, TCoordRect(16000, 2000, 21000, 6000)},
    {"held at the top edge", 0, -25, TCoordRect(2000, 0, 7000, 4000)},
    {"held at the bottom edge", 0, 300, TCoordRect(2000, 25700, 7000, 29700)},
};

TEST(PaperEditRules, AMoveStaysOnTheSheet)
{
    const TCoordRect start(2000, 2000, 7000, 6000);
    for (const MoveCase& c : MoveCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(MovedLabelRect(start, c.dx, c.dy, A4Surface), c.moved);
    }
}

struct ResizeCase {
    const char* why;
    int handle;
    TPoint point;
    std::array<int32_t, 4> label; // position and size after ApplyLabelRect
};

// A side handle ignores the pointer's other coordinate. In the flip case the right edge goes to
// 500 while the left stays at 2000, giving a label at 500 with width 1500. A pointer at (500, 900)
// is held at (210, 297), so the size becomes 19000 x 27700.
const ResizeCase ResizeCases[] = {
    {"top-left corner", 0, {10, 15}, {1000, 1500, 6000, 4500}},
    {"top centre moves only the top", 1, {100, 30}, {2000, 3000, 5000, 3000}},
    {"right centre", 3, {100, 100}, {2000, 2000, 8000, 4000}},
    {"bottom-right corner", 4, {80, 90}, {2000, 2000, 6000, 7000}},
    {"right edge past the left one flips the label", 3, {5, 0}, {500, 2000, 1500, 4000}},
    {"bottom edge dragged above the top", 5, {0, 10}, {2000, 1000, 5000, 1000}},
    {"the pointer is held on the surface", 7, {-40, 0}, {0, 2000, 7000, 4000}},
    {"also beyond its far edge", 4, {500, 900}, {2000, 2000, 19000, 27700}},
};

TEST(PaperEditRules, AHandleMovesItsEdgesAndTheLabelFlipsAcross)
{
    const TCoordRect rect(2000, 2000, 7000, 6000);
    for (const ResizeCase& c : ResizeCases) {
        SCOPED_TRACE(c.why);
        TLabelType label;
        // The two calls are tested together, because what counts is the stored label: its size
        // must come out positive even after an edge has crossed the opposite one.
        ApplyLabelRect(label, ResizedLabelRect(rect, c.handle, c.point, A4Surface));
        EXPECT_EQ((std::array<int32_t, 4>{label.Position.X.Value, label.Position.Y.Value, label.Size.X.Value,
                                          label.Size.Y.Value}),
                  c.label);
    }
}

} // namespace
