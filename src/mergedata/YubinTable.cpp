/*
 * Writes the postal rows into a new SQLite file and answers lookups from it by index. Writing goes
 * through a .part file: schema, rows and source row first, in one transaction for the data, then
 * the indexes, then a rename over the target. Reading turns an index, its leading keys and a match
 * kind into SQL, prepares that once and reuses the statement from a cache the table object owns.
 * Both halves share IndexDef, so an index is created with the very name and column order that the
 * queries demand through INDEXED BY.
 */
#include "mergedata/YubinTable.h"

#include "platform/DataSet.h"
#include "platform/ModelPath.h"

#include <QFile>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

struct TIndexDef {
    const char* Name;
    // Key order: CREATE INDEX, the WHERE terms and ORDER BY all take the columns in this sequence.
    std::vector<const char*> Columns;
};

// The enum value is the array subscript, so the entries must stand in the order of TYubinIndex. A
// new index needs its place here, in the enum and in kAllIndexes.
const TIndexDef& IndexDef(TYubinIndex index)
{
    static const std::array<TIndexDef, 10> defs = {{
        {"iTodoufuken", {"Todoufuken"}},
        {"iZIP5", {"ZIP5", "Todoufuken"}},
        {"iZIP7", {"ZIP7", "Todoufuken"}},
        {"iShikucyouson", {"Shikucyouson"}},
        {"iTodoShiku", {"Todoufuken", "Shikucyouson"}},
        {"ixShikuCYou", {"Shikucyouson", "Cyouiki"}},
        {"iTodoCyou", {"Todoufuken", "Cyouiki"}},
        {"iTodoCyouShiku", {"Todoufuken", "Cyouiki", "Shikucyouson"}},
        {"iTodoShikuCyou", {"Todoufuken", "Shikucyouson", "Cyouiki"}},
        {"iTodoShikuCyouID", {"Todoufuken", "Shikucyouson", "Cyouiki", "ID"}},
    }};
    return defs[static_cast<size_t>(index)];
}

// WriteYubinTable creates just the indexes listed here. One left out makes its queries fail when
// prepared, because INDEXED BY is an error if the named index does not exist.
constexpr TYubinIndex kAllIndexes[] = {
    TYubinIndex::Todoufuken,   TYubinIndex::ZIP5,          TYubinIndex::ZIP7,          TYubinIndex::Shikucyouson,
    TYubinIndex::TodoShiku,    TYubinIndex::ShikuCyou,     TYubinIndex::TodoCyou,      TYubinIndex::TodoCyouShiku,
    TYubinIndex::TodoShikuCyou, TYubinIndex::TodoShikuCyouID,
};

// Find reads the result by position, ID as column 0 up to ZIP7 as column 6, so this order must
// match the fields of TYubinRow.
const char* const kColumns = "ID, Todoufuken, Shikucyouson, Cyouiki, Banchi, ZIP5, ZIP7";

[[noreturn]] void FailOn(sqlite3* db, const QString& path, const char* what)
{
    AnsiString detail = db ? sqlite3_errmsg(db) : "out of memory";
    for (char& c : detail)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?'; // SQLite's own text, kept to ASCII
    throw EDatabaseError(Sjis("郵便番号辞書「") + PathToModel(path) + Sjis("」") + Sjis(what) + " (" + detail + ")");
}

// Keys for YUBIN must be bound as blobs like its columns: SQLite never finds a text equal to a
// blob, even with the same bytes. SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a
// temporary such as Find's upper bound may be gone before the step.
void BindText(sqlite3_stmt* statement, int n, std::string_view bytes, bool asBlob)
{
    // A zero-length blob needs a pointer that is not null, or it binds NULL.
    static const char empty = 0;
    const char* data = bytes.empty() ? &empty : bytes.data();
    if (asBlob)
        sqlite3_bind_blob(statement, n, data, static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_text(statement, n, data, static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// Copies the value out, since SQLite's pointer holds only until the next step or reset. A
// zero-length blob comes back as a null pointer, just as NULL does; both become an empty string.
AnsiString ColumnBytes(sqlite3_stmt* statement, int column)
{
    const void* data = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return data ? AnsiString(static_cast<const char*>(data), static_cast<size_t>(size)) : AnsiString();
}

// Statements stay in the cache between calls, so each use must end with a reset, on an exception
// too; otherwise the next bind would be refused and the read lock would stay held.
struct TStatementReset {
    sqlite3_stmt* Statement;
    ~TStatementReset()
    {
        sqlite3_reset(Statement);
        sqlite3_clear_bindings(Statement);
    }
};

// --- writing

class TTableWriter {
public:
    explicit TTableWriter(QString path) : m_path(std::move(path))
    {
        // A file left from an interrupted run would already hold the tables, and CREATE TABLE
        // would fail.
        QFile::remove(m_path);
        if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            Fail();
    }
    ~TTableWriter()
    {
        // After Close the handle is null, which sqlite3_close accepts as nothing to do. On any
        // other way out m_done is still false and the half-written file goes, once its handle is
        // closed.
        sqlite3_close(m_db);
        if (!m_done)
            QFile::remove(m_path);
    }

    void Execute(const std::string& sql)
    {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail();
    }
    void WriteRows(const std::vector<TYubinRow>& rows)
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(m_db,
                               "INSERT INTO YUBIN (ID, Todoufuken, Shikucyouson, Cyouiki, Banchi, ZIP5, ZIP7) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                               -1, &raw, nullptr) != SQLITE_OK)
            Fail();
        // Finalizes on an exception as well: sqlite3_close refuses a connection that still has
        // statements.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> insert(raw, sqlite3_finalize);
        int64_t id = 0;
        for (const TYubinRow& row : rows) {
            sqlite3_bind_int64(raw, 1, ++id);
            // Same order as the INSERT's columns after ID; field k goes to parameter k + 2, since
            // parameter 1 is the id.
            const std::string_view fields[] = {row.Todoufuken, row.Shikucyouson, row.Cyouiki,
                                               row.Banchi,     row.ZIP5,         row.ZIP7};
            for (int k = 0; k < 6; ++k)
                BindText(raw, k + 2, fields[k], true);
            if (sqlite3_step(raw) != SQLITE_DONE)
                Fail();
            // A stepped statement takes no new bindings until it is reset. The old ones need no
            // clearing, as each row binds all seven again.
            sqlite3_reset(raw);
        }
    }
    void WriteSource(const TYubinSource& source)
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(m_db, "INSERT INTO YUBIN_SOURCE (Source, Version, Date) VALUES (?1, ?2, ?3)", -1, &raw,
                               nullptr) != SQLITE_OK)
            Fail();
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> insert(raw, sqlite3_finalize);
        BindText(raw, 1, source.Name, false);
        BindText(raw, 2, source.Version, false);
        BindText(raw, 3, source.Date, false);
        if (sqlite3_step(raw) != SQLITE_DONE)
            Fail();
    }
    void Close()
    {
        // Done only if the close succeeds; after a failure the destructor still has the handle and
        // removes the file.
        if (sqlite3_close(m_db) != SQLITE_OK)
            Fail();
        m_db = nullptr;
        m_done = true;
    }

private:
    [[noreturn]] void Fail() const { FailOn(m_db, m_path, "を書き込めません"); }

    QString m_path;
    sqlite3* m_db = nullptr;
    bool m_done = false;
};

} // namespace

// The .part file lies in the target's own folder, so the rename stays within one file system. The
// inner block ends first, so that the database is closed before its file is renamed.
void WriteYubinTable(const QString& path, const std::vector<TYubinRow>& rows, const TYubinSource& source)
{
    const QString part = path + QStringLiteral(".part");
    {
        TTableWriter writer(part);
        writer.Execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                       "CREATE TABLE YUBIN (ID INTEGER PRIMARY KEY, Todoufuken BLOB NOT NULL, "
                       "Shikucyouson BLOB NOT NULL, Cyouiki BLOB NOT NULL, Banchi BLOB NOT NULL, "
                       "ZIP5 BLOB NOT NULL, ZIP7 BLOB NOT NULL);"
                       "CREATE TABLE YUBIN_SOURCE (Source TEXT NOT NULL, Version TEXT NOT NULL, Date TEXT NOT NULL);"
                       "BEGIN");
        writer.WriteRows(rows);
        writer.WriteSource(source);
        writer.Execute("COMMIT");
        // Built after the rows are in, so each index is made in one go instead of being updated by
        // every insert.
        for (const TYubinIndex index : kAllIndexes) {
            const TIndexDef& def = IndexDef(index);
            std::string columns;
            for (const char* column : def.Columns)
                columns += (columns.empty() ? "" : ", ") + std::string(column);
            writer.Execute("CREATE INDEX " + std::string(def.Name) + " ON YUBIN (" + columns + ")");
        }
        writer.Close();
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(part);
        FailOn(nullptr, path, "を置き換えられません");
    }
}

TYubinTable::TYubinTable(const QString& path) : m_path(path)
{
    try {
        // NOMUTEX leaves out SQLite's own locking on the connection, so one table object must not
        // be used by two threads at once.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            Fail();
        sqlite3_stmt* source = Prepare("SELECT Source, Version, Date FROM YUBIN_SOURCE");
        const TStatementReset reset{source};
        if (sqlite3_step(source) != SQLITE_ROW)
            Fail();
        m_source = {ColumnBytes(source, 0), ColumnBytes(source, 1), ColumnBytes(source, 2)};
        // Preparing this query fails if YUBIN, one of its columns or this index is missing, so a
        // wrong file is refused here and not at the first lookup. The other nine indexes are not
        // checked.
        Statement(TYubinIndex::TodoShikuCyouID, 3, TKeyMatch::Exact); // the table has its columns
    } catch (...) {
        // The destructor does not run when the constructor throws, so the cleanup is repeated
        // here. The reset guard has already run by now, before its statement is finalized.
        for (auto& [sql, statement] : m_statements)
            sqlite3_finalize(statement);
        sqlite3_close(m_db);
        throw;
    }
}

TYubinTable::~TYubinTable()
{
    // Statements go first, or sqlite3_close reports busy and leaves the connection open.
    for (auto& [sql, statement] : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

void TYubinTable::Fail() const
{
    FailOn(m_db, m_path, "を読めません");
}

// The map owns the statement; callers reset it but must not finalize it. Keys and limits are
// parameters and not part of the SQL, so the cache grows with the kinds of query, not with the
// values looked up.
sqlite3_stmt* TYubinTable::Prepare(const std::string& sql)
{
    const auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        Fail();
    m_statements.emplace(sql, statement);
    return statement;
}

sqlite3_stmt* TYubinTable::Statement(TYubinIndex index, size_t keyCount, TKeyMatch last)
{
    const TIndexDef& def = IndexDef(index);
    std::string where, order;
    int parameter = 0;
    for (size_t k = 0; k < keyCount && k < def.Columns.size(); ++k) {
        const std::string column = def.Columns[k];
        where += where.empty() ? " WHERE " : " AND ";
        if (k + 1 == keyCount && last == TKeyMatch::Prefix) {
            where += column + " >= ?" + std::to_string(parameter + 1) + " AND " + column + " <= ?" +
                     std::to_string(parameter + 2);
            parameter += 2;
        } else {
            where += column + " = ?" + std::to_string(++parameter);
        }
    }
    for (const char* column : def.Columns)
        order += (order.empty() ? "" : ", ") + std::string(column);
    // The record id settles ties. SQLite ends each index entry with it, so this order is the
    // index's own and needs no sort.
    if (def.Columns.back() != std::string("ID"))
        order += ", ID";
    return Prepare(std::string("SELECT ") + kColumns + " FROM YUBIN INDEXED BY " + def.Name + where + " ORDER BY " +
                   order + " LIMIT ?" + std::to_string(parameter + 1));
}

std::vector<TYubinRecord> TYubinTable::Find(TYubinIndex index, std::initializer_list<std::string_view> keys,
                                            TKeyMatch last, int limit)
{
    sqlite3_stmt* statement = Statement(index, keys.size(), last);
    const TStatementReset reset{statement};
    int n = 0;
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string_view key = keys.begin()[k];
        BindText(statement, ++n, key, true);
        // Prefix "100" becomes the range "100" to "100" plus 0xFF: "1000001" lies inside, "101"
        // outside. An empty prefix takes in every text, since no Shift-JIS character starts with
        // 0xFF.
        if (k + 1 == keys.size() && last == TKeyMatch::Prefix)
            BindText(statement, ++n, std::string(key) + '\xFF', true);
    }
    // The limit takes the parameter after the last key. SQLite reads a negative one as no limit.
    sqlite3_bind_int(statement, ++n, limit);
    std::vector<TYubinRecord> records;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        TYubinRecord& record = records.emplace_back();
        record.Id = sqlite3_column_int64(statement, 0);
        record.Row = {ColumnBytes(statement, 1), ColumnBytes(statement, 2), ColumnBytes(statement, 3),
                      ColumnBytes(statement, 4), ColumnBytes(statement, 5), ColumnBytes(statement, 6)};
    }
    // The loop also ends on an error; raising here keeps a cut-off list from passing as a full
    // result.
    if (step != SQLITE_DONE)
        Fail();
    return records;
}

AnsiString TYubinTable::SharedPrefecture(TYubinIndex codeIndex, std::string_view prefix)
{
    const TIndexDef& def = IndexDef(codeIndex);
    const std::string column = def.Columns.front();
    sqlite3_stmt* statement = Prepare("SELECT MIN(Todoufuken), MAX(Todoufuken) FROM YUBIN INDEXED BY " +
                                      std::string(def.Name) + " WHERE " + column + " >= ?1 AND " + column + " <= ?2");
    const TStatementReset reset{statement};
    BindText(statement, 1, prefix, true);
    BindText(statement, 2, std::string(prefix) + '\xFF', true);
    if (sqlite3_step(statement) != SQLITE_ROW)
        Fail();
    // An aggregate returns one row even when nothing matches, with NULL in it.
    if (sqlite3_column_type(statement, 0) == SQLITE_NULL)
        return {};
    const AnsiString first = ColumnBytes(statement, 0);
    return first == ColumnBytes(statement, 1) ? first : AnsiString();
}
