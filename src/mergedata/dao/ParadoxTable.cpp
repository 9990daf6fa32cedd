/*
 * Reads a Paradox table through pxlib and turns its records into DAO fields and values. The
 * constructor checks the block structure on the mapped bytes before pxlib opens the file, then
 * takes the code page, the field layout and the list of live records, in that order, since field
 * names need the code page. ReadRecord then fetches one record into the shared m_buffer, and Value
 * decodes each column from its offset there. Blob columns go on to the free functions at the end,
 * which work on plain byte spans and find the data in the record or in the blob file.
 */
#include "mergedata/dao/ParadoxTable.h"

#include "mergedata/dao/ByteFields.h"
#include "platform/Exceptions.h"
#include "platform/RegularFile.h"

// pxlib declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}


#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>

namespace {

// pxlib reports through its handler; the table's own error says what failed.
void IgnoreError(pxdoc_t*, int, const char*, void*) {}

// 24 * 60 * 60 * 1000: times and timestamps are divided by it to give days.
constexpr double kMillisecondsPerDay = 86400000.0;
constexpr char kBadFields[] = "テーブルが壊れています（フィールドの定義が正しくありません）";

int32_t DAOTypeOf(char type)
{
    switch (type) {
    case pxfAlpha:
        return dbText;
    case pxfDate:
        return dbDate;
    case pxfShort:
        return dbInteger;
    case pxfLong:
    case pxfAutoInc:
        return dbLong;
    case pxfCurrency:
        return dbCurrency;
    case pxfNumber:
    case pxfBCD:
        return dbDouble;
    case pxfLogical:
        return dbBoolean;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
        return dbMemo;
    case pxfBLOb:
    case pxfOLE:
    case pxfGraphic:
    case pxfBytes:
        return dbLongBinary;
    case pxfTime:
        return dbTime;
    case pxfTimestamp:
        return dbTimeStamp;
    // An unlisted type keeps its column, with type 0; Value gives null for it.
    default:
        return 0;
    }
}

// pxlib's strings are its own allocations.
struct TPxText {
    // The document whose own free releases Text, so it must outlive this holder. The destructor
    // covers the early returns in Value too.
    pxdoc_t* Doc;
    char* Text = nullptr;
    ~TPxText()
    {
        if (Text)
            Doc->free(Doc, Text);
    }
};

} // namespace

TParadoxTable::TParadoxTable(const QString& path, const QString& blobPath, AnsiString name) : m_name(std::move(name))
{
    // PX_boot sets up the library as a whole, so it runs once per process, whichever table comes
    // first.
    static std::once_flag booted;
    std::call_once(booted, [] { PX_boot(); });
    m_doc.reset(PX_new2(IgnoreError, nullptr, nullptr, nullptr));
    TMappedFile table;
    if (!table.Open(path) || !m_doc)
        Fail("ファイルを読めません");
    // An encrypted table's blocks read as noise too.
    if (!ParadoxBlocksFit(table.Bytes()))
        Fail("テーブルが壊れているか暗号化されているため、データを読めません");
    // Opened through the descriptor of the mapped file, so pxlib reads the file whose blocks were
    // just checked. The mapping must stay open until this call is done.
    if (PX_open_file(Doc(), DescriptorPath(table.Descriptor()).constData()) < 0)
        Fail("Paradox のテーブル（.db）ではないか、壊れています");
    // The result is not looked at: without a blob file its bytes are empty, blobs held whole in
    // the record still read, and those that point into the file become null.
    if (!blobPath.isEmpty())
        m_blobFile.Open(blobPath);
    ReadCodePage();
    ReadFields();
}

void TParadoxTable::TCloseDocument::operator()(px_doc* doc) const
{
    PX_close(doc);
    PX_delete(doc);
}

// Callers count on this not returning: ReadFields uses the field array straight after its check.
void TParadoxTable::Fail(const char* reasonUtf8) const
{
    RefuseTable(m_name, reasonUtf8);
}

// Leaves m_codePageName empty for 932, for no code page and for one that is not known; CodePage()
// is then null and texts are taken byte for byte.
void TParadoxTable::ReadCodePage()
{
    const int codePage = Doc()->px_head ? Doc()->px_head->px_doscodepage : 0;
    if (codePage <= 0 || codePage == 932)
        return;
    m_codePageName = "CP" + std::to_string(codePage);
    if (!IsKnownCodePage(m_codePageName.c_str()))
        m_codePageName.clear();
}

const char* TParadoxTable::CodePage() const
{
    return m_codePageName.empty() ? nullptr : m_codePageName.c_str();
}

// Builds m_fields and m_columns in step, so one index serves both, and lists in m_records the
// physical numbers of the records that can be read.
void TParadoxTable::ReadFields()
{
    const int count = PX_get_num_fields(Doc());
    const pxfield_t* fields = PX_get_fields(Doc());
    const int recordSize = PX_get_recordsize(Doc());
    if (count <= 0 || !fields || recordSize <= 0)
        Fail(kBadFields);
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        const pxfield_t& f = fields[i];
        // Fields lie end to end: lengths 10, 4 and 8 give offsets 0, 10 and 14. Each must end
        // within the record, because Value reads at these offsets in a buffer of just recordSize
        // bytes.
        if (f.px_flen <= 0 || offset + f.px_flen > recordSize)
            Fail(kBadFields);
        TDAOField field;
        const std::string_view name = f.px_fname ? std::string_view(f.px_fname) : std::string_view();
        field.Name = CodePage() ? CodePageTextToSjis(name, CodePage()).Text : AnsiString(name);
        field.Type = DAOTypeOf(f.px_ftype);
        field.Size = field.Type == dbText ? f.px_flen : 0;
        field.Attributes = f.px_ftype == pxfAutoInc ? dbAutoIncrField : 0;
        m_fields.push_back(std::move(field));
        m_columns.push_back({f.px_ftype, offset, f.px_flen, f.px_fdc});
        offset += f.px_flen;
    }
    // Sized before the first PX_get_record2, which writes a whole record into it.
    m_buffer.resize(static_cast<size_t>(recordSize));
    const int records = PX_get_num_records(Doc());
    for (int n = 0; n < records; ++n) {
        ReportDAOReadProgress();
        int deleted = 0;
        pxdatablockinfo_t info;
        if (PX_get_record2(Doc(), n, m_buffer.data(), &deleted, &info) && !deleted)
            m_records.push_back(n);
    }
}

// Here n counts live records, not physical ones: if physical record 1 is deleted, n = 1 reads
// physical record 2. The call overwrites m_buffer, so values must not point into it.
void TParadoxTable::ReadRecord(int n, std::vector<TDataValue>& values)
{
    int deleted = 0;
    pxdatablockinfo_t info;
    if (n < 0 || n >= RecordCount() ||
        !PX_get_record2(Doc(), m_records[static_cast<size_t>(n)], m_buffer.data(), &deleted, &info))
        throw EDatabaseError(Sjis("レコードがありません"));
    values.clear();
    for (size_t c = 0; c < m_columns.size(); ++c) {
        values.push_back(Value(m_columns[c], m_buffer.data() + m_columns[c].Offset));
        // Texts and memos alike are converted, then cut to the limit, as conversion can change
        // their length.
        if (auto* text = std::get_if<AnsiString>(&values.back()); text && CodePage())
            *text = CutOnCharacter(RecordBytesToSjis(*text, CodePage(), m_textChanges, m_fields[c].Name, n),
                                   kDAOMemoLimit);
    }
}

TDataValue TParadoxTable::Value(const TColumn& column, char* data) const
{
    // A field of zero bytes is null (pxlib reads a long of eight bytes to tell).
    if (column.Type != pxfAlpha && std::all_of(data, data + column.Length, [](char c) { return c == 0; }))
        return {};
    long integer = 0;
    double number = 0;
    switch (column.Type) {
    case pxfAlpha: {
        TPxText text{Doc()};
        if (PX_get_data_alpha(Doc(), data, column.Length, &text.Text) <= 0 || !text.Text)
            return {};
        return AnsiString(text.Text);
    }
    case pxfShort: {
        short value = 0;
        return PX_get_data_short(Doc(), data, column.Length, &value) > 0 ? TDataValue(int64_t(value)) : TDataValue();
    }
    case pxfLong:
    case pxfAutoInc:
        return PX_get_data_long(Doc(), data, column.Length, &integer) > 0 ? TDataValue(int64_t(integer)) : TDataValue();
    case pxfDate:
        return PX_get_data_long(Doc(), data, column.Length, &integer) > 0 ? TDataValue(DateOfDayNumber(integer))
                                                                           : TDataValue();
    case pxfTime:
        return PX_get_data_long(Doc(), data, column.Length, &integer) > 0
                   ? TDataValue(static_cast<double>(integer) / kMillisecondsPerDay)
                   : TDataValue();
    // Milliseconds are split into a day number and a fraction of a day: 108000000 / 86400000 =
    // 1.25 gives day 1 and 0.25, six in the morning. The range test is written negated so that
    // NaN, which fails every comparison, gives null as well.
    case pxfTimestamp: {
        if (PX_get_data_double(Doc(), data, column.Length, &number) <= 0)
            return {};
        const double days = number / kMillisecondsPerDay;
        const double whole = std::floor(days);
        // A stamp outside the years 1 to 9999 (or not a number) is no moment at all.
        if (!(whole >= 1 && whole <= static_cast<double>(kLastDayNumber)))
            return {};
        return MomentOfDay(DateOfDayNumber(static_cast<int64_t>(whole)), days - whole);
    }
    case pxfCurrency:
    case pxfNumber:
        return PX_get_data_double(Doc(), data, column.Length, &number) > 0 ? TDataValue(number) : TDataValue();
    // pxlib gives the BCD number as text; it counts only if from_chars consumes all of it,
    // otherwise the value is null.
    case pxfBCD: {
        TPxText text{Doc()};
        double value = 0;
        if (PX_get_data_bcd(Doc(), reinterpret_cast<unsigned char*>(data), column.Decimals, &text.Text) <= 0 ||
            !text.Text)
            return {};
        const std::string_view digits(text.Text);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return error == std::errc() && end == digits.data() + digits.size() ? TDataValue(value) : TDataValue();
    }
    case pxfBytes:
        return TBlobData(data, data + column.Length);
    case pxfLogical: {
        char value = 0;
        return PX_get_data_byte(Doc(), data, column.Length, &value) > 0 ? TDataValue(value != 0) : TDataValue();
    }
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
    case pxfBLOb:
    case pxfOLE:
    case pxfGraphic:
        return BlobValue(column, data);
    default:
        return {};
    }
}

// Copies the bytes out, since the span points into m_buffer or the mapped blob file. No bytes give
// null, but a formatted memo whose text is empty gives an empty text.
TDataValue TParadoxTable::BlobValue(const TColumn& column, const char* data) const
{
    const std::span<const uint8_t> bytes = ParadoxBlobBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(column.Length)),
        m_blobFile.Bytes());
    if (bytes.empty())
        return {};
    if (column.Type == pxfFmtMemoBLOb) {
        const std::span<const uint8_t> text = ParadoxFormattedMemoText(bytes);
        return CutOnCharacter(AnsiString(text.begin(), text.end()), kDAOMemoLimit);
    }
    if (column.Type == pxfMemoBLOb)
        return CutOnCharacter(AnsiString(bytes.begin(), bytes.end()), kDAOMemoLimit);
    return TBlobData(bytes.begin(), bytes.end());
}

namespace {

// The end of a blob field: four bytes of pointer, four of length and two that are not read here.
// What comes before is room for the data itself.
constexpr size_t kBlobTail = 10;
constexpr size_t kPointerTable = 12;
constexpr size_t kPointerSize = 5;
constexpr size_t kSingleBlobHeader = 9;

} // namespace

bool ParadoxBlocksFit(std::span<const uint8_t> file)
{
    // The header: record size, header size, file type, block size in KiB, record count, next
    // free block, block count, first and last block; blocks count from 1.
    constexpr size_t kHeadSize = 0x58;
    if (file.size() < kHeadSize)
        return false;
    const size_t recordSize = Le16(file, 0);
    const size_t headerSize = Le16(file, 2);
    const size_t blockSize = static_cast<size_t>(file[5]) * 1024;
    const size_t blocks = Le16(file, 12);
    // A record size of zero must go here, as it divides below. With a header of 2048 bytes and 3
    // blocks of 4 KiB, the file needs at least 14336 bytes.
    if (recordSize == 0 || headerSize < kHeadSize || file[5] == 0 || file[5] > 32 ||
        headerSize + blocks * blockSize > file.size())
        return false;
    // The chain of data blocks from the first, each once, each within the file, each block's
    // records (its head: next, previous, offset of the last record) within the block, and no
    // more records claimed than the blocks hold: pxlib walks the claimed count.
    constexpr size_t kBlockHead = 6;
    // One more than the block count, as index 0 is never used. A block met twice ends the walk, so
    // a looped chain cannot run forever.
    std::vector<bool> seen(blocks + 1);
    size_t records = 0;
    for (size_t block = Le16(file, 14); block != 0;) {
        if (block > blocks || seen[block])
            return false;
        seen[block] = true;
        const size_t at = headerSize + (block - 1) * blockSize;
        // Signed, because an empty block stores minus the record size. With records of 100 bytes,
        // -100 gives 0 bytes and no record, while 300 gives 400 bytes and 4 records.
        const int lastRecord = static_cast<int16_t>(Le16(file, at + 4));
        if (lastRecord < -static_cast<int>(recordSize) ||
            static_cast<size_t>(lastRecord + static_cast<int>(recordSize)) > blockSize - kBlockHead)
            return false;
        records += static_cast<size_t>(lastRecord + static_cast<int>(recordSize)) / recordSize;
        block = Le16(file, at);
    }
    return Le32(file, 6) <= records;
}

// Returns a view into field or blobFile, valid only as long as they are; empty when the length is
// zero or the pointer does not lead to a fitting blob.
std::span<const uint8_t> ParadoxBlobBytes(std::span<const uint8_t> field, std::span<const uint8_t> blobFile)
{
    if (field.size() < kBlobTail)
        return {};
    const size_t headSize = field.size() - kBlobTail;
    const uint32_t pointer = Le32(field, headSize);
    const uint32_t length = Le32(field, headSize + 4);
    if (length == 0)
        return {};
    // A short blob lies whole in the record.
    if (length <= headSize)
        return field.first(length);
    // The low byte of the pointer is the index, the rest the block's offset. For 0x1203 the block
    // is at 0x1200 and entry 3 at 0x1200 + 12 + 15 = 0x121B; a 5 there puts the data at 0x1200 +
    // 80 = 0x1250.
    const size_t block = pointer & 0xFFFFFF00u;
    const size_t index = pointer & 0xFFu;
    size_t start = 0;
    if (index == 0xFF) {
        // A blob of its own blocks: type 2, its length again, the data after the header.
        if (block + kSingleBlobHeader > blobFile.size() || blobFile[block] != 2 || Le32(blobFile, block + 3) != length)
            return {};
        start = block + kSingleBlobHeader;
    } else {
        // A blob in a block shared by up to 64: its entry gives the offset in 16-byte units.
        const size_t entry = block + kPointerTable + index * kPointerSize;
        // The bounds test comes before the type byte is read; an entry inside the file means the
        // block's start is too.
        if (index >= 64 || entry + kPointerSize > blobFile.size() || blobFile[block] != 3)
            return {};
        start = block + static_cast<size_t>(blobFile[entry]) * 16;
    }
    // Start is tested first, so that the subtraction cannot wrap around.
    if (start > blobFile.size() || length > blobFile.size() - start)
        return {};
    return blobFile.subspan(start, length);
}

std::span<const uint8_t> ParadoxFormattedMemoText(std::span<const uint8_t> blob)
{
    // A head of 44 bytes: the mark 7, the text's length, then what the text's runs need.
    constexpr size_t kHead = 44;
    constexpr uint32_t kMark = 7;
    // A blob without this head, or whose text length runs past its end, is returned whole.
    // Otherwise zero bytes at the end of the text are dropped.
    if (blob.size() < kHead || Le32(blob, 0) != kMark || Le32(blob, 4) > blob.size() - kHead)
        return blob;
    std::span<const uint8_t> text = blob.subspan(kHead, Le32(blob, 4));
    while (!text.empty() && text.back() == 0)
        text = text.first(text.size() - 1);
    return text;
}
