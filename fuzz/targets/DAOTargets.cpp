// The DAO engine's readers on outside bytes: the dBASE/FoxPro table reader (table and memo
// bytes), and the libraries under the others (libmdb over bytes in memory, pxlib and freexl
// over a file), each table read record by record and field by field.

#include "../FuzzHome.h"
#include "../FuzzSupport.h"
#include "mergedata/dao/AccessSource.h"
#include "mergedata/dao/DBFTable.h"
#include "mergedata/dao/ExcelSource.h"
#include "mergedata/dao/ParadoxTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

extern "C" {
#include <paradox.h>
}

namespace {

void ReadAll(TDAOTableReader& table)
{
    std::vector<TDataValue> values;
    for (int n = 0; n < table.RecordCount(); ++n)
        table.ReadRecord(n, values);
}

void ReadSource(TDAOSource& source)
{
    for (const TDAOTableDef& def : source.TableDefs())
        FuzzGuard([&] { ReadAll(*source.OpenTable(def.Name)); });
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

std::string Le(uint64_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// A table of one record with the fields (name, type, length) and the record's bytes.
std::string DBFBytes(uint8_t version, const std::vector<std::tuple<const char*, char, uint8_t>>& fields,
                     const std::string& record)
{
    const bool visual = version >= 0x30 && version <= 0x32;
    const size_t header = 32 + 32 * fields.size() + 1 + (visual ? 263 : 0);
    std::string out(1, static_cast<char>(version));
    out += "\x7C\x01\x05" + Le(1, 4) + Le(static_cast<uint32_t>(header), 2) +
           Le(static_cast<uint32_t>(record.size() + 1), 2) + std::string(17, '\0') + "\x13" + std::string(2, '\0');
    for (const auto& [name, type, length] : fields) {
        std::string d(32, '\0');
        d.replace(0, std::strlen(name), name);
        d[11] = type;
        d[16] = static_cast<char>(length);
        out += d;
    }
    out += '\x0D';
    out.resize(header, '\0');
    return out + " " + record + "\x1A";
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
    return {WithMemo(dbase3, memo3), WithMemo(visual, fpt)};
}

// --- Access databases over bytes in memory.

void RunAccess(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    FuzzGuard([&] {
        if (auto source = OpenAccessBuffer(bytes.data(), bytes.size(), "input"))
            ReadSource(*source);
    });
}

// The databases the tests build (tests/mergedata/make-mdb.py), when the script is there.
std::vector<TFuzzInput> AccessSeeds()
{
    std::vector<TFuzzInput> seeds;
    const QString dir = InputDir().filePath(QStringLiteral("mdb"));
    QDir().mkpath(dir);
    QProcess::execute(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(RM_MDB_BUILDER), dir + QStringLiteral("/jet3.mdb"), QStringLiteral("3"),
                       dir + QStringLiteral("/jet4.mdb"), QStringLiteral("4")});
    for (const char* name : {"/jet3.mdb", "/jet4.mdb"})
        if (TFuzzInput bytes = FileBytes(dir + QLatin1String(name)); !bytes.empty())
            seeds.push_back(std::move(bytes));
    return seeds;
}

// --- Paradox tables through pxlib, from a file.

void RunParadox(const uint8_t* data, size_t size)
{
    const QString path = WriteInput("input.DB", data, size);
    if (path.isEmpty())
        return;
    FuzzGuard([&] {
        TParadoxTable table(path, QString(), "input");
        ReadAll(table);
    });
}

std::vector<TFuzzInput> ParadoxSeeds()
{
    const QString path = InputDir().filePath(QStringLiteral("seed.DB"));
    QFile::remove(path);
    PX_boot();
    pxdoc_t* doc = PX_new();
    auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, 3 * sizeof(pxfield_t), "seed"));
    const std::tuple<const char*, char, int> kinds[] = {{"Name", pxfAlpha, 20}, {"Age", pxfShort, 2}, {"Born", pxfDate, 4}};
    for (int i = 0; i < 3; ++i) {
        fields[i].px_fname = PX_strdup(doc, std::get<0>(kinds[i]));
        fields[i].px_ftype = std::get<1>(kinds[i]);
        fields[i].px_flen = std::get<2>(kinds[i]);
        fields[i].px_fdc = 0;
    }
    if (PX_create_file(doc, fields, 3, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) == 0) {
        char record[26] = {};
        PX_put_data_alpha(doc, record, 20, const_cast<char*>("Yamada"));
        PX_put_data_short(doc, record + 20, 2, 42);
        PX_put_data_long(doc, record + 22, 4, PX_GregorianToSdn(2024, 1, 5) - 1721425);
        PX_put_record(doc, record);
        PX_close(doc);
    }
    PX_delete(doc);
    return {FileBytes(path)};
}

// --- Excel workbooks through freexl, from a file.

void RunExcel(const uint8_t* data, size_t size)
{
    const QString path = WriteInput("input.xls", data, size);
    if (path.isEmpty())
        return;
    FuzzGuard([&] {
        int version = 0;
        if (auto source = OpenExcelWorkbook(QStringToSjis(path), version))
            ReadSource(*source);
    });
}

std::vector<TFuzzInput> ExcelSeeds()
{
    const QString path = InputDir().filePath(QStringLiteral("seed.xls"));
    QProcess::execute(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import sys, xlwt, datetime\n"
                                      "wb = xlwt.Workbook(encoding='utf-8')\nws = wb.add_sheet('名簿')\n"
                                      "for c, v in enumerate(['氏名', 42, 1.5, 'x']): ws.write(0, c, v)\n"
                                      "ws.write(1, 0, datetime.date(2024, 1, 5), xlwt.easyxf(num_format_str='yyyy/mm/dd'))\n"
                                      "wb.save(sys.argv[1])\n"),
                       path});
    return {FileBytes(path)};
}

} // namespace

RM_FUZZ_TARGET(dbf_table, RunDBF, DBFSeeds);
RM_FUZZ_TARGET(access_database, RunAccess, AccessSeeds);
RM_FUZZ_TARGET(paradox_table, RunParadox, ParadoxSeeds);
RM_FUZZ_TARGET(excel_workbook, RunExcel, ExcelSeeds);
