#include "mergedata/dao/AccessSource.h"

#include "platform/Exceptions.h"
#include "platform/RegularFile.h"
#include "platform/Stream.h"

#include <mdbtools.h>

#include <charconv>
#include <cstdlib>
#include <unistd.h>

namespace {

// Room for a 65,536-byte memo as UTF-8: a one-byte half-width kana takes three bytes there.
constexpr size_t kBindSize = 3 * kDAOMemoLimit + 4;
constexpr size_t kBlobLimit = 64u << 20;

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
        mdb_set_date_fmt(m_mdb, "%Y-%m-%d %H:%M:%S");
        mdb_set_shortdate_fmt(m_mdb, "%Y-%m-%d %H:%M:%S");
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
    TDataValue Value(MdbColumn& column, const char* bound, int length, const AnsiString& table, int record);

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
        const QString name = QString::fromUtf8(entry->object_name);
        if (IsSjisRepresentable(name))
            tables.emplace_back(entry, QStringToSjis(name));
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

TDataValue TAccessSource::Value(MdbColumn& column, const char* bound, int length, const AnsiString& table, int record)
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
        return NumberOf(text, false);
    case MDB_DATETIME:
        return MomentOfText(text);
    case MDB_TEXT:
        if (m_mdb->f->jet_version != MDB_VER_JET3 && column.cur_value_start >= 0 && column.cur_value_len >= 0 &&
            static_cast<size_t>(column.cur_value_start) + static_cast<size_t>(column.cur_value_len) <= MDB_PGSIZE)
            return RecordTextToSjis(Jet4Text(m_mdb->pg_buf + column.cur_value_start,
                                             static_cast<size_t>(column.cur_value_len))
                                        .toStdString(),
                                    table, record);
        return RecordTextToSjis(text, table, record);
    case MDB_MEMO:
        return CutOnCharacter(RecordTextToSjis(WholeUtf8(text), table, record), kDAOMemoLimit);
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
        field.Name = RecordTextToSjis(column->name, name, 0);
        field.Type = column->col_type;
        // Jet4 sizes count the bytes of UCS-2.
        const int bytesPerCharacter = m_mdb->f->jet_version == MDB_VER_JET3 ? 1 : 2;
        field.Size = column->col_type == MDB_TEXT ? column->col_size / bytesPerCharacter : 0;
        field.Attributes = column->col_type == MDB_LONGINT && column->is_long_auto ? dbAutoIncrField : 0;
        const char* required = mdb_col_get_prop(column, "Required");
        field.Required = required && std::string_view(required) == "yes";
        store.push_back({field.Name, ftUnknown, field.Size});
        fields.push_back(std::move(field));
        mdb_bind_column(def, static_cast<int>(i + 1), bound[i].data(), &lengths[i]);
    }
    TRowTable rows(std::move(store));
    mdb_rewind_table(def);
    std::vector<TDataValue> values;
    for (int record = 0; mdb_fetch_row(def); ++record) {
        ReportDAOReadProgress();
        values.clear();
        for (unsigned i = 0; i < count; ++i) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
            values.push_back(Value(*column, bound[i].data(), lengths[i], name, record));
        }
        rows.AddRow(std::move(values));
        values = {};
    }
    return std::make_unique<TStoredTableReader>(std::move(fields), std::move(rows));
}

} // namespace

void PrepareAccessReader()
{
    setenv("MDB_JET3_CHARSET", "CP932", 1);
}

std::unique_ptr<TDAOSource> OpenAccessDatabase(const AnsiString& path)
{
    int errorCode = 0;
    const int fd = OpenRegularFile(SjisPathToQString(path), errorCode);
    if (fd < 0)
        return nullptr;
    // libmdb opens its file by name: it is given the checked one.
    MdbHandle* mdb = mdb_open(DescriptorPath(fd).constData(), MDB_NOFLAGS);
    ::close(fd);
    return mdb ? std::make_unique<TAccessSource>(mdb, path) : nullptr;
}

