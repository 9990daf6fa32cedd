/*
 * Makes the tables the reader tests open and runs the outside programs that some of them need.
 * Python and other programs run in a child process, whose failure comes back as a false or empty
 * result. Paradox tables are filled through pxlib, one zeroed record buffer at a time. The dBASE
 * IV pair is put together as two byte strings that grow side by side, since each record holds the
 * block number of its note, and both are written at the end.
 */
#include "DAOFixtures.h"

#include <QProcess>

extern "C" {
#include <paradox.h>
}

#include <cstring>

bool RunPython(const TCSVFolder& folder, const std::string& script, std::string& errors)
{
    QProcess python;
    python.setWorkingDirectory(SjisToQString(folder.Path()));
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromStdString(script)});
    // False for a program that did not start, ran over 60 seconds, crashed or gave a nonzero exit
    // code.
    const bool ok = python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    // Read whatever the outcome, so a script that succeeds with warnings leaves text here too.
    errors = python.readAllStandardError().toStdString();
    return ok;
}

std::string ProgramOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that succeeds without printing gives the same empty string as one that fails.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::string();
    return process.readAllStandardOutput().toStdString();
}

bool WriteWorkbookLosingItsSheet(const QString& path)
{
    // The stream is a run of records, each a two-byte kind, a two-byte length and a body. The
    // script walks them and adds 1 to the sheet position that opens each 0x0085 body, then wraps
    // the stream in a compound file again.
    const char* const script = R"(
import struct, sys, xlwt
from xlwt import CompoundDoc
wb = xlwt.Workbook()
wb.add_sheet('S').write(0, 0, 'A')
data = bytearray(wb.get_biff_data())
at = 0
while at + 4 <= len(data):
    kind, length = struct.unpack_from('<HH', data, at)
    if kind == 0x0085: struct.pack_into('<I', data, at + 4, struct.unpack_from('<I', data, at + 4)[0] + 1)
    at += 4 + length
CompoundDoc.XlsDoc().save(sys.argv[1], bytes(data))
)";
    return QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path}) == 0;
}

bool BuildAccessDatabases(const TCSVFolder& folder)
{
    const QString dir = SjisToQString(folder.Path());
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(RM_MDB_BUILDER), dir + "/jet3.mdb", "3",
                                                       dir + "/jet4.mdb", "4", dir + "/jet3-cp1252.mdb", "3:1252",
                                                       dir + "/kinds.mdb", "4k", dir + "/names.mdb", "4n"});
    return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

namespace {

// Expects data to point at the field's own place in a zeroed record; a type without a case stays
// zero, as an empty value does.
void PutValue(pxdoc_t* doc, char* data, const pxfield_t& field, const std::string& value)
{
    if (value.empty())
        return; // left as zero bytes: null
    switch (field.px_ftype) {
    case pxfAlpha:
        PX_put_data_alpha(doc, data, field.px_flen, const_cast<char*>(value.c_str()));
        break;
    case pxfShort:
        PX_put_data_short(doc, data, field.px_flen, static_cast<short>(std::stoi(value)));
        break;
    case pxfLong:
    case pxfAutoInc:
        PX_put_data_long(doc, data, field.px_flen, std::stoi(value));
        break;
    case pxfNumber:
    case pxfCurrency:
    case pxfTimestamp: // milliseconds from 0001-01-01 as day 1
        PX_put_data_double(doc, data, field.px_flen, std::stod(value));
        break;
    case pxfLogical:
        PX_put_data_byte(doc, data, field.px_flen, value == "1" ? 1 : 0);
        break;
    case pxfDate: {
        int y = 0, m = 0, d = 0;
        std::sscanf(value.c_str(), "%d-%d-%d", &y, &m, &d);
        // Counts days with 0001-01-01 as day 1: 2024-01-05 is day number 2460315, stored as
        // 738890.
        PX_put_data_long(doc, data, field.px_flen, PX_GregorianToSdn(y, m, d) - 1721425);
        break;
    }
    case pxfBCD:
        PX_put_data_bcd(doc, data, field.px_fdc, const_cast<char*>(value.c_str()));
        break;
    case pxfBytes:
        // The field's length is passed, not the value's, so the value must hold at least that many
        // bytes.
        PX_put_data_bytes(doc, data, field.px_flen, const_cast<char*>(value.data()));
        break;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
        PX_put_data_blob(doc, data, field.px_flen, const_cast<char*>(value.data()), static_cast<int>(value.size()));
        break;
    default:
        break;
    }
}

} // namespace

bool WriteParadoxTable(const TCSVFolder& folder, const char* name, const std::vector<TParadoxColumn>& columns,
                       const std::vector<std::vector<std::string>>& records, const std::vector<int>& deleted,
                       int codePage)
{
    PX_boot();
    pxdoc_t* doc = PX_new();
    // The array and the names come from the document's own allocator, as pxlib keeps them with the
    // document; nothing here frees them.
    auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, columns.size() * sizeof(pxfield_t), "fixture"));
    for (size_t i = 0; i < columns.size(); ++i) {
        fields[i].px_fname = PX_strdup(doc, columns[i].Name);
        fields[i].px_ftype = columns[i].Type;
        fields[i].px_flen = columns[i].Length;
        fields[i].px_fdc = columns[i].Decimals;
    }
    const QString base = SjisToQString(folder.Path()) + QLatin1Char('/') + QString::fromUtf8(name);
    if (PX_create_file(doc, fields, static_cast<int>(columns.size()), QFile::encodeName(base + ".DB").constData(),
                       pxfFileTypNonIndexDB) < 0) {
        PX_delete(doc);
        return false;
    }
    PX_set_value(doc, "codepage", static_cast<float>(codePage));
    PX_set_blob_file(doc, QFile::encodeName(base + ".MB").constData());
    std::vector<char> data(static_cast<size_t>(PX_get_recordsize(doc)));
    for (const auto& record : records) {
        // The buffer is shared by all records: without clearing, a null field would show the
        // previous record's value.
        std::fill(data.begin(), data.end(), 0);
        int offset = 0;
        for (size_t i = 0; i < columns.size(); ++i) {
            // A record with fewer values than columns gets nulls for the rest.
            PutValue(doc, data.data() + offset, fields[i], i < record.size() ? record[i] : std::string());
            offset += fields[i].px_flen;
        }
        PX_put_record(doc, data.data());
    }
    // Goes from the last to the first, so that a removal does not shift the number of one still to
    // be removed. This needs the list in ascending order: for 1 and 3, record 3 goes first.
    for (auto it = deleted.rbegin(); it != deleted.rend(); ++it)
        PX_delete_record(doc, *it);
    PX_close(doc);
    PX_delete(doc);
    return true;
}

namespace {

void Le32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Le16(std::string& out, uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// A field descriptor of 32 bytes, zero where nothing is set. A name of at most 10 bytes keeps its
// closing zero before the type at byte 11.
void Descriptor(std::string& out, const char* name, char type, uint8_t length)
{
    std::string d(32, '\0');
    std::memcpy(d.data(), name, std::strlen(name));
    d[11] = type;
    d[16] = static_cast<char>(length);
    out += d;
}

} // namespace

void WriteDBase4Table(const TCSVFolder& folder, const char* name,
                      const std::vector<std::pair<std::string, std::string>>& records)
{
    constexpr uint16_t kBlock = 512;
    // Block 0 is kept for the memo file's header, so the first note gets block 1.
    std::string memo(kBlock, '\0');
    std::string table;
    table += '\x8B';
    table += "\x7C\x01\x05";
    Le32(table, static_cast<uint32_t>(records.size()));
    // Header size 97: the fixed part, two descriptors and the closing 0x0D. The record size after
    // it is 31, its first byte the deletion flag.
    Le16(table, 32 + 2 * 32 + 1);
    Le16(table, 1 + 20 + 10);
    // Twelve bytes stand before these, so the code page lands at byte 29.
    table.append(17, '\0');
    table += '\x13'; // code page 932
    table.append(2, '\0');
    Descriptor(table, "NAME", 'C', 20);
    Descriptor(table, "NOTE", 'M', 10);
    table += '\x0D';
    for (const auto& [text, note] : records) {
        table += ' ';
        table += (text + std::string(20, ' ')).substr(0, 20);
        // Exact, because the memo string is a whole number of blocks at the start of each round.
        const uint32_t block = static_cast<uint32_t>(memo.size() / kBlock);
        std::string number = note.empty() ? std::string(10, ' ') : std::to_string(block);
        table += std::string(10 - number.size(), ' ') + number;
        if (note.empty())
            continue;
        memo += "\xFF\xFF\x08";
        memo += '\0';
        // The length counts the eight bytes of the note's own head: a note of 5 bytes stores 13.
        Le32(memo, static_cast<uint32_t>(note.size() + 8));
        memo += note;
        // Fills up the last block, so the next note starts on a boundary: 525 bytes become 1024,
        // while 1024 stay as they are.
        memo.resize((memo.size() + kBlock - 1) / kBlock * kBlock, '\0');
    }
    table += '\x1A';
    std::string header;
    // The next free block, known only once all notes are in; the header then replaces as many zero
    // bytes, which leaves the blocks in place.
    Le32(header, static_cast<uint32_t>(memo.size() / kBlock));
    header.append(16, '\0');
    Le16(header, kBlock);
    memo.replace(0, header.size(), header);
    folder.Write(std::string(name) + ".DBF", table);
    folder.Write(std::string(name) + ".DBT", memo);
}
