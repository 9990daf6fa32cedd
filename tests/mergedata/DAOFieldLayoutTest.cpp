// Field layouts, kinds and names of dBASE, FoxPro and Paradox tables as other programs write
// them, each table written here byte for byte (or by pxlib) to show one case, and the merge's
// one line of a date, time or date-and-time value.

#include "DAOFixtures.h"
#include "foundation/PathUtils.h"
#include "mergedata/DAODataSet.h"
#include "mergedata/OpenDataset.h"
#include "mergedata/PutinInfo.h"
#include "platform/DateTime.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

extern "C" {
#include <paradox.h>
}

namespace {

// The table's field names, each with its platform type, then its records (only the records
// without the fields).
AnsiString TableOf(int kind, const AnsiString& folder, const char* table, bool fields = true)
{
    auto database = OpenPutinDatabase(kind, folder);
    TPutinTableRef ref = database->CreateTable();
    ref->SetTableName(table);
    TDataSet& ds = ref->GetDataSet();
    ds.Open();
    if (!fields)
        return RecordsOf(ds);
    AnsiString text;
    for (int i = 0; i < ds.FieldCount(); ++i)
        text += ds.Fields(i).FieldName() + ":" + std::to_string(static_cast<int>(ds.Fields(i).DataType())) + " ";
    return text + "\n" + RecordsOf(ds);
}

std::string Le32(uint32_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

const std::string kType = std::to_string(static_cast<int>(ftString));

void WriteTable(const TCSVFolder& folder, const char* name, uint8_t version, const std::vector<TDBFColumn>& columns,
                const std::vector<std::string>& records)
{
    folder.Write(std::string(name) + ".DBF", DBFTableBytes(version, columns, records));
}

TEST(DBFLayout, ALongTextKeepsTheHighByteOfItsLengthInTheDecimalCount)
{
    // 300 bytes: 44 in the length byte, 1 in the decimal count. Clipper, FoxPro 2 and Visual
    // FoxPro write it so.
    const std::string text = "L" + std::string(298, 'x') + "R";
    for (const uint8_t version : {0x03, 0xF5, 0x30}) {
        SCOPED_TRACE(version);
        TCSVFolder folder;
        WriteTable(folder, "LONG", version, {{"TEXT", 'C', 44, 1}, {"AFTER", 'C', 5}}, {text + "after"});
        EXPECT_EQ(TableOf(dkDBase, folder.Path(), "LONG"), "TEXT:" + kType + " AFTER:" + kType + " \n" + text + "|after");
    }
}

TEST(DBFLayout, TwoColumnsOfOneNameEachKeepTheirValuesUnderNamesOfTheirOwn)
{
    TCSVFolder folder;
    WriteTable(folder, "TWICE", 0x03, {{"Point_ID", 'C', 4}, {"Point_ID", 'N', 3}}, {"a   401", "b   402"});
    EXPECT_EQ(TableOf(dkDBase, folder.Path(), "TWICE"),
              "Point_ID:" + kType + " Point_ID1:" + std::to_string(static_cast<int>(ftFloat)) + " \na|401\nb|402");

    const struct {
        std::vector<const char*> names;
        std::vector<const char*> distinct;
    } cases[] = {
        {{"A", "B"}, {"A", "B"}},
        {{"A", "A", "A"}, {"A", "A1", "A2"}},
        {{"A", "a", "A1"}, {"A", "a2", "A1"}}, // a number another field has is passed over
        {{"氏名", "氏名"}, {"氏名", "氏名1"}},
    };
    for (const auto& c : cases) {
        std::vector<AnsiString> names;
        for (const char* name : c.names)
            names.push_back(Sjis(name));
        std::vector<AnsiString> expected;
        for (const char* name : c.distinct)
            expected.push_back(Sjis(name));
        EXPECT_EQ(DistinctFieldNames(names), expected) << c.names.size();
    }
}

// QGIS and GDAL name a shapefile table's code page in a .cpg file beside it, the language
// driver left empty; a .cpg wins over the driver.
TEST(DBFLayout, ACodePageFileBesideATableNamesItsCodePage)
{
    const struct {
        const char* cpg;
        const char* file; // the .cpg file's own name
        uint8_t driver;
        std::string name;
        std::string record;
        const char* shown;
    } cases[] = {
        {"UTF-8\r\n", "T.cpg", 0x00, "\xE5\x90\x8D\xE5\x89\x8D", "\xE5\xB1\xB1\xE7\x94\xB0  ", "名前:1 \n山田"},
        {"UTF-8", "T.CPG", 0x57, "NAME", "caf\xC3\xA9   ", "NAME:1 \ncafe"},
        {"1252", "T.cpg", 0x00, "NAME", "caf\xE9    ", "NAME:1 \ncafe"},
        {"ANSI 1251", "T.cpg", 0x00, "NAME", "\xCC\xEE\xF1\xEA\xE2\xE0  ", "NAME:1 \nМосква"},
        {"932", "T.cpg", 0x57, "NAME", "\x8E\x52\x93\x63    ", "NAME:1 \n山田"},
        {"no such page", "T.cpg", 0x00, "NAME", "\x8E\x52\x93\x63    ", "NAME:1 \n山田"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cpg);
        TCSVFolder folder;
        folder.Write("T.DBF", DBFTableBytes(0x03, {{c.name.c_str(), 'C', 8}}, {c.record}, static_cast<char>(c.driver)));
        folder.Write(c.file, c.cpg);
        AnsiString expected = Sjis(c.shown);
        expected.replace(expected.find(":1"), 2, ":" + kType);
        EXPECT_EQ(TableOf(dkDBase, folder.Path(), "T"), expected);
    }
}

TEST(DBFLayout, VisualFoxProVarcharIsTextAsLongAsItsNullFlagsSay)
{
    // NAME has the length bit 0 of the null flags, NOTE (nullable) the null bit 1.
    TCSVFolder folder;
    WriteTable(folder, "VAR", 0x32, {{"NAME", 'V', 10}, {"NOTE", 'C', 4, 0, 0x02}, {"_NullFlags", '0', 1, 0, 0x05}},
                  {std::string("Bad \0\0\0\0\0\x04", 10) + "abcd" + "\x01", "0123456789    \x02",
                   std::string("\0\0\0\0\0\0\0\0\0\0", 10) + "    \x01"});
    EXPECT_EQ(TableOf(dkFoxPro, folder.Path(), "VAR"),
              "NAME:" + kType + " NOTE:" + kType + " \nBad |abcd\n0123456789|~\n~|~");
}

// A table whose header counts its records' fields without their deletion flag (four texts of
// 254 bytes, records of 1,016 by the header) is read as its fields describe it, its deleted
// records left out, and the user is told how once.
TEST(DBFLayout, ARecordLengthShortByTheDeletionFlagAloneIsReadAsTheFieldsSayAndTheUserIsTold)
{
    std::vector<std::string> records;
    AnsiString expected;
    for (int n = 0; n < 8; ++n) {
        std::string record;
        AnsiString shown;
        for (const char field : {'a', 'b', 'c', 'd'}) {
            const std::string value = std::to_string(n) + field + std::string(250, 'x') + field;
            record += value + std::string(254 - value.size(), ' ');
            shown += (shown.empty() ? "" : "|") + value;
        }
        records.push_back(record);
        if (n != 2 && n != 5)
            expected += (expected.empty() ? "" : "\n") + shown;
    }
    std::string bytes = DBFTableBytes(0x03, {{"NAME", 'C', 254}, {"LINE", 'C', 254}, {"CITY", 'C', 254}, {"NOTE", 'C', 254}},
                                      records);
    const size_t headerSize = 32 + 4 * 32 + 1;
    bytes[10] = static_cast<char>(1016 & 0xFF);
    bytes[11] = static_cast<char>(1016 >> 8);
    for (const size_t deleted : {2, 5})
        bytes[headerSize + deleted * 1017] = '*';
    TCSVFolder folder;
    folder.Write("STATIONS.DBF", bytes);
    TShownMessages shown;
    auto database = OpenPutinDatabase(dkDBase, folder.Path());
    for (int open = 0; open < 2; ++open) {
        TPutinTableRef ref = database->CreateTable();
        ref->SetTableName("STATIONS");
        TDataSet& ds = ref->GetDataSet();
        ds.Open();
        EXPECT_EQ(RecordsOf(ds), expected);
    }
    EXPECT_EQ(shown.Texts(), (std::vector<AnsiString>{Sjis("「STATIONS」はヘッダーのレコード長が項目の長さの合計より1バイト短いため、"
                                                          "項目の定義どおりに読み込みました")}))
        << "told once";
}

TEST(DBFLayout, AFoxProTimeAloneIsATimeOfDayOnDayZero)
{
    // CALL_TIME holds 13:35:38 on 1899-12-30 (Julian day 2415019), as FoxPro keeps a time;
    // OLD 06:00 on 1850-03-01, before that day.
    TCSVFolder folder;
    WriteTable(folder, "CALLS", 0x30, {{"CALL_DATE", 'T', 8}, {"CALL_TIME", 'T', 8}, {"OLD", 'T', 8}},
                  {Le32(2460315) + Le32(37230000) + Le32(2415019) + Le32(48938000) + Le32(2396818) + Le32(21600000)});
    auto database = OpenPutinDatabase(dkFoxPro, folder.Path());
    TPutinTableRef ref = database->CreateTable();
    ref->SetTableName("CALLS");
    TDataSet& ds = ref->GetDataSet();
    ds.Open();
    EXPECT_EQ(MomentFieldText(ftDateTime, ds.Fields(0).AsDateTime()), "2024/01/05 10:20:30");
    EXPECT_EQ(MomentFieldText(ftDateTime, ds.Fields(1).AsDateTime()), "13:35:38");
    EXPECT_EQ(MomentFieldText(ftDateTime, ds.Fields(2).AsDateTime()), "1850/03/01 06:00:00");
}

TEST(MomentFieldText, EachKindGivesWhatItsValueHolds)
{
    TDateTime stamp = 0;
    ASSERT_TRUE(EncodeDateTime({2009, 11, 5, 23, 41, 28}, stamp));
    TDateTime day = 0;
    ASSERT_TRUE(EncodeDateTime({2009, 11, 5, 0, 0, 0}, day));
    TDateTime old = 0;
    ASSERT_TRUE(EncodeDateTime({1850, 3, 1, 6, 0, 0}, old));
    const struct {
        TFieldType type;
        TDateTime moment;
        const char* text;
    } cases[] = {
        {ftDateTime, stamp, "2009/11/05 23:41:28"}, {ftDateTime, day, "2009/11/05"},
        {ftDateTime, 0.5, "12:00:00"},              {ftDateTime, 0, "1899/12/30"},
        {ftDateTime, old, "1850/03/01 06:00:00"},   {ftDate, stamp, "2009/11/05"},
        {ftTime, stamp, "23:41:28"},                {ftTime, 0, "00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MomentFieldText(c.type, c.moment), c.text) << c.moment;
}

TEST(AccessLayout, DecimalIsANumberKindsWithoutTextAreBlobsAnExtendedDateIsWholeAndAGuidHasEveryHyphen)
{
    // 金額 Decimal(18, 2), 生 binary, 拡張 Access 2019's extended date and time, 添付 an
    // attachment (its files lie in a hidden table), 識別 a GUID, 大数 Access 2016's large number.
    TCSVFolder folder;
    ASSERT_TRUE(BuildAccessDatabases(folder));
    auto database = OpenPutinDatabase(dkAccess, PathCombine(folder.Path(), "kinds.mdb"));
    TPutinTableRef ref = database->CreateTable();
    ref->SetTableName(Sjis("種類"));
    TDataSet& ds = ref->GetDataSet();
    ds.Open();
    const TFieldType types[] = {ftFloat, ftBlob, ftDateTime, ftBlob, ftString, ftInteger};
    ASSERT_EQ(ds.FieldCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ds.Fields(i).DataType(), types[i]) << i;
    EXPECT_EQ(RecordsOf(ds), "-1234.5|" + std::string("\x00\x01\xFF", 3) +
                                 "|1265/06/14 12:45:00|~|{6B29FC40-CA47-1067-B31D-00DD010662DA}|-9007199254740993\n~|~|~|~|~|~");
}

TEST(ParadoxLayout, BCDNumbersAndBytesAreOffered)
{
    TCSVFolder folder;
    ASSERT_TRUE(WriteParadoxTable(folder, "kinds", {{"Name", pxfAlpha, 10}, {"Amount", pxfBCD, 17, 2}, {"Raw", pxfBytes, 3}},
                                  {{"a", "-12.25", "\x01\x02\x03"}, {"b", "", ""}}));
    EXPECT_EQ(TableOf(dkParadox, folder.Path(), "kinds"), "Name:" + kType + " Amount:" +
                                                               std::to_string(static_cast<int>(ftFloat)) + " Raw:" +
                                                               std::to_string(static_cast<int>(ftBlob)) +
                                                               " \na|-12.25|\x01\x02\x03\nb|~|~");
}

// Moments beyond the years a date holds (or no number at all) read as null, a stamp within
// them as itself: hand-written stamps and databases the fuzzers made.
TEST(MomentLayout, AStoredMomentBeyondTheYear9999IsNull)
{
    TCSVFolder folder;
    constexpr double kDay = 86400000.0;
    const double day = PX_GregorianToSdn(2024, 1, 5) - 1721425;
    const double last = PX_GregorianToSdn(9999, 12, 31) - 1721425;
    ASSERT_TRUE(WriteParadoxTable(folder, "stamps", {{"At", pxfTimestamp, 8}},
                                  {{std::to_string(day * kDay + kDay / 2)},
                                   {std::to_string((last + 1) * kDay)},
                                   {"1e300"},
                                   {"-1e300"}}));
    EXPECT_EQ(TableOf(dkParadox, folder.Path(), "stamps", false), "2024/01/05 12:00:00\n~\n~\n~");
    const QString findings = QStringLiteral(RM_LIBRARY_FINDINGS_DIR "/../regressions/");
    const struct {
        int kind;
        const char* file;
        const char* table;
    } found[] = {{dkParadox, "paradox_table/stamp-1e300.DB", "stamp-1e300"},
                 {dkParadox, "paradox_table/stamp-nan.DB", "stamp-nan"},
                 {dkAccess, "access_database/extdate-int64max.mdb", nullptr}};
    for (const auto& f : found) {
        SCOPED_TRACE(f.file);
        const QString name = QString::fromLatin1(f.file).section(QLatin1Char('/'), 1);
        ASSERT_TRUE(QFile::copy(findings + QLatin1String(f.file), SjisToQString(folder.Path()) + "/" + name));
        const AnsiString path = f.kind == dkParadox ? folder.Path() : PathCombine(folder.Path(), QStringToSjis(name));
        auto database = OpenPutinDatabase(f.kind, path);
        TPutinTableRef ref = database->CreateTable();
        ref->SetTableName(f.table ? AnsiString(f.table) : database->TableNames.at(0));
        TDataSet& ds = ref->GetDataSet();
        ds.Open();
        int moments = 0;
        for (ds.First(); !ds.Eof(); ds.Next())
            for (int i = 0; i < ds.FieldCount(); ++i)
                if (IsDateFieldType(ds.Fields(i).DataType())) {
                    ++moments;
                    EXPECT_TRUE(ds.Fields(i).IsNull()) << SjisToUtf8(ds.Fields(i).AsString());
                }
        EXPECT_GT(moments, 0);
    }
}

} // namespace
