/*
 * Checks the rows of caption and value that describe a paper to the user. Each test builds a
 * paper, has PaperInfoRows list it and compares the rows as UTF-8 text, order included. The kinds
 * differ in how many rows they give: grids also state their label size, and a one-label paper
 * stops after the sheet size.
 */
#include "PaperTestSupport.h"

#include "paper/PaperInfo.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Rows(const TPaperType& paper)
{
    std::vector<std::string> rows;
    for (const TPaperInfoRow& row : PaperInfoRows(paper))
        rows.push_back(SjisToUtf8(row.Caption) + "=" + SjisToUtf8(row.Value));
    return rows;
}

void Name(TPaperType& paper)
{
    paper.KindText = Sjis("ラベル用紙");
    paper.DisplayName = Sjis("見出し");
}

TEST(PaperInfo, GridRows)
{
    auto grid = MakeGrid(2, 6, TCoordPoint(8640, 4230), {}, TCoordPoint(1860, 2160));
    Name(*grid);
    // Lengths are hundredths of a millimetre, so 8640 reads 86.40mm. The height comes first in the
    // text, although the grid is given width first.
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{"用紙種類=ラベル用紙", "用紙名=見出し", "用紙サイズ=A4",
                                                      "面付け=縦 2列 × 横 6段(12面)",
                                                      "ラベルサイズ=縦 42.30mm × 横 86.40mm"}));
}

TEST(PaperInfo, OneColumnOrRowGivesTheCountAlone)
{
    auto grid = MakeGrid(1, 8, TCoordPoint(21000, 3712), {}, {}, TCoordPoint(12345, 20000));
    EXPECT_EQ(Rows(*grid)[2], "用紙サイズ=縦 200.00mm × 横 123.45mm ") << "no standard size; the blank is kept";
    EXPECT_EQ(Rows(*grid)[3], "面付け=8面");
    grid->Columns = 3;
    grid->Rows = 1;
    EXPECT_EQ(Rows(*grid)[3], "面付け=3面");
}

TEST(PaperInfo, FreeAndOneLabelRows)
{
    TFreePaperType free;
    // A4 with its sides exchanged is still recognised and gets the mark for landscape.
    free.Size = TCoordPoint(29700, 21000);
    free.AddLabel(MakeLabel(0, 0, 100, 100));
    free.AddLabel(MakeLabel(200, 0, 100, 100));
    Name(free);
    EXPECT_EQ(Rows(free), (std::vector<std::string>{"用紙種類=ラベル用紙", "用紙名=見出し", "用紙サイズ=A4(横)",
                                                     "面付け=2面"}));
    TOnePaperType one;
    one.Size = TCoordPoint(10000, 14800);
    EXPECT_EQ(Rows(one), (std::vector<std::string>{"用紙種類=", "用紙名=", "用紙サイズ=はがき"}));
}

} // namespace
