#include "mergedata/dao/AccessSource.h"

#include "mergedata/TableNameKeys.h"
#include "platform/Exceptions.h"
#include "platform/RegularFile.h"
#include "platform/Stream.h"

#include <mdbtools.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <unistd.h>

namespace {

// Room for a 65,536-byte memo as UTF-8: a one-byte half-width kana takes three bytes there.
constexpr size_t kBindSize = 3 * kDAOMemoLimit + 4;
// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
constexpr size_t kGuidTextSize = 38;

// libmdb's cut at the bind size may split a character; the split one goes.
std::string_view WholeUtf8(std::string_view text)
{
    size_t end = text.size();
    size_t back = 0;
    while (back < 4 && back < end && (static_cast<unsigned char>(text[end - 1 - back]) & 0xC0) == 0x80)
        ++back;
    if (back < end) {
        const auto lead = static_cast<unsigned char>(text[end - 1 - back]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length > back + 1)
            end -= back + 1;
    }
    return text.substr(0, end);
}

TDataValue NumberOf(std::string_view text, bool integer)
{
    if (integer) {
        int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size() ? TDataValue(value) : TDataValue();
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? TDataValue(value) : TDataValue();
}

// A Jet4 text as stored: UCS-2, or compressed (0xFF 0xFE, then runs of one-byte characters
// and of two-byte ones, each 0x00 switching). libmdb gives a character beyond UCS-2 as "?",
// so the text is read here and converted strictly.
QString Jet4Text(const unsigned char* bytes, size_t length)
{
    QString text;
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        bool compressed = true;
        for (size_t i = 2; i < length;) {
            if (bytes[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                text += QChar(bytes[i++]);
            } else if (i + 1 < length) {
                text += QChar(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
                i += 2;
            } else {
                break;
            }
        }
        return text;
    }
    for (size_t i = 0; i + 1 < length; i += 2)
        text += QChar(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return text;
}

// Column kinds libmdb does not name: Access 2019's extended date and time, and the
// attachment and multi-value kinds (their values are in hidden tables).
constexpr int kExtendedDateTime = 0x14;
// Access 2016's Large Number, a 64-bit integer libmdb does not know.
constexpr int kLargeNumber = 0x13;
constexpr size_t kExtendedDateTimeDigits = 19;
constexpr double kTicksPerDay = 864e9; // of 100 ns

// The DAO kind a column is offered as: Decimal as a number, a GUID as its text, a date and
// time whole; kinds with no text form (binary, attachments and kinds unknown here) as blobs.
int32_t DAOTypeOf(int columnType)
{
    switch (columnType) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_TEXT:
    case MDB_OLE:
    case MDB_MEMO:
        return columnType;
    case MDB_DATETIME:
    case kExtendedDateTime:
        return dbTimeStamp;
    case MDB_NUMERIC:
        return dbDouble;
    case MDB_REPID:
        return dbText;
    case kLargeNumber:
        return dbLong;
    default:
        return dbLongBinary;
    }
}

// A GUID's 16 bytes as Access shows them ("{6B29FC40-CA47-1067-B31D-00DD010662DA}": the first
// three groups little-endian), or a large number's 8 bytes; null for other sizes.
TDataValue StoredValue(int columnType, std::span<const unsigned char> bytes)
{
    if (columnType == kLargeNumber) {
        if (bytes.size() != 8)
            return {};
        uint64_t value = 0;
        for (size_t i = 8; i-- > 0;)
            value = (value << 8) | bytes[i];
        return static_cast<int64_t>(value);
    }
    if (bytes.size() != 16)
        return {};
    const auto le = [&](size_t at, size_t count) {
        uint32_t value = 0;
        for (size_t i = count; i-- > 0;)
            value = (value << 8) | bytes[at + i];
        return value;
    };
    char text[kGuidTextSize + 1];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", le(0, 4), le(4, 2), le(6, 2),
                  bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return AnsiString(text);
}

// An 8-byte little-endian double: days since 1899-12-30 and the fraction of the day, as
// TDateTime counts them (before that day too).
TDataValue StoredMoment(std::span<const unsigned char> bytes)
{
    double days = 0;
    if (bytes.size() != sizeof days)
        return {};
    uint64_t bits = 0;
    for (size_t i = 0; i < sizeof bits; ++i)
        bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    std::memcpy(&days, &bits, sizeof days);
    return std::isfinite(days) ? TDataValue(days) : TDataValue();
}

// Access 2019's extended date and time as text: 19 digits of days from 0001-01-01 as day 0,
// ":", 19 digits of 100-ns ticks of the day, then the precision.
TDataValue StoredExtendedMoment(std::span<const unsigned char> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    constexpr size_t kTicksAt = kExtendedDateTimeDigits + 1;
    int64_t days = 0;
    int64_t ticks = 0;
    if (text.size() < kTicksAt + kExtendedDateTimeDigits || text[kExtendedDateTimeDigits] != ':')
        return {};
    const char* const begin = text.data();
    const auto day = std::from_chars(begin, begin + kExtendedDateTimeDigits, days);
    const auto tick = std::from_chars(begin + kTicksAt, begin + kTicksAt + kExtendedDateTimeDigits, ticks);
    if (day.ec != std::errc() || tick.ec != std::errc() || day.ptr != begin + kExtendedDateTimeDigits ||
        tick.ptr != begin + kTicksAt + kExtendedDateTimeDigits || days < 0 || days >= kLastDayNumber || ticks < 0 ||
        ticks >= kTicksPerDay)
        return {};
    return MomentOfDay(DateOfDayNumber(days + 1), static_cast<double>(ticks) / kTicksPerDay);
}

class TAccessTable {
public:
    explicit TAccessTable(MdbTableDef* table) : Table(table) {}
    ~TAccessTable() { mdb_free_tabledef(Table); }
    TAccessTable(const TAccessTable&) = delete;
    TAccessTable& operator=(const TAccessTable&) = delete;
    MdbTableDef* Table;
};

class TAccessSource : public TDAOSource {
public:
    TAccessSource(MdbHandle* mdb, AnsiString name) : m_mdb(mdb), m_name(std::move(name))
    {
        mdb_set_bind_size(m_mdb, kBindSize);
        mdb_set_boolean_fmt_numbers(m_mdb);
    }
    ~TAccessSource() override { mdb_close(m_mdb); }
    TAccessSource(const TAccessSource&) = delete;
    TAccessSource& operator=(const TAccessSource&) = delete;

    std::vector<TDAOTableDef> TableDefs() override;
    std::unique_ptr<TDAOTableReader> OpenTable(const AnsiString& name) override;

private:
    // The tables' catalogue entries with their names as the model spells them.
    std::vector<std::pair<MdbCatalogEntry*, AnsiString>> Tables();
    TDataValue Value(MdbColumn& column, const char* bound, int length, const TDAOField& field, int record,
                     TTextChanges& changes);
    // The value's bytes as the row on the current page holds them; empty when they lie beyond it.
    std::span<const unsigned char> StoredBytes(const MdbColumn& column) const;

    MdbHandle* m_mdb;
    AnsiString m_name;
};

std::vector<std::pair<MdbCatalogEntry*, AnsiString>> TAccessSource::Tables()
{
    std::vector<std::pair<MdbCatalogEntry*, AnsiString>> tables;
    if (!mdb_read_catalog(m_mdb, MDB_TABLE))
        return tables;
    for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
        if (entry->object_type != MDB_TABLE)
            continue;
        tables.emplace_back(entry, TableKeyOfName(QString::fromUtf8(entry->object_name)));
    }
    return tables;
}

std::vector<TDAOTableDef> TAccessSource::TableDefs()
{
    std::vector<TDAOTableDef> defs;
    for (const auto& [entry, name] : Tables())
        defs.push_back({name, mdb_is_system_table(entry) ? dbSystemObjectMask : 0u});
    return defs;
}

std::span<const unsigned char> TAccessSource::StoredBytes(const MdbColumn& column) const
{
    if (column.cur_value_start < 0 || column.cur_value_len < 0 ||
        static_cast<size_t>(column.cur_value_start) + static_cast<size_t>(column.cur_value_len) > MDB_PGSIZE)
        return {};
    return {m_mdb->pg_buf + column.cur_value_start, static_cast<size_t>(column.cur_value_len)};
}

TDataValue TAccessSource::Value(MdbColumn& column, const char* bound, int length, const TDAOField& field, int record,
                                TTextChanges& changes)
{
    if (column.col_type == MDB_OLE) {
        size_t size = 0;
        void* bytes = mdb_ole_read_full(m_mdb, &column, &size);
        TDataValue value;
        if (bytes && size > 0 && size <= kBlobLimit)
            value = TBlobData(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
        free(bytes);
        return value;
    }
    if (column.col_type == MDB_COMPLEX)
        return {};
    if (DAOTypeOf(column.col_type) == dbLongBinary) {
        // libmdb gives no text for these kinds; a null one has no bytes.
        const std::span<const unsigned char> bytes = StoredBytes(column);
        return bytes.empty() ? TDataValue() : TDataValue(TBlobData(bytes.begin(), bytes.end()));
    }
    if (column.col_type == kExtendedDateTime)
        return StoredExtendedMoment(StoredBytes(column));
    if (column.col_type == MDB_REPID || column.col_type == kLargeNumber)
        return StoredValue(column.col_type, StoredBytes(column));
    if (column.col_type == MDB_DATETIME)
        // libmdb's text has no date before 1900 ("1900-01-00").
        return StoredMoment(StoredBytes(column));
    if (length <= 0)
        return {};
    const std::string_view text(bound, std::min(static_cast<size_t>(length), kBindSize));
    switch (column.col_type) {
    case MDB_BOOL:
        return text != "0";
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return NumberOf(text, true);
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return NumberOf(text, false);
    case MDB_TEXT:
        if (m_mdb->f->jet_version != MDB_VER_JET3) {
            const std::span<const unsigned char> bytes = StoredBytes(column);
            if (bytes.data())
                return RecordTextToSjis(Jet4Text(bytes.data(), bytes.size()), changes, field.Name, record);
        }
        return RecordTextToSjis(text, changes, field.Name, record);
    case MDB_MEMO:
        return CutOnCharacter(RecordTextToSjis(WholeUtf8(text), changes, field.Name, record), kDAOMemoLimit);
    default:
        return {};
    }
}

std::unique_ptr<TDAOTableReader> TAccessSource::OpenTable(const AnsiString& name)
{
    MdbCatalogEntry* found = nullptr;
    for (const auto& [entry, tableName] : Tables())
        if (tableName == name)
            found = entry;
    if (!found)
        throw EDatabaseError(Sjis("テーブル「") + name + Sjis("」がありません"));
    MdbTableDef* def = mdb_read_table(found);
    if (!def)
        throw EDatabaseError(m_name + Sjis(" - データベースをオープンできません"));
    TAccessTable table(def);
    if (!mdb_read_columns(def) || !def->columns)
        throw EDatabaseError(m_name + Sjis(" - データベースをオープンできません"));
    const unsigned count = def->num_cols;
    std::vector<std::vector<char>> bound(count, std::vector<char>(kBindSize + 1));
    std::vector<int> lengths(count);
    std::vector<TDAOField> fields;
    std::vector<TRowColumn> store;
    for (unsigned i = 0; i < count; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
        TDAOField field;
        field.Name = ForeignUtf8ToSjis(column->name).Text;
        field.Type = DAOTypeOf(column->col_type);
        // Jet4 sizes count the bytes of UCS-2.
        const int bytesPerCharacter = m_mdb->f->jet_version == MDB_VER_JET3 ? 1 : 2;
        field.Size = column->col_type == MDB_TEXT ? column->col_size / bytesPerCharacter
                     : field.Type == dbText             ? static_cast<int32_t>(kGuidTextSize)
                                                        : 0;
        field.Attributes = column->col_type == MDB_LONGINT && column->is_long_auto ? dbAutoIncrField : 0;
        const char* required = mdb_col_get_prop(column, "Required");
        field.Required = required && std::string_view(required) == "yes";
        store.push_back({field.Name, ftUnknown, field.Size});
        // Kinds read from their bytes are never bound: libmdb would make a text of them for
        // nothing (or warn that it has none).
        if (column->col_type == MDB_OLE || (field.Type != dbLongBinary && field.Type != dbTimeStamp))
            mdb_bind_column(def, static_cast<int>(i + 1), bound[i].data(), &lengths[i]);
        fields.push_back(std::move(field));
    }
    TRowTable rows(std::move(store));
    mdb_rewind_table(def);
    std::vector<TDataValue> values;
    TTextChanges changes;
    for (int record = 0; mdb_fetch_row(def); ++record) {
        ReportDAOReadProgress();
        values.clear();
        for (unsigned i = 0; i < count; ++i) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
            values.push_back(Value(*column, bound[i].data(), lengths[i], fields[i], record, changes));
        }
        rows.AddRow(std::move(values));
        values = {};
    }
    return std::make_unique<TStoredTableReader>(std::move(fields), std::move(rows), std::move(changes));
}

} // namespace

void PrepareAccessReader()
{
    setenv("MDB_JET3_CHARSET", "CP932", 1);
}

namespace {

// An Access 97 database's texts are bytes of the code page its header names (a Japanese one
// 932); libmdb takes the code page of its settings, so it reads them again in that one.
void ReadInOwnCodePage(MdbHandle* mdb)
{
    if (mdb->f->jet_version != MDB_VER_JET3 || mdb->f->code_page == 0 || mdb->f->code_page == 932)
        return;
    const std::string codePage = "CP" + std::to_string(mdb->f->code_page);
    if (!IsKnownCodePage(codePage.c_str()))
        return;
    setenv("MDB_JET3_CHARSET", codePage.c_str(), 1);
    mdb_iconv_close(mdb);
    mdb_iconv_init(mdb);
    PrepareAccessReader();
}

} // namespace

std::unique_ptr<TDAOSource> OpenAccessDatabase(const AnsiString& path)
{
    int errorCode = 0;
    const int fd = OpenRegularFile(ModelPathToNative(path), errorCode);
    if (fd < 0)
        return nullptr;
    // libmdb opens its file by name: it is given the checked one.
    MdbHandle* mdb = mdb_open(DescriptorPath(fd).constData(), MDB_NOFLAGS);
    ::close(fd);
    if (!mdb)
        return nullptr;
    ReadInOwnCodePage(mdb);
    // Every database lists its system tables: a catalogue without a table is encrypted (an
    // Access 2007 database with a password) or damaged.
    const bool listed = mdb_read_catalog(mdb, MDB_TABLE) && mdb->num_catalog > 0;
    auto source = std::make_unique<TAccessSource>(mdb, path);
    if (!listed)
        throw EDatabaseError(path + Sjis(" - データベースをオープンできません\rデータベースが暗号化されているか壊れているため、"
                                         "テーブルの一覧を読めません"));
    return source;
}

