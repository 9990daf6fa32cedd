#pragma once
// The rows of the paper dialog's information box for one paper: kind, name and sheet size
// for every paper, the labels per sheet for grids and free layouts, the label size for grids.

#include "platform/AnsiString.h"

#include <vector>

class TPaperType;

struct TPaperInfoRow {
    AnsiString Caption;
    AnsiString Value;

    friend bool operator==(const TPaperInfoRow&, const TPaperInfoRow&) = default;
};

// Five rows for a grid, four for a free layout, three for a one-label paper.
std::vector<TPaperInfoRow> PaperInfoRows(const TPaperType& paper);
