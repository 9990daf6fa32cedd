#pragma once
// What the paper finder shows: every paper, the papers whose product numbers hold a
// searched text, or the papers of one category and sub-category; with a target label size,
// only papers whose labels have that size (choosing the paper of a template).

#include "foundation/Coordinate.h"
#include "platform/AnsiString.h"

#include <optional>
#include <vector>

class TPaperType;

// One category of the catalogue's category table with its sub-categories, in order of
// first appearance.
struct TPaperCategory {
    AnsiString Name;
    std::vector<AnsiString> SubCategories;
};

// The category table's CR-separated lines "category TAB sub-category"; a line without a
// sub-category adds nothing.
std::vector<TPaperCategory> ParseCategoryTable(const AnsiString& table);

enum class TPaperFinderMode { AllPapers, ProductNumber, Category };

struct TPaperFilter {
    TPaperFinderMode Mode = TPaperFinderMode::AllPapers;
    AnsiString SearchText;
    AnsiString Category;
    AnsiString SubCategory;
    // Label width and height in 1/100 mm.
    std::optional<TCoordPoint> TargetLabelSize;

    bool Accepts(const TPaperType& paper) const;
};

// True when every label of the paper is size wide and high.
bool HasLabelSize(const TPaperType& paper, const TCoordPoint& size);
