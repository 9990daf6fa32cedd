/*
 * Checks how the paper a design was made for is found again in the catalogue. The rules are tried
 * in order, from the same name and layout, over part of the name and the layout alone, down to the
 * product line by name; the first hit wins and nullptr means that the paper is not registered. One
 * small catalogue serves the whole table, and each row varies only the design's name and its
 * columns and rows.
 */
#include "PaperTestSupport.h"

#include "paper/PaperList.h"
#include "paper/PaperLocator.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TFixedPaperType> Grid(const char* name, int32_t columns, int32_t rows)
{
    auto grid = MakeGrid(columns, rows, TCoordPoint(8640, 4230), {}, TCoordPoint(1860, 2160));
    grid->Name = Utf8ToSjis(name);
    return grid;
}

// Group "A": "ML-12 ／ A4" (2 x 6), "other 2x6" (2 x 6, another shape),
// group "B": "ﾎﾈ-7302Q ML-10" (2 x 5), "exact" (3 x 7).
std::unique_ptr<TPaperList> Catalogue()
{
    auto list = std::make_unique<TPaperList>();
    list->FindOrAddGroup("A").Add(Grid("ML-12 ／ A4", 2, 6));
    auto rounded = Grid("other 2x6", 2, 6);
    // The shape does not count as layout: the row "other/x" still finds this paper with a design
    // that keeps the default shape.
    rounded->Shape = lsRoundRect;
    list->FindOrAddGroup("A").Add(std::move(rounded));
    list->FindOrAddGroup("B").Add(Grid("ﾎﾈ-7302Q ML-10", 2, 5));
    list->FindOrAddGroup("B").Add(Grid("exact", 3, 7));
    return list;
}

// why names the rule that is expected to decide, and columns and rows are those of the design, not
// of the paper found.
struct LocateCase {
    const char* why;
    const char* designName;
    int32_t columns;
    int32_t rows;
    const char* found; // nullptr: the paper is not registered
};

// Names are compared without regard to case and to full or half width, so ｍｌ－１２ is found within
// "ML-12 ／ A4". An empty part before the slash has to be ruled out by itself, since an empty
// string is contained in any name.
const LocateCase Cases[] = {
    {"1: the same paper", "exact", 3, 7, "exact"},
    {"2: the name part up to ／ within a name of the same layout", "ｍｌ－１２／renamed", 2, 6, "ML-12 ／ A4"},
    {"2: up to a half-width /", "other/x", 2, 6, "other 2x6"},
    {"3: the first paper of the same layout", "unknown", 2, 6, "ML-12 ／ A4"},
    {"1 fails on the layout, 3 finds it", "exact", 2, 6, "ML-12 ／ A4"},
    {"4: the product line by name alone", "ML-10", 4, 4, "ﾎﾈ-7302Q ML-10"},
    {"5: nothing alike", "unknown", 4, 4, nullptr},
    {"an empty name part matches no name", "／ML-10", 4, 4, nullptr},
};

TEST(PaperLocator, RulesInOrder)
{
    const auto list = Catalogue();
    for (const LocateCase& c : Cases) {
        SCOPED_TRACE(c.why);
        const auto design = Grid(c.designName, c.columns, c.rows);
        const TPaperType* found = LocateDesignPaper(*list, *design);
        if (!c.found) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(SjisToUtf8(found->Name), c.found);
    }
}

TEST(PaperLocator, AnotherKindIsNeverTheSameLayout)
{
    const auto list = Catalogue();
    TOnePaperType one;
    // Bears the name of a registered grid, which does not help a paper of another kind.
    one.Name = "exact";
    EXPECT_EQ(LocateDesignPaper(*list, one), nullptr);
    TPaperList empty;
    EXPECT_EQ(LocateDesignPaper(empty, *Grid("exact", 3, 7)), nullptr);
}

} // namespace
