#include "CSVFixtures.h"
#include "foundation/PathUtils.h"
#include "mergedata/CSVEncoding.h"
#include "mergedata/CSVTable.h"
#include "mergedata/MergeRecordLimit.h"
#include "mergedata/ReadProgress.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QStringDecoder>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {

// The values of one line as the records read it, "~" ending a line that has no more.
std::string ValuesOf(std::string_view line, const TCSVFormat& format)
{
    TCSVRowValues values;
    TLineValues(format).ReadValues(line, 100, values);
    std::string text;
    for (int k = 0; k < values.Count(); ++k)
        text += "[" + std::string(values.Value(k)) + "]";
    return text + "~";
}

// The same, each column read alone with ReadValue (as a record's field reads it).
std::string ValuesOneByOne(std::string_view line, const TCSVFormat& format)
{
    std::string text;
    std::string value;
    std::vector<uint32_t> starts;
    for (int k = 0; TLineValues(format).ReadValue(line, starts, k, value); ++k)
        text += "[" + value + "]";
    return text + "~";
}

TEST(CSVReadToken, ByteForByte)
{
    const TCSVFormat comma;
    TCSVFormat bar;
    bar.Separator = '|';
    // Formats whose marks a lead byte can be, or that are one byte: walked byte by byte.
    TCSVFormat leadSeparator;
    leadSeparator.Separator = '\x81';
    TCSVFormat oneMark;
    oneMark.Separator = '"';
    const struct {
        const char* line;
        const TCSVFormat& format;
        const char* values;
    } cases[] = {
        {"a,b", comma, "[a][b]~"},
        {"\"a\"\"b\",c", comma, "[a\"b][c]~"},  // a doubled quote is one quote
        {"\"a,b\",c", comma, "[a,b][c]~"},      // the separator inside quotes belongs to the value
        {"\"ab\"cd,e", comma, "[abcd][e]~"},    // bytes after the closing quote stand as they are
        {"a\"b,c", comma, "[a\"b][c]~"},        // only the first byte opens quotes
        {"\"abc,d", comma, "[abc,d]~"},         // an unclosed quote runs to the end of the line
        {"\"\"", comma, "[]~"},
        {"\"\",x", comma, "[][x]~"},
        {"a,b,", comma, "[a][b]~"},             // a trailing separator adds no field
        {",a", comma, "[][a]~"},                // a leading one gives an empty first field
        {"a,,b", comma, "[a][][b]~"},
        {",", comma, "[]~"},
        {"", comma, "~"},                       // an empty line has no fields
        {"ab\x82", comma, "[ab]~"},             // a lead byte at the end of the line is dropped
        {"a,\x82", comma, "[a][]~"},
        {"\x83\x7C|b", bar, "[\x83\x7C][b]~"},  // the trail byte of ポ is no separator
        {"\"\x83\x7C\"|b", bar, "[\x83\x7C][b]~"},
        {"a|\x83\x7C\x83\x7C|", bar, "[a][\x83\x7C\x83\x7C]~"},
        {"\x83\x7C|\x83", bar, "[\x83\x7C][]~"},
        {"\x88\x9F,\"x\x88\x9F\"\"\"", comma, "[\x88\x9F][x\x88\x9F\"]~"},
        // Trail bytes a lead byte can be: the lead bytes before a mark pair up from the last
        // byte that ends a character.
        {"\x81\x81,b", comma, "[\x81\x81][b]~"},
        {"\x81\x81\x81,b", comma, "[\x81\x81\x81,b]~"},          // the third lead byte takes the comma
        {"\x8A\xDB\x93\xE0,b", comma, "[\x8A\xDB\x93\xE0][b]~"}, // 丸内
        {"a\x93\xE0\x93,b", comma, "[a\x93\xE0\x93,b]~"},
        {"\"\x81\x81\x81\",\"b", comma, "[\x81\x81\x81\",b]~"},   // nor is that quote one
        {"\"\x93\xE0\",b", comma, "[\x93\xE0][b]~"},
        {"\"\x81\x81\x81", comma, "[\x81\x81]~"},
        {"\x81\x81\x81", comma, "[\x81\x81]~"},
        {"\x81\x81\x81\x81", comma, "[\x81\x81\x81\x81]~"},
        {"\"a\"\"\x81\x81\x81\"\",c", comma, "[a\"\x81\x81\x81\"][c]~"},
        {"a\x81\x40,\x81", comma, "[a\x81\x40][]~"},
        {"\"\x81\"\x81x", leadSeparator, "[\x81][x]~"}, // inside quotes the separator is one byte
        {"\x82\x81\x81" "b", leadSeparator, "[\x82\x81][b]~"},
        {"a\"b\"c", oneMark, "[a\"b\"c]~"},                   // outside quotes the quote ends nothing
        {"\"a\"\"b\"c", oneMark, "[a\"bc]~"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValuesOf(c.line, c.format), c.values) << ToHex(Bytes(c.line, c.line + strlen(c.line)));
        EXPECT_EQ(ValuesOneByOne(c.line, c.format), c.values) << ToHex(Bytes(c.line, c.line + strlen(c.line)));
    }
}

TEST(CSVReadToken, StopsOnTheSeparatorAndAppends)
{
    const TCSVFormat format;
    const std::string line = "\"x,y\"z,w";
    const char* cursor = line.data();
    std::string value = "kept:";
    ReadToken(cursor, line.data() + line.size(), format, value);
    EXPECT_EQ(value, "kept:x,yz");
    EXPECT_EQ(cursor - line.data(), 6) << "on the separator";
}

struct TColumnCase {
    const char* file;
    bool header;
    const char* columns; // name:size per column, "?" for a column no data line reaches
    int rows;
};

std::string ColumnsOf(const TCSVData& data)
{
    std::string text;
    for (int i = 0; i < data.FieldCount(); ++i) {
        const TCSVFieldDef& column = data.FieldDef(i);
        EXPECT_EQ(column.Index, i);
        text += (i ? " " : "") + column.Name + ":" +
                (column.DataType == ftUnknown ? std::string("?") : std::to_string(column.Size));
    }
    return text;
}

TEST(CSVData, Columns)
{
    const TColumnCase cases[] = {
        {"A,B\n1,22\n", true, "A:1 B:2", 1},
        {"A,B\n1,2,333\n", true, "A:1 B:1 FLD3:3", 1},         // a longer line adds columns
        {",B\n1,2\n", true, "FLD1:1 B:1", 1},                  // an empty header cell
        {"1,2\n3\n", false, "FLD1:1 FLD2:1", 2},                // no header line
        {"A,B\n,x\n,yy\n", true, "A:1 B:2", 2},                 // an all-empty column has size 1
        {"A,B\n", true, "A:? B:?", 0},                          // header only
        {"A,B,C\n1\n", true, "A:1 B:? C:?", 1},                 // columns no line reaches
        {"A\r\n1\r\n\r\n2", true, "A:1", 3},                    // CR LF, an empty line is a record
        {"A\r1\r2\r", true, "A:1", 2},                          // CR alone ends lines
        {"A\n1\n\n", true, "A:1", 2},
        {"A,BB", true, "A:? BB:?", 0},                        // one line without a line end
        {"1,22", false, "FLD1:1 FLD2:2", 1},
        {"A,B\n1,22", true, "A:1 B:2", 1},
        {"", true, "", 0},
        {"\"N\"\"1\",\x83\x76\x83\x8D\n\"a,b\",\x88\x9F\x88\x9F\n", true, "N\"1:3 \x83\x76\x83\x8D:4", 1},
    };
    TCSVFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TCSVFormat format;
        format.HeaderLine = c.header;
        TCSVData data(folder.Write("t.csv", c.file), format);
        EXPECT_EQ(ColumnsOf(data), c.columns);
        EXPECT_EQ(data.RowCount(), c.rows);
    }
}

TEST(CSVData, TablesOnOneUnchangedFileShareItsLineIndex)
{
    TCSVFolder folder;
    const AnsiString path = folder.Write("s.csv", "A,B\n1,2\n3,4\n");
    TCSVData grid(path, TCSVFormat());
    TCSVData binding(path, TCSVFormat());
    EXPECT_EQ(&grid.LineIndex(), &binding.LineIndex());
    binding.SortRows({{0, true}});
    TCSVRowValues values;
    grid.GetRowValues(0, values);
    EXPECT_EQ(values.Value(0), "1") << "each keeps its own order";

    TCSVFormat tabs;
    tabs.Separator = '\t';
    TCSVData other(path, tabs);
    EXPECT_NE(&other.LineIndex(), &grid.LineIndex()) << "another format is another index";
    EXPECT_EQ(other.FieldCount(), 1);

    folder.Write("s.csv", "A,B\n1,2\n3,4\n5,6\n");
    TCSVData changed(path, TCSVFormat());
    EXPECT_NE(&changed.LineIndex(), &grid.LineIndex()) << "the file changed since";
    EXPECT_EQ(changed.RowCount(), 3);
    EXPECT_EQ(grid.RowCount(), 2);
}

TEST(CSVData, BlocksAndLongLinesReadAlike)
{
    // Lines cross the pass's blocks, and a CR LF is split between two of them.
    std::string file = "K,V\n";
    const std::string value(1000, 'v');
    for (int i = 0; i < 3000; ++i)
        file += std::to_string(i) + "," + value + "\r\n";
    TCSVFolder folder;
    TCSVData data(folder.Write("big.csv", file), TCSVFormat());
    ASSERT_EQ(data.RowCount(), 3000);
    EXPECT_EQ(data.FieldDef(1).Size, 1000);
    TCSVRowValues values;
    for (int row : {0, 1, 1046, 1047, 2999}) {
        data.GetRowValues(row, values);
        ASSERT_EQ(values.Count(), 2);
        EXPECT_EQ(values.Value(0), std::to_string(row));
        EXPECT_EQ(values.Value(1), value);
    }
}

TEST(CSVTable, RecordsFieldsAndBookmarks)
{
    TCSVFolder folder;
    TCSVTable table;
    table.SetFilename(folder.Write("a.csv", "Name,Zip,Extra\nA,100\n\nB,200,x\n"));
    table.Open();
    ASSERT_EQ(table.FieldCount(), 3);
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(RecordsOf(table), "A|100|~\n~|~|~\nB|200|x");
    EXPECT_EQ(table.Fields(1).Size(), 3);

    table.Last();
    EXPECT_EQ(table.Bookmark(), "2");
    table.First();
    table.SetBookmark("2");
    EXPECT_EQ(table.Fields(0).AsString(), "B");
    EXPECT_EQ(table.MoveBy(-2), -2);
    EXPECT_EQ(table.Fields(0).AsString(), "A");
    EXPECT_EQ(table.MoveBy(5), 2);
    EXPECT_TRUE(table.Eof());
    table.Close();
    EXPECT_EQ(table.FieldCount(), 0) << "default fields go at close";
}

// A file without a header line whose first line repeats a value: each field of that name
// keeps its own values under a name of its own.
TEST(CSVTable, FieldsOfOneNameKeepTheirOwnValues)
{
    TCSVFolder folder;
    TCSVTable table;
    table.SetFilename(folder.Write("j.csv", "0,x,0,0\r\n1,2,3,4\r\n5,6,7,8\r\n"));
    table.Open();
    ASSERT_EQ(table.FieldCount(), 4);
    const char* const names[] = {"0", "x", "01", "02"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(table.Fields(i).FieldName(), names[i]);
    EXPECT_EQ(RecordsOf(table), "1|2|3|4\n5|6|7|8");
    table.First();
    ASSERT_NE(table.FindField("02"), nullptr);
    EXPECT_EQ(table.FindField("02")->AsString(), "4");
}

TEST(CSVTable, HeaderOnlyAndHeaderless)
{
    TCSVFolder folder;
    TCSVTable headerOnly;
    headerOnly.SetFilename(folder.Write("h.csv", "A,B\r\n"));
    headerOnly.Open();
    EXPECT_EQ(headerOnly.FieldCount(), 0) << "no data line reaches a column";
    EXPECT_TRUE(headerOnly.IsEmpty());
    EXPECT_EQ(headerOnly.RecordCount(), 0);

    TCSVTable headerless;
    headerless.SetFilename(folder.Write("n.csv", "A,B\r\n1,2,3\r\n"));
    headerless.SetHeaderLine(false);
    headerless.Open();
    ASSERT_EQ(headerless.FieldCount(), 3);
    EXPECT_EQ(headerless.Fields(2).FieldName(), "FLD3");
    EXPECT_EQ(RecordsOf(headerless), "A|B|~\n1|2|3");
}

TEST(CSVTable, SettingsChangeOnlyWhileClosed)
{
    TCSVFolder folder;
    TCSVTable table;
    const AnsiString file = folder.Write("a.csv", "A\n1\n");
    table.SetFilename(file);
    table.Open();
    const AnsiString closedOnly = Sjis("データセットが開かれているため、この操作は実行できません");
    EXPECT_EQ(MessageOf([&] { table.SetFilename(file + "x"); }), closedOnly);
    EXPECT_EQ(MessageOf([&] { table.SetDelimiter('\''); }), closedOnly);
    EXPECT_EQ(MessageOf([&] { table.SetSeparator(';'); }), closedOnly);
    EXPECT_EQ(MessageOf([&] { table.SetHeaderLine(false); }), closedOnly);
    // An equal value changes nothing, also while open.
    table.SetFilename(file);
    table.SetSeparator(',');
    table.SetDelimiter('"');
    table.SetHeaderLine(true);
    EXPECT_TRUE(table.Active());
}

TEST(CSVTable, EditingRaisesItsOwnTexts)
{
    TCSVFolder folder;
    TCSVTable table;
    table.SetFilename(folder.Write("a.csv", "A\n1\n"));
    table.Open();
    EXPECT_EQ(MessageOf([&] { table.AppendRecord({AnsiString("2")}); }), "InternalAddRecord Not Supported");
    EXPECT_EQ(MessageOf([&] { table.Delete(); }), "InternalDelete Not Supported");
    EXPECT_EQ(MessageOf([&] { table.Post(); }), "InternalPost not supported");
    EXPECT_EQ(MessageOf([&] { table.SetFieldValue(table.Fields(0), AnsiString("2")); }), "setFieldData not supported");
    EXPECT_EQ(RecordsOf(table), "1");
}

TEST(CSVTable, AMissingFileLeavesItClosed)
{
    TCSVFolder folder;
    TCSVTable table;
    table.SetFilename(folder.Path() + "/none.csv");
    EXPECT_EQ(MessageOf([&] { table.Open(); }), UnreadableFileMessage(table.Filename(), ENOENT));
    EXPECT_FALSE(table.Active());
    table.SetFilename(folder.Path());
    EXPECT_NE(MessageOf([&] { table.Open(); }), "(nothing raised)") << "a folder is no file";
    EXPECT_FALSE(table.Active());
}

TEST(CSVTable, ALineOfTooManyFieldsNamesItsLine)
{
    TCSVFolder folder;
    std::string wide;
    for (int i = 0; i < 16385; ++i)
        wide += "a,";
    TCSVTable table;
    table.SetFilename(folder.Write("wide.csv", "A\n1\n" + wide + "\n"));
    EXPECT_EQ(MessageOf([&] { table.Open(); }), Sjis("「wide.csv」の3行目の項目が多すぎます。差し込みに使えるのは16,384項目までです"));
    EXPECT_FALSE(table.Active());
    table.SetFilename(folder.Write("wide.csv", "A\n" + wide.substr(0, wide.size() - 2) + "\n"));
    table.Open();
    EXPECT_EQ(table.FieldCount(), 16384) << "Excel's limit still reads";
}

// A header of as many equal captions as a merge may use fields: each field gets a name of its
// own, in time of the header's length.
TEST(CSVTable, AHeaderOfTheMostEqualCaptionsNamesEachFieldItsOwn)
{
    TCSVFolder folder;
    std::string header = "a";
    std::string values = "0";
    for (int i = 1; i < kMaxMergeFields; ++i) {
        header += i % 2 ? ",A" : ",a";
        values += "," + std::to_string(i);
    }
    TCSVTable table;
    table.SetFilename(folder.Write("same.csv", header + "\n" + values + "\n"));
    table.Open();
    ASSERT_EQ(table.FieldCount(), kMaxMergeFields);
    EXPECT_EQ(table.Fields(0).FieldName(), "a");
    EXPECT_EQ(table.Fields(1).FieldName(), "A1");
    EXPECT_EQ(table.Fields(2).FieldName(), "a2");
    EXPECT_EQ(table.Fields(kMaxMergeFields - 1).FieldName(), "A" + std::to_string(kMaxMergeFields - 1));
    table.First();
    EXPECT_EQ(table.FindField("a16383")->AsString(), "16383");
}

TEST(CSVTable, MoreRecordsThanAMergeMayUseAreRefusedNamingTheLimit)
{
    TCSVFolder folder;
    std::string lines = "A\n";
    for (int i = 0; i < kMaxMergeRecords; ++i)
        lines += "1\n";
    TCSVTable table;
    table.SetFilename(folder.Write("many.csv", lines));
    table.Open();
    EXPECT_EQ(table.RecordCount(), kMaxMergeRecords) << "the limit itself still reads";
    table.Close();
    table.SetFilename(folder.Write("more.csv", lines + "1\n"));
    EXPECT_EQ(MessageOf([&] { table.Open(); }),
              Sjis("「more.csv」のレコードが多すぎます。差し込みに使えるのは1,000,000件までです"));
    EXPECT_FALSE(table.Active());
}

TEST(CSVTable, UTF8WithMarkReadsAsItsShiftJISTwin)
{
    TCSVFolder folder;
    const std::string utf8 = "\xEF\xBB\xBF名前,住所\r\n山田,東京都\r\nabc,\"ポ,ソ\"\r\n";
    const AnsiString sjis = Utf8ToSjis(utf8.substr(3));
    TCSVTable fromUtf8;
    fromUtf8.SetFilename(folder.Write("u.csv", utf8));
    fromUtf8.Open();
    TCSVTable fromSjis;
    fromSjis.SetFilename(folder.Write("s.csv", sjis));
    fromSjis.Open();
    ASSERT_EQ(fromUtf8.FieldCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fromUtf8.Fields(i).FieldName(), fromSjis.Fields(i).FieldName());
        EXPECT_EQ(fromUtf8.Fields(i).Size(), fromSjis.Fields(i).Size()) << "sizes count converted bytes";
    }
    EXPECT_EQ(fromUtf8.Fields(0).FieldName(), Sjis("名前")) << "the mark is no part of the name";
    EXPECT_EQ(RecordsOf(fromUtf8), RecordsOf(fromSjis));

}

// UTF-16 in either byte order after its mark.
std::string Utf16(const std::string& utf8, bool bigEndian)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const QChar c : text) {
        const auto high = static_cast<char>(c.unicode() >> 8);
        const auto low = static_cast<char>(c.unicode() & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// What the user is told when values took other characters.
AnsiString ChangedMessage(const char* file, int count, const char* field, int record)
{
    return Sjis("「") + file + Sjis("」の") + std::to_string(count) +
           Sjis("件の値に使用できない文字があったため、近い文字か「?」に置き換えて読み込みました。\r（最初は項目「") +
           Sjis(field) + Sjis("」の") + std::to_string(record) + Sjis("件目）");
}

TEST(CSVTable, AFileReadsInTheEncodingItsBytesShow)
{
    // The records every readable row must give, as the model holds them.
    const AnsiString names = Sjis("山田|東京都\nabc|ポ,ソ");
    const std::string utf8 = "名前,住所\r\n山田,東京都\r\nabc,\"ポ,ソ\"\r\n";
    const std::string eucJp = "\xCC\xBE\xC1\xB0,\xBD\xBB\xBD\xEA\r\n\xBB\xB3\xC5\xC4,\xC5\xEC\xB5\xFE\xC5\xD4\r\n"
                              "abc,\"\xA5\xDD,\xA5\xBD\"\r\n";
    const std::string ranges = "名前,住所\r\n山田,1〜3−4\r\n鈴木,\"𠮷野家, 東京\"\r\n佐藤,caf\xC3\xA9\r\n";
    const AnsiString rangeRecords = Sjis("山田|1～3－4\n鈴木|?野家, 東京\n佐藤|cafe");
    const struct {
        const char* why;
        std::string bytes;
        AnsiString records;
        AnsiString shown; // the box after the load, none when nothing changed
    } rows[] = {
        {"Shift-JIS", Utf8ToSjis(utf8), names, {}},
        {"UTF-8 with the mark", "\xEF\xBB\xBF" + utf8, names, {}},
        {"UTF-8 without the mark", utf8, names, {}},
        {"EUC-JP", eucJp, names, {}},
        {"UTF-16 little-endian with the mark", Utf16(utf8, false), names, {}},
        {"UTF-16 big-endian with the mark", Utf16(utf8, true), names, {}},
        // Told by their zero bytes, as other readers tell them.
        {"UTF-16 little-endian without the mark", Utf16(utf8, false).substr(2), names, {}},
        {"UTF-16 big-endian without the mark", Utf16(utf8, true).substr(2), names, {}},
        {"UTF-16 without the mark of kanji lines, zero bytes only at the line breaks",
         Utf16("氏名\r\n東京都千代田区丸の内一丁目\r\n大阪府大阪市北区梅田三丁目\r\n", false).substr(2),
         Sjis("東京都千代田区丸の内一丁目\n大阪府大阪市北区梅田三丁目"), {}},
        {"UTF-8 with a wave dash, a minus sign, a character Shift-JIS lacks and an accent", ranges, rangeRecords,
         ChangedMessage("t.csv", 2, "住所", 2)},
        {"the same in UTF-16", Utf16(ranges, false), rangeRecords, ChangedMessage("t.csv", 2, "住所", 2)},
        {"UTF-16 with a lone high and a lone low surrogate",
         std::string("\xFF\xFE" "A\0\r\0\n\0" "x\0\x00\xD8y\0\r\0\n\0" "\x00\xDCz\0\r\0\n\0", 26), "x?y\n?z",
         ChangedMessage("t.csv", 2, "A", 1)},
        {"a character Shift-JIS lacks in the second field of the first record", "A,B\r\nx,\xF0\x9F\x98\x80\r\n", "x|?",
         ChangedMessage("t.csv", 1, "B", 1)},
        // Each value counts once, wherever on its lines the character stands.
        {"a character Shift-JIS lacks on the second line of a quoted value",
         "A,B\r\nx,\"a\r\n\xF0\x9F\x98\x80\"\r\ny,\xF0\x9F\x98\x80\r\n", "x|a\r\n?\ny|?",
         ChangedMessage("t.csv", 2, "B", 1)},
        {"the same in UTF-16", Utf16("A,B\r\nx,\"a\r\n\xF0\x9F\x98\x80\"\r\ny,\xF0\x9F\x98\x80\r\n", false), "x|a\r\n?\ny|?",
         ChangedMessage("t.csv", 2, "B", 1)},
        {"Shift-JIS of ASCII alone", "A,B\r\n1,x\r\n", "1|x", {}},
        {"Windows' Western code page: signs and accented letters between ASCII",
         "Name,Note\r\ncaf\xE9,\xA9 2024\r\nJos\xE9,Ma\xF1" "ana\r\n", "cafe|? 2024\nJose|Manana",
         ChangedMessage("t.csv", 4, "Name", 1)},
        {"Shift-JIS kanji whose second bytes are ASCII", Sjis("A\r\n山田\r\n"), Sjis("山田"), {}},
        // E3 82 A2 is UTF-8 "ア" and two Shift-JIS characters alike; 83 41 (Shift-JIS "ア") is no UTF-8.
        {"Shift-JIS that begins like UTF-8", "A\r\n\xE3\x82\xA2\r\n\x83\x41\r\n", "\xE3\x82\xA2\n\x83\x41", {}},
        {"Shift-JIS half-width kana that EUC-JP could read", "A\r\n\xB6\xC5\r\n", "\xB6\xC5", {}},
        {"a UTF-8 character cut at the end", "A\r\n\xE6\x9D", "\xE6\x9D", {}},
    };
    TCSVFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TShownMessages messages;
        TCSVTable table;
        table.SetFilename(folder.Write("t.csv", row.bytes));
        table.Open();
        EXPECT_EQ(RecordsOf(table), row.records);
        EXPECT_EQ(messages.Texts(), row.shown.empty() ? std::vector<AnsiString>{} : std::vector<AnsiString>{row.shown});
    }
}

// A byte lost or added inside a UTF-16 line puts every later unit out of step: the next line
// break brings them back in step, so only the damaged record reads otherwise (with the
// substitute where the byte was, and the user told), and the records after it read and lie
// where they are.
TEST(CSVTable, AUtf16FileWithAByteLostOrAddedReadsTheRecordsAfterIt)
{
    const std::string utf8 = "名前,番号\r\n山田,1\r\n佐藤,2\r\n鈴木,3\n高橋,4\r\n";
    // The byte offset of 藤 after the mark: 名前,番号CRLF 山田,1CRLF 佐.
    const size_t damagedAt = 2 + 2 * (7 + 6 + 1);
    const struct {
        const char* why;
        bool bigEndian;
        bool added;
    } rows[] = {
        {"little-endian, a byte added", false, true},
        {"little-endian, a byte lost", false, false},
        {"big-endian, a byte added", true, true},
        {"big-endian, a byte lost", true, false},
    };
    TCSVFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        std::string bytes = Utf16(utf8, row.bigEndian);
        if (row.added)
            bytes.insert(damagedAt, 1, 'X');
        else
            bytes.erase(damagedAt, 1);
        TShownMessages messages;
        TCSVTable table;
        table.SetFilename(folder.Write("t.csv", bytes));
        table.Open();
        ASSERT_EQ(table.RecordCount(), 4);
        const AnsiString records = RecordsOf(table);
        EXPECT_EQ(records.substr(0, records.find('\n')), Sjis("山田|1"));
        EXPECT_EQ(records.substr(records.find('\n', records.find('\n') + 1)), Sjis("\n鈴木|3\n高橋|4"));
        EXPECT_NE(records.find('?'), AnsiString::npos) << "the damaged record shows where it is damaged";
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_NE(messages.Texts()[0].find(Sjis("の2件目")), AnsiString::npos);
    }
}

// Valid UTF-16 whose bytes beside a character look like a line break one byte on reads in step:
// a Gujarati, Malayalam or Sinhala letter before or after a character with a zero byte (U+0A97
// before U+3000 is 97 0A 00 30 in little-endian order, 一 before U+0D7A 4E 00 0D 7A in big-endian
// order), also next to CR and LF, in either byte order; every record and value as written.
TEST(CSVTable, AUtf16FileWhoseBytesLookLikeABreakOneByteOnReadsInStep)
{
    const std::string utf8 = "名前,メモ\r\n"
                             "ગ　ペ,一ൺ\r\n"
                             "ൺĀ,Āස\n"
                             "ස一\r"
                             "　ગ,x\r\n"
                             "ગ,ൺ　\n"
                             "ગ\r\n";
    const AnsiString records = Sjis("?　ペ|一?\n?A|A?\n?一|~\n　?|x\n?|?　\n?|~");
    TCSVFolder folder;
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        TShownMessages messages;
        TCSVTable table;
        table.SetFilename(folder.Write("t.csv", Utf16(utf8, bigEndian)));
        table.Open();
        EXPECT_EQ(table.RecordCount(), 6);
        EXPECT_EQ(RecordsOf(table), records);
        EXPECT_EQ(messages.Texts(), std::vector<AnsiString>{ChangedMessage("t.csv", 9, "名前", 1)});
    }
    // One line of 800,000 such pairs is one record, read in step to its end.
    std::string line;
    for (int i = 0; i < 800000; ++i)
        line += "ગ　";
    TShownMessages messages;
    TCSVTable table;
    table.SetFilename(folder.Write("long.csv", Utf16("A\r\n" + line + "\r\n", false)));
    table.Open();
    ASSERT_EQ(table.RecordCount(), 1);
    table.First();
    const AnsiString value = table.Fields(0).AsString();
    ASSERT_EQ(value.size(), 3u * 800000);
    EXPECT_EQ(value.substr(0, 6), Sjis("?　?　"));
    EXPECT_EQ(value.find_first_not_of(Sjis("?　")), AnsiString::npos);
}

// A character as the user sees it is one "?" in a CSV of UTF-8 or UTF-16 alike: a keycap, a
// skin-tone modifier, joined people, a flag, a variation selector, a plain emoji; a value
// whose first character is one keeps the rest, and the note counts the values.
TEST(CSVTable, ACharacterTheUserSeesIsOneSubstituteInEveryEncoding)
{
    const std::string text = "名前,メモ\r\n"
                             "1\uFE0F\u20E3,\U0001F44D\U0001F3FD\r\n"
                             "\U0001F468\u200D\U0001F469\u200D\U0001F467,\U0001F1EF\U0001F1F5\n"
                             "\u25FE\uFE0F期間,\U0001F389\r\n";
    const AnsiString records = Sjis("?|?\n?|?\n?期間|?");
    const struct {
        const char* why;
        std::string bytes;
    } rows[] = {
        {"UTF-8", text},
        {"UTF-16 little-endian", Utf16(text, false)},
        {"UTF-16 big-endian", Utf16(text, true)},
    };
    TCSVFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TShownMessages messages;
        TCSVTable table;
        table.SetFilename(folder.Write("t.csv", row.bytes));
        table.Open();
        EXPECT_EQ(RecordsOf(table), records);
        EXPECT_EQ(table.Fields(0).Size(), 5) << "sizes count the converted bytes";
        EXPECT_EQ(messages.Texts(), std::vector<AnsiString>{ChangedMessage("t.csv", 6, "名前", 1)});
    }
}

// A character whose near form is the separator (a small comma U+FE50, a vertical one U+FE10, a
// small semicolon where that separates) stays inside its value: the values and the columns are
// bounded by the file's own separators, in UTF-8 and UTF-16, in the header, in quotes, in a value
// over two lines and in the values a sort reads; the value keeps the near form.
TEST(CSVTable, ANearFormThatIsTheSeparatorStaysInsideItsValue)
{
    const std::string text = "h﹐1,h2\r\n"
                             "a﹐b,c\r\n"
                             "\"q﹐＂\",d\r\n"
                             "e︐f,\"g\r\n﹐h\"\r\n";
    const AnsiString records = Sjis("a,b|c\nq,＂|d\ne,f|g\r\n,h");
    const struct {
        const char* why;
        std::string bytes;
        char separator;
        AnsiString records;
    } rows[] = {
        {"UTF-8", text, ',', records},
        {"UTF-8 with the mark", "\xEF\xBB\xBF" + text, ',', records},
        {"UTF-16 little-endian", Utf16(text, false), ',', records},
        {"UTF-16 big-endian", Utf16(text, true), ',', records},
        {"a small semicolon where the semicolon separates", "h1;h2\r\na﹔b;c\r\n", ';', Sjis("a;b|c")},
    };
    TCSVFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TShownMessages messages;
        const AnsiString path = folder.Write("t.csv", row.bytes);
        TCSVTable table;
        table.SetSeparator(row.separator);
        table.SetFilename(path);
        table.Open();
        ASSERT_EQ(table.FieldCount(), 2);
        EXPECT_EQ(RecordsOf(table), row.records);
        if (row.separator == ',')
            EXPECT_EQ(table.Fields(0).FieldName(), Sjis("h,1"));
        TCSVFormat format;
        format.Separator = row.separator;
        TCSVData data(path, format);
        data.SortRows({{0, true}});
        TCSVRowValues values;
        data.GetRowValues(data.RowCount() - 1, values);
        EXPECT_EQ(values.Count(), 2);
        EXPECT_EQ(values.Value(0), Sjis("a") + row.separator + "b");
    }
}

// The findings' files of a small comma before and inside quotes read as two fields.
TEST(CSVTable, TheFilesOfASmallCommaReadAsTwoFields)
{
    const struct {
        const char* file;
        AnsiString records;
    } rows[] = {
        {"fe10-utf8.csv", Sjis("a,b|c")},
        {"fe50-utf8.csv", Sjis("a,b|c\nq,＂|d")},
        {"fe50-utf16le.csv", Sjis("a,b|c\nq,＂|d")},
        {"quotes-utf8bom.csv", Sjis("＂x＂|c\n“y”|?d")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        TShownMessages messages;
        TCSVTable table;
        table.SetFilename(QStringToSjis(TestDataPath(QStringLiteral("near-form-separator/%1").arg(QString::fromUtf8(row.file)))));
        table.Open();
        EXPECT_EQ(table.FieldCount(), 2);
        EXPECT_EQ(RecordsOf(table), row.records);
    }
}

// The fields with their sizes, the records and what the user is told of the file's table.
AnsiString TableOfFile(const AnsiString& path)
{
    TShownMessages messages;
    TCSVTable table;
    table.SetFilename(path);
    table.Open();
    AnsiString summary;
    for (int i = 0; i < table.FieldCount(); ++i)
        summary += table.Fields(i).FieldName() + ":" + std::to_string(table.Fields(i).Size()) + ",";
    summary += "\n" + RecordsOf(table);
    for (const AnsiString& text : messages.Texts())
        summary += "\n" + text;
    return summary;
}

// The text's lines, so that a long one is compared line by line.
std::vector<AnsiString> LinesOf(const AnsiString& text)
{
    std::vector<AnsiString> lines;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Files of such text from the findings (Sinhala, Gujarati, Gurmukhi and Malayalam beside 「　」,
// 一 and Ā) read as the same text in UTF-8 does: fields, sizes, records and notes.
TEST(CSVTable, Utf16FilesOfIndicTextBesideZeroBytesReadAsTheirUtf8)
{
    const char* const files[] = {"control-le.csv", "gujarati-words-le.csv", "gurmukhi-space-le.csv", "kanji-malayalam-be.csv",
                                 "oneline-1000-step-le.csv", "sinhala-space-le.csv", "u16-gurmukhi-ichi.csv",
                                 "u16-gurmukhi-ichi-nobom.csv"};
    TCSVFolder folder;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const QString path = TestDataPath(QStringLiteral("utf16-out-of-step/%1").arg(QString::fromUtf8(file)));
        QFile read(path);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        QByteArray bytes = read.readAll();
        const bool bigEndian = bytes.startsWith("\xFE\xFF");
        if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE"))
            bytes.remove(0, 2);
        QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        const QByteArray utf8 = QString(decoder(bytes)).toUtf8();
        const AnsiString expected = TableOfFile(folder.Write(file, std::string(utf8.constData(), static_cast<size_t>(utf8.size()))));
        EXPECT_EQ(TableOfFile(QStringToSjis(path)), expected);
    }
}

// A UTF-16 file's characters convert straight to their model forms as the same text's do in
// UTF-8, in either byte order, with the mark or without: characters beyond the BMP, ones
// without a form or with a near form (a small comma's is the separator), ones whose second
// byte is a backslash's, a value over two lines and a quote never closed, in a file long enough
// that the pass's blocks end inside characters, lines and line breaks; the notes name the same
// values.
TEST(CSVTable, AUtf16FileReadsAsTheSameTextInUtf8)
{
    std::string text = "名前,住所,メモ\r\n"
                       "山田,1〜3−4,🎉\r\n"
                       "김철수,\"𠮷野家, 東京\",josé\n"
                       "ソフト,表紙\\,¥100\r"
                       "a﹐b,c,\"\r\n改行\"\r\n"
                       "x,😀🎉𠮷,\xEF\xBF\xBD\r\n";
    const char* const kinds[] = {"漢字", "🎉", "ｶﾅ", "😀𠮷"};
    for (int i = 0; i < 60000; ++i)
        text += std::to_string(i) + "," + kinds[i % 4] + std::string(static_cast<size_t>(i % 61), 'a') + "," +
                kinds[i % 3] + (i % 5 == 0 ? "\n" : "\r\n");
    // A quote no later line closes: the pass goes back to the line after it.
    text += "q,\"🎉 never closed\r\nz,𠮷,1\r\n";
    const struct {
        const char* why;
        std::string bytes;
    } rows[] = {
        {"little-endian with the mark", Utf16(text, false)},
        {"big-endian with the mark", Utf16(text, true)},
        {"little-endian without the mark", Utf16(text, false).substr(2)},
        {"big-endian without the mark", Utf16(text, true).substr(2)},
    };
    TCSVFolder folder;
    const std::vector<AnsiString> expected = LinesOf(TableOfFile(folder.Write("t.csv", text)));
    ASSERT_NE(expected.back().find(Sjis("件の値に")), AnsiString::npos);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const std::vector<AnsiString> lines = LinesOf(TableOfFile(folder.Write("t.csv", row.bytes)));
        const auto differ = std::mismatch(lines.begin(), lines.end(), expected.begin(), expected.end());
        ASSERT_EQ(differ.first, lines.end()) << "line " << differ.first - lines.begin() << ": " << *differ.first << " / " << *differ.second;
        EXPECT_EQ(lines.size(), expected.size());
    }
}

// Files whose size claims far more than they hold (sparse files, so nothing is written): the
// pass stops at the bound any file meets, with the message that names it.
TEST(CSVTable, AHugeFileStopsAtTheBoundOfAnyFile)
{
    const std::string utf16Head("\xFF\xFE" "A\0\n\0" "1\0\n\0", 10);
    const struct {
        const char* why;
        std::string head;
        qint64 size;
        const char* message;
    } rows[] = {
        {"UTF-16 that is mostly a hole", utf16Head, qint64{8} << 30, "「t.csv」の3行目が長すぎます"},
        {"Shift-JIS that is mostly a hole", "A\n1\n", qint64{8} << 30, "「t.csv」の3行目が長すぎます"},
    };
    TCSVFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const AnsiString path = folder.Write("t.csv", row.head);
        ASSERT_TRUE(QFile(ModelPathToQString(path)).resize(row.size));
        TCSVTable table;
        table.SetFilename(path);
        EXPECT_EQ(Utf8MessageOf([&] { table.Open(); }), row.message);
        EXPECT_FALSE(table.Active());
    }
}

// A long pass tells the installed window how far it is, and stops when the window says so:
// the table stays closed, telling why.
TEST(CSVTable, ALongPassShowsHowFarItIsAndStopsWhenAsked)
{
    struct TRecordingWindow final : I_ReadProgressWindow {
        void BeginRead(const AnsiString& name, uint64_t total) override
        {
            Name = name;
            Total = total;
        }
        bool ShowRead(uint64_t done) override
        {
            Shown.push_back(done);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            return static_cast<int>(Shown.size()) < StopAfter;
        }
        void EndRead() override { ++Ended; }
        AnsiString Name;
        uint64_t Total = 0;
        std::vector<uint64_t> Shown;
        int StopAfter = 1000;
        int Ended = 0;
    } window;
    SetReadProgressWindow(&window);
    const auto restore = qScopeGuard([] { SetReadProgressWindow(nullptr); });
    TCSVFolder folder;
    std::string lines = "A\n";
    for (int i = 0; i < 200000; ++i)
        lines += "\"" + std::to_string(i) + std::string(40, 'x') + "\n";
    TCSVTable table;
    table.SetFilename(folder.Write(Sjis("長い.csv"), lines));
    table.Open();
    EXPECT_EQ(window.Name, Sjis("長い.csv"));
    EXPECT_EQ(window.Total, lines.size());
    ASSERT_GE(window.Shown.size(), 2u) << "a value quoted to the end of the file reads it twice";
    for (const uint64_t done : window.Shown)
        EXPECT_LE(done, lines.size());
    EXPECT_EQ(window.Ended, 1);
    table.Close();

    window.Shown.clear();
    window.StopAfter = 2;
    TCSVTable stopped;
    stopped.SetFilename(folder.Write(Sjis("止める.csv"), lines));
    EXPECT_EQ(Utf8MessageOf([&] { stopped.Open(); }), "読み込みを中止しました");
    EXPECT_FALSE(stopped.Active());
    EXPECT_EQ(window.Shown.size(), 2u);
    EXPECT_EQ(window.Ended, 2);
}

// The encoding test reads a bounded prefix, and one that never ends is never read whole for it.
TEST(CSVTable, TheEncodingShowsInTheFirstBytes)
{
    const struct {
        std::string bytes;
        bool whole;
        TCSVEncoding encoding;
        const char* why;
    } prefixes[] = {
        {"abc\xE5\xB1\xB1", true, TCSVEncoding::Utf8, "UTF-8"},
        {"abc", true, TCSVEncoding::Sjis, "ASCII"},
        {std::string("\0\xE5\xB1\xB1", 4), true, TCSVEncoding::Sjis, "a NUL byte is no text"},
        {"\xA4\xA2", true, TCSVEncoding::EucJp, "EUC-JP hiragana"},
        {"\x82\xA0", true, TCSVEncoding::Sjis, "Shift-JIS hiragana"},
        {"a\xE5\xB1", false, TCSVEncoding::Utf8, "a character cut at the end of a prefix"},
        {"a\xE5", true, TCSVEncoding::Sjis, "a character cut at the end of the file"},
    };
    for (const auto& prefix : prefixes)
        EXPECT_EQ(EncodingOfText(prefix.bytes, prefix.whole), prefix.encoding) << prefix.why;

    // Bytes beyond the test's prefix decide when every byte before them is ASCII: each
    // encoding reads ASCII alike, and the first line that is not tells.
    const struct {
        const char* why;
        std::string line;
        AnsiString value;
    } late[] = {
        {"UTF-8", "\xE5\xB1\xB1\xE7\x94\xB0,x", Sjis("山田")},
        {"EUC-JP", "\xBB\xB3\xC5\xC4\xC2\xC0\xCF\xBA,\xC5\xEC\xB5\xFE\xC5\xD4", Sjis("山田太郎")},
        {"Shift-JIS", Sjis("山田太郎,東京都"), Sjis("山田太郎")},
    };
    TCSVFolder folder;
    for (const auto& row : late) {
        SCOPED_TRACE(row.why);
        std::string bytes(kEncodingTestBytes, 'a');
        bytes.replace(0, 2, "A\n");
        bytes += "\n" + row.line + "\nabc\n";
        TCSVTable table;
        table.SetFilename(folder.Write("late.csv", bytes));
        table.Open();
        table.Last();
        table.Prior();
        EXPECT_EQ(table.Fields(0).AsString(), row.value);
    }

    // A link to an endless file: the test ends, and the open is refused.
    const QString endless = SjisToQString(PathCombine(folder.Path(), "endless.csv"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), endless));
    TCSVTable zeros;
    zeros.SetFilename(QStringToSjis(endless));
    EXPECT_ANY_THROW(zeros.Open());
}

// A file that is not text, chosen as text, is refused at its first line that is not, and a
// text with a stray control character still reads.
TEST(CSVTable, AFileThatIsNoTextIsRefusedAtItsFirstBadLine)
{
    const AnsiString notText = Sjis("行目に文字でないデータがあります。テキストファイルではありません");
    std::string random;
    uint32_t seed = 75;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        random += static_cast<char>((seed >> 16) & 0xFF);
    }
    const struct {
        const char* why;
        std::string bytes;
        int badLine; // 0: reads; -1: refused at some line
    } rows[] = {
        {"an ELF program", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0\x3E\0", 20) + "\n", 1},
        {"random bytes", random, -1},
        {"a NUL byte on the third line", std::string("A,B\r\n1,x\r\n2,\0y\r\n", 16), 3},
        {"a NUL byte in a UTF-8 file", std::string("名前\r\n山田\r\n\0\r\n", 19), 3},
        {"a byte no Shift-JIS character starts", Sjis("名前\r\n山田\r\n") + "\x80" "abc\r\n", 3},
        {"a Shift-JIS lead byte without its trail", Sjis("名前\r\n") + "\x83\r\n", 2},
        {"a Shift-JIS lead byte before a line break", Sjis("名前\r\n山田\r\n") + "\x83\x0A", 3},
        {"a NUL byte on the fifth line, inside a value quoted from the second",
         std::string("A,B\r\n1,\"x\r\ny\r\nz\r\n\0\"\r\n", 21), 5},
        {"a NUL byte on the fifth line of a UTF-8 file", std::string("名前\r\n山田\r\n佐藤\r\n鈴木\r\n\0\r\n", 35), 5},
        {"Shift-JIS with an end-of-file mark and a bell", Sjis("名前\r\n山田\x07\r\n佐藤\r\n") + "\x1A", 0},
        {"Shift-JIS with half-width kana and a tab", Sjis("名前\r\nｱｲｳ\t山田\r\n"), 0},
    };
    TCSVFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TCSVTable table;
        table.SetFilename(folder.Write("t.csv", row.bytes));
        if (row.badLine == 0) {
            table.Open();
            EXPECT_TRUE(table.Active());
            EXPECT_GT(table.RecordCount(), 0);
            continue;
        }
        const AnsiString message = MessageOf([&] { table.Open(); });
        EXPECT_FALSE(table.Active());
        if (row.badLine > 0) {
            EXPECT_EQ(message, Sjis("「t.csv」の") + std::to_string(row.badLine) + notText);
            continue;
        }
        EXPECT_EQ(message.rfind(Sjis("「t.csv」の"), 0), 0u) << SjisToUtf8(message);
        EXPECT_TRUE(message.ends_with(notText)) << SjisToUtf8(message);
    }
}

TEST(CSVTable, TypedFieldsConvertTheirText)
{
    const struct {
        const char* text;
        TFieldType type;
        const char* expected; // "null" when the conversion fails
    } cases[] = {
        {"42", ftInteger, "42"},
        {"-32768", ftSmallint, "-32768"},
        {"32768", ftSmallint, "null"},
        {"-1", ftWord, "null"},
        {"x", ftInteger, "null"},
        {"True", ftBoolean, "True"},
        {"false", ftBoolean, "False"},
        {"2.5", ftFloat, "2.5"},
        {"2024/01/05", ftDate, "2024/01/05"},
        {"24/1/5", ftDate, "2024/01/05"},
        {"49/1/5", ftDate, "2049/01/05"},
        {"50/1/5", ftDate, "1950/01/05"},
        {"99/12/31", ftDate, "1999/12/31"},
        {"5/1/5", ftDate, "2005/01/05"},
        {"24/1/5 13:30:00", ftDate, "2024/01/05"},
        {"24/1/5 13:30:00", ftTime, "13:30:00"},
        {"13:30:15", ftTime, "13:30:15"},
        {"2024/13/40", ftDate, "null"},
        {"", ftInteger, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TDataValue value;
        const bool converted = ConvertCSVText(c.text, c.type, value);
        if (std::string(c.expected) == "null") {
            EXPECT_FALSE(converted);
            continue;
        }
        ASSERT_TRUE(converted);
        std::string text;
        if (IsDateFieldType(c.type)) {
            const std::string moment = FormatDateTimeFixed(std::get<double>(value)).toStdString();
            text = c.type == ftTime ? moment.substr(11) : moment.substr(0, 10);
        }
        else
            text = DataValueText(c.type, value);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(CSVTable, APersistentFieldReadsItsColumnConverted)
{
    TCSVFolder folder;
    TCSVTable table;
    table.SetFilename(folder.Write("a.csv", "Name,Born\nA,75/3/4\nB,x\n"));
    TField& born = table.AddField("born", ftDate);
    table.Open();
    ASSERT_EQ(table.FieldCount(), 1);
    table.First();
    EXPECT_EQ(FormatDateTimeFixed(born.AsDateTime()), "1975/03/04 00:00:00");
    table.Next();
    EXPECT_TRUE(born.IsNull()) << "text that is no date";
}

} // namespace

TEST(CSVTable, AQuotedValueRunsOnOverLineBreaksToItsClosingQuote)
{
    const struct {
        const char* what;
        std::string bytes;
        const char* records;
    } cases[] = {
        {"a break inside quotes stays in the value", "Lang,Text,Note\nEnglish,\"Hello\nWorld\",note\nJa,x,y\n",
         "English|Hello\nWorld|note\nJa|x|y"},
        {"CR LF and CR are kept as they are", "A,B\r\n\"1\r\n2\r3\",b\r\nc,d\r\n", "1\r\n2\r3|b\nc|d"},
        {"an empty line inside quotes belongs to the value", "A,B\n\"x\n\n\"\"y\"\"\",z\n", "x\n\n\"y\"|z"},
        {"a value closed and another opened on the next line", "A,B,C\n\"a\nb\",\"c\nd\",e\nf,g,h\n",
         "a\nb|c\nd|e\nf|g|h"},
        {"a quote never closed ends at its line", "A,B\n\"x,y\nz,w\n", "x,y|~\nz|w"},
        {"the lines after it are records again", "A,B\np,\"q\n\"\"x,y\n", "p|q\nx|y"},
        {"a quoted value at the end of the file without a break", "A\n\"a\nb\"", "a\nb"},
    };
    TCSVFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TCSVTable table;
        table.SetFilename(folder.Write("q.csv", c.bytes));
        table.Open();
        EXPECT_EQ(RecordsOf(table), c.records);
        table.Close();
    }
    TCSVTable table;
    table.SetFilename(folder.Write("h.csv", "\"A\nB\",C\n1,2\n"));
    table.Open();
    EXPECT_EQ(table.Fields(0).FieldName(), "A\nB");
    table.Close();
    table.SetFilename(folder.Write("s.csv", "A,B\nx,\"1\n22\n333\"\n"));
    table.Open();
    EXPECT_EQ(table.Fields(1).Size(), 8) << "the size counts the value with its line breaks";
}

TEST(CSVTable, AUtf8QuotedValueOverLinesIsConvertedLineByLine)
{
    // UTF-8 lines are converted one by one, the breaks between them kept.
    TCSVFolder folder;
    TCSVTable table;
    table.SetFilename(folder.Write("u.csv", "\xEF\xBB\xBF名前,住所\n山田,\"東京都\n千代田区\"\n"));
    table.Open();
    EXPECT_EQ(RecordsOf(table), Sjis("山田|東京都\n千代田区"));
}
