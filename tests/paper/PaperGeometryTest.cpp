/*
 * Checks where labels lie on a sheet, how far their bleed may reach, in which order they are used,
 * and how papers are compared and copied. Geometry results are turned into one text by
 * GeometryText, so a table row can state position, size, bleed and insets together. All lengths
 * are in 1/100 mm, and most grid tests share the layout from Grid3x2. Turning and mirroring are
 * checked both through the label geometry and through TransformRect, which have to agree.
 */
#include "PaperTestSupport.h"

#include <gtest/gtest.h>

namespace {

// 3 columns x 2 rows of 6000 x 4000, gaps 300 x 500, margins 1000 x 2000.
std::unique_ptr<TFixedPaperType> Grid3x2()
{
    return MakeGrid(3, 2, TCoordPoint(6000, 4000), TCoordPoint(300, 500), TCoordPoint(1000, 2000));
}

// The index counts row by row from 0, so in this grid 4 is the middle label of the second row.
struct GeometryGridCase {
    int32_t index;
    bool rotated;
    bool mirror;
    int32_t bleed;
    const char* expected; // GeometryText
    const char* why;
};

// A gap smaller than twice the bleed is shared by both neighbours, and the inset is what each
// bleed loses: 200 - 300 / 2 = 50. Positions include the bleed, so label 0 starts at 1000 - 200 =
// 800. Turned, label 0 gets Y = 21000 - 6000 - 1000 = 14000; mirrored, the same sum gives its X.
// Turned and mirrored, X = 29700 - 4000 - 2000 = 23700.
const GeometryGridCase kGrid[] = {
    {0, false, false, 0, "1000,2000 6000x4000 b0/0 i0,0,0,0", "no bleed: the label rectangle, no insets"},
    {4, false, false, 0, "7300,6500 6000x4000 b0/0 i0,0,0,0", "pitch is size plus gap"},
    {1, false, false, 200, "7100,1800 6400x4400 b200/200 i50,0,50,0",
     "middle top label: gap 300 < 400 keeps half of it (150) each side; vertical gap 500 >= 400, full"},
    {0, false, false, 200, "800,1800 6400x4400 b200/200 i0,0,50,0", "outer edges keep the full bleed"},
    {5, false, false, 200, "13400,6300 6400x4400 b200/200 i50,0,0,0", "last column and last row"},
    {0, true, false, 0, "2000,14000 4000x6000 b0/0 i0,0,0,0", "turned: X = old Y, Y = W - width - old X"},
    {1, true, false, 200, "1800,7500 4400x6400 b200/200 i0,50,0,50",
     "turned insets (l,t,r,b) = old (t,r,b,l)"},
    {0, false, true, 0, "14000,2000 6000x4000 b0/0 i0,0,0,0", "mirrored on the sheet width 21000"},
    {0, true, true, 0, "23700,14000 4000x6000 b0/0 i0,0,0,0",
     "turned and mirrored: the mirror uses the upright height 29700"},
    {0, false, true, 200, "13800,1800 6400x4400 b200/200 i50,0,0,0", "mirroring swaps left and right insets"},
};

TEST(PaperGeometry, GridTable)
{
    auto grid = Grid3x2();
    for (const auto& c : kGrid) {
        SCOPED_TRACE(c.why);
        TLabelGeometry g;
        grid->GetLabelGeometry(c.index, c.rotated, c.mirror, c.bleed, g);
        EXPECT_EQ(GeometryText(g), c.expected);
    }
}

TEST(PaperGeometry, GridSmallVerticalGapCutsTopAndBottom)
{
    // Vertical gap 300 below twice the bleed: InsetBottom = 200 - 150 on the top row.
    auto grid = MakeGrid(3, 2, TCoordPoint(6000, 4000), TCoordPoint(300, 300), TCoordPoint(1000, 2000));
    TLabelGeometry g;
    // Label 1 is the middle of the top row: it has neighbours left, right and below, but none
    // above, so its top inset stays 0.
    grid->GetLabelGeometry(1, false, false, 200, g);
    EXPECT_EQ(g.InsetLeft, 50);
    EXPECT_EQ(g.InsetRight, 50);
    EXPECT_EQ(g.InsetTop, 0);
    EXPECT_EQ(g.InsetBottom, 50);
}

TEST(PaperGeometry, BadIndexIsRefused)
{
    auto grid = Grid3x2();
    TLabelGeometry g;
    // These are the first values outside the valid range 0 to 5, one on each side.
    for (int32_t index : {-1, 6}) {
        try {
            grid->GetLabelGeometry(index, false, false, 0, g);
            FAIL() << index;
        } catch (const EPaperDefException& e) {
            // The message is checked as well as the type, which is why this case uses try and
            // catch and not EXPECT_THROW.
            EXPECT_EQ(e.Message(), "TFixedPaperType.GetLabelGeometry");
        }
    }
    TOnePaperType one;
    EXPECT_THROW(one.GetLabelGeometry(1, false, false, 0, g), EPaperDefException);
    TFreePaperType free;
    // The free paper has no labels yet, so even index 0 is out of range. Its error is the list's
    // own EListError, unlike the other two kinds of paper.
    EXPECT_THROW(free.GetLabelGeometry(0, false, false, 0, g), EListError);
}

TEST(PaperGeometry, OneLabelSheetIsEnlargedByTheBleedOnEverySide)
{
    TOnePaperType one;
    one.Size = TCoordPoint(21000, 29700);
    // The label keeps 1000 away from each side, but the expected geometry ignores that and covers
    // the whole sheet. With bleed it is 21000 + 2 x 200 = 21400 wide and starts at -200.
    one.LabelRect = TCoordRect(1000, 1000, 20000, 28700);
    TLabelGeometry g;
    one.GetLabelGeometry(0, false, false, 200, g);
    // The clip reaches 200 past the right and bottom edges as it does past left and top.
    EXPECT_EQ(GeometryText(g), "-200,-200 21400x30100 b200/200 i0,0,0,0");
    one.GetLabelGeometry(0, false, false, 0, g);
    EXPECT_EQ(GeometryText(g), "0,0 21000x29700 b0/0 i0,0,0,0");
    one.GetLabelGeometry(0, true, false, 200, g);
    EXPECT_EQ(GeometryText(g), "-200,-200 30100x21400 b200/200 i0,0,0,0");
}

struct GeometryFreeCase {
    const char* why;
    int32_t x, y, w, h; // second label; the first is 1000,1000 5000x3000
    const char* expectedFirst;
};

// The first label spans 1000 to 6000 across and 1000 to 4000 down. A neighbour at 6300 leaves a
// gap of 300 and an inset of 200 - 150 = 50. Overlap makes the gap negative: 5000 - 6000 = -1000
// gives 200 + 500 = 700 on the right, and 1000 - 4000 = -3000 gives 1700 at the top. Insets can
// therefore exceed the bleed.
const GeometryFreeCase kFree[] = {
    {"right neighbour 300 away: the first keeps half the gap on its right", 6300, 1000, 5000, 3000,
     "800,800 5400x3400 b200/200 i0,0,50,0"},
    {"neighbour below 300 away", 1000, 4300, 5000, 3000, "800,800 5400x3400 b200/200 i0,0,0,50"},
    {"diagonal neighbour counts on both axes", 6300, 4300, 2000, 2000, "800,800 5400x3400 b200/200 i0,0,50,50"},
    {"overlap on both axes: negative gaps, insets larger than the bleed", 5000, 1000, 5000, 3000,
     "800,800 5400x3400 b200/200 i0,1700,700,0"},
    {"far away: no effect", 15000, 15000, 1000, 1000, "800,800 5400x3400 b200/200 i0,0,0,0"},
    {"neighbour on the left", -5000, 1000, 5700, 3000, "800,800 5400x3400 b200/200 i50,0,0,0"},
};

TEST(PaperGeometry, FreeInsetTable)
{
    for (const auto& c : kFree) {
        SCOPED_TRACE(c.why);
        TFreePaperType free;
        free.Size = TCoordPoint(21000, 29700);
        free.AddLabel(MakeLabel(1000, 1000, 5000, 3000));
        free.AddLabel(MakeLabel(c.x, c.y, c.w, c.h));
        TLabelGeometry g;
        free.GetLabelGeometry(0, false, false, 200, g);
        EXPECT_EQ(GeometryText(g), c.expectedFirst);
    }
}

TEST(PaperGeometry, TransformRectMatchesTransformGeometry)
{
    auto grid = Grid3x2();
    // This is the rectangle of label 0 in the grid, so the loop below can compare it with that
    // label's geometry.
    const TCoordRect r(1000, 2000, 7000, 6000);
    EXPECT_EQ(grid->TransformRect(r, false, false), r);
    EXPECT_EQ(grid->TransformRect(r, true, false), TCoordRect(2000, 14000, 6000, 20000));
    EXPECT_EQ(grid->TransformRect(r, false, true), TCoordRect(14000, 2000, 20000, 6000));
    EXPECT_EQ(grid->TransformRect(r, true, true), TCoordRect(23700, 14000, 27700, 20000));
    for (bool rotated : {false, true})
        for (bool mirror : {false, true}) {
            TLabelGeometry g;
            // The bleed must be 0 here, because it would enlarge the geometry and the two
            // rectangles could no longer match.
            grid->GetLabelGeometry(0, rotated, mirror, 0, g);
            const TCoordRect t = grid->TransformRect(r, rotated, mirror);
            EXPECT_EQ(TCoordRect(g.X, g.Y, g.X + g.Width, g.Y + g.Height), t) << rotated << mirror;
        }
}

// Maps a label's index on the upright sheet to its place in the sequence. The rotated field is a
// number, not a bool, because the test also tries a value other than 0 and 1.
struct OrderCase {
    int32_t index;
    uint8_t rotated;
    uint8_t order;
    int32_t expected;
    const char* why;
};

// Index 4 is column 1, row 1. By column, two rows come before it in column 0, so its place is 1 x
// 2 + 1 = 3. From the right, column 0 is preceded by two full columns, which puts index 0 at 2 x 2
// + 0 = 4.
const OrderCase kOrder[] = {
    {4, 0, 0, 4, "row by row"},
    {4, 0, 1, 3, "column by column: 1 x 2 + 1"},
    {4, 0, 2, 3, "from the right: (3 - 1 - 1) x 2 + 1"},
    {0, 0, 0, 0, "first position"},
    {0, 0, 1, 0, "first position, by column"},
    {0, 0, 2, 4, "the first column comes last from the right"},
    {0, 1, 0, 4, "turned: 2 columns x 3 rows, row flipped to 2: 2 x 2 + 0"},
    {5, 0, 3, 0, "unknown order gives 0"},
};

TEST(PaperGeometry, LabelOrderTable)
{
    auto grid = Grid3x2();
    for (const auto& c : kOrder) {
        SCOPED_TRACE(c.why);
        TSheetLayout layout;
        layout.Rotated = c.rotated;
        layout.LabelOrder = c.order;
        EXPECT_EQ(grid->GetLabelOrder(c.index, layout), c.expected);
    }
    TSheetLayout bad;
    // An unknown order quietly gives 0, as the table shows, but an unknown rotation is an error.
    bad.Rotated = 2;
    try {
        grid->GetLabelOrder(0, bad);
        FAIL();
    } catch (const EPaperDefException& e) {
        EXPECT_EQ(e.Message(), "NOT YET");
    }
}

TEST(PaperGeometry, LabelOrderIsAPermutation)
{
    for (uint8_t rotated : {0, 1})
        for (uint8_t order : {0, 1, 2}) {
            auto grid = MakeGrid(4, 3, TCoordPoint(100, 100), {}, {});
            TSheetLayout layout;
            layout.Rotated = rotated;
            layout.LabelOrder = order;
            // Twelve results, all within 0 to 11 and none seen twice, must use each place exactly
            // once.
            std::vector<bool> seen(12, false);
            for (int32_t i = 0; i < 12; ++i) {
                const int32_t n = grid->GetLabelOrder(i, layout);
                // The range check has to stop the test, since n is used as an index into seen
                // right after it. The casts make the uint8_t values print as numbers and not as
                // characters.
                ASSERT_TRUE(n >= 0 && n < 12) << int(rotated) << int(order) << " " << i;
                EXPECT_FALSE(seen[n]);
                seen[n] = true;
            }
        }
}

TEST(PaperGeometry, CountsMarginsAndComparisons)
{
    auto grid = Grid3x2();
    EXPECT_EQ(grid->GetLabelCount(), 6);
    EXPECT_EQ(grid->GetMinimumMargin(), 1000);
    TFreePaperType free;
    EXPECT_EQ(free.GetLabelCount(), 0);
    // With no labels there is nothing to take the smallest margin from, so the result is the
    // largest 32-bit value. Callers must not treat it as a real distance.
    EXPECT_EQ(free.GetMinimumMargin(), 2147483647);
    free.AddLabel(MakeLabel(700, 300, 10, 10));
    free.AddLabel(MakeLabel(200, 900, 10, 10));
    // The smallest of all left and top positions counts, here 200 out of 700, 300, 200 and 900.
    EXPECT_EQ(free.GetMinimumMargin(), 200);
    EXPECT_EQ(TOnePaperType().GetMinimumMargin(), 0);
    EXPECT_EQ(TOnePaperType().GetLabelCount(), 1);

    grid->System = true;
    grid->Name = "x";
    grid->FrontImage = TPaperPicture::FromBytes(2, {1, 2, 3});
    std::unique_ptr<TPaperType> copy = grid->Clone();
    EXPECT_FALSE(copy->System) << "a clone is never a system paper";
    // The System flags differ at this point, so IsEqual evidently leaves that flag out of the
    // comparison.
    EXPECT_TRUE(copy->IsEqual(*grid));
    static_cast<TFixedPaperType&>(*copy).FrontImage.reset();
    EXPECT_TRUE(copy->IsEqual(*grid)) << "pictures are not compared";
    static_cast<TFixedPaperType&>(*copy).Shape = lsEllipse;
    EXPECT_FALSE(copy->IsEqual(*grid));
    EXPECT_TRUE(copy->IsSameLayout(*grid)) << "shape is not layout";
    copy->Name = "y";
    EXPECT_TRUE(copy->IsSameLayout(*grid));
    EXPECT_FALSE(copy->IsSameLayout(free));
    // Assign works only between papers of the same kind; a fixed paper refuses a free one with an
    // exception.
    EXPECT_THROW(copy->Assign(free), EPaperDefException);
}

TEST(PaperGeometry, FreeAssignCopiesLabelsNotShares)
{
    TFreePaperType a;
    a.AddLabel(MakeLabel(1, 2, 3, 4));
    std::unique_ptr<TPaperType> b = a.Clone();
    auto& free = static_cast<TFreePaperType&>(*b);
    ASSERT_EQ(free.GetLabelCount(), 1);
    // The copy owns its labels, so a change to one of them must not show up in the original. If
    // the two shared label objects, a would read 99 as well.
    free.GetLabel(0).Position.X.Value = 99;
    EXPECT_EQ(a.GetLabel(0).Position.X.Value, 1);
    EXPECT_FALSE(a.IsEqual(free));
    free.DeleteLabel(0);
    EXPECT_EQ(free.GetLabelCount(), 0);
    // The only label is already gone, so index 0 is out of range and a second delete must throw.
    EXPECT_THROW(free.DeleteLabel(0), EListError);
}

} // namespace
