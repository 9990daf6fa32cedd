/*
 * Takes the paper details out of a design and words them for display. A caller opens the design
 * with OpenSheetQuietly, checks for null, passes it to FillFileInfo and then asks for the texts.
 * Sizes stay whole hundredths of a millimetre in the info and are divided by 100 only for a text
 * or a name lookup.
 */
#include "app/DesignFileInfo.h"

#include "document/SheetObject.h"
#include "paper/PaperSizeNames.h"
#include "paper/PaperType.h"

#include <cstdio>

namespace {

AnsiString SizeText(int32_t width, int32_t height)
{
    char text[96];
    // Height comes first in the text, though width is the first parameter: 21000 and 29700 give "縦
    // 297.00mm × 横 210.00mm".
    std::snprintf(text, sizeof text, "縦 %.2fmm × 横 %.2fmm", height / 100.0, width / 100.0);
    return Utf8ToSjis(text);
}

AnsiString CountText(int32_t count)
{
    return Utf8ToSjis(std::to_string(count) + "面");
}

} // namespace

std::unique_ptr<TSheetObject> OpenSheetQuietly(const AnsiString& path)
{
    try {
        return SheetManager().OpenSheetForPreview(path);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void FillFileInfo(TFileInfo& info, const TSheetObject& sheet)
{
    const TPaperType* paper = sheet.GetPaperType();
    // The info is left untouched here, so a fresh one keeps its empty PaperName.
    if (!paper)
        return;
    info.PaperName = paper->Name;
    info.PaperWidth = paper->Size.X.Value;
    info.PaperHeight = paper->Size.Y.Value;
    // Cleared first, so that a reused info does not keep the label size of an earlier design.
    info.LabelWidth = 0;
    info.LabelHeight = 0;
    if (const auto* grid = dynamic_cast<const TFixedPaperType*>(paper)) {
        const int32_t count = grid->Columns * grid->Rows;
        // One column of 5 rows reads "5面"; 2 columns of 6 rows read "縦 2列 × 横 6段(12面)".
        if (grid->Columns == 1 || grid->Rows == 1)
            info.LabelCountText = CountText(count);
        else
            info.LabelCountText = Utf8ToSjis("縦 " + std::to_string(grid->Columns) + "列 × 横 " +
                                             std::to_string(grid->Rows) + "段(" + std::to_string(count) + "面)");
        if (count > 1) {
            info.LabelWidth = grid->LabelSize.X.Value;
            info.LabelHeight = grid->LabelSize.Y.Value;
        }
    } else {
        info.LabelCountText = CountText(paper->GetLabelCount());
    }
}

AnsiString PaperSizeText(const TFileInfo& info)
{
    const AnsiString name = GetStandardPaperName(info.PaperWidth / 100.0, info.PaperHeight / 100.0);
    return name.empty() ? SizeText(info.PaperWidth, info.PaperHeight) + " " : name;
}

AnsiString LabelSizeText(const TFileInfo& info)
{
    return SizeText(info.LabelWidth, info.LabelHeight);
}
