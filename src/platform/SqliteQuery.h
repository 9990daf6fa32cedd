#pragma once
// Local SQL as datasets: a query on the private SQLite database whose rows are read once
// when it opens (so the cursor moves both ways and bookmarks hold), and the copy of a
// dataset into a table of that database, with column types that the query gives back.

#include "platform/RowDataSet.h"
#include "platform/SqliteDatabase.h"

#include <cstdint>
#include <functional>

class TSqliteQuery : public TRowDataSet {
public:
    TSqliteQuery() = default;
    explicit TSqliteQuery(TSqliteDatabase* database) : m_database(database) {}
    ~TSqliteQuery() override;

    // Only while closed.
    void SetDatabase(TSqliteDatabase* database);
    TSqliteDatabase* Database() const { return m_database; }
    // The statement's lines and its parameters; they take effect at the next open.
    TStrings& SQL() { return m_sql; }
    TParams& Params() { return m_params; }
    // The lines as one text.
    AnsiString StatementText() const;

protected:
    TRowTable LoadTable() override;
    // The database the statement runs on, asked for by each open.
    virtual TSqliteDatabase& QueryDatabase();

private:
    TSqliteDatabase* m_database = nullptr;
    TStrings m_sql;
    TParams m_params;
};

// Copies every record of the open dataset into a new table of the database: texts and
// memos as TEXT COLLATE SJIS, integers INTEGER, numbers REAL, dates as text, Booleans 0/1,
// byte and blob kinds BLOB. Fields of unknown type are left out. Nothing is left of the
// table when the copy fails. copied hears after each record how many are copied; what it
// raises ends the copy.
void CopyDataSetToSqlite(TDataSet& source, TSqliteDatabase& database, const AnsiString& tableName,
                         const std::function<void(int64_t copied)>& copied = {});
