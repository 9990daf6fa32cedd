/*
 * Checks how the paper finder reads its category table and which papers its filter lets through.
 * Table text is written as UTF-8 literals and converted to Shift-JIS before it reaches the parser
 * or the filter. The filter tests build small papers in memory and ask Accepts about them, first
 * by mode and text, then by label size.
 */
#include "PaperTestSupport.h"

#include "paper/PaperFilter.h"

#include <gtest/gtest.h>

namespace {

// Flattens the parsed table into one line, so a whole result can be compared at once. Each
// category ends with a semicolon and each sub-category with a comma: "A:a1,a2,;".
std::string CategoriesText(const std::vector<TPaperCategory>& categories)
{
    std::string text;
    for (const TPaperCategory& c : categories) {
        text += SjisToUtf8(c.Name) + ":";
        for (const AnsiString& sub : c.SubCategories)
            text += SjisToUtf8(sub) + ",";
        text += ";";
    }
    return text;
}

struct TableCase {
    const char* why;
    const char* table;
    const char* parsed;
};

// CR separates lines and TAB separates fields. In the third case B appears first and returns after
// A, so b2 joins the existing B and does not open a second one. A category needs a non-empty
// sub-category to exist at all.
const TableCase TableCases[] = {
    {"empty", "", ""},
    {"one line", "ラベル\tA4", "ラベル:A4,;"},
    {"categories in order of first appearance, sub-categories in line order",
     "B\tb1\rA\ta1\rB\tb2", "B:b1,b2,;A:a1,;"},
    {"a line without TAB creates nothing", "ラベル\rカード\t名刺", "カード:名刺,;"},
    {"an empty sub-category creates nothing", "ラベル\t\rカード\t名刺", "カード:名刺,;"},
    {"an empty line and a trailing CR", "A\ta1\r\rA\ta2\r", "A:a1,a2,;"},
    {"fields after the second are ignored", "A\ta1\textra", "A:a1,;"},
};

TEST(PaperFilter, CategoryTableLines)
{
    for (const TableCase& c : TableCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(CategoriesText(ParseCategoryTable(Utf8ToSjis(c.table))), c.parsed);
    }
}

// The label size is the same for each paper made here, 86.4 x 42.3 mm, and the size test below
// relies on it.
std::unique_ptr<TPaperType> Paper(const char* productNumbers, const char* categories)
{
    auto paper = MakeGrid(2, 6, TCoordPoint(8640, 4230), {}, TCoordPoint(1860, 2160));
    paper->ProductNumbers = Utf8ToSjis(productNumbers);
    paper->Categories = Utf8ToSjis(categories);
    return paper;
}

struct FilterCase {
    const char* why;
    TPaperFinderMode mode;
    const char* text;
    const char* category;
    const char* subCategory;
    bool accepted;
};

// Each row fills only the fields its mode uses. Search text is matched as a part of the product
// numbers, after letter case, character width and surrounding blanks have been evened out. A
// category and sub-category must stand on the same line of the paper's table, so the first line's
// category with the second line's sub-category is refused.
const FilterCase FilterCases[] = {
    {"all papers", TPaperFinderMode::AllPapers, "", "", "", true},
    {"a part of a product number", TPaperFinderMode::ProductNumber, "7302", "", "", true},
    {"letters of either case and width", TPaperFinderMode::ProductNumber, "ｍｌ－", "", "", true},
    {"blanks around the text", TPaperFinderMode::ProductNumber, "　ML ", "", "", true},
    {"no such number", TPaperFinderMode::ProductNumber, "9999", "", "", false},
    {"the category and sub-category of a line", TPaperFinderMode::Category, "", "カード", "名刺", true},
    {"the first line too", TPaperFinderMode::Category, "", "ラベル", "A4", true},
    {"a sub-category of another line", TPaperFinderMode::Category, "", "ラベル", "名刺", false},
    {"an empty category chosen", TPaperFinderMode::Category, "", "", "", false},
};

TEST(PaperFilter, Accepts)
{
    const auto paper = Paper("ML-7302 ＡＢ12", "ラベル\tA4\rカード\t名刺");
    for (const FilterCase& c : FilterCases) {
        SCOPED_TRACE(c.why);
        // A new filter for each row keeps settings from leaking into the next one. The target
        // label size stays at its default and does not restrict these cases.
        TPaperFilter filter;
        filter.Mode = c.mode;
        filter.SearchText = Utf8ToSjis(c.text);
        filter.Category = Utf8ToSjis(c.category);
        filter.SubCategory = Utf8ToSjis(c.subCategory);
        EXPECT_EQ(filter.Accepts(*paper), c.accepted);
    }
}

TEST(PaperFilter, TargetLabelSizeLimitsEveryMode)
{
    const auto grid = Paper("ML-7302", "");
    TOnePaperType one;
    // The edges give 9640 - 1000 = 8640 by 5230 - 1000 = 4230, the same size as the grid's labels.
    one.LabelRect = TCoordRect(1000, 1000, 9640, 5230);
    TFreePaperType free;
    free.AddLabel(MakeLabel(0, 0, 8640, 4230));
    free.AddLabel(MakeLabel(9000, 0, 8640, 4230));
    TFreePaperType mixed;
    mixed.AddLabel(MakeLabel(0, 0, 8640, 4230));
    mixed.AddLabel(MakeLabel(9000, 0, 4230, 8640));
    TFreePaperType empty;

    TPaperFilter filter;
    filter.TargetLabelSize = TCoordPoint(8640, 4230);
    EXPECT_TRUE(filter.Accepts(*grid));
    EXPECT_TRUE(filter.Accepts(one));
    EXPECT_TRUE(filter.Accepts(free));
    EXPECT_FALSE(filter.Accepts(mixed)) << "every label must have the size";
    // A sheet without labels has none of the wanted size and is refused, although no label
    // contradicts it.
    EXPECT_FALSE(filter.Accepts(empty));
    filter.TargetLabelSize = TCoordPoint(4230, 8640);
    EXPECT_FALSE(filter.Accepts(*grid)) << "a turned size is another size";
    filter.TargetLabelSize = TCoordPoint(8640, 4230);
    filter.Mode = TPaperFinderMode::ProductNumber;
    // The size matches again here, so the refusal comes from the product number: both conditions
    // have to hold. Plain digits have the same bytes in Shift-JIS and need no conversion.
    filter.SearchText = "9999";
    EXPECT_FALSE(filter.Accepts(*grid));
}

} // namespace
