// The DAO engine over its readers: Excel workbooks, folders of dBASE, FoxPro and Paradox
// tables, each made by the format's own writer, read through the DAO database and its
// tables, and through the engine's connection with composed queries.

#include "ConditionSupport.h"
#include "DAOFixtures.h"
#include "foundation/FormatSettings.h"
#include "foundation/PathUtils.h"
#include "mergedata/DAODataSet.h"
#include "mergedata/DAONativeDatabase.h"
#include "mergedata/JetSqlText.h"
#include "mergedata/MergeRecordLimit.h"
#include "mergedata/OpenDataset.h"
#include "mergedata/SQLSetting.h"
#include "mergedata/dao/ParadoxTable.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

extern "C" {
#include <paradox.h>
}

namespace {

// A workbook written by xlwt (BIFF8) from Python statements on the workbook wb.
AnsiString WriteWorkbook(const TCSVFolder& folder, const std::string& statements, const char* name = "book.xls")
{
    // A failed script is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The path comes back even then, and the caller's test goes on to fail when
    // it opens the workbook.
    std::string errors;
    // The statements may use xlwt, datetime and wb without importing or creating them. The
    // workbook is saved under its bare name, so the script has to run with the folder as its
    // working directory for the returned path to name the file.
    const std::string script = "import xlwt, datetime\nwb = xlwt.Workbook(encoding='utf-8')\n" + statements +
                               "\nwb.save('" + name + "')\n";
    EXPECT_TRUE(RunPython(folder, script, errors)) << errors;
    return PathCombine(folder.Path(), name);
}

// Statements for WriteWorkbook that several tests share. The eighth heading is empty and its cell
// is not written, so that column has values but no name, and the third row has no cell under 混在.
// In Python a datetime is also a date, which is why the style line tests for datetime first. The
// second sheet, 売上, holds one heading and no rows.
const char* const kListSheet = R"(
ws = wb.add_sheet('名簿')
date = xlwt.easyxf(num_format_str='yyyy/mm/dd')
stamp = xlwt.easyxf(num_format_str='yyyy/mm/dd hh:mm:ss')
clock = xlwt.easyxf(num_format_str='hh:mm:ss')
for c, h in enumerate(['氏名', '年齢', '身長', '誕生日', '登録', '時刻', '混在', '']):
    if h: ws.write(0, c, h)
rows = [('山田', 42, 170.5, datetime.date(1982, 1, 5), datetime.datetime(2024, 1, 5, 10, 20, 30), datetime.time(9, 30), 'x', 1),
        ('佐藤', 35, 160, datetime.date(1989, 7, 7), datetime.datetime(2024, 2, 1, 0, 0, 0), datetime.time(18, 0), 2, 2),
        ('鈴木', 28, 181.25, datetime.date(1996, 3, 3), datetime.date(2024, 3, 3), datetime.time(7, 5), None, 3)]
for r, row in enumerate(rows, 1):
    for c, v in enumerate(row):
        if v is None: continue
        style = [None, None, None, date, stamp, clock, None, None][c]
        if isinstance(v, datetime.datetime) or isinstance(v, datetime.date) and c == 4: style = stamp
        ws.write(r, c, v, style) if style else ws.write(r, c, v)
wb.add_sheet('売上').write(0, 0, '品名')
)";

std::unique_ptr<TPutinDatabase> OpenKind(int kind, const AnsiString& path)
{
    return OpenPutinDatabase(kind, path);
}

AnsiString Field(TDataSet& ds, const char* name)
{
    TField* field = ds.FindField(Sjis(name));
    return field ? field->AsString() : AnsiString("<none>");
}

// Every record as RecordsOf gives it, read through a DAO table of the connection.
AnsiString DatabaseTableRecords(TPutinDatabase& database, const AnsiString& table)
{
    // The reference is held until the records have been turned into text, because the dataset
    // being read is the table's own.
    TPutinTableRef ref = database.CreateTable();
    ref->SetTableName(table);
    ref->GetDataSet().Open();
    return RecordsOf(ref->GetDataSet());
}

TEST(DAOExcel, SheetsAreTablesTheFirstRowNamesTheFieldsAndTheCellsGiveTheTypes)
{
    TCSVFolder folder;
    const AnsiString book = WriteWorkbook(folder, kListSheet);
    auto database = OpenKind(dkExcel, book);
    // An ASSERT, because the static_cast to TDAONativeDatabase below is valid only for this
    // engine.
    ASSERT_EQ(database->EngineCode(), ecDaoNative);
    EXPECT_EQ(database->GetEngineName(), Sjis("DAOネイティブ"));
    // The workbook adds 名簿 first, yet 売上 is listed first: in Shift-JIS 売 begins with the byte 0x94
    // and 名 with 0x96. The $ after each name belongs to the table name and must be given when the
    // table is opened.
    EXPECT_EQ(database->TableNames, (TStrings{Sjis("売上$"), Sjis("名簿$")})) << "sorted by their bytes";
    auto& connection = static_cast<TDAONativeDatabase&>(*database).Connection();
    EXPECT_EQ(connection.ConnectString(), "Excel 8.0;");
    EXPECT_EQ(connection.DBType(), dtExcel);

    TPutinTableRef table = database->CreateTable();
    table->SetTableName(Sjis("名簿$"));
    TDataSet& ds = table->GetDataSet();
    ds.Open();
    // Each type follows from the whole column. 年齢 has just whole numbers and is an integer, 身長
    // mixes 160 with 170.5 and is a float, and 混在 mixes a text with a number and becomes a string
    // of 255. 登録 stays a date with time although two of its values fall on midnight. The unnamed
    // eighth column is called F8 after its position.
    const struct {
        const char* name;
        TFieldType type;
        int size;
    } fields[] = {{"氏名", ftString, 255}, {"年齢", ftInteger, 0}, {"身長", ftFloat, 0}, {"誕生日", ftDate, 0},
                  {"登録", ftDateTime, 0}, {"時刻", ftTime, 0},  {"混在", ftString, 255}, {"F8", ftInteger, 0}};
    ASSERT_EQ(ds.FieldCount(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(ds.Fields(i).FieldName(), Sjis(fields[i].name));
        EXPECT_EQ(ds.Fields(i).DataType(), fields[i].type);
        EXPECT_EQ(ds.Fields(i).Size(), fields[i].size);
    }
    // In the text column 混在 the number 2 reads as "2". The cell that was never written in the
    // third row is null, which RecordsOf shows as ~.
    EXPECT_EQ(RecordsOf(ds), Sjis("山田|42|170.5|1982/01/05|2024/01/05 10:20:30|09:30:00|x|1\n"
                                  "佐藤|35|160|1989/07/07|2024/02/01 00:00:00|18:00:00|2|2\n"
                                  "鈴木|28|181.25|1996/03/03|2024/03/03 00:00:00|07:05:00|~|3"));
    EXPECT_EQ(ds.RecordCount(), 3);
    // Bookmarks count from 0, so the last of three records is "2", and setting "0" goes back to
    // the first.
    ds.Last();
    EXPECT_EQ(ds.Bookmark(), "2") << "a record's bookmark is its number";
    ds.SetBookmark("0");
    EXPECT_EQ(Field(ds, "氏名"), Sjis("山田"));
}

TEST(DAOExcel, BothDateModesReadTheSameDates)
{
    // The two modes count days from starting points 1,462 days apart: 2024/01/05 is serial 45296
    // in the 1900 system and 43834 in the 1904 system. xlwt turns a date into its serial when the
    // cell is written, so the mode is set before that. A reader that ignored the workbook's flag
    // would be about four years out in the second round.
    for (const char* mode : {"False", "True"}) {
        SCOPED_TRACE(mode);
        TCSVFolder folder;
        const AnsiString book = WriteWorkbook(folder, std::string("wb.set_dates_1904(") + mode + ")\n" +
                                                          "ws = wb.add_sheet('S')\nws.write(0, 0, 'D')\n"
                                                          "ws.write(1, 0, datetime.date(2024, 1, 5), "
                                                          "xlwt.easyxf(num_format_str='yyyy/mm/dd'))\n");
        auto database = OpenKind(dkExcel, book);
        EXPECT_EQ(DatabaseTableRecords(*database, "S$"), "2024/01/05");
    }
}

TEST(DAOExcel, ACharacterWithoutAShiftJISFormLoadsAsTheSubstituteAndIsToldOnce)
{
    TCSVFolder folder;
    // The four values cover two outcomes. 〜 and − have CP932 forms of their own and do not count
    // as changed. The character U+20BB7 has none and becomes one ? although it takes two UTF-16
    // units, and ¥ becomes a backslash, the byte 0x5C.
    const AnsiString book = WriteWorkbook(folder, "ws = wb.add_sheet('名簿')\nws.write(0, 0, '氏名')\nws.write(0, 1, '住所')\n"
                                                  "ws.write(1, 0, '山田')\nws.write(1, 1, '1〜3−4')\n"
                                                  "ws.write(2, 0, '\U00020BB7野家')\nws.write(2, 1, '¥100')\n");
    auto database = OpenKind(dkExcel, book);
    // The collector is created before the table is read, so that it is in place when the load
    // shows its message.
    TShownMessages messages;
    EXPECT_EQ(DatabaseTableRecords(*database, Sjis("名簿$")), Sjis("山田|1～3－4\n?野家|\\100"));
    // One message covers the whole table. It counts values, here the name and the address of the
    // second row, and then names the place of the first one: field 氏名, record 2.
    EXPECT_EQ(messages.Texts(),
              std::vector<AnsiString>{Sjis("「名簿$」の2件の値に使用できない文字があったため、近い文字か「?」に"
                                           "置き換えて読み込みました。\r（最初は項目「氏名」の2件目）")})
        << "the wave dash and the minus sign take their CP932 forms unchanged";
}

TEST(DAOExcel, AHeaderOnlySheetIsEmptyInEveryDirection)
{
    TCSVFolder folder;
    auto database = OpenKind(dkExcel, WriteWorkbook(folder, "wb.add_sheet('S').write(0, 0, 'A')\n"));
    TPutinTableRef table = database->CreateTable();
    table->SetTableName("S$");
    TDataSet& ds = table->GetDataSet();
    ds.Open();
    // With no records the dataset is at its end and its beginning at once. The moves that follow
    // must neither raise nor leave that state, and a field read there is null.
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.Bof());
    ds.Next();
    ds.Prior();
    ds.Last();
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_TRUE(ds.Fields(0).IsNull());
}

// xlwt keeps no formula results: save_with_results(wb, name, results) writes the workbook
// with the last result of each formula cell in results, as a spreadsheet that calculated
// it would: a float, a text (a STRING record after the FORMULA), a bool or an error code.
const char* const kFormulaResultWriter = R"(
import struct
from xlwt import CompoundDoc
def save_with_results(wb, name, results):
    data = wb.get_biff_data()
    out = bytearray()
    at = 0
    while at + 4 <= len(data):
        kind, length = struct.unpack_from('<HH', data, at)
        record = bytearray(data[at:at + 4 + length])
        at += 4 + length
        extra = b''
        place = struct.unpack_from('<HH', record, 4) if kind == 0x0006 else None
        if place in results:
            value = results[place]
            if isinstance(value, bool): result = bytes([1, 0, int(value), 0, 0, 0, 0xFF, 0xFF])
            elif isinstance(value, float): result = struct.pack('<d', value)
            elif isinstance(value, int): result = bytes([2, 0, value, 0, 0, 0, 0xFF, 0xFF])
            else:
                result = bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF])
                text = struct.pack('<HB', len(value), 1) + value.encode('utf-16-le')
                extra = struct.pack('<HH', 0x0207, len(text)) + text
            record[10:18] = result
        out += record + extra
    CompoundDoc.XlsDoc().save(name, bytes(out))
)";

TEST(DAOExcel, FormulasMergeTheirLastResultsAndAHeaderFormulaNamesItsFieldByItsResult)
{
    TCSVFolder folder;
    std::string errors;
    // The keys of the results are (row, column) counted from 0, as a FORMULA record stores them,
    // so (3, 0) is the cell A4 holding SUM(A2:A3), 6 + 7 = 13.0. The Python type picks the
    // encoding: a float is a number, a bool a truth value, an int an error code. The writer tests
    // bool before int because in Python a bool is also an int. A text inserts a STRING record,
    // which moves what follows it in the stream; with a single sheet, the sheet's start stays
    // where the sheet list says.
    ASSERT_TRUE(RunPython(folder, std::string(kFormulaResultWriter) + R"(
import xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('式')
for c, h in enumerate(['数', '文字', '真偽', 'エラー']): ws.write(0, c, h)
ws.write(0, 4, xlwt.Formula('"見出し"'))
ws.write(1, 0, 6)
ws.write(2, 0, 7)
ws.write(3, 0, xlwt.Formula('SUM(A2:A3)'))
ws.write(1, 1, xlwt.Formula('"Hello"&" World"'))
ws.write(2, 1, 'x')
ws.write(3, 1, xlwt.Formula('"名簿"'))
ws.write(1, 2, xlwt.Formula('1=1'))
ws.write(2, 2, xlwt.Formula('1=2'))
ws.write(3, 2, True)
ws.write(1, 3, xlwt.Formula('1/0'))
ws.write(2, 3, xlwt.Formula('NA()'))
ws.write(3, 3, xlwt.Formula('INDIRECT("Z0")'))
for r in (1, 2, 3): ws.write(r, 4, r)
save_with_results(wb, 'book.xls', {(0, 4): '見出し', (3, 0): 13.0, (1, 1): 'Hello World', (3, 1): '名簿',
                                   (1, 2): True, (2, 2): False, (1, 3): 0x07, (2, 3): 0x2A, (3, 3): 0x17})
)", errors)) << errors;
    auto database = OpenKind(dkExcel, PathCombine(folder.Path(), "book.xls"));
    TPutinTableRef table = database->CreateTable();
    table->SetTableName(Sjis("式$"));
    TDataSet& ds = table->GetDataSet();
    ds.Open();
    // 数 is a float although 6, 7 and 13 are whole, because the formula keeps its result as a
    // double; 見出し has plain whole numbers and is an integer. Truth values and error codes have no
    // field type of their own here, so their columns are strings.
    const struct {
        const char* name;
        TFieldType type;
    } fields[] = {{"数", ftFloat}, {"文字", ftString}, {"真偽", ftString}, {"エラー", ftString}, {"見出し", ftInteger}};
    ASSERT_EQ(ds.FieldCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(ds.Fields(i).FieldName(), Sjis(fields[i].name));
        EXPECT_EQ(ds.Fields(i).DataType(), fields[i].type);
    }
    // The third TRUE comes from a plain boolean cell and reads like the formula results above it.
    // The codes 0x07, 0x2A and 0x17 read as #DIV/0!, #N/A and #REF!.
    EXPECT_EQ(RecordsOf(ds), Sjis("6|Hello World|TRUE|#DIV/0!|1\n"
                                  "7|x|FALSE|#N/A|2\n"
                                  "13|名簿|TRUE|#REF!|3"));
}

// Dates by their cell's format, as the spreadsheet shows them: the Japanese built-in formats
// (here 31 年月日, 32 時分 and 58 和暦, which no FORMAT record of the workbook names), custom
// ones, and a formula's result in a date format; serial 0, which it shows as 1900/1/0, is no
// day.
TEST(DAOExcel, NumbersAndFormulaResultsInADateFormatMergeAsDates)
{
    TCSVFolder folder;
    std::string errors;
    // xlwt numbers a custom format when a cell first uses it, so the order of the writes decides
    // that 165, 166 and 167 belong to the first three styles; reordering them would break the map
    // to 31, 32 and 58. The loop changes the format index inside each XF record, two bytes into
    // its body, and leaves the record lengths alone. Book can take the place of a workbook because
    // save_with_results calls nothing but get_biff_data.
    ASSERT_TRUE(RunPython(folder, std::string(kFormulaResultWriter) + R"(
import xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('S')
styles = [xlwt.easyxf(num_format_str=f) for f in ('yyyy/mm/dd', 'hh:mm', 'yyyy/mm/dd hh:mm', '0.00', '"d"0')]
for c, h in enumerate(['年月日', '時分', '和暦', '式', '数', '零']): ws.write(0, c, h)
ws.write(1, 0, 326, styles[0])
ws.write(2, 0, 45000, styles[0])
ws.write(1, 1, 0.75, styles[1])
ws.write(1, 2, 45000.5, styles[2])
ws.write(1, 3, xlwt.Formula('DATE(2023,2,3)'), styles[0])
ws.write(1, 4, 44960, styles[4])
ws.write(1, 5, 0, styles[0])
ws.write(2, 5, 1, styles[0])
data = wb.get_biff_data()
# The custom formats' XF records take the Japanese built-in ids instead.
import struct
out = bytearray(data)
at = 0
while at + 4 <= len(out):
    kind, length = struct.unpack_from('<HH', out, at)
    if kind == 0x00E0:
        fmt = struct.unpack_from('<H', out, at + 6)[0]
        struct.pack_into('<H', out, at + 6, {165: 31, 166: 32, 167: 58}.get(fmt, fmt))
    at += 4 + length
class Book:
    def get_biff_data(self): return bytes(out)
save_with_results(Book(), 'dates.xls', {(1, 3): 44960.0})
)", errors)) << errors;
    auto database = OpenKind(dkExcel, PathCombine(folder.Path(), "dates.xls"));
    TPutinTableRef table = database->CreateTable();
    table->SetTableName("S$");
    TDataSet& ds = table->GetDataSet();
    ds.Open();
    // A column's type follows the cell format and not the number: 45000.5 under the era format is
    // a date without its half day. The d in '"d"0' is quoted and so a literal letter, which leaves
    // 44960 an integer there.
    const TFieldType types[] = {ftDate, ftTime, ftDate, ftDate, ftInteger, ftDate};
    ASSERT_EQ(ds.FieldCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ds.Fields(i).DataType(), types[i]) << i;
    // Serial 1 is 1900/01/01, but the spreadsheet counts a 29 February 1900 that never was, so
    // later serials are one ahead: 326 is the 325th day of 1900, 1900/11/21. Both sides of that
    // gap are checked. 45000 is 2023/03/15, 44960 is 2023/02/03, and 0.75 of a day is 18:00.
    // Serial 0 reads as null.
    EXPECT_EQ(RecordsOf(ds), "1900/11/21|18:00:00|2023/03/15|2023/02/03|44960|~\n"
                             "2023/03/15|~|~|~|~|1900/01/01");
}

// Cells formatted as elapsed times keep their whole hours, minutes or seconds past a day, as
// the spreadsheet shows them (a timesheet's 37:30 stays 37:30).
TEST(DAOExcel, ElapsedTimesMergeAsTheSpreadsheetShowsThem)
{
    TCSVFolder folder;
    const AnsiString book = WriteWorkbook(folder, R"(
ws = wb.add_sheet('S')
ws.write(0, 0, '経過')
ws.write(0, 1, '時刻')
for r, (v, f) in enumerate([(12345.6789, '[h]:mm:ss'), (1.5625, '[h]:mm'), (1.5, '[s]'), (0.25, '[mm]:ss')], 1):
    ws.write(r, 0, v, xlwt.easyxf(num_format_str=f))
ws.write(1, 1, 0.75, xlwt.easyxf(num_format_str='h:mm:ss'))
)");
    auto database = OpenKind(dkExcel, book);
    TPutinTableRef table = database->CreateTable();
    table->SetTableName("S$");
    TDataSet& ds = table->GetDataSet();
    ds.Open();
    // The column is text, because an hour count such as 37 does not fit a time of day.
    EXPECT_EQ(ds.Fields(0).DataType(), ftString);
    EXPECT_EQ(ds.Fields(1).DataType(), ftTime) << "a time of day stays a time";
    // 12345.6789 days are 296,296 whole hours and a rest of 17 minutes 36.96 seconds, which rounds
    // to 37. 1.5625 days are 37.5 hours, 1.5 days are 129,600 seconds, and 0.25 of a day is 360
    // minutes. The second column has a value in the first row alone, so the others are null.
    EXPECT_EQ(RecordsOf(ds), "296296:17:37|18:00:00\n37:30|~\n129600|~\n360:00|~");
}

// Workbooks made by hand whose cells lie in the last columns a cell can name (0xFFFE, 0xFFFF,
// a MULRK run from 65,530 that reaches it; BIFF2 and BIFF8): each sheet is refused by the bound
// on fields before a field is made, in the reader and nowhere past its table.
TEST(DAOExcel, ASheetWiderThanAMergeMayUseIsRefusedNamingTheBound)
{
    const char* const inputs[] = {"col-fffe.xls", "col-ffff.xls", "mulrk-wrap.xls", "crash-col-ffff-min"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        TCSVFolder folder;
        // Each input is copied under an .xls name, since one of them has no extension.
        const AnsiString path = PathCombine(folder.Path(), "wide.xls");
        ASSERT_TRUE(QFile::copy(QStringLiteral(RM_LIBRARY_FINDINGS_DIR "/../regressions/excel_stream/") + QLatin1String(input),
                                SjisToQString(path)));
        auto database = OpenKind(dkExcel, path);
        // Opening the workbook and listing its sheet succeed; the refusal comes when the table is
        // opened. The sheet's name is taken from the list because the inputs need not share one,
        // and the expected message is built from it.
        ASSERT_EQ(database->TableNames.size(), 1u);
        const AnsiString name = database->TableNames[0];
        TPutinTableRef table = database->CreateTable();
        table->SetTableName(name);
        EXPECT_EQ(MessageOf([&] { table->GetDataSet().Open(); }), TooManyFieldsMessage(name));
        // A refused open must leave the dataset closed, not half set up with some of its fields.
        EXPECT_FALSE(table->GetDataSet().Active());
    }
}

TEST(DAOExcel, TrailingRowsAndColumnsWithoutAValueAreNoRecordsOrFieldsAndAnEmptyRowInsideStays)
{
    TCSVFolder folder;
    // Formatted blank cells stretch the sheet's declared size to 12 rows and 6 columns.
    const AnsiString book = WriteWorkbook(folder, R"(
ws = wb.add_sheet('S')
blank = xlwt.easyxf('pattern: pattern solid, fore_colour yellow;')
ws.write(0, 0, 'A')
ws.write(0, 1, 'B')
ws.write(1, 0, 'x')
ws.write(3, 1, 'y')
ws.write(11, 5, None, blank)
ws.write(4, 2, None, blank)
ws.write(0, 3, None, blank)
)");
    auto database = OpenKind(dkExcel, book);
    TPutinTableRef table = database->CreateTable();
    table->SetTableName("S$");
    TDataSet& ds = table->GetDataSet();
    ds.Open();
    // Values reach column B and the fourth sheet row, so two fields and three records remain. The
    // formatted blanks at C5, D1 and F12 add nothing, not even the one in the heading row. The row
    // between x and y has no cells but keeps its place, so later records keep their numbers.
    EXPECT_EQ(ds.FieldCount(), 2);
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(RecordsOf(ds), "x|~\n~|~\n~|y");
}

// A sheet whose DIMENSION record claims 257 rows of 65,028 columns around a few cells.
TEST(DAOExcel, ASheetsDeclaredSizeBeyondItsCellsGivesOnlyTheUsedRange)
{
    TCSVFolder folder;
    const AnsiString path = PathCombine(folder.Path(), "dim.xls");
    ASSERT_TRUE(QFile::copy(QStringLiteral(RM_LIBRARY_FINDINGS_DIR "/../regressions/excel_workbook/dim-257x65028.xls"),
                            SjisToQString(path)));
    auto database = OpenKind(dkExcel, path);
    // Without this check an empty list would skip the loop, and the test would pass with nothing
    // read.
    ASSERT_FALSE(database->TableNames.empty());
    for (const AnsiString& name : database->TableNames) {
        SCOPED_TRACE(SjisToUtf8(name));
        TPutinTableRef table = database->CreateTable();
        table->SetTableName(name);
        TDataSet& ds = table->GetDataSet();
        ds.Open();
        // The declared range would be 257 × 65,028, about 16.7 million cells. The product is taken
        // in 64 bits, and a sheet without records counts as one row, so that a wide set of fields
        // over no rows would still fail.
        EXPECT_LT(int64_t(ds.FieldCount()) * std::max(ds.RecordCount(), 1), 1000);
    }
}

// A sheet whose body is not where the sheet list says: the reader refuses it with its own
// message, which the binding shows under its own.
TEST(DAOExcel, ABoundTableThatFailsToLoadShowsTheReadersMessage)
{
    TCSVFolder folder;
    const AnsiString path = PathCombine(folder.Path(), "lost.xls");
    // The sheet list is intact, so the database opens and lists S$. The failure comes first when
    // the table's body is loaded.
    ASSERT_TRUE(WriteWorkbookLosingItsSheet(SjisToQString(path)));
    auto database = OpenKind(dkExcel, path);
    // The expected text has three layers joined by carriage returns: the binding's line with the
    // table name, the path with the general open error, and the reader's own reason.
    const AnsiString expected = Sjis("テーブル「S$」を開けません\r") + path +
                                Sjis(" - データベースをオープンできません\rブックが壊れています（シート「S」のデータが見つかりません）");
    TEasySQL setting;
    AnsiString failure;
    EXPECT_FALSE(setting.BindTable(*database, "S$", &failure));
    EXPECT_EQ(TableOpenFailureText("S$", failure), expected);
    setting.TableName = "S$";
    // CheckStructure has to tell two cases apart. S$ is still listed but will not load, so the
    // load error is given; gone$ is not in the list, so it is reported as a table that has
    // disappeared.
    EXPECT_EQ(setting.CheckStructure(*database, false), expected) << "not a table that has gone";
    setting.TableName = "gone$";
    EXPECT_EQ(setting.CheckStructure(*database, false), Sjis("テーブル「gone$」が無くなっています"));
}

// The damaged workbooks kept from the fuzz runs: each reads what it holds or says why not.
TEST(DAOExcel, DamagedWorkbooksOfTheFuzzRunsReadWhatTheyHoldOrSayWhy)
{
    const AnsiString noStream = Sjis(" - データベースをオープンできません\rブックのデータが見つかりません（ファイルが壊れているか、Excel "
                                     "のブックではありません）");
    // When opens is false, the database itself refuses the file, records is not looked at, and the
    // message must be the one in noStream. When it is true, the file still lists 名簿$ and an empty
    // text means that no record is left.
    const struct {
        const char* input;
        const char* records; // the sheet's records, or the message after the path
        bool opens;
    } cases[] = {
        {"crash-52a5a3a66ef01ea36937d71c6eccc8b739012678", "", false},
        {"freexl-heap-overflow-min", "", false},
        {"freexl-heap-overflow-c82e8473", "", true},
        {"dim-257x65028.xls", "2024/01/05|~|~|~", true},
        {"timeout-600d6b7a3941dcdf0771699eb0975cdf1e152dbc", "2024/01/05|~|~|~", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        TCSVFolder folder;
        const AnsiString path = PathCombine(folder.Path(), "damaged.xls");
        ASSERT_TRUE(QFile::copy(QStringLiteral(RM_LIBRARY_FINDINGS_DIR "/../regressions/excel_workbook/") + QLatin1String(c.input),
                                SjisToQString(path)));
        if (!c.opens) {
            EXPECT_EQ(MessageOf([&] { OpenKind(dkExcel, path); }), Sjis("データベースをオープンできません\r") + path + noStream);
            continue;
        }
        auto database = OpenKind(dkExcel, path);
        ASSERT_EQ(database->TableNames, TStrings{Sjis("名簿$")});
        EXPECT_EQ(DatabaseTableRecords(*database, Sjis("名簿$")), c.records);
    }
}

TEST(DAOExcel, TwoConditionsAndASortOverASheet)
{
    // The records are compared and filtered as text in places, so the date and number formats are
    // fixed before anything is read.
    SetFixedFormatSettings();
    TCSVFolder folder;
    auto database = OpenKind(dkExcel, WriteWorkbook(folder, kListSheet));
    TEasySQL setting;
    ASSERT_TRUE(setting.BindTable(*database, Sjis("名簿$")));
    // The age must be above 30, which keeps 42 and 35 and drops 28.
    setting.FieldList.SetConstraint(setting.FieldList.IndexOfName(Sjis("年齢")), Condition({{coGreater, "30", ""}}));
    // Two items on one field are alternatives: 佐藤 contains 藤 and 山田 contains 山. If both were
    // required, no name in the sheet would match.
    setting.FieldList.SetConstraint(setting.FieldList.IndexOfName(Sjis("氏名")),
                                    Condition({{coContains, Sjis("藤"), ""}, {coContains, Sjis("山"), ""}}));
    // With true the larger value comes first, so 山田 at 170.5 precedes 佐藤 at 160, which is also the
    // order of the expected names.
    setting.SortKeys = {{Sjis("身長"), true}};
    TOpenDatasetRef handle = setting.OpenDataset(*database, false);
    ASSERT_TRUE(handle);
    TDataSet& ds = handle->GetDataSet();
    TStrings names;
    for (ds.First(); !ds.Eof(); ds.Next())
        names.push_back(Field(ds, "氏名"));
    EXPECT_EQ(names, (TStrings{Sjis("山田"), Sjis("佐藤")}));
}

// dBASE III, FoxPro and Visual FoxPro tables as python3-dbf writes them.
const char* const kDbfTables = R"(
import dbf, datetime
for kind in ('db3', 'fp', 'vfp'):
    fields = 'NAME C(20); AGE N(3,0); BORN D; OK L; NOTE M'
    if kind == 'vfp': fields += '; CNT I; PRICE Y; STAMP T; RATE B'
    t = dbf.Table('T_' + kind, fields, dbf_type=kind, codepage='cp932')
    t.open(mode=dbf.READ_WRITE)
    extra = (7, 12.5, datetime.datetime(2024, 1, 5, 10, 20, 30), 1.25) if kind == 'vfp' else ()
    t.append(('削除', 1, None, False, '') + (None,) * len(extra))
    t.append(('山田', 42, datetime.date(2024, 1, 5), True, 'メモ' * 3) + extra)
    t.append(('佐藤', None, None, None, 'a' + 'あ' * 35000) + (None,) * len(extra))
    dbf.delete(t[0])
    t.close()
)";

// Tables of other code pages, each as its own writer names the code page: dBASE and FoxPro in
// the header's language driver, Paradox in its header, Access 97 in its database page.
TEST(DAODatabase, EachTableReadsInTheCodePageItNames)
{
    TCSVFolder folder;
    std::string errors;
    ASSERT_TRUE(RunPython(folder, R"(
import dbf
for name, kind, codepage in (('RU', 'db3', 'cp1251'), ('DOS', 'fp', 'cp866'), ('WEST', 'vfp', 'cp1252'),
                             ('JP', 'db3', 'cp932')):
    t = dbf.Table(name, 'NAME C(20); NOTE M', dbf_type=kind, codepage=codepage)
    t.open(mode=dbf.READ_WRITE)
    t.append({'RU': ('Москва', 'Мир'), 'DOS': ('Москва', 'Мир'), 'WEST': ('£5 café', 'Ä'), 'JP': ('山田', 'メモ')}[name])
    t.close()
)",
                          errors))
        << errors;
    // The bytes are Москва and Мир written out in code page 866. The last argument puts that
    // number in the table's header, which is the one place the reader can learn it from.
    ASSERT_TRUE(WriteParadoxTable(folder, "px866", {{"Name", pxfAlpha, 20}, {"Note", pxfMemoBLOb, 20}},
                                  {{"\x8C\xAE\xE1\xAA\xA2\xA0", "\x8C\xA8\xE0"}}, {}, 866));
    ASSERT_TRUE(BuildAccessDatabases(folder));
    // Builds the notice for a table whose first changed value is in record 1; the count is of
    // values and not of characters.
    const auto changed = [](const char* table, int count, const char* field) {
        return Sjis("「") + table + Sjis("」の") + std::to_string(count) + Sjis("件の値に使用できない文字があったため、近い文字か「?」に置き換えて読み込みました。\r（最初は項目「") +
               field + Sjis("」の1件目）");
    };
    // Cyrillic has characters in CP932, so those tables load without a notice. In WEST, é and Ä
    // fall back to plain letters, one in each field, which makes two values. Prices reports one
    // value although its second field shows the wide ￡: that is CP932's own form of the sign and
    // does not count as a change.
    const struct {
        int kind;
        AnsiString path;
        const char* table;
        const char* records;
        AnsiString shown;
    } cases[] = {
        {dkDBase, folder.Path(), "RU", "Москва|Мир", {}},
        {dkFoxPro, folder.Path(), "DOS", "Москва|Мир", {}},
        {dkFoxPro, folder.Path(), "WEST", "￡5 cafe|A", changed("WEST", 2, "NAME")},
        {dkDBase, folder.Path(), "JP", "山田|メモ", {}},
        {dkParadox, folder.Path(), "px866", "Москва|Мир", {}},
        {dkAccess, PathCombine(folder.Path(), "jet3-cp1252.mdb"), "Prices", "Cafe|￡5", changed("Prices", 1, "Item")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        auto database = OpenKind(c.kind, c.path);
        // A new collector for each case keeps the notice of one table from being compared with the
        // next.
        TShownMessages messages;
        EXPECT_EQ(DatabaseTableRecords(*database, c.table), Sjis(c.records));
        EXPECT_EQ(messages.Texts(), c.shown.empty() ? std::vector<AnsiString>{} : std::vector<AnsiString>{c.shown});
    }
}

TEST(DAODBase, DBaseAndFoxProTablesWithMemosAndDeletedRecords)
{
    TCSVFolder folder;
    std::string errors;
    ASSERT_TRUE(RunPython(folder, kDbfTables, errors)) << errors;
    WriteDBase4Table(folder, "T_DB4", {{Sjis("山田"), Sjis("四番のメモ")}, {"B", ""}, {"C", "x"}});
    const AnsiString longMemo = "a" + std::string(65534, '\0'); // its size: the memo cut after 32767 あ
    for (const int kind : {dkDBase, dkFoxPro}) {
        SCOPED_TRACE(kind);
        auto database = OpenKind(kind, folder.Path());
        // The order is by bytes, so T_DB4 with its capitals (0x44) comes before T_db3 (0x64). Both
        // kinds list and read the same files, whichever program's format they are in; what differs
        // is the connect string.
        EXPECT_EQ(database->TableNames, (TStrings{"T_DB4", "T_db3", "T_fp", "T_vfp"}));
        EXPECT_EQ(static_cast<TDAONativeDatabase&>(*database).Connection().ConnectString(),
                  kind == dkDBase ? "dBASE IV;" : "FoxPro 2.6;");
        for (const char* name : {"T_db3", "T_fp", "T_vfp"}) {
            SCOPED_TRACE(name);
            TPutinTableRef table = database->CreateTable();
            table->SetTableName(name);
            TDataSet& ds = table->GetDataSet();
            ds.Open();
            // Three records were appended and the first was marked as deleted, which in a .dbf
            // file leaves it in place with a flag. Without the skip, 削除 would be read where 山田 is
            // expected.
            EXPECT_EQ(ds.RecordCount(), 2) << "the deleted record is left out";
            EXPECT_EQ(Field(ds, "NAME"), Sjis("山田"));
            EXPECT_EQ(Field(ds, "AGE"), "42");
            EXPECT_EQ(Field(ds, "BORN"), "2024/01/05");
            EXPECT_EQ(Field(ds, "OK"), "True");
            EXPECT_EQ(Field(ds, "NOTE"), Sjis("メモメモメモ"));
            EXPECT_EQ(ds.FindField("NOTE")->DataType(), ftMemo);
            EXPECT_EQ(ds.FindField("NAME")->Size(), 20);
            // Just the Visual FoxPro table has the integer, currency, timestamp and double
            // columns.
            if (std::string(name) == "T_vfp") {
                EXPECT_EQ(Field(ds, "CNT"), "7");
                EXPECT_EQ(ds.FindField("CNT")->DataType(), ftInteger);
                EXPECT_EQ(Field(ds, "PRICE"), "12.5");
                EXPECT_EQ(ds.FindField("PRICE")->DataType(), ftCurrency);
                EXPECT_EQ(Field(ds, "STAMP"), "2024/01/05 10:20:30");
                EXPECT_EQ(Field(ds, "RATE"), "1.25");
            }
            ds.Next();
            EXPECT_EQ(Field(ds, "NAME"), Sjis("佐藤"));
            // A number and a date left blank are null, not 0 or a first day.
            EXPECT_TRUE(ds.FindField("AGE")->IsNull());
            EXPECT_TRUE(ds.FindField("BORN")->IsNull());
            const AnsiString memo = Field(ds, "NOTE");
            // The memo is one a and 35,000 あ of two bytes each, 70,001 bytes. Within 65,536 bytes
            // fit the a and 32,767 whole characters, 1 + 65,534 = 65,535; one byte more would be
            // half a character.
            EXPECT_EQ(memo.size(), 65535u) << "70,001 bytes cut to 65,536 on a character boundary";
            EXPECT_EQ(memo.substr(memo.size() - 2), Sjis("あ"));
        }
        EXPECT_EQ(DatabaseTableRecords(*database, "T_DB4"), Sjis("山田|四番のメモ\nB|~\nC|x"));
    }
}

TEST(DAOParadox, FieldsOfEachTypeDeletedRecordsAndMemos)
{
    TCSVFolder folder;
    const std::vector<TParadoxColumn> columns = {{"Name", pxfAlpha, 20}, {"Age", pxfShort, 2},
                                                 {"Id", pxfLong, 4},     {"Rate", pxfNumber, 8},
                                                 {"Born", pxfDate, 4},   {"Ok", pxfLogical, 1},
                                                 {"Note", pxfMemoBLOb, 20}};
    // 300 characters are far more than the 20 bytes the field takes in the record, so the text can
    // come back whole only if it is followed into the blob file.
    const std::string longNote(300, 'n');
    // The last argument lists the records to delete by their position, here the first. Empty texts
    // are written as nulls, which the expected records show as ~ for B.
    ASSERT_TRUE(WriteParadoxTable(folder, "people",
                                  columns,
                                  {{Sjis("削除"), "1", "1", "1", "", "0", ""},
                                   {Sjis("山田"), "42", "100000", "1.5", "2024-01-05", "1", Sjis("メモ")},
                                   {"B", "", "", "", "", "", longNote}},
                                  {0}));
    auto database = OpenKind(dkParadox, folder.Path());
    EXPECT_EQ(database->TableNames, TStrings{"people"});
    EXPECT_EQ(static_cast<TDAONativeDatabase&>(*database).Connection().ConnectString(), "Paradox 4.x;");
    EXPECT_EQ(DatabaseTableRecords(*database, "people"),
              Sjis("山田|42|100000|1.5|2024/01/05|True|メモ\nB|~|~|~|~|~|") + longNote);
}

TEST(DAODatabase, EveryFileFolderAndDatasetText)
{
    TCSVFolder folder;
    const AnsiString book = WriteWorkbook(folder, "wb.add_sheet('S').write(0, 0, 'A')\n");
    folder.Write("not.xls", "not a workbook");
    folder.Write("bt.dat", "x");
    TCSVFolder empty;
    // The cases show the order of the checks. Whether the file or folder exists, and is of the
    // right sort, is settled before its contents are looked at. A reader's reason, where it has
    // one, follows the general error after a carriage return.
    const struct {
        const char* why;
        TDAODBType type;
        AnsiString name;
        AnsiString message;
    } cases[] = {
        {"a missing workbook", dtExcel, folder.Path() + "/gone.xls", folder.Path() + Sjis("/gone.xls - ファイルが存在しません")},
        {"a folder is no workbook", dtExcel, folder.Path(), folder.Path() + Sjis(" - ファイルが存在しません")},
        {"a missing folder", dtDBase, folder.Path() + "/gone", folder.Path() + Sjis("/gone - ディレクトリが存在しません")},
        {"a file is no folder", dtParadox, book, book + Sjis(" - ディレクトリが存在しません")},
        {"bytes no reader takes", dtExcel, folder.Path() + "/not.xls",
         folder.Path() + Sjis("/not.xls - データベースをオープンできません\rExcel のブック（.xls）ではありません")},
        {"Btrieve after its existence check", dtBtrieve, folder.Path() + "/bt.dat",
         folder.Path() + Sjis("/bt.dat - データベースをオープンできません")},
        {"no Access reader takes a workbook", dtAccess, book, book + Sjis(" - データベースをオープンできません")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TDAODatabase database;
        database.SetDBName(c.name);
        database.SetDBType(c.type);
        EXPECT_EQ(MessageOf([&] { database.Open(); }), c.message);
        EXPECT_FALSE(database.Connected());
    }

    TDAODatabase database;
    database.SetDBName(book);
    database.SetDBType(dtExcel);
    // The parameters are appended as they stand with nothing put between them, so the first brings
    // its own semicolon.
    database.Params = {"HDR=YES;", "IMEX=1"};
    database.Open();
    EXPECT_EQ(database.ConnectString(), "Excel 8.0;HDR=YES;IMEX=1");
    // While the database is open, each of these setters raises and changes nothing; the name is
    // read back below to show that it is still the workbook's.
    const AnsiString busy = Sjis("ﾃﾞｰﾀﾍﾞｰｽが開かれているため、この操作は実行できません");
    EXPECT_EQ(MessageOf([&] { database.SetDBName("other.xls"); }), busy);
    EXPECT_EQ(MessageOf([&] { database.SetDBType(dtAccess); }), busy);
    EXPECT_EQ(MessageOf([&] { database.SetExclusive(true); }), busy);
    EXPECT_EQ(MessageOf([&] { database.SetReadonly(false); }), busy);
    EXPECT_EQ(database.DBName(), book);

    // The table's open checks its needs one after another: a database is set, the database is
    // connected, a name is given, the name is in the database's list. Each step here supplies one
    // thing and meets the next error.
    TDAOTable table;
    EXPECT_EQ(MessageOf([&] { table.Open(); }), Sjis("Databaseの指定がありません"));
    TDAODatabase closed;
    table.SetDatabase(&closed);
    EXPECT_EQ(MessageOf([&] { table.Open(); }), Sjis("Databaseが未接続です"));
    table.SetDatabase(&database);
    EXPECT_EQ(MessageOf([&] { table.Open(); }), Sjis("テーブル名が指定されていません"));
    // A name is matched against the list and is not turned into a path, so "../S$" is refused just
    // like a sheet that is not there. "S" lacks the $ that the listed name has.
    for (const char* unlisted : {"S", "../S$", "T$"}) {
        table.SetTableName(unlisted);
        EXPECT_EQ(MessageOf([&] { table.Open(); }), Sjis("テーブル「") + unlisted + Sjis("」がありません"));
    }
    table.SetTableName("S$");
    table.Open();
    // The dataset is read-only. Posting, deleting, appending and setting a field each raise the
    // message of the internal step that has no implementation.
    EXPECT_EQ(MessageOf([&] { table.Post(); }), "InternalPost Not Supported");
    EXPECT_EQ(MessageOf([&] { table.Delete(); }), "InternalDelete Not Supported");
    EXPECT_EQ(MessageOf([&] { table.AppendRecord({}); }), "InternalAddRecord Not Supported");
    EXPECT_EQ(MessageOf([&] { table.SetFieldValue(table.Fields(0), AnsiString("x")); }), "SetFieldData Not Supported");
    // The database is closed while the table is still open, and the table must not stay active on
    // a connection that has gone.
    database.Close();
    EXPECT_FALSE(table.Active()) << "disconnecting closes the attached datasets";

    auto none = std::make_unique<TDAONativeDatabase>();
    none->Kind = dkExcel;
    none->Path = PathCombine(empty.Path(), "x.xls");
    // The workbook is written after the path is set, which is in time because the file is not
    // needed until Open.
    WriteWorkbook(empty, "wb.add_sheet('S')\n", "x.xls");
    EXPECT_NO_THROW(none->Open()) << "an empty sheet is still a table";
    TDAONativeDatabase folderWithoutTables;
    folderWithoutTables.Kind = dkDBase;
    TCSVFolder bare;
    folderWithoutTables.Path = bare.Path();
    // A folder that exists but has no tables fails to open, unlike a workbook whose one sheet is
    // empty, and leaves the database disconnected.
    EXPECT_EQ(MessageOf([&] { folderWithoutTables.Open(); }), Sjis("データベース内にテーブルが一つもありません"));
    EXPECT_FALSE(folderWithoutTables.GetConnected());
}

TEST(DAODatabase, TruncatedFilesOfEachFormatGiveTheOpenError)
{
    TCSVFolder folder;
    std::string errors;
    ASSERT_TRUE(RunPython(folder, kDbfTables, errors)) << errors;
    ASSERT_TRUE(WriteParadoxTable(folder, "px", {{"Name", pxfAlpha, 20}}, {{"a"}, {"b"}}));
    const AnsiString book = WriteWorkbook(folder, kListSheet);
    // An ASSERT inside the lambda leaves the lambda and not the test, so a failed resize is
    // recorded and the checks below still run.
    const auto truncate = [&](const char* name, qint64 size) {
        QFile file(SjisToQString(PathCombine(folder.Path(), name)));
        ASSERT_TRUE(file.resize(size)) << name;
    };
    // Each cut falls inside a structure the reader needs. The T_db3 header takes 32 bytes, 32 for
    // each of five fields and one to close, 193 in all, so 100 bytes end within the field
    // descriptors. 40 bytes end within the first descriptor of T_vfp. 1000 bytes leave a workbook
    // its 512-byte file header and less than one sector.
    truncate("T_db3.dbf", 100);
    truncate("T_vfp.dbf", 40);
    truncate("px.DB", 600);
    truncate("book.xls", 1000);
    const struct {
        int Kind;
        const char* Table;
        const char* Reason;
    } tables[] = {
        {dkDBase, "T_db3", "テーブルが壊れています（ヘッダーが正しくありません）"},
        {dkFoxPro, "T_vfp", "テーブルが壊れています（ヘッダーが正しくありません）"},
        {dkParadox, "px", "テーブルが壊れているか暗号化されているため、データを読めません"},
    };
    // In a folder, a broken table does not stop the database from opening; the error comes from
    // the table and starts with its name. A workbook is a single file, so below it is the database
    // that fails to open.
    for (const auto& t : tables) {
        SCOPED_TRACE(t.Table);
        auto database = OpenKind(t.Kind, folder.Path());
        TPutinTableRef ref = database->CreateTable();
        ref->SetTableName(t.Table);
        EXPECT_EQ(SjisToUtf8(MessageOf([&] { ref->GetDataSet().Open(); })),
                  std::string(t.Table) + " - データベースをオープンできません\r" + t.Reason);
    }
    EXPECT_EQ(MessageOf([&] { OpenKind(dkExcel, book); }),
              Sjis("データベースをオープンできません\r") + book +
                  Sjis(" - データベースをオープンできません\rブックのデータが見つかりません（ファイルが壊れているか、Excel "
                       "のブックではありません）"));
}

TEST(DAODataSet, TheTypeTableAndMemoHyperlinks)
{
    // dbLong becomes an auto-increment field when its attributes hold 16. Types the engine has no
    // field for, binary among them, give ftUnknown and not an error.
    const struct {
        int32_t dao;
        int32_t attributes;
        TFieldType type;
    } types[] = {{dbBoolean, 0, ftBoolean}, {dbByte, 0, ftSmallint},     {dbInteger, 0, ftSmallint},
                 {dbLong, 0, ftInteger},    {dbLong, 16, ftAutoInc},     {dbCurrency, 0, ftCurrency},
                 {dbSingle, 0, ftFloat},    {dbDouble, 0, ftFloat},      {dbFloat, 0, ftFloat},
                 {dbDate, 0, ftDate},       {dbText, 0, ftString},       {dbLongBinary, 0, ftBlob},
                 {dbMemo, 0, ftMemo},       {dbTime, 0, ftTime},         {dbTimeStamp, 0, ftDateTime},
                 {dbBinary, 0, ftUnknown},  {16, 0, ftUnknown},          {0, 0, ftUnknown}};
    for (const auto& t : types) {
        TDAOField field;
        field.Type = t.dao;
        field.Attributes = t.attributes;
        EXPECT_EQ(DAOFieldType(field), t.type) << t.dao;
    }
    const struct {
        const char* memo;
        const char* read;
    } links[] = {
        {"表示#http://example.jp/#", "表示"},
        {"表示#http://example.jp/#続き", "表示続き"},
        {"表示#http://example.jp/", "表示#http://example.jp/"},
        {"ただのメモ", "ただのメモ"},
        {"#http://a#b#http://c#", "b#http://c#"},
    };
    for (const auto& l : links)
        EXPECT_EQ(WithoutHyperlinkAddress(Sjis(l.memo)), Sjis(l.read)) << l.memo;
}

TEST(JetStatement, TheLocalEngineReadsTheDialect)
{
    TParams params;
    // In a Jet pattern * is the wildcard, [*] a literal star and _ an ordinary character. In the
    // local dialect % is the wildcard and _ a special one, so the value turns into %B*C!_% with !
    // as the escape.
    params.CreateParam(ftString, "[Param0]").Value = AnsiString("A");
    params.CreateParam(ftString, "[Param1]").Value = AnsiString("*B[*]C_*");
    params.CreateParam(ftInteger, "n").Value = int64_t(5);
    // The PARAMETERS clause is dropped, and used parameters are renumbered from :P0. Within
    // brackets ]] stands for one ], and a text in double quotes is rewritten in single quotes with
    // its apostrophe doubled. A bracketed name that matches a parameter, such as [n], becomes a
    // value and not a field. The second byte of ゾ in Shift-JIS is 0x5D, the code of ], so the
    // translator must step over whole characters or the name would end there.
    const struct {
        const char* jet;
        const char* local;
        std::vector<std::string> values;
    } cases[] = {
        {"PARAMETERS [Param0] TEXT\n,[Param1] TEXT\n;\nSELECT * FROM [T]\nWHERE ([T].[F1] = [Param0]) OR "
         "([T].[F1] LIKE [Param1])",
         "\nSELECT * FROM \"T\"\nWHERE (\"T\".\"F1\" = :P0) OR (\"T\".\"F1\" LIKE :P1 ESCAPE '!')",
         {":P0 A", ":P1 %B*C!_%"}},
        {"SELECT * FROM [名簿$] WHERE [a]]b] = \"it's\" AND x LIKE '*100%*'",
         "SELECT * FROM \"名簿$\" WHERE \"a]b\" = 'it''s' AND x LIKE '%100!%%' ESCAPE '!'", {}},
        {"SELECT [n] FROM [ゾ\"]", "SELECT :P0 FROM \"ゾ\"\"\"", {":P0 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jet);
        const TLocalStatement local = TranslateJetStatement(Sjis(c.jet), params);
        EXPECT_EQ(SjisToUtf8(local.Text), c.local);
        std::vector<std::string> values;
        for (int i = 0; i < local.Params.Count(); ++i)
            values.push_back(local.Params[i].Name + " " + SjisToUtf8(local.Params[i].AsString()));
        EXPECT_EQ(values, c.values);
    }
}

} // namespace

namespace {

// A database whose catalogue cannot be read, as an Access 2007 database encrypted with a
// password: here the catalogue's page of a Jet4 database is blanked.
TEST(DAOAccess, ADatabaseWhoseTablesCannotBeListedSaysWhy)
{
    TCSVFolder folder;
    ASSERT_TRUE(BuildAccessDatabases(folder));
    const AnsiString path = PathCombine(folder.Path(), "jet4.mdb");
    QFile file(SjisToQString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Jet4 pages are 4,096 bytes long and the catalogue is on page 2. The pages before it stay
    // intact, so the file is still recognised and the failure is in listing the tables.
    ASSERT_TRUE(file.seek(2 * 4096));
    ASSERT_EQ(file.write(QByteArray(4096, '\0')), 4096);
    // Closed before the database is opened, so that the blank page has reached the file.
    file.close();
    EXPECT_EQ(MessageOf([&] { OpenKind(dkAccess, path); }),
              Sjis("データベースをオープンできません\r") + path +
                  Sjis(" - データベースをオープンできません\rデータベースが暗号化されているか壊れているため、テーブルの一覧を読めません"));
}

TEST(DAOAccess, Jet3AndJet4DatabasesCheckedByMdbtoolsThenRead)
{
    TCSVFolder folder;
    ASSERT_TRUE(BuildAccessDatabases(folder));
    // A Jet3 file keeps its text in a code page and not in Unicode; the variable tells mdbtools to
    // read it as CP932.
    qputenv("MDB_JET3_CHARSET", "CP932");
    for (const char* version : {"3", "4"}) {
        SCOPED_TRACE(version);
        const AnsiString path = PathCombine(folder.Path(), std::string("jet") + version + ".mdb");
        const QString file = SjisToQString(path);
        // The mdbtools programs read the files first, as a check on the fixtures independent of
        // the engine. If these lines fail, the generated database is at fault and not the reader.
        // -S asks for the system tables too, which is how MSysObjects can be found here and be
        // absent from the engine's list.
        EXPECT_EQ(ProgramOutput("mdb-ver", {file}), std::string("JET") + version + "\n");
        const std::string tables = ProgramOutput("mdb-tables", {"-S", "-1", file});
        EXPECT_NE(tables.find("MSysObjects\n"), std::string::npos) << tables;
        EXPECT_NE(tables.find("名簿\n"), std::string::npos) << tables;
        EXPECT_NE(ProgramOutput("mdb-export", {file, QStringLiteral("名簿")}).find("\"山田\""), std::string::npos);

        auto database = OpenKind(dkAccess, path);
        EXPECT_EQ(static_cast<TDAONativeDatabase&>(*database).Connection().ConnectString(), ";");
        // 外字 is expected in the Jet4 database alone, and it is read on its own after the loop.
        EXPECT_EQ(database->TableNames, version == std::string("3") ? TStrings{Sjis("名簿")}
                                                                    : (TStrings{Sjis("外字"), Sjis("名簿")}))
            << "no system table";
        TPutinTableRef table = database->CreateTable();
        table->SetTableName(Sjis("名簿"));
        TDataSet& ds = table->GetDataSet();
        ds.Open();
        const struct {
            const char* name;
            TFieldType type;
            int size;
        } fields[] = {{"有効", ftBoolean, 0}, {"小数", ftSmallint, 0}, {"整数", ftSmallint, 0}, {"番号", ftAutoInc, 0},
                      {"金額", ftCurrency, 0}, {"単精度", ftFloat, 0},  {"倍精度", ftFloat, 0},   {"日時", ftDateTime, 0},
                      {"氏名", ftString, 20},  {"無長", ftString, 255}, {"備考", ftMemo, 0},     {"画像", ftBlob, 0}};
        ASSERT_EQ(ds.FieldCount(), 12);
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(fields[i].name);
            EXPECT_EQ(ds.Fields(i).FieldName(), Sjis(fields[i].name));
            EXPECT_EQ(ds.Fields(i).DataType(), fields[i].type);
            EXPECT_EQ(ds.Fields(i).Size(), fields[i].size);
        }
        EXPECT_EQ(ds.RecordCount(), 2);
        const AnsiString expected =
            Sjis("True|7|-3|1|12.5|1.5|2.25|2024/01/05 10:20:30|山田|x|メモ続き|\x01\x02\x03\n"
                 "False|~|~|2|~|~|~|1850/03/01 06:00:00|佐藤|~|aあ");
        // Just the start is compared, because the second record goes on with a memo of tens of
        // thousands of bytes. Its length and its last character are checked separately below.
        EXPECT_EQ(RecordsOf(ds).substr(0, expected.size()), expected);
        ds.Last();
        const AnsiString memo = Field(ds, "備考");
        EXPECT_EQ(memo.size(), 65535u) << "70,001 bytes cut to 65,536 on a character boundary";
        EXPECT_EQ(memo.substr(memo.size() - 2), Sjis("あ"));

        // The same table object is used again, so it is closed before it gets another name.
        table->GetDataSet().Close();
        table->SetTableName("MSysObjects");
        EXPECT_EQ(MessageOf([&] { table->GetDataSet().Open(); }), Sjis("テーブル「MSysObjects」がありません"))
            << "a system table is not listed, so it does not open";
    }
    auto jet4 = OpenKind(dkAccess, PathCombine(folder.Path(), "jet4.mdb"));
    TPutinTableRef table = jet4->CreateTable();
    table->SetTableName(Sjis("外字"));
    {
        TShownMessages messages;
        table->GetDataSet().Open();
        EXPECT_EQ(RecordsOf(table->GetDataSet()), Sjis("?野家")) << "one substitute for the character, not libmdb's two";
        EXPECT_EQ(messages.Texts(),
                  std::vector<AnsiString>{Sjis("「外字」の1件の値に使用できない文字があったため、近い文字か「?」に"
                                               "置き換えて読み込みました。\r（最初は項目「氏名」の1件目）")});
    }

    TCSVFolder damaged;
    ASSERT_TRUE(BuildAccessDatabases(damaged));
    // The wording may differ from size to size, so the test asks just that something is raised.
    // The open and the read are in one call because either of them may be the step that refuses.
    for (const qint64 size : {0, 100, 3000, 9000}) {
        SCOPED_TRACE(size);
        const AnsiString path = PathCombine(damaged.Path(), "jet4.mdb");
        QFile file(SjisToQString(path));
        ASSERT_TRUE(file.resize(size));
        EXPECT_NE(MessageOf([&] {
                      auto database = OpenKind(dkAccess, path);
                      DatabaseTableRecords(*database, Sjis("名簿"));
                  }),
                  "(nothing raised)");
    }
}

} // namespace

namespace {

// Each table that cannot be read says why, in the words of its kind.
TEST(DAODatabase, AMalformedOrEncryptedTableSaysWhyItIsRefused)
{
    // A dBASE III table with one field and two records. Its header is 32 bytes, one descriptor of
    // 32 and a closing byte at offset 64, and the changes below rely on these positions.
    const std::string good = DBFTableBytes(0x03, {{"NAME", 'C', 4}}, {"abcd", "efgh"});
    // Takes a copy of the good table for each case, so the changes do not add up.
    const auto changed = [&](const std::function<void(std::string&)>& change) {
        std::string bytes = good;
        change(bytes);
        return bytes;
    };
    // The bytes changed are the version at 0, the record count from 4, the header length at 8 and
    // 9, the record size at 10 and 11, the encryption flag at 15, and the field's length at 32 +
    // 16. 0x7F as the high byte claims a header of at least 32,512 bytes, and the count of 9
    // claims seven records more than are there. An R in the flag's place is tolerated, while 1
    // means encrypted.
    const struct {
        const char* why;
        std::string bytes;
        const char* reason; // nullptr: read as before
    } cases[] = {
        {"as written", good, nullptr},
        {"another writer's byte in the encryption flag's place", changed([](std::string& b) { b[15] = 'R'; }), nullptr},
        {"no dBASE version", changed([](std::string& b) { b[0] = 'x'; }), "dBASE のテーブル（.dbf）ではありません"},
        {"dBASE IV's encryption flag", changed([](std::string& b) { b[15] = 1; }),
         "テーブルがパスワードで暗号化されているため読み込めません"},
        {"a header longer than the file", changed([](std::string& b) { b[9] = '\x7F'; }),
         "テーブルが壊れています（ヘッダーが正しくありません）"},
        {"no record size", changed([](std::string& b) { b[10] = b[11] = 0; }),
         "テーブルが壊れています（ヘッダーが正しくありません）"},
        {"a field of no length", changed([](std::string& b) { b[32 + 16] = 0; }),
         "テーブルが壊れています（フィールドの定義が正しくありません）"},
        {"no end of the descriptors", changed([](std::string& b) { b[64] = 'X'; }),
         "テーブルが壊れています（フィールドの定義が正しくありません）"},
        {"more records claimed than held", changed([](std::string& b) { b[4] = 9; }),
         "テーブルが壊れています（レコードがファイルの途中で切れています）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TCSVFolder folder;
        folder.Write("T.dbf", c.bytes);
        auto database = OpenKind(dkDBase, folder.Path());
        TPutinTableRef ref = database->CreateTable();
        ref->SetTableName("T");
        const AnsiString message = MessageOf([&] { ref->GetDataSet().Open(); });
        if (!c.reason)
            EXPECT_EQ(message, "(nothing raised)");
        else
            EXPECT_EQ(SjisToUtf8(message), std::string("T - データベースをオープンできません\r") + c.reason);
    }

    TCSVFolder paradox;
    paradox.Write("N.DB", "a text, no table at all");
    // The folder is listed by file and not by content, so N counts as a table and the database
    // opens. The text is found to be no table when it is opened.
    auto database = OpenKind(dkParadox, paradox.Path());
    TPutinTableRef ref = database->CreateTable();
    ref->SetTableName("N");
    EXPECT_EQ(SjisToUtf8(MessageOf([&] { ref->GetDataSet().Open(); })),
              "N - データベースをオープンできません\rテーブルが壊れているか暗号化されているため、データを読めません");
}

// Paradox for Windows keeps a formatted memo as a head, the text and its styles: the text
// merges, and a blob of another layout merges as it is.
TEST(DAOParadox, AFormattedMemoMergesItsTextWithoutItsFormatting)
{
    const auto le32 = [](uint32_t v) {
        std::string b;
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    // The layout is two 32-bit numbers, the second being the text's length, then 36 bytes, so the
    // text starts at offset 44 and the styles come right after it.
    const auto formatted = [&](const std::string& text, uint32_t claimed) {
        const std::string styles = std::string(25, '\0') + "\xA0\x03\x00\x00\x03\x80" + "Arial" + std::string(49, '\x01');
        return le32(7) + le32(claimed) + std::string(36, '\0') + text + styles;
    };
    const std::string text = Sjis("書式付きのメモ\r\n二行目");
    // The text is 22 bytes in Shift-JIS: seven characters, a line break and three characters. A
    // claimed length of 23 takes in a closing zero, which is dropped from the result. If the
    // claimed length runs past the blob, or the blob does not have this head, it is merged whole
    // and nothing is cut.
    const struct {
        const char* why;
        std::string blob;
        std::string merged;
    } cases[] = {
        {"head, text and styles", formatted(text, static_cast<uint32_t>(text.size())), text},
        {"the text's closing zero", formatted(text + '\0', static_cast<uint32_t>(text.size() + 1)), text},
        {"a length beyond the blob", formatted(text, 100000), formatted(text, 100000)},
        {"another layout", "{\\rtf1 plain}", "{\\rtf1 plain}"},
    };
    std::vector<std::vector<std::string>> records;
    for (const auto& c : cases)
        records.push_back({c.why, c.blob});
    TCSVFolder folder;
    ASSERT_TRUE(WriteParadoxTable(folder, "fm", {{"Why", pxfAlpha, 60}, {"Note", pxfFmtMemoBLOb, 20}}, records));
    auto database = OpenKind(dkParadox, folder.Path());
    std::string expected;
    // The description of each case is also the first field of its record, so a mismatch shows
    // which case it belongs to.
    for (const auto& c : cases)
        expected += (expected.empty() ? "" : "\n") + std::string(c.why) + "|" + c.merged;
    EXPECT_EQ(DatabaseTableRecords(*database, "fm"), expected);
}

TEST(DAOParadox, AHeaderOrBlockChainThatDoesNotFitTheFileIsRefusedBeforePxlibWalksIt)
{
    TCSVFolder folder;
    ASSERT_TRUE(WriteParadoxTable(folder, "px", {{"Name", pxfAlpha, 20}}, {{"a"}, {"b"}}));
    QFile file(SjisToQString(PathCombine(folder.Path(), "px.DB")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // Paradox keeps its numbers with the low byte first, whatever the machine's own order.
    const auto u16 = [](QByteArray& bytes, int at, uint16_t v) {
        bytes[at] = static_cast<char>(v & 0xFF);
        bytes[at + 1] = static_cast<char>(v >> 8);
    };
    // The first block starts right after the header. The casts through uint8_t keep a byte of 0x80
    // or more from being read as negative.
    const int headerSize = static_cast<uint8_t>(written[2]) | (static_cast<uint8_t>(written[3]) << 8);
    // In the header, byte 5 is the block size, 6 to 9 the record count, 12 the number of blocks
    // and 14 the first block. A block begins with the number of the next one, and 4 bytes in is
    // the offset of its last record. Naming itself as next would make a walk along the chain
    // endless. Claiming more records than the blocks hold is refused, even by one, while claiming
    // fewer is accepted.
    const struct {
        const char* why;
        std::function<void(QByteArray&)> change;
        bool fits;
    } cases[] = {
        {"as pxlib wrote it", [](QByteArray&) {}, true},
        {"a block that names itself next", [&](QByteArray& b) { u16(b, headerSize, 1); }, false},
        {"a first block beyond the count", [&](QByteArray& b) { u16(b, 14, 9); }, false},
        {"more blocks than the file holds", [&](QByteArray& b) { u16(b, 12, 500); }, false},
        {"a last record beyond its block", [&](QByteArray& b) { u16(b, headerSize + 4, 0x7000); }, false},
        {"no block size", [](QByteArray& b) { b[5] = 0; }, false},
        {"cut inside the header", [](QByteArray& b) { b.truncate(40); }, false},
        {"one record more than the blocks hold", [](QByteArray& b) { b[6] = static_cast<char>(b[6] + 1); }, false},
        {"2^31 - 1 records claimed", [](QByteArray& b) { b.replace(6, 4, QByteArray("\xFF\xFF\xFF\x7F", 4)); }, false},
        {"fewer records claimed than held", [](QByteArray& b) { b[6] = 1; }, true},
    };
    for (const auto& c : cases) {
        QByteArray bytes = written;
        c.change(bytes);
        // The check takes the file's bytes alone, so these cases run without handing a broken
        // table to pxlib.
        EXPECT_EQ(ParadoxBlocksFit(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                            static_cast<size_t>(bytes.size()))),
                  c.fits)
            << c.why;
    }
}

} // namespace
