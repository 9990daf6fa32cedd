#pragma once
// The local SQL engine: a private SQLite database in memory. Texts are stored as UTF-8 and
// compared by the collation SJIS, which orders them by their Shift-JIS bytes as the
// program's own sorting does; LIKE is case-sensitive, as "=" is; extension loading stays
// off. Queries that come from outside pass through Prepare, which accepts one read-only
// SELECT and nothing after it. Errors are EDatabaseError with Japanese texts.

#include "platform/Params.h"

#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class TSqliteStatement {
public:
    TSqliteStatement() = default;
    TSqliteStatement(TSqliteStatement&& other) noexcept;
    TSqliteStatement& operator=(TSqliteStatement&& other) noexcept;
    ~TSqliteStatement();

    // Binds every named parameter of the statement (":Param0") to the parameter of that
    // name; a parameter the statement names and the list lacks raises EDatabaseError.
    void Bind(const TParams& params);
    // Binds the value of a field or parameter of the given type at position n (from 1):
    // dates as "YYYY-MM-DD HH:MM:SS", Booleans as 0/1, texts as UTF-8.
    void BindValue(int n, TFieldType type, const TDataValue& value);
    // True while it yields a row.
    bool Step();
    void Reset();

    int ColumnCount() const;
    AnsiString ColumnName(int column) const;
    // The column's declared type, empty for an expression.
    std::string DeclaredType(int column) const;
    // The current row's value read as the given type.
    TDataValue ColumnValue(int column, TFieldType type) const;
    // The storage class's own type: integer, float, string, blob; unknown for null.
    TFieldType ValueType(int column) const;

private:
    friend class TSqliteDatabase;
    TSqliteStatement(sqlite3* db, sqlite3_stmt* statement) : m_db(db), m_statement(statement) {}
    [[noreturn]] void Fail() const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

class TSqliteDatabase {
public:
    TSqliteDatabase();
    ~TSqliteDatabase();
    TSqliteDatabase(const TSqliteDatabase&) = delete;
    TSqliteDatabase& operator=(const TSqliteDatabase&) = delete;

    // The program's own statements (UTF-8), never outside text.
    void Execute(std::string_view sql);
    TSqliteStatement PrepareOwn(std::string_view sql);
    // A query from outside or composed from a setting (Shift-JIS): "SQL文に誤りがあります"
    // with SQLite's detail when it does not prepare; "SQL文は一つのSELECT文でなければ
    // いけません" when it is anything but one SELECT that only reads.
    TSqliteStatement PrepareQuery(const AnsiString& sql);

    // From now on nothing can change the database.
    void SetQueryOnly();

private:
    sqlite3* m_db = nullptr;
};

// A name quoted for SQLite: in double quotes, an inner one doubled.
std::string QuotedSqliteName(std::string_view utf8);
// The collation's comparison: the Shift-JIS bytes of two UTF-8 texts (a character without
// Shift-JIS form after every one that has it).
int CompareAsSjis(std::string_view a, std::string_view b);
