// The workbook stream's formula results and Boolean and error cells, from record bytes
// written here: each BIFF version's FORMULA and STRING records, texts continued over
// CONTINUE records, the sheet list's order, records cut short, and workbook files whose
// streams pass through the reading window in pieces.

#include "mergedata/dao/ExcelStreamScan.h"

#include "mergedata/dao/ExcelNumberFormat.h"

#include "document/ole/OleStorage.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>

namespace {

using TBytes = std::vector<uint8_t>;

// Bytes beyond the value's eight are zeros.
TBytes Le(uint64_t value, int bytes)
{
    TBytes out;
    // Shifting a 64-bit value by 64 or more is undefined, so longer counts take the zero branch.
    // That lets calls such as Le(0, 48) serve as filler blocks.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(i < 8 ? value >> (8 * i) : 0));
    return out;
}

TBytes operator+(TBytes a, const TBytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A literal passed here becomes a std::string first and so ends at its first zero byte. Data that
// contains zeros is therefore written as a TBytes list or through Le.
TBytes Bytes(const std::string& text)
{
    return TBytes(text.begin(), text.end());
}

// A BIFF record is its type and its data length, two bytes each, then the data. The length written
// here always matches data of up to 65,535 bytes; tests that need a false length write the head
// themselves with Le.
TBytes Record(uint16_t type, const TBytes& data)
{
    return Le(type, 2) + Le(data.size(), 2) + data;
}

// A cell record's place and XF index.
TBytes Place(uint16_t row, uint16_t column, uint16_t xf = 15)
{
    return Le(row, 2) + Le(column, 2) + Le(xf, 2);
}

TBytes Double(double value)
{
    TBytes out(8);
    // Copies the bytes as the host holds them, which matches the file's little-endian doubles on a
    // little-endian host.
    std::memcpy(out.data(), &value, 8);
    return out;
}

// A result that is no number: kind (0 text, 1 Boolean, 2 error, 3 empty text) and value.
TBytes Special(uint8_t kind, uint8_t value = 0)
{
    // The closing 0xFFFF sets this apart from a double. The kind is in byte 0 and the value in
    // byte 2: Special(2, 0x07) is 02 00 07 00 00 00 FF FF and stands for #DIV/0!.
    return TBytes{kind, 0, value, 0, 0, 0, 0xFF, 0xFF};
}

// A BIFF8 (or BIFF3, 4, 5) FORMULA record of the cell with an 8-byte result and no tokens.
TBytes Formula(uint16_t type, uint16_t row, uint16_t column, const TBytes& result)
{
    // The data is 6 bytes of place and XF index, 8 of result and 8 more that end in a token length
    // of 0: 22 bytes, or 26 with the head. The offsets worked out in the tests depend on this
    // size.
    return Record(type, Le(row, 2) + Le(column, 2) + Le(15, 2) + result + Le(0, 2) + Le(0, 4) + Le(0, 2));
}

// 0x0600 is the BIFF8 version. The kinds used here are 0x0005 for the globals, 0x0010 for a
// worksheet and 0x0020 for a chart. The record takes 20 bytes with its head.
TBytes Bof8(uint16_t kind)
{
    return Record(0x0809, Le(0x0600, 2) + Le(kind, 2) + Le(0, 12));
}

TBytes Eof()
{
    return Record(0x000A, {});
}

// The characters of a BIFF8 text: Latin-1 bytes or UTF-16 units.
TBytes Chars8(const std::u16string& text, bool wide)
{
    // The narrow form keeps only the low byte of a unit, so it suits texts whose units are all at
    // most 0xFF.
    TBytes chars;
    for (const char16_t unit : text)
        chars = chars + (wide ? Le(unit, 2) : TBytes{static_cast<uint8_t>(unit)});
    return chars;
}

// A BIFF8 text of Latin-1 bytes or UTF-16 units.
TBytes String8(const std::u16string& text, bool wide)
{
    TBytes chars;
    for (const char16_t unit : text)
        chars = chars + (wide ? Le(unit, 2) : TBytes{static_cast<uint8_t>(unit)});
    // The count is in UTF-16 units, not bytes or characters. A character beyond the BMP counts as
    // two, so 名簿 followed by U+20BB7 is written with the count 4 and 8 bytes of text.
    return Record(0x0207, Le(text.size(), 2) + TBytes{static_cast<uint8_t>(wide ? 1 : 0)} + chars);
}

// A BIFF8 workbook: globals (their own records, then the list of the sheets), then each
// sheet's records between BOF and EOF.
TBytes Workbook8(const std::vector<std::pair<std::string, TBytes>>& sheets, const TBytes& globalRecords = {})
{
    // The list holds offsets from the start of the stream, so the size of the globals must be
    // known before the first entry is written. An entry takes 4 bytes of head, 8 fixed bytes and
    // the name. With one sheet named S and no other globals, the body starts at 20 + 13 + 4 = 37.
    size_t globals = Bof8(0x0005).size() + globalRecords.size() + Eof().size();
    for (const auto& [name, records] : sheets)
        globals += 4 + 8 + name.size();
    TBytes list;
    TBytes bodies;
    for (const auto& [name, records] : sheets) {
        list = list + Record(0x0085, Le(globals + bodies.size(), 4) + TBytes{0, 0, static_cast<uint8_t>(name.size()), 0} +
                                         Bytes(name));
        // A body is added only after its list entry has been written, because the entry takes its
        // offset from the size of the bodies so far.
        bodies = bodies + Bof8(0x0010) + records + Eof();
    }
    return Bof8(0x0005) + globalRecords + list + Eof() + bodies;
}

struct TExpected {
    uint32_t Row;
    uint16_t Column;
    std::string Text; // the text, or the number printed with %g
};

// Needs the workbook as well as the sheet, because a cell's text is looked up through TextOf. The
// cell's kind is not shown; tests that depend on it use Kinds.
std::vector<TExpected> Seen(const TExcelWorkbookScan& book, const TExcelSheetResults& sheet)
{
    std::vector<TExpected> seen;
    char number[32];
    for (const TExcelCellResult& cell : sheet.Cells) {
        std::snprintf(number, sizeof number, "%g", cell.Number);
        seen.push_back({cell.Row, cell.Column, cell.Kind == TExcelCellKind::Text ? book.TextOf(cell) : std::string(number)});
    }
    return seen;
}

bool operator==(const TExpected& a, const TExpected& b)
{
    return a.Row == b.Row && a.Column == b.Column && a.Text == b.Text;
}

// GoogleTest finds this by argument lookup and prints readable cells when two lists differ.
void PrintTo(const TExpected& e, std::ostream* out)
{
    *out << "(" << e.Row << "," << e.Column << " " << e.Text << ")";
}

TEST(ExcelStreamScan, EachKindOfFormulaResultAndBooleanAndErrorCellOfABiff8Sheet)
{
    // A FORMULA with Special(0) only announces a text, which comes in a later STRING record; the
    // shared formula between the two must not break the link. Special(3) is an empty text and has
    // no STRING. In the 0x0205 records the second byte tells an error (1) from a Boolean (0).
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
    const TExcelWorkbookScan book = ScanExcelRecordStream(Workbook8({{"Data", records}}));
    const auto& sheets = book.Sheets;
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Name, "Data");
    const std::vector<TExpected> expected = {
        {1, 0, "13"},      {1, 1, "Hello World"}, {2, 0, "TRUE"},    {2, 1, "FALSE"},  {2, 2, ""},
        {3, 0, "#NULL!"},  {3, 1, "#DIV/0!"},     {3, 2, "#VALUE!"}, {3, 3, "#REF!"},  {3, 4, "#NAME?"},
        {3, 5, "#NUM!"},   {3, 6, "#N/A"},        {4, 0, "TRUE"},    {4, 1, "#DIV/0!"}, {5, 0, "名簿\xF0\xA0\xAE\xB7"}};
    EXPECT_EQ(Seen(book, sheets[0]), expected) << "an unknown error code gives nothing";
    const TExcelCellResult* found = sheets[0].Find(1, 1);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->IsFormula);
    // Cell (4,0) shows TRUE just as the formula at (2,0) does; only this flag tells a typed
    // Boolean from a computed one.
    EXPECT_FALSE(sheets[0].Find(4, 0)->IsFormula);
    EXPECT_EQ(sheets[0].Find(1, 2), nullptr);
}

TEST(ExcelStreamScan, ATextResultGoesOnOverContinueRecordsThatSwitchBetweenByteAndUnitCharacters)
{
    // The count 6 covers all three records: three byte characters, two UTF-16 units and one more
    // byte character. Each CONTINUE opens with its own option byte, which must not be read as
    // text.
    const TBytes string = Record(0x0207, Le(6, 2) + TBytes{0} + Bytes("abc")) +
                          Record(0x003C, TBytes{1} + Le(u'\u3042', 2) + Le(u'\u3044', 2)) + Record(0x003C, TBytes{0} + Bytes("z"));
    const TExcelWorkbookScan book = ScanExcelRecordStream(Workbook8({{"S", Formula(0x0006, 1, 0, Special(0)) + string}}));
        const auto& sheets = book.Sheets;
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(Seen(book, sheets[0]), (std::vector<TExpected>{{1, 0, "abc\xE3\x81\x82\xE3\x81\x84z"}}));
}

TEST(ExcelStreamScan, SheetsComeInTheSheetListsOrderAndAnEmbeddedChartsRecordsStayOut)
{
    // The chart sits inside the first sheet between its own BOF and EOF. The scan has to skip its
    // cell at row 9 and still read the formula in row 2 after it, so the chart's EOF must not end
    // the sheet.
    const TBytes chart = Bof8(0x0020) + Formula(0x0006, 9, 9, Double(99)) + Eof();
    // The list names the second body first.
    const TBytes first = Bof8(0x0010) + Formula(0x0006, 1, 0, Double(1)) + chart + Formula(0x0006, 2, 0, Double(2)) + Eof();
    const TBytes second = Bof8(0x0010) + Formula(0x0006, 1, 0, Double(3)) + Eof();
    // The globals take 20 + 26 + 4 = 50 bytes, so the sheet named A starts at 50 and B after the
    // whole first body. Names must therefore be matched to bodies by offset, not by the order of
    // either.
    const size_t globals = Bof8(0x0005).size() + 2 * (4 + 8 + 1) + Eof().size();
    const TBytes sheetList = Record(0x0085, Le(globals + first.size(), 4) + TBytes{0, 0, 1, 0} + Bytes("B")) +
                             Record(0x0085, Le(globals, 4) + TBytes{0, 0, 1, 0} + Bytes("A"));
    const TExcelWorkbookScan book = ScanExcelRecordStream(Bof8(0x0005) + sheetList + Eof() + first + second);
        const auto& sheets = book.Sheets;
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].Name, "B");
    EXPECT_EQ(Seen(book, sheets[0]), (std::vector<TExpected>{{1, 0, "3"}}));
    EXPECT_EQ(sheets[1].Name, "A");
    EXPECT_EQ(Seen(book, sheets[1]), (std::vector<TExpected>{{1, 0, "1"}, {2, 0, "2"}}));
}

TEST(ExcelStreamScan, OlderVersionsKeepTheirOwnRecordsAndTheWorkbooksCodePage)
{
    // Text counts in these versions are bytes, not characters: 名簿 is written with the count 4 in
    // code page 932. In the Vietnamese case the five bytes of the second text become four
    // characters, because 0xEA and the combining mark 0xF2 join into one letter.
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
        // Code page 1258 holds a letter back for a combining mark that may follow it.
        {"BIFF5 in the Vietnamese code page, the text's last letter kept",
         Record(0x0809, Le(0x0500, 2) + Le(0x10, 2)) + Record(0x0042, Le(1258, 2)) +
             Record(0x0204, Place(0, 0) + Le(7, 2) + Bytes("Implied")) +
             Record(0x0204, Place(0, 1) + Le(5, 2) + Bytes("Vi\xEA\xF2t")) + Eof(),
         {{0, 0, "Implied"}, {0, 1, "Vi\xE1\xBB\x87t"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TExcelWorkbookScan book = ScanExcelRecordStream(c.stream);
        const auto& sheets = book.Sheets;
        // Only one of these streams has a sheet list. The others start directly with a worksheet's
        // BOF and must still give one sheet.
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(Seen(book, sheets[0]), c.expected);
    }
}

// A Macintosh workbook names its code page by the Mac's numbers: 10029 is Central European,
// in which 0x80 is Ä and 0xE8 is Ť, where Windows Latin 1 has € and è.
TEST(ExcelStreamScan, AMacintoshWorkbooksSheetNamesAndTextsAreReadInItsCodePage)
{
    // The name's first byte 0x80 and the text's 0xE8 are the same in each case, so only the code
    // page number can account for the different letters.
    const struct {
        uint16_t codePage;
        const char* name;  // UTF-8
        const char* text;
    } cases[] = {
        {10029, "\xC3\x84rkusz1", "\xC5\xA4"},
        {10007, "\xD0\x90rkusz1", "\xD0\xB8"},
        {10000, "\xC3\x84rkusz1", "\xC3\x8B"},
        {1252, "\xE2\x82\xACrkusz1", "\xC3\xA8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const TBytes stream = Record(0x0809, Le(0x0500, 2) + Le(0x05, 2)) + Record(0x0042, Le(c.codePage, 2)) +
                              // The sheet's BOF follows the globals: BOF 8, CODEPAGE 6, this record 18, EOF 4 bytes.
                              Record(0x0085, Le(36, 4) + TBytes{0, 0, 7} + Bytes("\x80rkusz1")) + Eof() +
                              Record(0x0809, Le(0x0500, 2) + Le(0x10, 2)) +
                              Record(0x0204, Place(0, 0) + Le(1, 2) + Bytes("\xE8")) + Eof();
        const TExcelWorkbookScan book = ScanExcelRecordStream(stream);
        ASSERT_EQ(book.Sheets.size(), 1u);
        EXPECT_EQ(book.Sheets[0].Name, c.name);
        EXPECT_EQ(Seen(book, book.Sheets[0]), (std::vector<TExpected>{{0, 0, c.text}}));
    }
}

TEST(ExcelStreamScan, RecordsCutShortOrCountsBeyondTheirBytesGiveWhatTheBytesHold)
{
    // Put before the damage in each case, so the expected 7 shows that cells already read are
    // kept. The case of a cell written twice is the exception, since its second record replaces
    // this one.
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
        // Workbook8 still adds an EOF after the damaged records. The cut head therefore reads as
        // 06 00 FF 0A, a FORMULA of 0x0AFF = 2,815 bytes, which is more than the stream has left.
        const TExcelWorkbookScan book = ScanExcelRecordStream(Workbook8({{"S", c.records}}));
        const auto& sheets = book.Sheets;
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(Seen(book, sheets[0]), c.expected);
    }
    // An empty stream and bytes that are no workbook give empty results; neither call throws.
    EXPECT_TRUE(ScanExcelRecordStream({}).Sheets.empty());
    EXPECT_TRUE(ExcelRecordStream(Bytes("not a workbook")).empty());
}

// Far more than the scan's reading window of text results "ab0", "ab1", ...: some records,
// and in BIFF8 some texts continued in CONTINUE records, lie across the window's edges.
TBytes ManyTextResults(int biff, uint16_t rows)
{
    TBytes records;
    for (uint16_t row = 1; row <= rows; ++row) {
        const auto digit = static_cast<uint8_t>('0' + row % 10);
        // Moving the buffer into operator+ spares a copy of everything gathered so far on each
        // row. A BIFF8 row takes 26 + 8 + 9 = 43 bytes, an odd length, so rows begin at ever
        // different distances from a window's edge.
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
    // The summary stream is placed first, so the workbook's stream has to be found by its name and
    // not by being the first.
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
        // Names compare without case: an export names its stream in capitals.
        {"a WORKBOOK stream", compound("WORKBOOK", biff8), biff8},
        {"a BOOK stream", compound("BOOK", biff5), biff5},
        {"a BIFF4 worksheet file", biff4, biff4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For a compound file this is the stream inside it; for the bare BIFF4 file it is the file
        // itself, unchanged.
        EXPECT_EQ(ExcelRecordStream(c.file), c.stream);
        const TExcelWorkbookScan book = ScanExcelWorkbook(c.file);
        const auto& sheets = book.Sheets;
        ASSERT_EQ(sheets.size(), 1u);
        const auto& cells = sheets[0].Cells;
        ASSERT_EQ(cells.size(), kRows);
        for (uint16_t row = 1; row <= kRows; ++row) {
            // ASSERT stops at the first wrong row, where EXPECT could report thousands of them.
            ASSERT_EQ(cells[row - 1].Row, row);
            ASSERT_EQ(book.TextOf(cells[row - 1]), "ab" + std::to_string(row % 10));
        }
        // The same stream scanned from memory is the yardstick for the scan that reads the file in
        // pieces.
        const TExcelWorkbookScan whole = ScanExcelRecordStream(c.stream);
        EXPECT_EQ(Seen(book, sheets[0]), Seen(whole, whole.Sheets[0]));
    }
    EXPECT_TRUE(ScanExcelWorkbook(Bytes("not a workbook")).Sheets.empty());
    // The stream's content is a valid workbook, so the empty result comes from its name alone.
    EXPECT_TRUE(ScanExcelWorkbook(compound("Other", biff8)).Sheets.empty());
}

TBytes Label8(uint16_t row, uint16_t column, const std::u16string& text)
{
    return Record(0x0204, Place(row, column) + Le(text.size(), 2) + TBytes{1} + Chars8(text, true));
}

// The cells as "kind:text" of the first sheet.
std::vector<std::string> Kinds(const TExcelWorkbookScan& book)
{
    std::vector<std::string> seen;
    if (book.Sheets.empty())
        return seen;
    for (const TExcelCellResult& cell : book.Sheets[0].Cells) {
        char number[32];
        // Ten digits are needed here: plain %g keeps six and would print 45000.25 as 45000.2.
        std::snprintf(number, sizeof number, "%.10g", cell.Number);
        const char* kind = "";
        // There is no default, so a kind not listed would print with no letter before the colon
        // and fail the comparison.
        switch (cell.Kind) {
        case TExcelCellKind::Number:
            kind = "n";
            break;
        case TExcelCellKind::Integer:
            kind = "i";
            break;
        case TExcelCellKind::Date:
            kind = "d";
            break;
        case TExcelCellKind::Time:
            kind = "t";
            break;
        case TExcelCellKind::DateTime:
            kind = "dt";
            break;
        case TExcelCellKind::Text:
            kind = "s";
            break;
        }
        seen.push_back(std::to_string(cell.Row) + "," + std::to_string(cell.Column) + " " + kind + ":" +
                       (cell.Kind == TExcelCellKind::Text ? book.TextOf(cell) : std::string(number)));
    }
    return seen;
}

TEST(ExcelStreamScan, EachCellRecordOfEachVersionGivesItsValue)
{
    const TBytes biff2Bof = Record(0x0009, Le(2, 2) + Le(0x10, 2));
    const TBytes biff5Bof = Record(0x0809, Le(0x0500, 2) + Le(0x10, 2));
    // RK: an integer, an integer divided by 100, the high half of a double.
    const TBytes rks = Record(0x027E, Place(1, 0) + Le((42u << 2) | 2, 4)) + Record(0x027E, Place(1, 1) + Le((1234u << 2) | 3, 4)) +
                       Record(0x027E, Place(1, 2) + Le(0x3FF80000u, 4)) +
                       Record(0x00BD, Le(2, 2) + Le(3, 2) + Le(15, 2) + Le((7u << 2) | 2, 4) + Le(15, 2) + Le(0x40040000u, 4) + Le(4, 2));
    // The low two bits of an RK value choose its form: bit 1 marks an integer and bit 0 a division
    // by 100. So (42 << 2) | 2 is the integer 42, (1234 << 2) | 3 is 12.34, and 0x3FF80000 with
    // both bits clear is the upper half of the double 1.5. A MULRK lists several from its first
    // column on, here 3 and 4.
    const struct {
        const char* name;
        TBytes stream;
        std::vector<std::string> expected;
    } cases[] = {
        {"BIFF8 numbers", Workbook8({{"S", Record(0x0203, Place(0, 0) + Double(2.5)) + rks + Record(0x0201, Place(3, 3))}}),
         {"0,0 n:2.5", "1,0 i:42", "1,1 n:12.34", "1,2 n:1.5", "2,3 i:7", "2,4 n:2.5"}},
        {"BIFF8 texts: a label, a shared string, a rich text",
         Workbook8({{"S", Label8(0, 0, u"\u540D\u7C3F") + Record(0x00FD, Place(0, 1) + Le(1, 4)) + Record(0x00FD, Place(0, 2) + Le(9, 4)) +
                              Record(0x00D6, Place(0, 3) + Le(2, 2) + TBytes{0} + Bytes("ab") + Le(1, 2) + Le(0, 4))}},
                   Record(0x00FC, Le(2, 4) + Le(2, 4) + Le(1, 2) + TBytes{0} + Bytes("x") + Le(1, 2) + TBytes{0} + Bytes("y"))),
         {"0,0 s:名簿", "0,1 s:y", "0,2 s:", "0,3 s:ab"}},
        {"BIFF2: integers, numbers, labels", biff2Bof + Record(0x0002, Le(0, 2) + Le(0, 2) + TBytes{0, 0, 0} + Le(513, 2)) +
                                                 Record(0x0003, Le(0, 2) + Le(1, 2) + TBytes{0, 0, 0} + Double(0.25)) +
                                                 Record(0x0004, Le(0, 2) + Le(2, 2) + TBytes{0, 0, 0} + TBytes{2} + Bytes("ok")) + Eof(),
         {"0,0 i:513", "0,1 n:0.25", "0,2 s:ok"}},
        {"BIFF5 in its code page: a label, a rich text, a text result counted in one byte",
         biff5Bof + Record(0x0042, Le(932, 2)) + Record(0x0204, Place(0, 0) + Le(4, 2) + Bytes("\x96\xBC\x95\xEB")) +
             Record(0x00D6, Place(0, 1) + Le(2, 2) + Bytes("ab") + TBytes{1, 0, 0}) +
             Record(0x0006, Place(0, 2) + Special(0) + Le(0, 2) + Le(0, 4) + Le(0, 2)) + Record(0x0207, TBytes{7} + Bytes("General")) +
             Record(0x0006, Place(0, 3) + Special(0) + Le(0, 2) + Le(0, 4) + Le(0, 2)) + Record(0x0207, Le(3, 2) + Bytes("abc")) + Eof(),
         {"0,0 s:名簿", "0,1 s:ab", "0,2 s:General", "0,3 s:abc"}},
    };
    // The blank cell at (3,3) gives no entry, but the shared string index 9, beyond a table of
    // two, gives an empty text. In the BIFF5 case the bytes of "General" after 07 would make a
    // two-byte count of 0x4707 = 18,183, far more than the record holds; the count there is the
    // single byte 7.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Kinds(ScanExcelRecordStream(c.stream)), c.expected);
    }
}

// Shared strings continued over CONTINUE records: characters that go on in the next record
// start with an option byte of their own (here switching to UTF-16), rich and phonetic runs go
// on without one, and a text may start a record.
TEST(ExcelStreamScan, SharedStringsGoOnOverContinueRecordsWithTheirRichAndPhoneticRunsLeftOut)
{
    // Announces five characters but holds three; the other two open the next record, after its
    // option byte.
    const TBytes first = Le(4, 4) + Le(4, 4) + Le(5, 2) + TBytes{0} + Bytes("abc");
    const TBytes second = TBytes{1} + Le(u'\u3042', 2) + Le(u'\u3044', 2) +
                          // rich: 2 runs of 4 bytes, split over the next record
                          Le(2, 2) + TBytes{0x08} + Le(2, 2) + Bytes("xy") + Le(0, 4);
    // Starts with the second 4-byte rich run of "xy", with no option byte before it. Option 0x05
    // then means UTF-16 plus phonetic data of the 6 bytes announced, so "PHONET" must be skipped
    // to find the next text.
    const TBytes third = Le(0, 4) + Le(2, 2) + TBytes{0x05} + Le(6, 4) + Chars8(u"\u5C71\u7530", true) + Bytes("PHONET");
    // A new text starts this record, so its first bytes are a character count and not an option
    // byte.
    const TBytes fourth = Le(1, 2) + TBytes{0} + Bytes("z");
    const TBytes sst = Record(0x00FC, first) + Record(0x003C, second) + Record(0x003C, third) + Record(0x003C, fourth);
    TBytes cells;
    // Five cells refer to four strings, so the last index, 4, lies past the table and must give an
    // empty text.
    for (uint16_t i = 0; i < 5; ++i)
        cells = cells + Record(0x00FD, Place(i, 0) + Le(i, 4));
    EXPECT_EQ(Kinds(ScanExcelRecordStream(Workbook8({{"S", cells}}, sst))),
              (std::vector<std::string>{"0,0 s:abcあい", "1,0 s:xy", "2,0 s:山田", "3,0 s:z", "4,0 s:"}));
}

TEST(ExcelStreamScan, ANumbersCellFormatMakesItADateATimeOrBothInEitherDateSystem)
{
    const auto format = [](uint16_t index, const std::u16string& text) {
        return Record(0x041E, Le(index, 2) + Le(text.size(), 2) + TBytes{1} + Chars8(text, true));
    };
    // An XF record is known by its order alone: the first one written is XF 0. Only the format
    // index matters to this test, and the rest is zero filler.
    const auto xf = [](uint16_t formatIndex) { return Record(0x00E0, Le(0, 2) + Le(formatIndex, 2) + Le(0, 16)); };
    // XF 0: General, 1: a custom date, 2: built-in 14, 3: 和暦 (27), 4: 時分 (32), 5: 22,
    // 6: a custom time, 7: a custom date-time, 8: a quoted "d" and an exponent, 9: [h]:mm.
    const TBytes globals = format(164, u"yyyy\"\u5E74\"m\"\u6708\"d\"\u65E5\"") + format(165, u"h:mm AM/PM") +
                           format(166, u"[$-411]ge.m.d h:mm") + format(167, u"0.0\"d\"E+00") + format(168, u"[h]:mm") +
                           xf(0) + xf(164) + xf(14) + xf(27) + xf(32) + xf(22) + xf(165) + xf(166) + xf(167) + xf(168);
    const auto number = [](uint16_t column, uint16_t xfIndex, double value) {
        return Record(0x0203, Place(1, column, xfIndex) + Double(value));
    };
    // In the first ten cells the XF index equals the column, so each column shows one format. The
    // formula in column 10 repeats the custom date to show that computed numbers are classified as
    // well.
    const TBytes cells = number(0, 0, 45000) + number(1, 1, 45000) + number(2, 2, 45000.5) + number(3, 3, 1) + number(4, 4, 0.75) +
                         number(5, 5, 45000.25) + number(6, 6, 0.5) + number(7, 7, 45000.5) + number(8, 8, 3) + number(9, 9, 1.5) +
                         Record(0x0006, Place(1, 10, 1) + Double(45000) + Le(0, 2) + Le(0, 4) + Le(0, 2)) +
                         // serial 0 and 1900/2/29, which the spreadsheet shows as no real day
                         number(11, 1, 0) + number(12, 1, 60) + number(13, 1, 59) + number(14, 1, 61);
    // The 1900 system counts a 29 February 1900 as serial 60. Earlier serials are raised by one to
    // fit a calendar without that day: 1 becomes 2 and 59 becomes 60, while 61 stays. Serials 0
    // and 60 name no real day, so columns 11 and 12 are missing. The elapsed format turns 1.5 days
    // into the text 36:00.
    EXPECT_EQ(Kinds(ScanExcelRecordStream(Workbook8({{"S", cells}}, globals))),
              (std::vector<std::string>{"1,0 n:45000", "1,1 d:45000", "1,2 d:45000.5", "1,3 d:2", "1,4 t:0.75", "1,5 dt:45000.25",
                                        "1,6 t:0.5", "1,7 dt:45000.5", "1,8 n:3", "1,9 s:36:00", "1,10 d:45000", "1,13 d:60",
                                        "1,14 d:61"}));
    // The 1904 system starts 1,462 days later, so 0 becomes 1462 and 43538 becomes 45000.
    const TBytes dates1904 = Record(0x0022, Le(1, 2)) + globals;
    EXPECT_EQ(Kinds(ScanExcelRecordStream(Workbook8({{"S", number(0, 1, 0) + number(1, 1, 43538)}}, dates1904))),
              (std::vector<std::string>{"1,0 d:1462", "1,1 d:45000"}))
        << "day 0 of the 1904 system is 1904/01/01";
}

TEST(ExcelNumberFormat, TheFormatTextsKind)
{
    const struct {
        const char* format;
        TExcelFormatKind kind;
    } cases[] = {
        {"General", TExcelFormatKind::Number},
        {"0.00E+00", TExcelFormatKind::Number},
        {"#,##0\"日\"", TExcelFormatKind::Number},
        {"@", TExcelFormatKind::Number},
        {"[Red]0.0;[Blue]-0.0", TExcelFormatKind::Number},
        {"\\d0", TExcelFormatKind::Number},
        {"yyyy/m/d", TExcelFormatKind::Date},
        {"mmm-yy", TExcelFormatKind::Date},
        {"[$-411]ggge\"年\"m\"月\"d\"日\"", TExcelFormatKind::Date},
        {"yyyy年m月", TExcelFormatKind::Date},
        {"h\"時\"mm\"分\"", TExcelFormatKind::Time},
        {"mm:ss", TExcelFormatKind::Time},
        {"[h]:mm:ss", TExcelFormatKind::Elapsed},
        {"[mm]:ss", TExcelFormatKind::Elapsed},
        {"[s]", TExcelFormatKind::Elapsed},
        {"yyyy/m/d [h]:mm", TExcelFormatKind::DateTime},
        {"h:mm AM/PM", TExcelFormatKind::Time},
        {"yyyy/m/d h:mm", TExcelFormatKind::DateTime},
        {"[$-F800]dddd, mmmm dd, yyyy", TExcelFormatKind::Date},
        {"0;\"d\"", TExcelFormatKind::Number},
    };
    // Letters that are quoted, follow a backslash or spell a colour in brackets do not count as
    // date parts. An m beside seconds or hours means minutes, so mm:ss is a time and mmm-yy a
    // date. A bracketed hour next to a date gives DateTime, not Elapsed.
    for (const auto& c : cases)
        EXPECT_EQ(ExcelFormatKindOfText(c.format), c.kind) << c.format;
    for (uint16_t index : {14, 17, 27, 31, 34, 36, 50, 58})
        EXPECT_EQ(ExcelBuiltInFormatKind(index), TExcelFormatKind::Date) << index;
    for (uint16_t index : {18, 21, 32, 33, 45, 47})
        EXPECT_EQ(ExcelBuiltInFormatKind(index), TExcelFormatKind::Time) << index;
    // Several of these lie right beside a date or time index, such as 13 before 14 and 59 after
    // 58, and so guard the edges of the ranges. Index 164 gets its meaning only from a FORMAT
    // record in the workbook.
    for (uint16_t index : {0, 1, 13, 37, 49, 59, 164})
        EXPECT_EQ(ExcelBuiltInFormatKind(index), TExcelFormatKind::Number) << index;
    EXPECT_EQ(ExcelBuiltInFormatKind(22), TExcelFormatKind::DateTime);
    EXPECT_EQ(ExcelBuiltInFormatKind(46), TExcelFormatKind::Elapsed);
}

// An elapsed time shows as the spreadsheet shows it: its bracketed unit counts the whole time.
TEST(ExcelNumberFormat, AnElapsedTimeKeepsItsWholeHoursMinutesOrSeconds)
{
    const struct {
        double days;
        const char* format;
        std::optional<std::string> shown;
    } cases[] = {
        {12345.6789, "[h]:mm:ss", "296296:17:37"},
        {1.5625, "[h]:mm", "37:30"},
        {0.5, "[h]:mm:ss", "12:00:00"},
        {1.5, "[mm]:ss", "2160:00"},
        {1.5, "[s]", "129600"},
        {2.00001, "[h]:mm:ss.00", "48:00:00.86"},
        {1, "[hh]\"時間\"mm\"分\"", "24時間00分"},
        {0.0416666, "[h]:mm", "1:00"}, // seconds round before the minutes are counted
        {1.25, "[h]:mm;@", "30:00"},
        {-1, "[h]:mm", std::nullopt},
        {1e300, "[h]:mm", std::nullopt},
    };
    // 1.5625 days are 37.5 hours, shown as 37:30. For 0.0416666 the 3,599.994 seconds round to
    // 3,600 first, which gives 1:00 and not 0:59. A negative time and one too large to count have
    // no text.
    for (const auto& c : cases)
        EXPECT_EQ(ExcelElapsedText(c.days, c.format), c.shown) << c.days << " " << c.format;
}

// A MULRK record's run of values from column 65,530 ends at the last column a cell can name:
// none wraps round to column 0 over the cell there.
TEST(ExcelStreamScan, AMulRkRunEndsAtTheLastColumn)
{
    TBytes values;
    for (uint32_t k = 0; k < 10; ++k)
        values = values + Le(15, 2) + Le(((100 + k) << 2) | 2, 4);
    // The values for k = 0 to 5 fill columns 65,530 to 65,535. The next, 106, would be column
    // 65,536, which is 0 in 16 bits, and would overwrite the 7 placed there in the same row.
    const TBytes cells = Record(0x027E, Place(1, 0) + Le((7u << 2) | 2, 4)) +
                         Record(0x00BD, Le(1, 2) + Le(65530, 2) + values + Le(65539, 2));
    EXPECT_EQ(Kinds(ScanExcelRecordStream(Workbook8({{"S", cells}}))),
              (std::vector<std::string>{"1,0 i:7", "1,65530 i:100", "1,65531 i:101", "1,65532 i:102", "1,65533 i:103",
                                        "1,65534 i:104", "1,65535 i:105"}));
}

TEST(ExcelStreamScan, WorkbooksThatCannotBeReadSayWhyAndChartsAreNoSheets)
{
    const TBytes sheet = Record(0x0203, Place(1, 0) + Double(1));
    // A FILEPASS record (0x002F) among the globals marks an encrypted workbook.
    EXPECT_EQ(ScanExcelRecordStream(Workbook8({{"S", sheet}}, Record(0x002F, Le(1, 2) + Le(0, 48)))).Refusal,
              TExcelRefusal::Encrypted);
    EXPECT_EQ(ScanExcelRecordStream(Bytes("no workbook at all")).Refusal, TExcelRefusal::NotWorkbook);
    EXPECT_EQ(ScanExcelWorkbook(Bytes("PK\3\4 a zip package")).Refusal, TExcelRefusal::OpenXml);
    EXPECT_EQ(ScanExcelWorkbook(Bytes("no workbook at all")).Refusal, TExcelRefusal::NotWorkbook);
    // The globals break off inside their sheet list.
    const TBytes whole = Workbook8({{"S", sheet}});
    // 24 bytes keep the 20-byte BOF and the 4-byte head of the first list entry, but none of its
    // data. DamagedAt then gives the start of that broken record, 20.
    const TBytes cut(whole.begin(), whole.begin() + 24);
    const TExcelWorkbookScan damaged = ScanExcelRecordStream(cut);
    EXPECT_EQ(damaged.Refusal, TExcelRefusal::Damaged);
    EXPECT_EQ(damaged.DamagedAt, Bof8(0x0005).size());

    // A chart sheet in the list, and a worksheet whose body is not where the list says.
    TBytes chartEntry = Workbook8({{"A", sheet}, {"B", sheet}});
    // Mark the second list entry a chart (its kind byte after the offset and visibility).
    const size_t secondEntry = Bof8(0x0005).size() + 4 + 8 + 1;
    // After the entry's 4-byte head come the 4-byte offset and the visibility byte, so the kind is
    // at 33 + 4 + 5 = 42. The chart is left out of Sheets altogether.
    chartEntry[secondEntry + 4 + 5] = 0x02;
    const TExcelWorkbookScan charted = ScanExcelRecordStream(chartEntry);
    ASSERT_EQ(charted.Sheets.size(), 1u);
    EXPECT_EQ(charted.Sheets[0].Name, "A");
    TBytes moved = Workbook8({{"A", sheet}});
    // Moves the offset from 37 to 38, one byte inside the BOF. Unlike a chart, such a sheet stays
    // in the result, marked as Missing.
    moved[Bof8(0x0005).size() + 4] += 1; // the list's offset of A
    const TExcelWorkbookScan lost = ScanExcelRecordStream(moved);
    ASSERT_EQ(lost.Sheets.size(), 1u);
    EXPECT_TRUE(lost.Sheets[0].Missing);
}

} // namespace
