// The ruled table's layout: its counts and sizes, the division the creation dialog makes,
// its record byte for byte inside the object and the design, and the records it refuses.

#include "document/ObjectKindsTestSupport.h"
#include "document/SheetTestSupport.h"

#include "document/frameline/DrawFrameLine.h"
#include "document/frameline/FrameLineTestSupport.h"
#include "foundation/BinaryRecords.h"
#include "foundation/GraphicsContext.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <string>

namespace {

// Object head: class id 13, version 0, flags word, the frame (0, 0)-(10000, 5000).
const char* const kFrameLineHead = "0D 00 00 00  00 00"
                          "  00 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                          "  00 00 00 00 10 27 00 00 00 00 88 13 00 00";
// Reserved, outer width 0.5 mm, style 0, black, no corner radius.
const char* const kOuter = "00 00 00 00  00 00 32 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00 00 00";
// A size list is four zero bytes, a 32-bit count, then six bytes a size: two zero bytes and a
// little-endian 32-bit value in 0.01 mm. 05 0D is 0x0D05 = 3333 and 06 0D is 3334, so the three
// widths add up to the frame's 10000.
const char* const kColumns = "00 00 00 00 03 00 00 00  00 00 05 0D 00 00  00 00 05 0D 00 00  00 00 06 0D 00 00";
// The same form for the heights: 82 06 is 1666 and 84 06 is 1668. 5000 / 3 leaves a remainder of
// 2, which the last row carries.
const char* const kRows = "00 00 00 00 03 00 00 00  00 00 82 06 00 00  00 00 82 06 00 00  00 00 84 06 00 00";
// A cell ruled 0.01 mm solid black right and below, not filled.
const char* const kCell = " 00 00 00 00  00 00 01 00 00 00  00 00 00 00  00 00 00 00"
                          "  00 00 01 00 00 00  00 00 00 00  00 00 00 00  FF FF FF 1F";

// Builds the cells part that follows the two size lists. The outer head counts 3 rows, and each
// row has its own head counting 3 cells of 36 bytes, so the part is 8 + 3 * (8 + 3 * 36) = 356
// bytes long.
std::string CellTable()
{
    std::string row = " 00 00 00 00 03 00 00 00";
    for (int i = 0; i < 3; ++i)
        row += kCell;
    return " 00 00 00 00 03 00 00 00" + row + row + row;
}

// A 3 x 3 table laid out over 100 x 50 mm as the creation dialog makes it.
std::unique_ptr<TDrawFrameLine> ThreeByThree()
{
    auto table = std::make_unique<TDrawFrameLine>();
    table->Frame() = TCoordRect(0, 0, 10000, 5000);
    // 50 hundredths of a millimetre, the 32 hex in kOuter.
    table->FrameLine().OuterWidth.Value = 50;
    // Divide takes the extent as arguments, so these numbers have to be kept equal to the frame
    // set above and to the sizes in kColumns and kRows.
    table->FrameLine().Divide(3, 3, 10000, 5000, kThinCell);
    return table;
}

class FrameLinePropertyTest : public ObjectKindsTest {
protected:
    // Saving and loading both take a shared record list. One list serves a whole test, so what is
    // written and what is read back refer to the same one.
    TRecordSharedList shared;
    Bytes Save(const TDrawObject& object) { return Written([&](TStream& s) { object.SaveToStream(s, shared); }); }
};

TEST_F(FrameLinePropertyTest, DefaultsAndNotEditable)
{
    const TFrameLineProperty table;
    EXPECT_EQ(table.OuterWidth.Value, 1);
    EXPECT_EQ(table.OuterStyle, psSolid);
    EXPECT_EQ(table.OuterColor, clBlack);
    EXPECT_EQ(table.Radius.Value, 0);
    EXPECT_EQ(table.Cells.GetColumnCount(), 0);
    EXPECT_EQ(table.Cells.GetRowCount(), 0);
    // A table's sizes and cells belong to one object, so the property reports that it cannot be
    // edited as a class default.
    EXPECT_FALSE(table.IsEditable()) << "class defaults never carry table layouts";
    EXPECT_EQ(SjisToUtf8(DrawObjClassDisplayName(TDrawObjClassId::FrameLine)), "表枠");
    // The class id written at the head of the record is also the class's index in the manager, so
    // the order of registration must agree with the enum.
    EXPECT_EQ(DrawObjManager().IndexOfClass(TDrawFrameLine::StaticClass()), static_cast<int>(TDrawObjClassId::FrameLine));
}

// Each size is the whole quotient and the last one takes what is left, so the sum equals the
// extent exactly. 10000 over 3 gives 3333, 3333 and 10000 - 6666 = 3334; 3 over 4 columns gives 0,
// 0, 0 and 3.
TEST_F(FrameLinePropertyTest, DivisionGivesTheRemainderToTheLastColumnAndRow)
{
    struct Case {
        int32_t columns, rows, width, height;
        std::vector<int32_t> widths, heights;
    };
    const Case cases[] = {
        {3, 3, 10000, 5000, {3333, 3333, 3334}, {1666, 1666, 1668}},
        {1, 2, 999, 7, {999}, {3, 4}},
        {4, 1, 3, 3000, {0, 0, 0, 3}, {3000}},
    };
    for (const Case& c : cases) {
        TFrameLineProperty table;
        table.Divide(c.columns, c.rows, c.width, c.height, kThinCell);
        EXPECT_EQ(Values(table.Columns), c.widths);
        EXPECT_EQ(Values(table.Rows), c.heights);
        // Divide also puts the given cell into every position. GetCell takes the column first,
        // then the row.
        for (int32_t row = 0; row < c.rows; ++row)
            for (int32_t column = 0; column < c.columns; ++column)
                EXPECT_EQ(table.Cells.GetCell(column, row), kThinCell);
    }
}

// The cells and the two size lists are one structure: setting a count on Cells also resizes
// Columns or Rows of the table. Growing adds at the end and keeps what is there; shrinking drops
// from the end.
TEST_F(FrameLinePropertyTest, CountsChangeRowsCellsAndSizesTogether)
{
    TFrameLineProperty table;
    table.Divide(2, 2, 2000, 1000, kThinCell);
    table.Cells.SetColumnCount(3);
    ASSERT_EQ(table.Cells.GetColumnCount(), 3);
    EXPECT_EQ(Values(table.Columns), (std::vector<int32_t>{1000, 1000, 0}));
    // Column 2 of row 1 exists only because of the added column. Its rules have width 0 and its
    // fill is colour 0, unlike the padding given to short rows on reading, whose fill is clNone.
    const TFrameCell added = table.Cells.GetCell(2, 1);
    EXPECT_EQ(added, TFrameCells::MakeCell(0, psSolid, 0, 0, psSolid, 0, 0));
    table.Cells.SetRowCount(4);
    EXPECT_EQ(Values(table.Rows), (std::vector<int32_t>{500, 500, 0, 0})) << "added rows have height 0";
    // A row added later gets as many cells as there are columns now, 3, not the 2 the table was
    // divided into.
    EXPECT_EQ(table.Cells.Rows().at(3).Cells.size(), 3u);
    table.Cells.SetRowCount(1);
    table.Cells.SetColumnCount(1);
    EXPECT_EQ(Values(table.Rows), std::vector<int32_t>{500});
    // After shrinking to 1 x 1 the first cell and the first height are still those Divide set.
    // Asking for a column past the count throws instead of growing the table.
    EXPECT_EQ(table.Cells.GetCell(0, 0), kThinCell);
    EXPECT_THROW(table.Cells.GetCell(1, 0), std::out_of_range);
    table.Cells.Clear();
    EXPECT_EQ(table.Cells.GetColumnCount(), 0);
    EXPECT_TRUE(table.Cells.Rows().empty());
}

// The fixed size is the sum of all sizes but the last in each direction: 3333 + 3333 = 6666 and
// 1666 + 1666 = 3332. The last column and row are the ones that can take up a change of the frame.
TEST_F(FrameLinePropertyTest, FixedSizeLeavesOutTheLastColumnAndRowInSixtyFourBits)
{
    TFrameLineProperty table;
    table.Divide(3, 3, 10000, 5000, kThinCell);
    EXPECT_EQ(table.GetFixedSize().Columns, 6666);
    EXPECT_EQ(table.GetFixedSize().Rows, 3332);
    table.Cells.SetColumnCount(3);
    // Two widths of INT32_MAX add up to 4294967294, which no 32-bit sum can hold; the trailing 5
    // is the last column and must not be counted. Three items are given so that the list still
    // matches the column count.
    table.Columns.Items = {TCoordValue(INT32_MAX), TCoordValue(INT32_MAX), TCoordValue(5)};
    EXPECT_EQ(table.GetFixedSize().Columns, 2 * static_cast<int64_t>(INT32_MAX));
    EXPECT_EQ(TFrameLineProperty().GetFixedSize().Columns, 0);
}

TEST_F(FrameLinePropertyTest, AssignAndCopiesAreDeep)
{
    auto source = ThreeByThree();
    // The copy is taken before the source is changed, so a cell or size list shared between the
    // two would show the new values in the copy.
    TFrameLineProperty copy(source->FrameLine());
    source->FrameLine().Cells.GetCell(1, 1).FillColor = clRed;
    source->FrameLine().Columns.Items[0].Value = 1;
    EXPECT_EQ(copy.Cells.GetCell(1, 1).FillColor, clNone);
    EXPECT_EQ(copy.Columns.Items[0].Value, 3333);
    EXPECT_EQ(copy.Cells.GetColumnCount(), 3) << "the copy's cells are bound to its own sizes";
    // Shrinking the copy resizes the size lists its cells are bound to. Were they still bound to
    // the source's lists, the source would lose its columns here.
    copy.Cells.SetColumnCount(1);
    EXPECT_EQ(source->FrameLine().Cells.GetColumnCount(), 3);
}

TEST_F(FrameLinePropertyTest, RecordByteForByteInTheObject)
{
    const auto table = ThreeByThree();
    const Bytes expected =
        HexBytes(std::string(kFrameLineHead) + " " + kOuter + " " + kColumns + " " + kRows + CellTable());
    // 38 bytes of object head, then 24 for the outer rule, 26 for each of the two size lists and
    // 356 for the cells. Checking the length first keeps a slip in the hex text from looking like
    // a fault of the writer.
    ASSERT_EQ(expected.size(), 38u + 432u);
    EXPECT_EQ(ToHex(Save(*table)), ToHex(expected));

    TMemoryStream in(expected);
    // ReadDrawObject picks the class from the id at the head, hence the cast below. Nothing may
    // remain in the stream, since in a design the next object's record starts right after this
    // one.
    const auto back = ReadDrawObject(in, shared);
    EXPECT_EQ(in.Remaining(), 0);
    auto* read = dynamic_cast<TDrawFrameLine*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Values(read->FrameLine().Rows), (std::vector<int32_t>{1666, 1666, 1668}));
    EXPECT_EQ(read->FrameLine().Cells.GetCell(2, 2), kThinCell);
    EXPECT_EQ(ToHex(Save(*back)), ToHex(expected)) << "read and written again unchanged";
    EXPECT_EQ(ToHex(Save(*CloneDrawObject(*table))), ToHex(expected));
}

// The values differ from the defaults and the numbers differ from each other, so a field that is
// skipped or swapped with its neighbour shows up. The property is saved on its own here, without
// the object head.
TEST_F(FrameLinePropertyTest, EveryFieldTravels)
{
    TFrameLineProperty table;
    table.OuterWidth.Value = 77;
    table.OuterStyle = psDashDot;
    table.OuterColor = clNavy;
    table.Radius.Value = 250;
    table.Divide(2, 1, 400, 300, TFrameCells::MakeCell(20, psDot, clRed, 30, psClear, clBlue, clYellow));
    // Changed after Divide, which would overwrite it. It also makes the two cells unequal, so
    // their order in the record is tested too.
    table.Cells.GetCell(1, 0).RightStyle = psDashDotDot;
    const Bytes bytes = Written([&](TStream& s) { table.SaveToStream(s, shared); });
    TFrameLineProperty back;
    TMemoryStream in(bytes);
    back.LoadFromStream(in, shared);
    EXPECT_EQ(back.OuterWidth.Value, 77);
    EXPECT_EQ(back.OuterStyle, psDashDot);
    EXPECT_EQ(back.OuterColor, clNavy);
    EXPECT_EQ(back.Radius.Value, 250);
    EXPECT_EQ(back.Columns, table.Columns);
    EXPECT_EQ(back.Rows, table.Rows);
    EXPECT_EQ(back.Cells.Rows(), table.Cells.Rows());
}

// The record of an empty table with the parts given, each as hex.
std::string EmptyTableWith(const std::string& columns, const std::string& rows, const std::string& cells)
{
    // The fixed part is the 24 bytes of the outer rule: width 1, style 0, black, radius 0. Each
    // part passed in has to bring its own reserved bytes and count.
    return std::string("00 00 00 00  00 00 01 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00 00 00 ") + columns +
           " " + rows + " " + cells;
}

// Counts of 1000 or -1, line styles outside the known range and records that end too early must
// all fail with the same message and leave the table as it was.
TEST_F(FrameLinePropertyTest, RefusedRecordsAreInvalidData)
{
    const std::string none = "00 00 00 00 00 00 00 00";
    const std::string oneSize = "00 00 00 00 01 00 00 00  00 00 10 00 00 00";
    // The heads of a cells part with one row of one cell; the 36 bytes of the cell itself have to
    // follow.
    const std::string oneRowOneCell = "00 00 00 00 01 00 00 00  00 00 00 00 01 00 00 00";
    struct Case {
        std::string hex;
        const char* why;
    };
    // Some cases fail later than the faulty part. With two heights counted and one stored, the
    // second height takes six of the eight bytes of the cells part, and the two left are too few
    // for its head.
    const Case cases[] = {
        {EmptyTableWith("00 00 00 00 E8 03 00 00", none, none), "1000 columns"},
        {EmptyTableWith("00 00 00 00 FF FF FF FF", none, none), "-1 columns"},
        {EmptyTableWith(none, "00 00 00 00 02 00 00 00  00 00 10 00 00 00", none), "two heights, one stored"},
        {EmptyTableWith(none, none, "00 00 00 00 E8 03 00 00"), "1000 rows of cells"},
        {EmptyTableWith(none, none, "00 00 00 00 FF FF FF FF"), "-1 rows of cells"},
        {EmptyTableWith(none, none, "00 00 00 00 02 00 00 00  00 00 00 00 00 00 00 00"), "a row beyond the bytes"},
        {EmptyTableWith(oneSize, oneSize, oneRowOneCell + " 00 00 00 00  00 00 01 00 00 00  00 00"), "a cell cut short"},
        {EmptyTableWith(none, none, "00 00 00 00 01 00 00 00  00 00 00 00 E8 03 00 00"), "1000 cells in a row"},
        {EmptyTableWith(none, none, "00 00 00 00 01 00 00 00  00 00 00 00 FF FF FF FF"), "-1 cells in a row"},
        {"00 00 00 00  00 00 01 00 00 00  06 00 00 00  00 00 00 00  00 00 00 00 00 00 " + none + " " + none + " " + none,
         "outer style 6"},
        {EmptyTableWith(oneSize, oneSize,
                        oneRowOneCell + " 00 00 00 00  00 00 01 00 00 00  06 00 00 00  00 00 00 00"
                                        "  00 00 01 00 00 00  00 00 00 00  00 00 00 00  FF FF FF 1F"),
         "right rule style 6"},
        {EmptyTableWith(oneSize, oneSize,
                        oneRowOneCell + " 00 00 00 00  00 00 01 00 00 00  00 00 00 00  00 00 00 00"
                                        "  00 00 01 00 00 00  FF FF FF FF  00 00 00 00  FF FF FF 1F"),
         "bottom rule style -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TFrameLineProperty table;
        // A marker that differs from the width 1 in the records. The width stands before every
        // faulty field, so a reader that stored values as it went would already have replaced the
        // 42.
        table.OuterWidth.Value = 42;
        TMemoryStream in(HexBytes(c.hex));
        // Caught by hand rather than with EXPECT_THROW, because the text made from the exception
        // is what counts: each case must end in the same Japanese message for invalid data.
        try {
            table.LoadFromStream(in, shared);
            ADD_FAILURE() << "read without complaint";
        } catch (const std::exception& error) {
            EXPECT_EQ(SjisToUtf8(ReadFailureText(error)), "データファイルが不正です");
        }
        EXPECT_EQ(table.OuterWidth.Value, 42) << "a refused record changes nothing";
    }
}

TEST_F(FrameLinePropertyTest, ShortLongAndMissingRowsReadPaddedToTheSizes)
{
    // Three columns and two rows, but the first row holds one cell, the second four, and a
    // third row follows that has no height.
    const std::string three = "00 00 00 00 03 00 00 00  00 00 E8 03 00 00  00 00 E8 03 00 00  00 00 E8 03 00 00";
    const std::string two = "00 00 00 00 02 00 00 00  00 00 E8 03 00 00  00 00 E8 03 00 00";
    // Row heads count 1, 4 and 0 cells against three columns. The first row must be filled up, the
    // second cut to three, and the third dropped because there are just two heights.
    std::string cells = "00 00 00 00 03 00 00 00  00 00 00 00 01 00 00 00" + std::string(kCell);
    cells += " 00 00 00 00 04 00 00 00" + std::string(kCell) + kCell + kCell + kCell;
    cells += " 00 00 00 00 00 00 00 00";
    TFrameLineProperty table;
    TMemoryStream in(HexBytes(EmptyTableWith(three, two, cells)));
    table.LoadFromStream(in, shared);
    // The surplus cell and the surplus row are still read from the stream although they are not
    // kept; otherwise whatever follows the table would be read from the wrong place.
    EXPECT_EQ(in.Remaining(), 0);
    ASSERT_EQ(table.Cells.Rows().size(), 2u);
    for (const TFrameCellArray& row : table.Cells.Rows())
        EXPECT_EQ(row.Cells.size(), 3u);
    EXPECT_EQ(table.Cells.GetCell(0, 0), kThinCell);
    EXPECT_EQ(table.Cells.GetCell(1, 0), TFrameCell::Padding());
    EXPECT_EQ(table.Cells.GetCell(2, 0).FillColor, clNone) << "padding fills nothing";
    EXPECT_EQ(table.Cells.GetCell(2, 0).RightWidth.Value, 0) << "padding rules nothing";
    EXPECT_EQ(table.Cells.GetCell(2, 1), kThinCell);

    // Drawn, the padding shows no rule where the second row has one.
    QImage page = WhiteImage(PixelsOfMm(40, 96), PixelsOfMm(30, 96), 96);
    {
        // The canvas lives in its own block so that painting has ended before the pixels are read.
        TCanvas canvas(&page);
        TCanvasWrapper wrapper(canvas, {0, 0}, FloatPoint(96, 96));
        // The rectangle is in millimetres: three columns of 10 mm by two rows of 10 mm, the same
        // as the stored sizes.
        TFrameLineDrawing(table).DrawFrameLine(wrapper.GetContext(), FloatRect(0, 0, 30, 20));
    }
    // 20 mm is the right edge of the second column. At 5 mm down lies the padded cell (1, 0), at
    // 15 mm the stored cell (1, 1).
    const int x = PixelsOfMm(20, 96);
    EXPECT_FALSE(IsInk(page, x, PixelsOfMm(5, 96))) << "the padding's right rule";
    EXPECT_TRUE(IsInk(page, x, PixelsOfMm(15, 96))) << "the stored cell's right rule";

    // Fewer rows of cells than heights.
    TFrameLineProperty missing;
    // A cells part that counts no rows is accepted; the whole 3 x 2 grid then consists of padding.
    TMemoryStream short_(HexBytes(EmptyTableWith(three, two, "00 00 00 00 00 00 00 00")));
    missing.LoadFromStream(short_, shared);
    EXPECT_EQ(missing.Cells.GetCell(2, 1), TFrameCell::Padding());
}

class FrameLineDesignTest : public SheetFileTest {};

// Puts two tables on one card, a plain one and one with a radius and a filled cell, so that a
// record read too short or too long would spoil the object after it.
TEST_F(FrameLineDesignTest, ADesignHoldingATableRoundTripsByteForByte)
{
    TDocumentKindsRegistry kinds;
    auto sheet = NewSheet(Grid12());
    sheet->FrontCards().GetItem(0)->AddObject(ThreeByThree());
    auto rounded = ThreeByThree();
    rounded->FrameLine().Radius.Value = 500;
    rounded->FrameLine().Cells.GetCell(0, 0).FillColor = clAqua;
    sheet->FrontCards().GetItem(0)->AddObject(std::move(rounded));
    const Bytes bytes = SavedBytes(*sheet);
    auto back = OpenBytes(bytes);
    ASSERT_NE(back, nullptr) << ShownTexts();
    const TDrawObjList& objects = back->FrontCards().GetItem(0)->Objects;
    ASSERT_EQ(objects.Count(), 2);
    // Counts the tables that carry both changes instead of relying on the order of the objects.
    // Exactly one has to match, so neither losing the values nor spreading them to the other table
    // passes.
    int filled = 0;
    for (int i = 0; i < 2; ++i) {
        const auto* table = dynamic_cast<const TDrawFrameLine*>(objects.GetItem(i));
        ASSERT_NE(table, nullptr);
        filled += table->FrameLine().Radius.Value == 500 && table->FrameLine().Cells.GetCell(0, 0).FillColor == clAqua;
    }
    EXPECT_EQ(filled, 1);
    // Saved under another name, the reopened design must still give the same bytes, so the file
    // name must not find its way into them.
    EXPECT_EQ(ToHex(SavedBytes(*back, "again.PMD")), ToHex(bytes));
}

} // namespace
