/*
 * Answers whether a paper passes the finder's criteria, and turns CR and TAB separated category
 * text into a list of categories. Accepts applies the label size first and then the test of its
 * mode. The category test splits a paper's own Categories text with the same helper that
 * ParseCategoryTable uses for the whole table.
 */
#include "paper/PaperFilter.h"

#include "foundation/JapaneseText.h"
#include "paper/PaperType.h"

#include <algorithm>

namespace {

// Empty parts are kept, so field positions stay fixed: "A" TAB TAB "B" gives three parts, and an
// empty text gives one empty part.
std::vector<AnsiString> Split(const AnsiString& text, char separator)
{
    std::vector<AnsiString> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start));
        if (end == AnsiString::npos)
            return parts;
        start = end + 1;
    }
}

// The category and sub-category of one table line; false when the line names no
// sub-category.
bool SplitCategoryLine(const AnsiString& line, AnsiString& category, AnsiString& subCategory)
{
    const std::vector<AnsiString> fields = Split(line, '\t');
    // Both outputs keep their old values on this path, so a caller may use them only after true.
    if (fields.size() < 2 || fields[1].empty())
        return false;
    category = fields[0];
    subCategory = fields[1];
    return true;
}

bool InCategory(const TPaperType& paper, const AnsiString& category, const AnsiString& subCategory)
{
    for (const AnsiString& line : Split(paper.Categories, '\r')) {
        const std::vector<AnsiString> fields = Split(line, '\t');
        if (fields.size() >= 2 && fields[0] == category && fields[1] == subCategory)
            return true;
    }
    return false;
}

TCoordPoint RectSize(const TCoordRect& rect)
{
    return TCoordPoint(rect.Right() - rect.Left(), rect.Bottom() - rect.Top());
}

} // namespace

// The first pass fixes the order of the categories, the second hands out the sub-categories. Lines
// A/1, B/2, A/3 give A with 1 and 3, then B with 2; a line that occurs twice adds its sub-category
// twice.
std::vector<TPaperCategory> ParseCategoryTable(const AnsiString& table)
{
    std::vector<TPaperCategory> categories;
    const std::vector<AnsiString> lines = Split(table, '\r');
    AnsiString category;
    AnsiString subCategory;
    for (const AnsiString& line : lines) {
        if (!SplitCategoryLine(line, category, subCategory))
            continue;
        const bool known = std::any_of(categories.begin(), categories.end(),
                                       [&](const TPaperCategory& c) { return c.Name == category; });
        if (!known)
            categories.push_back({category, {}});
    }
    for (const AnsiString& line : lines) {
        if (!SplitCategoryLine(line, category, subCategory))
            continue;
        for (TPaperCategory& c : categories)
            if (c.Name == category)
                c.SubCategories.push_back(subCategory);
    }
    return categories;
}

bool HasLabelSize(const TPaperType& paper, const TCoordPoint& size)
{
    if (const auto* grid = dynamic_cast<const TFixedPaperType*>(&paper))
        return grid->LabelSize == size;
    if (const auto* one = dynamic_cast<const TOnePaperType*>(&paper))
        return RectSize(one->LabelRect) == size;
    if (const auto* free = dynamic_cast<const TFreePaperType*>(&paper)) {
        for (int32_t i = 0; i < free->GetLabelCount(); ++i)
            if (!(free->GetLabel(i).Size == size))
                return false;
        // A free layout without labels passes the loop untested and must not count as a match.
        return free->GetLabelCount() > 0;
    }
    return false;
}

bool TPaperFilter::Accepts(const TPaperType& paper) const
{
    // A set target size applies in every mode, AllPapers included.
    if (TargetLabelSize && !HasLabelSize(paper, *TargetLabelSize))
        return false;
    switch (Mode) {
    case TPaperFinderMode::AllPapers:
        return true;
    case TPaperFinderMode::ProductNumber:
        // Both texts get the same width and case folding, so the search ignores those differences;
        // only the search text is trimmed.
        return DbcsPos(NormalizeWidthAndCase(TrimBlanks(SearchText)),
                       NormalizeWidthAndCase(paper.ProductNumbers)) > 0;
    case TPaperFinderMode::Category:
        return InCategory(paper, Category, SubCategory);
    }
    return false;
}
