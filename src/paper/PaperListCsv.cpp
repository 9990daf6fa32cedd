/*
 * Writes the catalogue as CSV text, one block of lines per non-empty group. PaperCsvFields turns a
 * paper into plain fields, CsvLine quotes and joins them, and WritePaperListCsv adds the title
 * line and the line ends. Group names are not written; a repeated title line marks where the next
 * group begins.
 */
#include "paper/PaperListCsv.h"

#include "foundation/CsvUtils.h"
#include "foundation/StartupConstants.h"
#include "paper/PaperSizeNames.h"
#include "paper/PaperType.h"

#include <charconv>
#include <string>

namespace {

// "%.2f" of the C locale, whatever the process's locale.
AnsiString Fixed2(double value)
{
    char buffer[64];
    // A value too long for 64 characters, such as 1e100, makes to_chars fail and gives 0.00
    // instead.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return error == std::errc() ? AnsiString(buffer, end) : AnsiString("0.00");
}

AnsiString SizeText(double width, double height)
{
    return Sjis("横") + Fixed2(width) + Sjis("×縦") + Fixed2(height) + "mm";
}

// A grid of 1 column and 5 rows reads 5枚, one of 2 columns and 5 rows 横2×縦5枚. The product is taken
// in 64 bits so that it cannot overflow an int.
AnsiString GridCountText(const TFixedPaperType& grid)
{
    if (grid.Columns == 1 || grid.Rows == 1)
        return std::to_string(int64_t(grid.Columns) * grid.Rows) + Sjis("枚");
    return Sjis("横") + std::to_string(grid.Columns) + Sjis("×縦") + std::to_string(grid.Rows) + Sjis("枚");
}

} // namespace

TStrings PaperCsvFields(const TPaperType& paper)
{
    const double width = HundredthsToMm(paper.Size.X.Value);
    const double height = HundredthsToMm(paper.Size.Y.Value);
    AnsiString size = StandardSizeName(width, height);
    if (size.empty())
        size = SizeText(width, height);
    // Only fields the kind has are added, so the information text stands fifth for a grid, fourth
    // for a free layout and third for a one-label paper.
    TStrings fields{paper.Name, size};
    if (const auto* grid = dynamic_cast<const TFixedPaperType*>(&paper)) {
        fields.push_back(GridCountText(*grid));
        fields.push_back(SizeText(HundredthsToMm(grid->LabelSize.X.Value), HundredthsToMm(grid->LabelSize.Y.Value)));
    } else if (dynamic_cast<const TFreePaperType*>(&paper)) {
        fields.push_back(LabelNoun + std::to_string(paper.GetLabelCount()) + Sjis("枚"));
    }
    if (!paper.InfoText.empty())
        fields.push_back(paper.InfoText);
    return fields;
}

AnsiString CsvLine(const TStrings& fields)
{
    AnsiString line;
    for (const AnsiString& field : fields) {
        // An empty line here means the first field. That holds because an empty field is still
        // written as two quotes, so the field after it gets its comma.
        if (!line.empty())
            line += ',';
        line += field.empty() ? AnsiString("\"\"") : QuoteCsvField(field);
    }
    return line;
}

void WritePaperListCsv(const TPaperList& list, TStream& stream)
{
    static const TStrings titles{Sjis("用紙名"), Sjis("用紙サイズ"), Sjis("面付け数"), Sjis("ラベル面サイズ"),
                                 Sjis("用紙情報")};
    const auto writeLine = [&](const TStrings& fields) {
        const AnsiString line = CsvLine(fields) + "\r\n";
        stream.WriteBuffer(line.data(), static_cast<int64_t>(line.size()));
    };
    for (int32_t g = 0; g < list.GetCount(); ++g) {
        const TPaperGroup& group = list.GetGroup(g);
        if (group.GetCount() == 0)
            continue;
        writeLine(titles);
        for (int32_t p = 0; p < group.GetCount(); ++p)
            writeLine(PaperCsvFields(group.GetPaper(p)));
    }
}
