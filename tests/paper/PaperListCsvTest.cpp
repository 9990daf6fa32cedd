// The catalogue as CSV text: the lines of each kind of paper byte for byte, Shift-JIS with
// CR LF, and quotes inside a field doubled.

#include "PaperTestSupport.h"
#include "paper/PaperListCsv.h"

#include <gtest/gtest.h>

namespace {

// Returns the raw bytes without conversion, so that the encoding and the line ends are compared
// too.
std::string CsvWritten(const TPaperList& list)
{
    TMemoryStream stream;
    WritePaperListCsv(list, stream);
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

TEST(PaperListCsv, EachKindWritesItsFields)
{
    TPaperList list;
    auto grid = MakeGrid(2, 5, TCoordPoint(8636, 5080), {}, TCoordPoint(1860, 2160));
    grid->Name = Sjis("A4 10面");
    list.FindOrAddGroup(Sjis("宛名")).Add(std::move(grid));
    auto row = MakeGrid(1, 8, TCoordPoint(21000, 3712), {}, {});
    row->Name = "row";
    // The bare CR is a line break within the field. It is written unchanged between the quotes,
    // while the record itself ends with CR LF.
    row->InfoText = Sjis("一行目\r二行目");
    list.FindOrAddGroup(Sjis("宛名")).Add(std::move(row));
    auto free = std::make_unique<TFreePaperType>();
    free->Name = "free";
    free->Size = TCoordPoint(12345, 20000);
    for (int i = 0; i < 3; ++i)
        free->AddLabel(MakeLabel(i * 3000, 0, 2000, 2000));
    list.FindOrAddGroup(Sjis("自由")).Add(std::move(free));
    auto one = std::make_unique<TOnePaperType>();
    one->Name = Sjis("はがき");
    one->Size = TCoordPoint(10000, 14800);
    list.FindOrAddGroup(Sjis("自由")).Add(std::move(one));
    // Left without papers to show that titles are written per group that has some, not once per
    // group.
    list.FindOrAddGroup(Sjis("空"));

    const std::string titles = Sjis("\"用紙名\",\"用紙サイズ\",\"面付け数\",\"ラベル面サイズ\",\"用紙情報\"\r\n");
    // The first grid has no information text and its line ends after the label size: an empty last
    // field is dropped, not written as an empty pair of quotes. Sizes give the width first, so
    // 8636 by 5080 becomes 横86.36×縦50.80mm.
    EXPECT_EQ(CsvWritten(list), titles + Sjis("\"A4 10面\",\"A4\",\"横2×縦5枚\",\"横86.36×縦50.80mm\"\r\n") +
                                 Sjis("\"row\",\"A4\",\"8枚\",\"横210.00×縦37.12mm\",\"一行目\r二行目\"\r\n") + titles +
                                 Sjis("\"free\",\"横123.45×縦200.00mm\",\"ラベル3枚\"\r\n") +
                                 Sjis("\"はがき\",\"はがき\"\r\n"))
        << "an empty group writes no titles";
}

TEST(PaperListCsv, QuotesAreDoubledAndCommasStayInside)
{
    auto grid = MakeGrid(1, 1, TCoordPoint(5000, 5000), {}, {});
    grid->Name = Sjis("12\" 盤,特製");
    // The inch sign is doubled, and the comma needs no treatment because the field is quoted.
    // CsvLine returns the record without its line end.
    EXPECT_EQ(CsvLine(PaperCsvFields(*grid)), Sjis("\"12\"\" 盤,特製\",\"A4\",\"1枚\",\"横50.00×縦50.00mm\""));
    // An empty field that is handed to CsvLine does get its quotes; leaving fields out is settled
    // before, in PaperCsvFields.
    EXPECT_EQ(CsvLine({"", "a"}), "\"\",\"a\"");
}

} // namespace
