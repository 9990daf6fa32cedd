/*
 * Builds the caption and value rows that describe one paper. Three rows apply to every kind; a
 * dynamic_cast on the paper then decides which layout rows follow. Measured texts are formatted in
 * UTF-8 and converted at the end.
 */
#include "paper/PaperInfo.h"

#include "paper/PaperSizeNames.h"
#include "paper/PaperType.h"

#include <cstdio>

namespace {

// snprintf cuts the text at 159 bytes, so a longer format needs a larger buffer; the values must
// have the types the format names.
AnsiString Format(const char* utf8Format, auto... values)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, utf8Format, values...);
    return Sjis(buffer);
}

// A size without a standard name is shown height first: for such a size, X 8000 and Y 12000 give 縦
// 120.00mm × 横 80.00mm.
AnsiString SheetSizeText(const TPaperType& paper)
{
    const double width = HundredthsToMm(paper.Size.X.Value);
    const double height = HundredthsToMm(paper.Size.Y.Value);
    AnsiString name = StandardSizeName(width, height);
    if (name.empty())
        name = Format("縦 %.2fmm × 横 %.2fmm ", height, width);
    return name;
}

AnsiString GridLayoutText(const TFixedPaperType& grid)
{
    const int count = grid.GetLabelCount();
    // With a single row or column the count alone tells the layout.
    if (grid.Columns == 1 || grid.Rows == 1)
        return Format("%d面", count);
    return Format("縦 %d列 × 横 %d段(%d面)", grid.Columns, grid.Rows, count);
}

} // namespace

std::vector<TPaperInfoRow> PaperInfoRows(const TPaperType& paper)
{
    std::vector<TPaperInfoRow> rows{
        {Sjis("用紙種類"), paper.KindText},
        {Sjis("用紙名"), paper.DisplayName},
        {Sjis("用紙サイズ"), SheetSizeText(paper)},
    };
    if (const auto* grid = dynamic_cast<const TFixedPaperType*>(&paper)) {
        rows.push_back({Sjis("面付け"), GridLayoutText(*grid)});
        rows.push_back({Sjis("ラベルサイズ"), Format("縦 %.2fmm × 横 %.2fmm", HundredthsToMm(grid->LabelSize.Y.Value),
                                                    HundredthsToMm(grid->LabelSize.X.Value))});
    } else if (dynamic_cast<const TFreePaperType*>(&paper)) {
        rows.push_back({Sjis("面付け"), Format("%d面", paper.GetLabelCount())});
    }
    return rows;
}
