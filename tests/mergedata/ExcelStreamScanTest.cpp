// The workbook stream's formula results and Boolean and error cells, from record bytes
// written here: each BIFF version's FORMULA and STRING records, texts continued over
// CONTINUE records, the sheet list's order, records cut short, and workbook files whose
// streams pass through the reading window in pieces.

#include "mergedata/dao/ExcelStreamScan.h"

#include "document/ole/OleStorage.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using TBytes = std::vector<uint8_t>;

// Bytes beyond the value's eight are zeros.
TBytes Le(uint64_t value, int bytes)
{
    TBytes out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(i < 8 ? value >> (8 * i) : 0));
    return out;
}

TBytes operator+(TBytes a, const TBytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TBytes Bytes(const std::string& text)
{
    return TBytes(text.begin(), text.end());
}

TBytes Record(uint16_t type, const TBytes& data)
{
    return Le(type, 2) + Le(data.size(), 2) + data;
}

TBytes Double(double value)
{
    TBytes out(8);
    std::memcpy(out.data(), &value, 8);
    return out;
}

// A result that is no number: kind (0 text, 1 Boolean, 2 error, 3 empty text) and value.
TBytes Special(uint8_t kind, uint8_t value = 0)
{
    return TBytes{kind, 0, value, 0, 0, 0, 0xFF, 0xFF};
}

// A BIFF8 (or BIFF3, 4, 5) FORMULA record of the cell with an 8-byte result and no tokens.
TBytes Formula(uint16_t type, uint16_t row, uint16_t column, const TBytes& result)
{
    return Record(type, Le(row, 2) + Le(column, 2) + Le(15, 2) + result + Le(0, 2) + Le(0, 4) + Le(0, 2));
}

TBytes Bof8(uint16_t kind)
{
    return Record(0x0809, Le(0x0600, 2) + Le(kind, 2) + Le(0, 12));
}

TBytes Eof()
{
    return Record(0x000A, {});
}

// A BIFF8 text of Latin-1 bytes or UTF-16 units.
TBytes String8(const std::u16string& text, bool wide)
{
    TBytes chars;
    for (const char16_t unit : text)
        chars = chars + (wide ? Le(unit, 2) : TBytes{static_cast<uint8_t>(unit)});
    return Record(0x0207, Le(text.size(), 2) + TBytes{static_cast<uint8_t>(wide ? 1 : 0)} + chars);
}

// A BIFF8 workbook: globals listing the sheets, then each sheet's records between BOF and EOF.
TBytes Workbook8(const std::vector<std::pair<std::string, TBytes>>& sheets)
{
    size_t globals = Bof8(0x0005).size() + Eof().size();
    for (const auto& [name, records] : sheets)
        globals += 4 + 8 + name.size();
    TBytes list;
    TBytes bodies;
    for (const auto& [name, records] : sheets) {
        list = list + Record(0x0085, Le(globals + bodies.size(), 4) + TBytes{0, 0, static_cast<uint8_t>(name.size()), 0} +
                                         Bytes(name));
        bodies = bodies + Bof8(0x0010) + records + Eof();
    }
    return Bof8(0x0005) + list + Eof() + bodies;
}

struct TExpected {
    uint32_t Row;
    uint16_t Column;
    std::string Text; // the text, or the number printed with %g
};

std::vector<TExpected> Seen(const TExcelSheetResults& sheet)
{
    std::vector<TExpected> seen;
    char number[32];
    for (const TExcelCellResult& cell : sheet.Cells) {
        std::snprintf(number, sizeof number, "%g", cell.Number);
        seen.push_back({cell.Row, cell.Column, cell.IsText ? cell.Text : std::string(number)});
    }
    return seen;
}

bool operator==(const TExpected& a, const TExpected& b)
{
    return a.Row == b.Row && a.Column == b.Column && a.Text == b.Text;
}

void PrintTo(const TExpected& e, std::ostream* out)
{
    *out << "(" << e.Row << "," << e.Column << " " << e.Text << ")";
}

TEST(ExcelStreamScan, EachKindOfFormulaResultAndBooleanAndErrorCellOfABiff8Sheet)
{
    const TBytes records =
        Formula(0x0006, 1, 0, Double(13)) + Formula(0x0006, 1, 1, Special(0)) +
        Record(0x04BC, Le(0, 8)) /* a shared formula between them */ + String8(u"Hello World", false) +
        Formula(0x0006, 2, 0, Special(1, 1)) + Formula(0x0006, 2, 1, Special(1, 0)) + Formula(0x0006, 2, 2, Special(3)) +
        Formula(0x0006, 3, 0, Special(2, 0x00)) + Formula(0x0006, 3, 1, Special(2, 0x07)) +
        Formula(0x0006, 3, 2, Special(2, 0x0F)) + Formula(0x0006, 3, 3, Special(2, 0x17)) +
        Formula(0x0006, 3, 4, Special(2, 0x1D)) + Formula(0x0006, 3, 5, Special(2, 0x24)) +
        Formula(0x0006, 3, 6, Special(2, 0x2A)) + Formula(0x0006, 3, 7, Special(2, 0x99)) +
        Record(0x0205, Le(4, 2) + Le(0, 2) + Le(15, 2) + TBytes{1, 0}) +
        Record(0x0205, Le(4, 2) + Le(1, 2) + Le(15, 2) + TBytes{0x07, 1}) +
        Formula(0x0006, 5, 0, Special(0)) + String8(u"\u540D\u7C3F\U00020BB7", true);
    const std::vector<TExcelSheetResults> sheets = ScanExcelRecordStream(Workbook8({{"Data", records}}));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Name, "Data");
    const std::vector<TExpected> expected = {
        {1, 0, "13"},      {1, 1, "Hello World"}, {2, 0, "TRUE"},    {2, 1, "FALSE"},  {2, 2, ""},
        {3, 0, "#NULL!"},  {3, 1, "#DIV/0!"},     {3, 2, "#VALUE!"}, {3, 3, "#REF!"},  {3, 4, "#NAME?"},
        {3, 5, "#NUM!"},   {3, 6, "#N/A"},        {4, 0, "TRUE"},    {4, 1, "#DIV/0!"}, {5, 0, "名簿\xF0\xA0\xAE\xB7"}};
    EXPECT_EQ(Seen(sheets[0]), expected) << "an unknown error code gives nothing";
    const TExcelCellResult* found = sheets[0].Find(1, 1);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->IsFormula);
    EXPECT_FALSE(sheets[0].Find(4, 0)->IsFormula);
    EXPECT_EQ(sheets[0].Find(1, 2), nullptr);
}

TEST(ExcelStreamScan, ATextResultGoesOnOverContinueRecordsThatSwitchBetweenByteAndUnitCharacters)
{
    const TBytes string = Record(0x0207, Le(6, 2) + TBytes{0} + Bytes("abc")) +
                          Record(0x003C, TBytes{1} + Le(u'\u3042', 2) + Le(u'\u3044', 2)) + Record(0x003C, TBytes{0} + Bytes("z"));
    const auto sheets = ScanExcelRecordStream(Workbook8({{"S", Formula(0x0006, 1, 0, Special(0)) + string}}));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(Seen(sheets[0]), (std::vector<TExpected>{{1, 0, "abc\xE3\x81\x82\xE3\x81\x84z"}}));
}

TEST(ExcelStreamScan, SheetsComeInTheSheetListsOrderAndAnEmbeddedChartsRecordsStayOut)
{
    const TBytes chart = Bof8(0x0020) + Formula(0x0006, 9, 9, Double(99)) + Eof();
    // The list names the second body first.
    const TBytes first = Bof8(0x0010) + Formula(0x0006, 1, 0, Double(1)) + chart + Formula(0x0006, 2, 0, Double(2)) + Eof();
    const TBytes second = Bof8(0x0010) + Formula(0x0006, 1, 0, Double(3)) + Eof();
    const size_t globals = Bof8(0x0005).size() + 2 * (4 + 8 + 1) + Eof().size();
    const TBytes sheetList = Record(0x0085, Le(globals + first.size(), 4) + TBytes{0, 0, 1, 0} + Bytes("B")) +
                             Record(0x0085, Le(globals, 4) + TBytes{0, 0, 1, 0} + Bytes("A"));
    const auto sheets = ScanExcelRecordStream(Bof8(0x0005) + sheetList + Eof() + first + second);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].Name, "B");
    EXPECT_EQ(Seen(sheets[0]), (std::vector<TExpected>{{1, 0, "3"}}));
    EXPECT_EQ(sheets[1].Name, "A");
    EXPECT_EQ(Seen(sheets[1]), (std::vector<TExpected>{{1, 0, "1"}, {2, 0, "2"}}));
}

TEST(ExcelStreamScan, OlderVersionsKeepTheirOwnRecordsAndTheWorkbooksCodePage)
{
    const struct {
        const char* name;
        TBytes stream;
        std::vector<TExpected> expected;
    } cases[] = {
        {"BIFF2: three attribute bytes, a one-byte count",
         Record(0x0009, Le(2, 2) + Le(0x10, 2)) +
             Record(0x0006, Le(1, 2) + Le(0, 2) + TBytes{0, 0, 0} + Special(0) + TBytes{0, 0}) +
             Record(0x0007, TBytes{3} + Bytes("x\xE9y")) +
             Record(0x0006, Le(1, 2) + Le(1, 2) + TBytes{0, 0, 0} + Double(2.5) + TBytes{0, 0}) +
             Record(0x0005, Le(2, 2) + Le(0, 2) + TBytes{0, 0, 0} + TBytes{0, 0}) + Eof(),
         {{1, 0, "x\xC3\xA9y"}, {1, 1, "2.5"}, {2, 0, "FALSE"}}},
        {"BIFF4 in the Japanese code page",
         Record(0x0409, Le(0, 2) + Le(0x10, 2)) + Record(0x0042, Le(932, 2)) +
             Formula(0x0406, 1, 0, Special(0)) + Record(0x0207, Le(4, 2) + Bytes("\x96\xBC\x95\xEB")) +
             Formula(0x0406, 1, 1, Special(2, 0x2A)) + Eof(),
         {{1, 0, "名簿"}, {1, 1, "#N/A"}}},
        {"BIFF5 in the sheet list", Record(0x0809, Le(0x0500, 2) + Le(0x05, 2)) + Record(0x0042, Le(1252, 2)) +
             // The sheet's BOF follows the globals: BOF 8, CODEPAGE 6, this record 16, EOF 4 bytes.
             Record(0x0085, Le(34, 4) + TBytes{0, 0, 5} + Bytes("Blatt")) + Eof() +
             Record(0x0809, Le(0x0500, 2) + Le(0x10, 2)) + Formula(0x0006, 3, 2, Special(0)) +
             Record(0x0207, Le(3, 2) + Bytes("\x80\x31\x30")) + Eof(),
         {{3, 2, "\xE2\x82\xAC\x31\x30"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sheets = ScanExcelRecordStream(c.stream);
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(Seen(sheets[0]), c.expected);
    }
}

TEST(ExcelStreamScan, RecordsCutShortOrCountsBeyondTheirBytesGiveWhatTheBytesHold)
{
    const TBytes good = Formula(0x0006, 1, 0, Double(7));
    const struct {
        const char* name;
        TBytes records;
        std::vector<TExpected> expected;
    } cases[] = {
        {"a text count beyond its record", good + Formula(0x0006, 2, 0, Special(0)) + Record(0x0207, Le(60000, 2) + TBytes{0} + Bytes("ab")),
         {{1, 0, "7"}, {2, 0, "ab"}}},
        {"a STRING with no formula before it", good + String8(u"lost", false), {{1, 0, "7"}}},
        {"a FORMULA record too short for its result", good + Record(0x0006, Le(2, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4)),
         {{1, 0, "7"}}},
        {"a cell written twice keeps its last", good + Formula(0x0006, 1, 0, Double(8)), {{1, 0, "8"}}},
        {"a record head cut short", good + TBytes{0x06, 0x00, 0xFF}, {{1, 0, "7"}}},
        {"a record longer than the stream", good + Le(0x0006, 2) + Le(200, 2) + TBytes(10, 0), {{1, 0, "7"}}},
        {"a text continued in a CONTINUE record longer than the stream",
         good + Formula(0x0006, 2, 0, Special(0)) + Record(0x0207, Le(4, 2) + TBytes{0} + Bytes("ab")) + Le(0x003C, 2) +
             Le(200, 2) + TBytes{0, 'c'},
         {{1, 0, "7"}, {2, 0, "ab"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sheets = ScanExcelRecordStream(Workbook8({{"S", c.records}}));
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(Seen(sheets[0]), c.expected);
    }
    EXPECT_TRUE(ScanExcelRecordStream({}).empty());
    EXPECT_TRUE(ExcelRecordStream(Bytes("not a workbook")).empty());
}

// Far more than the scan's reading window of text results "ab0", "ab1", ...: some records,
// and in BIFF8 some texts continued in CONTINUE records, lie across the window's edges.
TBytes ManyTextResults(int biff, uint16_t rows)
{
    TBytes records;
    for (uint16_t row = 1; row <= rows; ++row) {
        const auto digit = static_cast<uint8_t>('0' + row % 10);
        records = std::move(records) + Formula(biff == 4 ? 0x0406 : 0x0006, row, 0, Special(0)) +
                  (biff == 8 ? Record(0x0207, Le(3, 2) + TBytes{0, 'a'}) + Record(0x003C, TBytes{1, 'b', 0, digit, 0})
                             : Record(0x0207, Le(3, 2) + TBytes{'a', 'b', digit}));
    }
    return records;
}

TEST(ExcelStreamScan, AWorkbookFileGivesWhatItsWholeRecordStreamGivesThoughItIsReadInPieces)
{
    constexpr uint16_t kRows = 6000; // about 250 KB of records
    const TBytes biff8 = Workbook8({{"S", ManyTextResults(8, kRows)}});
    // A BIFF5 workbook keeps its stream under the name Book.
    const TBytes biff5 = Record(0x0809, Le(0x0500, 2) + Le(0x10, 2)) + ManyTextResults(5, kRows) + Eof();
    const TBytes biff4 = Record(0x0409, Le(0, 2) + Le(0x10, 2)) + ManyTextResults(4, kRows) + Eof();
    const auto compound = [](const char* name, const TBytes& stream) {
        TOleStorageImage image;
        image.Streams.push_back({"\005SummaryInformation", TBytes(48, 0)});
        image.Streams.push_back({name, stream});
        return WriteOleStorage(image);
    };
    const struct {
        const char* name;
        TBytes file;
        TBytes stream;
    } cases[] = {
        {"a Workbook stream", compound("Workbook", biff8), biff8},
        {"a Book stream", compound("Book", biff5), biff5},
        {"a BIFF4 worksheet file", biff4, biff4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExcelRecordStream(c.file), c.stream);
        const auto sheets = ScanExcelWorkbook(c.file);
        ASSERT_EQ(sheets.size(), 1u);
        const auto& cells = sheets[0].Cells;
        ASSERT_EQ(cells.size(), kRows);
        for (uint16_t row = 1; row <= kRows; ++row) {
            ASSERT_EQ(cells[row - 1].Row, row);
            ASSERT_EQ(cells[row - 1].Text, "ab" + std::to_string(row % 10));
        }
        EXPECT_EQ(Seen(sheets[0]), Seen(ScanExcelRecordStream(c.stream)[0]));
    }
    EXPECT_TRUE(ScanExcelWorkbook(Bytes("not a workbook")).empty());
    EXPECT_TRUE(ScanExcelWorkbook(compound("Other", biff8)).empty());
}

} // namespace
