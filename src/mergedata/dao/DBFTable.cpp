/*
 * Opens a dBASE or FoxPro table held in memory and turns its records into typed values. The
 * constructor runs ReadHeader, which settles the version, memo kind and code page, then lets
 * ReadDescriptors lay out the columns and IndexRecords note where the live records start. That
 * order matters: descriptors depend on the version and code page, and the record step on the
 * fields' lengths. Afterwards ReadRecord cuts a record into columns, Value decodes the bytes by
 * field type, and MemoValue and MemoBlock follow block numbers into the memo file. Damage to the
 * structure refuses the table, while an unreadable single value becomes null.
 */
#include "mergedata/dao/DBFTable.h"

#include "mergedata/dao/ByteFields.h"

#include <cctype>

#include "platform/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr size_t kMaxFields = 2048;
// The back link of Visual FoxPro tables after the descriptors' terminator.
constexpr size_t kBacklinkSize = 263;
// dBASE IV's flag of an encrypted table (1); other writers leave the byte 0 or their own.
constexpr size_t kEncryptionFlag = 15;
constexpr char kNotADBF[] = "dBASE のテーブル（.dbf）ではありません";
constexpr char kBadHeader[] = "テーブルが壊れています（ヘッダーが正しくありません）";
constexpr char kBadFields[] = "テーブルが壊れています（フィールドの定義が正しくありません）";
constexpr char kShortRecords[] = "テーブルが壊れています（レコードがファイルの途中で切れています）";

// The length is given because a view made from the literal alone would end at the NUL and hold
// just the space.
constexpr std::string_view kBlank(" \0", 2);

// The view points into the given bytes without copying them, so it is good only as long as they
// are.
std::string_view TextOf(std::span<const uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Without the trailing blanks (spaces and NULs) that fill a field.
std::string_view RightTrimmed(std::span<const uint8_t> bytes)
{
    const std::string_view text = TextOf(bytes);
    const size_t last = text.find_last_not_of(kBlank);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// Numbers, dates, logicals and memo block numbers are read through this, as their blanks may stand
// on either side; texts use RightTrimmed to keep leading spaces.
std::string_view Trimmed(std::span<const uint8_t> bytes)
{
    const std::string_view text = RightTrimmed(bytes);
    const size_t first = text.find_first_not_of(kBlank);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// The whole text must be one finite number: "12.5" passes, while "12.5x", "***" and an empty text
// fail. from_chars takes no leading plus, so that is dropped first, and it accepts "inf" and
// "nan", which isfinite turns away.
bool ParseNumber(std::string_view text, double& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Succeeds only when the whole text is used up. A minus sign is accepted, so a caller that needs a
// count has to check for negatives, as MemoValue does.
bool ParseDigits(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Takes exactly eight characters, year first: "20240229" gives 2024, 2 and 29. A blank field, a
// stray character or a date EncodeDateTime refuses gives null and leaves the rest of the record
// readable.
TDataValue DateValue(std::string_view text)
{
    int year = 0, month = 0, day = 0;
    if (text.size() != 8 || !ParseDigits(text.substr(0, 4), year) || !ParseDigits(text.substr(4, 2), month) ||
        !ParseDigits(text.substr(6, 2), day))
        return {};
    TDateTime moment = 0;
    TDateTimeParts parts;
    parts.Year = year;
    parts.Month = month;
    parts.Day = day;
    if (!EncodeDateTime(parts, moment))
        return {};
    return moment;
}

// Null is a third answer here: a blank field arrives trimmed to nothing, and "?" matches no case,
// so neither is mistaken for false.
TDataValue LogicalValue(std::string_view text)
{
    if (text.size() != 1)
        return {};
    switch (text[0]) {
    case 'T': case 't': case 'Y': case 'y':
        return true;
    case 'F': case 'f': case 'N': case 'n':
        return false;
    default:
        return {};
    }
}

// Gives 0 for an unknown type letter, and for I, Y and T when the length is not the one their
// binary form has. ReadDescriptors still keeps such a column, since its bytes count towards the
// offsets of those after it, and Value reads it as null.
int32_t DAOTypeOf(char type, size_t length, bool foxPro)
{
    switch (type) {
    case 'C':
    case 'V':
        return dbText;
    case 'Q':
        return dbLongBinary;
    case 'N':
    case 'F':
        return dbDouble;
    case 'D':
        return dbDate;
    case 'L':
        return dbBoolean;
    case 'M':
        return dbMemo;
    case 'I':
        return length == 4 ? dbLong : 0;
    case 'B':
        // FoxPro's double; dBASE's binary memo.
        return foxPro && length == 8 ? dbDouble : dbLongBinary;
    case 'Y':
        return length == 8 ? dbCurrency : 0;
    case 'T':
        return length == 8 ? dbTimeStamp : 0;
    case 'G':
        return dbLongBinary;
    default:
        return 0;
    }
}

// The version byte names a known dBASE or FoxPro format.
bool IsKnownVersion(uint8_t version)
{
    switch (version) {
    case 0x02: case 0x03: case 0x30: case 0x31: case 0x32: case 0x83: case 0x8B: case 0xCB: case 0xF5: case 0xFB:
        return true;
    default:
        return false;
    }
}

// The memo file the version byte asks for.
TDBFMemoKind MemoKindOf(uint8_t version)
{
    switch (version) {
    case 0x83:
        return TDBFMemoKind::DBase3;
    case 0x8B:
    case 0xCB:
        return TDBFMemoKind::DBase4;
    case 0x30:
    case 0x31:
    case 0x32:
    case 0xF5:
        return TDBFMemoKind::FoxPro;
    default:
        return TDBFMemoKind::None;
    }
}

} // namespace

const char* CodePageOfLanguageDriver(uint8_t driver)
{
    struct TDriver {
        uint8_t Id;
        const char* CodePage;
    };
    // The language drivers dBASE, FoxPro and Visual FoxPro write; 0x13 and 0x7B are code page
    // 932 itself, and a table without a driver is the program's own.
    static constexpr TDriver kDrivers[] = {
        {0x01, "CP437"},  {0x02, "CP850"},  {0x03, "CP1252"}, {0x04, "MACINTOSH"}, {0x08, "CP865"},
        {0x09, "CP437"},  {0x0A, "CP850"},  {0x0B, "CP437"},  {0x0D, "CP437"},     {0x0E, "CP850"},
        {0x0F, "CP437"},  {0x10, "CP850"},  {0x11, "CP437"},  {0x12, "CP850"},     {0x14, "CP850"},
        {0x15, "CP437"},  {0x16, "CP850"},  {0x17, "CP865"},  {0x18, "CP437"},     {0x19, "CP437"},
        {0x1A, "CP850"},  {0x1B, "CP437"},  {0x1C, "CP863"},  {0x1D, "CP850"},     {0x1F, "CP852"},
        {0x22, "CP852"},  {0x23, "CP852"},  {0x24, "CP860"},  {0x25, "CP850"},     {0x26, "CP866"},
        {0x37, "CP850"},  {0x40, "CP852"},  {0x4D, "CP936"},  {0x4E, "CP949"},     {0x4F, "CP950"},
        {0x50, "CP874"},  {0x57, "CP1252"}, {0x58, "CP1252"}, {0x59, "CP1252"},    {0x64, "CP852"},
        {0x65, "CP866"},  {0x66, "CP865"},  {0x67, "CP861"},  {0x6A, "CP737"},     {0x6B, "CP857"},
        {0x6C, "CP863"},  {0x78, "CP950"},  {0x79, "CP949"},  {0x7A, "CP936"},     {0x7C, "CP874"},
        {0x7D, "CP1255"}, {0x7E, "CP1256"}, {0x86, "CP737"},  {0x87, "CP852"},     {0x88, "CP857"},
        {0x96, "MAC-CYRILLIC"}, {0x98, "MACGREEK"}, {0xC8, "CP1250"}, {0xC9, "CP1251"}, {0xCA, "CP1254"},
        {0xCB, "CP1253"}, {0xCC, "CP1257"},
    };
    // Null comes back both for a driver missing from the table and for a code page iconv does not
    // know here. ReadHeader takes null as "no conversion", so the texts then keep their bytes.
    for (const TDriver& known : kDrivers)
        if (known.Id == driver)
            return IsKnownCodePage(known.CodePage) ? known.CodePage : nullptr;
    return nullptr;
}

std::string CodePageOfCpgText(std::string_view text)
{
    // Just the first line counts, in upper case and without blanks, so that "ansi 1251" becomes
    // "ANSI1251" and then "CP1251".
    std::string name;
    for (const char c : text.substr(0, text.find_first_of("\r\n")))
        if (c != ' ' && c != '\t')
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.rfind("ANSI", 0) == 0)
        name = "CP" + name.substr(4);
    // The order of these tests matters. "65001" and "88591" are all digits and would become
    // CP65001 and CP88591 in the last branch, and "WINDOWS-31J" would become CP31J in the general
    // WINDOWS- one. As it is, "88591" gives ISO-8859-1 and "1252" gives CP1252.
    if (name == "UTF8" || name == "65001")
        name = "UTF-8";
    else if (name == "SJIS" || name == "SHIFT_JIS" || name == "SHIFT-JIS" || name == "MS932" || name == "WINDOWS-31J")
        name = "CP932";
    else if (name.rfind("WINDOWS-", 0) == 0)
        name = "CP" + name.substr(8);
    else if (name.rfind("8859", 0) == 0 && name.size() > 4 && name.find_first_not_of("0123456789") == std::string::npos)
        name = "ISO-8859-" + name.substr(4);
    else if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
        name = "CP" + name;
    return !name.empty() && IsKnownCodePage(name.c_str()) ? name : std::string();
}

TDBFTable::TDBFTable(AnsiString name, std::span<const uint8_t> table, std::span<const uint8_t> memo,
                     const std::string& codePage)
    : m_name(std::move(name)), m_table(table), m_memo(memo), m_givenCodePage(codePage)
{
    ReadHeader();
}

// Must not return: the callers go straight on to read the bytes that their failed check was
// guarding.
void TDBFTable::Fail(const char* reasonUtf8) const
{
    RefuseTable(m_name, reasonUtf8);
}

void TDBFTable::ReadHeader()
{
    // One byte more than the header is asked for, so that the fixed header bytes read below exist,
    // and at least the first byte after them.
    if (m_table.size() < kHeaderSize + 1 || !IsKnownVersion(m_table[0]))
        Fail(kNotADBF);
    // dBASE IV marks an encrypted table in its header.
    if (m_table[kEncryptionFlag] == 1)
        Fail("テーブルがパスワードで暗号化されているため読み込めません");
    m_version = m_table[0];
    m_memoKind = MemoKindOf(m_version);
    // Code page 932 is the model's own.
    m_codePage = m_givenCodePage.empty() ? CodePageOfLanguageDriver(m_table[29])
                 : m_givenCodePage == "CP932" ? nullptr
                                              : m_givenCodePage.c_str();
    const uint32_t count = Le32(m_table, 4);
    const size_t headerSize = Le16(m_table, 8);
    size_t recordSize = Le16(m_table, 10);
    // ReadDescriptors indexes the table up to headerSize and relies on this check. A record size
    // of 0 would keep the loop in IndexRecords from moving on.
    if (headerSize > m_table.size() || recordSize < 1)
        Fail(kBadHeader);
    const size_t described = ReadDescriptors(headerSize);
    // Some writers count a record's fields without its deletion flag; other readers go by
    // the fields, and so does this one, saying so.
    if (described == recordSize + 1) {
        recordSize = described;
        m_readNote = Sjis("「") + m_name +
                     Sjis("」はヘッダーのレコード長が項目の長さの合計より1バイト短いため、項目の定義どおりに読み込みました");
    } else if (described > recordSize) {
        Fail(kBadFields);
    }
    IndexRecords(headerSize, recordSize, count);
    CountTextChanges();
}

// Runs last in ReadHeader because it needs the columns and the record index. It reads every live
// record, memos included, only for the changes ReadRecord adds to m_textChanges; the values are
// thrown away.
void TDBFTable::CountTextChanges()
{
    if (!m_codePage)
        return;
    std::vector<TDataValue> values;
    for (int n = 0; n < RecordCount(); ++n)
        ReadRecord(n, values);
    m_changesCounted = true;
}

// Walks the 32-byte descriptors up to the 0x0D that ends them and adds up the field lengths, so
// that a column's offset is the sum of those before it. Reaching the header's end without the
// terminator refuses the table. m_fields and m_columns grow together, and ReadRecord relies on the
// same index meaning the same field in both.
size_t TDBFTable::ReadDescriptors(size_t headerSize)
{
    const bool foxPro = m_memoKind == TDBFMemoKind::FoxPro || m_version == 0xFB;
    size_t offset = 1; // the deletion flag
    size_t at = kHeaderSize;
    int flagBits = 0;
    for (;; at += kDescriptorSize) {
        if (at >= headerSize)
            Fail(kBadFields);
        if (m_table[at] == 0x0D)
            break;
        if (at + kDescriptorSize > headerSize || m_columns.size() >= kMaxFields)
            Fail(kBadFields);
        const std::span<const uint8_t> d = m_table.subspan(at, kDescriptorSize);
        const char type = static_cast<char>(d[11]);
        // FoxPro and Clipper keep the high byte of a long text's length in the decimal count.
        const size_t length = type == 'C' ? Le16(d, 16) : d[16];
        const uint8_t flags = d[18];
        if (length == 0)
            Fail(kBadFields);
        // The name takes up to 11 bytes and ends at the first NUL; without a NUL all 11 belong to
        // it.
        const auto nameEnd = std::find(d.begin(), d.begin() + 11, 0);
        // FoxPro's hidden fields (the null flags) are no fields of the table.
        const bool hidden = foxPro && (flags & 0x01);
        if (!hidden) {
            TDAOField field;
            const std::string_view name = TextOf({d.begin(), nameEnd});
            field.Name = m_codePage ? CodePageTextToSjis(name, m_codePage).Text : AnsiString(name);
            field.Type = DAOTypeOf(type, length, foxPro);
            field.Size = field.Type == dbText ? static_cast<int32_t>(length) : 0;
            m_fields.push_back(std::move(field));
            TColumn column{type, offset, length};
            // Each nullable field has a bit of the null flags, then each field of varying
            // length one that says it holds fewer bytes than its length (their count is its
            // last byte).
            if (foxPro && (flags & 0x02))
                column.NullBit = flagBits++;
            if (foxPro && (type == 'V' || type == 'Q'))
                column.LengthBit = flagBits++;
            m_columns.push_back(column);
        } else if (type == '0') {
            m_nullFlags = {offset, length};
        }
        // Hidden fields take up room in the record too, so they move the offset although they give
        // no column.
        offset += length;
    }
    // When the null flags field is missing or too short for the bits handed out, none of them is
    // used and the fields are read as plain values. Nine bits, for example, need two bytes. This
    // also keeps flagSet in ReadRecord inside the field.
    if (static_cast<size_t>(flagBits) > 8 * m_nullFlags.second)
        for (TColumn& column : m_columns)
            column.NullBit = column.LengthBit = -1;
    // The back link must fit between the terminator and the first record. With one field the
    // terminator is at 64, so the header needs at least 64 + 1 + 263 = 328 bytes.
    if (m_version >= 0x30 && m_version <= 0x32 && at + 1 + kBacklinkSize > headerSize)
        Fail(kBadHeader);
    return offset;
}

void TDBFTable::IndexRecords(size_t headerSize, size_t recordSize, uint32_t count)
{
    // Worked out in 64 bits, where a 32-bit count times a 16-bit size cannot overflow. The check
    // comes before reserve, so the count is known to fit the file's bytes when memory is set aside
    // for it.
    const uint64_t end = headerSize + static_cast<uint64_t>(count) * recordSize;
    if (end > m_table.size())
        Fail(kShortRecords);
    m_records.reserve(count);
    // A record starts with its deletion flag, and "*" marks it deleted. Record numbers count live
    // records only: if the second of three is deleted, number 1 is the third.
    for (uint64_t at = headerSize; at < end; at += recordSize)
        if (m_table[at] != '*')
            m_records.push_back(static_cast<size_t>(at));
}

void TDBFTable::ReadRecord(int n, std::vector<TDataValue>& values)
{
    if (n < 0 || n >= RecordCount())
        throw EDatabaseError(Sjis("レコードがありません"));
    const size_t at = m_records[static_cast<size_t>(n)];
    values.clear();
    values.reserve(m_columns.size());
    // Once the opening pass is done, changes go to a local that is dropped, so reading a record
    // again does not count its changed values twice.
    TTextChanges counted;
    TTextChanges& changes = m_changesCounted ? counted : m_textChanges;
    const std::span<const uint8_t> flags = m_table.subspan(at + m_nullFlags.first, m_nullFlags.second);
    // Bits run from the lowest of each byte: bit 10 is bit 2 of the second byte. A bit of -1 means
    // the column has no such flag and is never looked up.
    const auto flagSet = [&](int bit) { return bit >= 0 && (flags[static_cast<size_t>(bit) / 8] >> (bit % 8)) & 1; };
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const TColumn& column = m_columns[c];
        std::span<const uint8_t> bytes = m_table.subspan(at + column.Offset, column.Length);
        if (flagSet(column.NullBit)) {
            values.emplace_back();
            continue;
        }
        // The last byte says how many bytes are in use. In a 10-byte field ending in 4, the first
        // 4 are the value; a count above 9 is held to 9, as the count byte is no part of the
        // value.
        if (flagSet(column.LengthBit))
            bytes = bytes.first(std::min<size_t>(bytes.back(), bytes.size() - 1));
        values.push_back(Value(column, bytes));
        // Converted here rather than in Value, because the record number and field name are known
        // here. Memo texts pass through as well. The cut follows the conversion since a text can
        // change its length in it.
        if (auto* text = std::get_if<AnsiString>(&values.back()); text && m_codePage)
            *text = CutOnCharacter(RecordBytesToSjis(*text, m_codePage, changes, m_fields[c].Name, n), kDAOMemoLimit);
    }
}

TDataValue TDBFTable::Value(const TColumn& column, std::span<const uint8_t> bytes) const
{
    switch (column.Type) {
    case 'C': {
        // Leading spaces belong to the text; a blank field is null.
        const std::string_view text = RightTrimmed(bytes);
        return text.empty() ? TDataValue() : TDataValue(AnsiString(text));
    }
    case 'V': {
        // The bytes it holds are all its text.
        const std::string_view text = TextOf(bytes);
        return text.empty() ? TDataValue() : TDataValue(AnsiString(text));
    }
    case 'Q':
        return bytes.empty() ? TDataValue() : TDataValue(TBlobData(bytes.begin(), bytes.end()));
    case 'N':
    case 'F': {
        // A blank field, or one filled with asterisks, does not parse and so is null rather than
        // 0.
        double value = 0;
        return ParseNumber(Trimmed(bytes), value) ? TDataValue(value) : TDataValue();
    }
    case 'D':
        return DateValue(Trimmed(bytes));
    case 'L':
        return LogicalValue(Trimmed(bytes));
    case 'I':
        if (bytes.size() != 4)
            return {};
        // Passing through int32_t keeps the sign: four 0xFF bytes give -1, not 4294967295.
        return static_cast<int64_t>(static_cast<int32_t>(Le32(bytes, 0)));
    case 'Y':
        if (bytes.size() != 8)
            return {};
        // Stored as a signed 64-bit count of ten-thousandths, so 12345 is 1.2345.
        return static_cast<double>(static_cast<int64_t>(Le64(bytes, 0))) / 10000.0;
    case 'T': {
        if (bytes.size() != 8)
            return {};
        // Four bytes of Julian day number, then four of milliseconds since midnight: 43200000 /
        // 86400000 = 0.5 is noon. Day 0 marks an empty field.
        const uint32_t day = Le32(bytes, 0);
        if (day == 0)
            return {};
        return MomentOfDay(DateOfJulianDay(day), static_cast<double>(Le32(bytes, 4)) / 86400000.0);
    }
    case 'B':
        if (bytes.size() == 8 && m_memoKind == TDBFMemoKind::FoxPro) {
            double value = 0;
            const uint64_t bits = Le64(bytes, 0);
            static_assert(sizeof value == sizeof bits);
            std::memcpy(&value, &bits, sizeof value);
            return std::isfinite(value) ? TDataValue(value) : TDataValue();
        }
        return MemoValue(column, bytes);
    case 'M':
    case 'G':
        return MemoValue(column, bytes);
    default:
        return {};
    }
}

TDataValue TDBFTable::MemoValue(const TColumn& column, std::span<const uint8_t> bytes) const
{
    // The block number is binary in a 4-byte field and decimal digits padded with blanks in other
    // lengths. Blank digits and block 0 both mean there is no memo.
    uint64_t block = 0;
    if (bytes.size() == 4) {
        block = Le32(bytes, 0);
    } else {
        int number = 0;
        const std::string_view digits = Trimmed(bytes);
        if (digits.empty() || !ParseDigits(digits, number) || number < 0)
            return {};
        block = static_cast<uint64_t>(number);
    }
    // The field type is only the first guess. MemoBlock replaces it for FoxPro, whose blocks carry
    // their own type, so an M field may give binary data and a G field text.
    bool text = column.Type == 'M';
    const std::span<const uint8_t> data = block == 0 ? std::span<const uint8_t>() : MemoBlock(block, text);
    if (data.empty())
        return {};
    // Copies at most one byte over the limit, enough for CutOnCharacter to get an overlong text
    // without copying the whole of a large memo.
    if (text)
        return CutOnCharacter(AnsiString(data.begin(), data.begin() + std::min(data.size(), kDAOMemoLimit + 1)),
                              kDAOMemoLimit);
    return TBlobData(data.begin(), data.end());
}

std::span<const uint8_t> TDBFTable::MemoBlock(uint64_t block, bool& text) const
{
    switch (m_memoKind) {
    case TDBFMemoKind::FoxPro: {
        if (m_memo.size() < 8)
            return {};
        // The block size is stored high byte first, and 0 is taken as 1. With a size of 64, block
        // 10 starts at 640 and its data at 648, after 4 bytes of type and 4 of length.
        const uint64_t blockSize = std::max<uint64_t>(1, (m_memo[6] << 8) | m_memo[7]);
        const uint64_t at = block * blockSize;
        if (at + 8 > m_memo.size())
            return {};
        text = Be32(m_memo, static_cast<size_t>(at)) == 1;
        // A length over kBlobLimit is cut down to it, but data running past the file's end gives
        // nothing. The test subtracts from the file size because at + 8 is already known to fit,
        // so it cannot wrap.
        const uint64_t length = std::min<uint64_t>(Be32(m_memo, static_cast<size_t>(at) + 4), kBlobLimit);
        if (length > m_memo.size() - at - 8)
            return {};
        return m_memo.subspan(static_cast<size_t>(at) + 8, static_cast<size_t>(length));
    }
    case TDBFMemoKind::DBase4: {
        if (m_memo.size() < 22)
            return {};
        const uint64_t blockSize = Le16(m_memo, 20) ? Le16(m_memo, 20) : 512;
        const uint64_t at = block * blockSize;
        // The mark is the bytes FF FF 08 00. The length after it counts these 8 header bytes, so
        // 20 means 12 bytes of data, and less than 8 is invalid. A block without the mark is read
        // the dBASE III way below.
        if (at + 8 <= m_memo.size() && Le32(m_memo, static_cast<size_t>(at)) == 0x0008FFFFu) {
            const uint64_t length = Le32(m_memo, static_cast<size_t>(at) + 4);
            if (length < 8 || length - 8 > m_memo.size() - at - 8 || length - 8 > kBlobLimit)
                return {};
            return m_memo.subspan(static_cast<size_t>(at) + 8, static_cast<size_t>(length - 8));
        }
        [[fallthrough]];
    }
    case TDBFMemoKind::DBase3: {
        // These blocks carry no length: block 3 starts at 1536 and its data runs to the first
        // 0x1A, or to the file's end or kBlobLimit if there is none before.
        const uint64_t at = block * 512;
        if (at >= m_memo.size())
            return {};
        const std::span<const uint8_t> rest = m_memo.subspan(static_cast<size_t>(at));
        const std::span<const uint8_t> window = rest.first(std::min(rest.size(), kBlobLimit));
        return window.first(static_cast<size_t>(std::find(window.begin(), window.end(), 0x1A) - window.begin()));
    }
    case TDBFMemoKind::None:
        break;
    }
    return {};
}
