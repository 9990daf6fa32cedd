// The DAO engine's readers on outside bytes: the dBASE/FoxPro table reader (table and memo
// bytes); the Excel workbook reader over a workbook file or its record stream; the libraries
// under the others (libmdb and pxlib over a file) and the workbook reader in the reader
// process, as the program runs them, and libmdb and pxlib in this process too, each table read
// record by record and field by field; and the program's side of the stream from the reader
// process.

#include "../FuzzHome.h"
#include "../FuzzSupport.h"
#include "mergedata/dao/AccessSource.h"
#include "mergedata/dao/DAOFrames.h"
#include "mergedata/dao/DAOReaderProcess.h"
#include "mergedata/DBFBytes.h"
#include "mergedata/dao/DBFTable.h"
#include "mergedata/dao/ExcelSource.h"
#include "mergedata/dao/ParadoxTable.h"
#include "platform/ModelPath.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" {
#include <paradox.h>
}

namespace {

// A reader that sends nothing for this long is stuck: within the fuzzer's time-out per input.
constexpr std::chrono::milliseconds kFuzzPatience{400};

void ReadAll(TDAOTableReader& table)
{
    std::vector<TDataValue> values;
    for (int n = 0; n < table.RecordCount(); ++n)
        table.ReadRecord(n, values);
}

// The program's refusals are normal outcomes, unless the reader process crashed where the
// fuzzer watches for it.
template <typename F>
void ReaderGuard(F&& body)
{
    try {
        body();
    } catch (const Exception& e) {
        if (AbortsOnReaderCrashes() && e.Message().ends_with(ReaderCrashedLine()))
            std::abort();
    }
}

void ReadSource(TDAOSource& source)
{
    for (const TDAOTableDef& def : source.TableDefs())
        ReaderGuard([&] { ReadAll(*source.OpenTable(def.Name)); });
}

QTemporaryDir& InputDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString WriteInput(const char* name, const uint8_t* data, size_t size)
{
    const QString path = InputDir().filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

// --- dBASE and FoxPro: four bytes give the table's length, the rest after it is the memo.

void RunDBF(const uint8_t* data, size_t size)
{
    if (size < 4)
        return;
    const size_t split = std::min<size_t>(size - 4, data[0] | (data[1] << 8) | (data[2] << 16));
    const std::span<const uint8_t> table(data + 4, split);
    const std::span<const uint8_t> memo(data + 4 + split, size - 4 - split);
    FuzzGuard([&] {
        TDBFTable reader("input", table, memo);
        ReadAll(reader);
    });
}

// Bytes beyond the value's eight are zeros.
std::string Le(uint64_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xFF : 0);
    return out;
}

// A table of one record with the fields and the record's bytes; the header's language driver
// names the code page (0x13: 932).
std::string DBFBytes(uint8_t version, const std::vector<TDBFColumn>& fields, const std::string& record,
                     char driver = '\x13')
{
    return DBFTableBytes(version, fields, {record}, driver);
}

TFuzzInput WithMemo(const std::string& table, const std::string& memo)
{
    const std::string bytes = Le(static_cast<uint32_t>(table.size()), 4) + table + memo;
    return TFuzzInput(bytes.begin(), bytes.end());
}

std::vector<TFuzzInput> DBFSeeds()
{
    const std::string dbase3 = DBFBytes(0x83, {{"NAME", 'C', 8}, {"N", 'N', 5}, {"D", 'D', 8}, {"L", 'L', 1}, {"M", 'M', 10}},
                                        Sjis("山田    ") + "   42" + "20240105" + "T" + "         1");
    std::string memo3(512, '\0');
    memo3 += Sjis("メモ") + "\x1A\x1A";
    const std::string visual = DBFBytes(0x30, {{"I", 'I', 4}, {"Y", 'Y', 8}, {"T", 'T', 8}, {"B", 'B', 8}, {"M", 'M', 4}},
                                        Le(7, 4) + Le(125000, 8) + Le(2460315, 4) + Le(3600000, 4) +
                                            std::string("\0\0\0\0\0\0\xF4\x3F", 8) + Le(8, 4));
    std::string fpt = std::string(4, '\0') + "\0\0\0\x40" + std::string(504, '\0');
    fpt += std::string("\0\0\0\x01\0\0\0\x04", 8) + "memo";
    const std::string cyrillic = DBFBytes(0x03, {{"NAME", 'C', 8}}, "\xCC\xEE\xF1\xEA\xE2\xE0  ", '\xC9');
    const std::string western =
        DBFBytes(0x30, {{"NAME", 'C', 8}, {"M", 'M', 4}}, "\xA3" "5 caf\xE9 " + Le(8, 4), '\x03');
    // A 300-byte text (its length's high byte in the decimal count), two columns of one name,
    // and Visual FoxPro's varchar and nullable fields with their null flags.
    const std::string longText = DBFBytes(0xF5, {{"TEXT", 'C', 44, 1}, {"TEXT", 'N', 3}}, std::string(300, 'x') + "401");
    const std::string varchar =
        DBFBytes(0x32, {{"NAME", 'V', 10}, {"NOTE", 'C', 4, 0, 0x02}, {"Q", 'Q', 4}, {"_NullFlags", '0', 1, 0, 0x05}},
                 std::string("Bad\0\0\0\0\0\0\x03", 10) + "abcd" + std::string("\x01\x02\0\x02", 4) + "\x05");
    return {WithMemo(dbase3, memo3), WithMemo(visual, fpt),   WithMemo(cyrillic, ""),
            WithMemo(western, fpt),  WithMemo(longText, ""), WithMemo(varchar, "")};
}

// --- Access databases and Excel workbooks from a file, in the reader process.

void RunReaderSource(TDAOSourceKind kind, const char* name, const uint8_t* data, size_t size)
{
    const QString path = WriteInput(name, data, size);
    if (path.isEmpty())
        return;
    SetDAOReaderPatience(kFuzzPatience);
    ReaderGuard([&] {
        int version = 0;
        if (auto source = OpenDAOReaderSource(kind, PathToModel(path), version))
            ReadSource(*source);
    });
}

void RunAccess(const uint8_t* data, size_t size)
{
    RunReaderSource(TDAOSourceKind::Access, "input.mdb", data, size);
}

// The databases the tests build (tests/mergedata/make-mdb.py), when the script is there.
std::vector<TFuzzInput> AccessSeeds()
{
    std::vector<TFuzzInput> seeds;
    const QString dir = InputDir().filePath(QStringLiteral("mdb"));
    QDir().mkpath(dir);
    QProcess::execute(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(RM_MDB_BUILDER), dir + QStringLiteral("/jet3.mdb"), QStringLiteral("3"),
                       dir + QStringLiteral("/jet4.mdb"), QStringLiteral("4"), dir + QStringLiteral("/jet3-cp1252.mdb"),
                       QStringLiteral("3:1252"), dir + QStringLiteral("/kinds.mdb"), QStringLiteral("4k")});
    for (const char* name : {"/jet3.mdb", "/jet4.mdb", "/jet3-cp1252.mdb", "/kinds.mdb"})
        if (TFuzzInput bytes = FileBytes(dir + QLatin1String(name)); !bytes.empty())
            seeds.push_back(std::move(bytes));
    return seeds;
}

// --- Paradox tables through pxlib, from a file, in the reader process.

void RunParadox(const uint8_t* data, size_t size)
{
    const QString path = WriteInput("input.DB", data, size);
    if (path.isEmpty())
        return;
    SetDAOReaderPatience(kFuzzPatience);
    ReaderGuard([&] { ReadAll(*ReadParadoxTableApart(path, QString(), "input")); });
}

// A table of one record whose header names the code page its name text is in.
TFuzzInput ParadoxSeed(const char* file, int codePage, const char* name)
{
    const QString path = InputDir().filePath(QLatin1String(file));
    QFile::remove(path);
    PX_boot();
    pxdoc_t* doc = PX_new();
    auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, 5 * sizeof(pxfield_t), "seed"));
    const std::tuple<const char*, char, int, int> kinds[] = {{"Name", pxfAlpha, 20, 0},
                                                             {"Age", pxfShort, 2, 0},
                                                             {"Born", pxfDate, 4, 0},
                                                             {"Amount", pxfBCD, 17, 2},
                                                             {"Raw", pxfBytes, 3, 0}};
    for (int i = 0; i < 5; ++i) {
        fields[i].px_fname = PX_strdup(doc, std::get<0>(kinds[i]));
        fields[i].px_ftype = std::get<1>(kinds[i]);
        fields[i].px_flen = std::get<2>(kinds[i]);
        fields[i].px_fdc = std::get<3>(kinds[i]);
    }
    if (PX_create_file(doc, fields, 5, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) == 0) {
        PX_set_value(doc, "codepage", static_cast<float>(codePage));
        char record[46] = {};
        PX_put_data_alpha(doc, record, 20, const_cast<char*>(name));
        PX_put_data_short(doc, record + 20, 2, 42);
        PX_put_data_long(doc, record + 22, 4, PX_GregorianToSdn(2024, 1, 5) - 1721425);
        PX_put_data_bcd(doc, record + 26, 2, const_cast<char*>("-12.25"));
        PX_put_data_bytes(doc, record + 43, 3, const_cast<char*>("\x01\x02\x03"));
        PX_put_record(doc, record);
        PX_close(doc);
    }
    PX_delete(doc);
    return FileBytes(path);
}

std::vector<TFuzzInput> ParadoxSeeds()
{
    return {ParadoxSeed("seed.DB", 932, "Yamada"), ParadoxSeed("seed866.DB", 866, "\x8C\xAE\xE1\xAA\xA2\xA0")};
}

// --- libmdb and pxlib in this process, as the reader process runs them: their faults, their
// coverage and the sanitizers' reports reach the fuzzer.

void RunAccessHere(const uint8_t* data, size_t size)
{
    const QString path = WriteInput("here.mdb", data, size);
    if (path.isEmpty())
        return;
    PrepareAccessReader();
    FuzzGuard([&] {
        if (std::unique_ptr<TDAOSource> source = OpenAccessDatabase(PathToModel(path)))
            ReadSource(*source);
    });
}

void RunParadoxHere(const uint8_t* data, size_t size)
{
    const QString path = WriteInput("here.DB", data, size);
    if (path.isEmpty())
        return;
    FuzzGuard([&] {
        TParadoxTable table(path, QString(), "input");
        ReadAll(table);
    });
}

// --- A Paradox formatted memo's blob: its text, wherever the head says it ends.

void RunFormattedMemo(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> blob(data, size);
    const std::span<const uint8_t> text = ParadoxFormattedMemoText(blob);
    if (text.data() < blob.data() || text.data() + text.size() > blob.data() + blob.size())
        std::abort();
}

std::vector<TFuzzInput> FormattedMemoSeeds()
{
    const std::string text = "Formatted\r\nmemo";
    const std::string blob = std::string("\x07\0\0\0", 4) + Le(text.size(), 4) + std::string(36, '\0') + text +
                             std::string(25, '\0') + std::string("\xA0\x03\0\0\x03\x80" "Arial", 11);
    return {TFuzzInput(blob.begin(), blob.end())};
}

// --- Excel workbooks from a file, in the reader process.

void RunExcel(const uint8_t* data, size_t size)
{
    RunReaderSource(TDAOSourceKind::Excel, "input.xls", data, size);
}

// The workbook that Python statements on wb (an xlwt workbook) make.
TFuzzInput XlwtWorkbook(const char* name, const QString& statements)
{
    const QString path = InputDir().filePath(QLatin1String(name));
    QProcess::execute(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import sys, xlwt, datetime\nwb = xlwt.Workbook(encoding='utf-8')\n") + statements +
                           QStringLiteral("wb.save(sys.argv[1])\n"),
                       path});
    return FileBytes(path);
}

std::vector<TFuzzInput> ExcelSeeds()
{
    return {XlwtWorkbook("seed.xls", QStringLiteral("ws = wb.add_sheet('名簿')\n"
                                                    "for c, v in enumerate(['氏名', 42, 1.5, 'x']): ws.write(0, c, v)\n"
                                                    "ws.write(1, 0, datetime.date(2024, 1, 5), "
                                                    "xlwt.easyxf(num_format_str='yyyy/mm/dd'))\n"
                                                    "ws.write(1, 1, xlwt.Formula('B1+1'))\n"))};
}

// --- Excel workbooks from a workbook file or its record stream, each sheet read as a table.

// Each sheet as the program takes it from the reader process: a table of more cells than it
// holds is refused before any row is read.
void RunExcelStream(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    for (TExcelWorkbookScan book : {ScanExcelRecordStream(bytes), ScanExcelWorkbook(bytes)})
        FuzzGuard([&] {
            int version = 0;
            std::unique_ptr<TDAOSource> source = ExcelWorkbookOfScan("input.xls", std::move(book), version);
            for (const TDAOTableDef& def : source->TableDefs())
                FuzzGuard([&] {
                    std::unique_ptr<TDAOTableReader> table = source->OpenTable(def.Name);
                    if (!ExceedsDAOTableCellLimit(static_cast<uint64_t>(table->RecordCount()), table->Fields().size()))
                        ReadAll(*table);
                });
        });
}

std::string BiffRecord(uint16_t type, const std::string& data)
{
    return Le(type, 2) + Le(data.size(), 2) + data;
}

// A result that is no number: text (0), Boolean (1) or error (2).
std::string SpecialResult(char kind, char value)
{
    return std::string{kind, 0, value, 0, 0, 0} + "\xFF\xFF";
}

// The writer's workbook of shared strings, number formats and dates in the 1904 system.
TFuzzInput FormattedWorkbookSeed()
{
    return XlwtWorkbook("formats.xls",
                        QStringLiteral("wb.set_dates_1904(True)\nws = wb.add_sheet('日付')\n"
                                       "for c, f in enumerate(['yyyy\"年\"m\"月\"d\"日\"', 'h:mm', 'yyyy/m/d h:mm', '0.00E+00']):\n"
                                       "    ws.write(0, c, '見出し%d' % c)\n"
                                       "    ws.write(1, c, 45000.25, xlwt.easyxf(num_format_str=f))\n"
                                       "ws.write(2, 0, '山田' * 40)\nws.write(2, 1, True)\n"
                                       "wb.add_sheet('Sheet2').write(0, 0, 'x')\n"));
}

// The writers' workbooks and the record stream of the first, a BIFF8 stream of each kind of
// result with a text continued over CONTINUE records, a BIFF4 worksheet in the Japanese code
// page, and BIFF2 and BIFF5 streams of their own cell records.
std::vector<TFuzzInput> ExcelStreamSeeds()
{
    std::vector<TFuzzInput> seeds = ExcelSeeds();
    seeds.push_back(FormattedWorkbookSeed());
    if (!seeds.empty() && !seeds.front().empty())
        if (const std::vector<uint8_t> stream = ExcelRecordStream(seeds.front()); !stream.empty())
            seeds.emplace_back(stream.begin(), stream.end());
    const auto formula = [](uint16_t type, int column, const std::string& result) {
        return BiffRecord(type, Le(1, 2) + Le(column, 2) + Le(15, 2) + result + Le(0, 8));
    };
    const std::string bof8 = Le(0x0600, 2);
    const std::string bof = BiffRecord(0x0809, bof8 + Le(0x05, 2) + Le(0, 12));
    const std::string name = std::string("\0\0\2\1S\0$\0", 8); // a worksheet "S$" in UTF-16
    // The sheet's BOF follows the globals: their BOF, this BOUNDSHEET and an EOF.
    const size_t sheetAt = bof.size() + 4 + 4 + name.size() + 4;
    const std::string globals = bof + BiffRecord(0x0085, Le(sheetAt, 4) + name) + BiffRecord(0x000A, "");
    const std::string sheet = BiffRecord(0x0809, bof8 + Le(0x10, 2) + Le(0, 12)) + formula(0x0006, 0, Le(0x402A000000000000, 8)) +
                              formula(0x0006, 1, SpecialResult(0, 0)) + BiffRecord(0x0207, Le(4, 2) + std::string(1, '\0') + "ab") +
                              BiffRecord(0x003C, "\1\x42\x30\x44\x30") + formula(0x0006, 2, SpecialResult(1, 1)) +
                              formula(0x0006, 3, SpecialResult(2, 7)) + BiffRecord(0x0205, Le(2, 2) + Le(0, 2) + Le(15, 2) + "\x2A\1") +
                              BiffRecord(0x000A, "");
    const std::string biff4 = BiffRecord(0x0409, Le(0, 2) + Le(0x10, 2)) + BiffRecord(0x0042, Le(932, 2)) +
                              formula(0x0406, 0, SpecialResult(0, 0)) + BiffRecord(0x0207, Le(4, 2) + Sjis("名簿")) +
                              BiffRecord(0x000A, "");
    const std::string biff2 = BiffRecord(0x0009, Le(2, 2) + Le(0x10, 2)) + BiffRecord(0x001E, "\x0Ayyyy/mm/dd") +
                              BiffRecord(0x0002, Le(0, 2) + Le(0, 2) + std::string(3, '\0') + Le(7, 2)) +
                              BiffRecord(0x0003, Le(1, 2) + Le(0, 2) + std::string("\0\0\0", 3) + Le(0x40E5F4C000000000, 8)) +
                              BiffRecord(0x0004, Le(0, 2) + Le(1, 2) + std::string(3, '\0') + "\x02ok") + BiffRecord(0x000A, "");
    const std::string biff5 = BiffRecord(0x0809, Le(0x0500, 2) + Le(0x10, 2)) + BiffRecord(0x0042, Le(932, 2)) +
                              BiffRecord(0x0204, Le(0, 2) + Le(0, 2) + Le(15, 2) + Le(4, 2) + Sjis("名簿")) +
                              BiffRecord(0x00D6, Le(1, 2) + Le(0, 2) + Le(15, 2) + Le(2, 2) + "ab" + std::string("\1\0\0", 3)) +
                              BiffRecord(0x027E, Le(1, 2) + Le(1, 2) + Le(15, 2) + Le((42 << 2) | 2, 4)) +
                              formula(0x0006, 2, SpecialResult(0, 0)) + BiffRecord(0x0207, "\x07General") +
                              BiffRecord(0x000A, "");
    for (const std::string& bytes : {globals + sheet, biff4, biff2, biff5})
        seeds.emplace_back(bytes.begin(), bytes.end());
    return seeds;
}

// --- The reader process's replies as the program reads them: an Opened reply, then tables.

void RunReaderReplies(const uint8_t* data, size_t size)
{
    TDAOFrameStream stream;
    stream.Append(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto next = [&] {
        for (;;) {
            std::optional<TDAOFrame> frame = stream.Next();
            if (!frame)
                throw EDAOFrameError("cut short");
            if (frame->Kind != TDAOFrameKind::Progress)
                return std::move(*frame);
        }
    };
    FuzzGuard([&] {
        int version = 0;
        std::vector<TDAOTableDef> defs;
        ReadOpenedReply(next(), version, defs);
        while (!stream.Empty())
            ReadAll(*ReadTableReplies(next));
    });
}

// What the reader process writes: a workbook's definitions, a table of every kind of value
// with progress between its rows, and a reader's error.
std::vector<TFuzzInput> ReaderReplySeeds()
{
    std::string bytes;
    TDAOFrameWriter().I32(8).TableDefs({{Sjis("名簿$"), 0}, {"MSysObjects", dbSystemObjectMask}})
        .AppendTo(TDAOFrameKind::Opened, bytes);
    TRowTable rows({{Sjis("氏名"), ftUnknown, 20}, {"N", ftUnknown, 0}, {"X", ftUnknown, 0}, {"B", ftUnknown, 0},
                    {"M", ftUnknown, 0}, {"Z", ftUnknown, 0}});
    rows.AddRow({Sjis("山田"), int64_t(-42), 1.5, true, TBlobData{1, 2, 3}, TDataValue()});
    rows.AddRow({AnsiString(), int64_t(1) << 40, -0.25, false, TBlobData{}, Sjis("メモ")});
    TStoredTableReader table({{Sjis("氏名"), dbText, 20, true, 0}, {"N", dbLong, 0, false, dbAutoIncrField},
                              {"X", dbDouble}, {"B", dbBoolean}, {"M", dbLongBinary}, {"Z", dbMemo}},
                             std::move(rows), TTextChanges{2, Sjis("氏名"), 1});
    std::string tableBytes;
    AppendTableFrames(table, tableBytes, [](std::string&) {});
    TDAOFrameWriter().AppendTo(TDAOFrameKind::Progress, bytes);
    bytes += tableBytes;
    std::string error = bytes;
    TDAOFrameWriter().Text(Sjis("テーブル「x」がありません")).AppendTo(TDAOFrameKind::Error, error);
    return {TFuzzInput(bytes.begin(), bytes.end()), TFuzzInput(error.begin(), error.end())};
}

} // namespace

RM_FUZZ_TARGET(dbf_table, RunDBF, DBFSeeds);
RM_FUZZ_TARGET(access_database, RunAccess, AccessSeeds);
RM_FUZZ_TARGET(paradox_table, RunParadox, ParadoxSeeds);
RM_FUZZ_TARGET(access_in_process, RunAccessHere, AccessSeeds);
RM_FUZZ_TARGET(paradox_in_process, RunParadoxHere, ParadoxSeeds);
RM_FUZZ_TARGET(paradox_formatted_memo, RunFormattedMemo, FormattedMemoSeeds);
RM_FUZZ_TARGET(excel_workbook, RunExcel, ExcelSeeds);
RM_FUZZ_TARGET(excel_stream, RunExcelStream, ExcelStreamSeeds);
RM_FUZZ_TARGET(dao_reader_replies, RunReaderReplies, ReaderReplySeeds);
