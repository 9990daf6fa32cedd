#pragma once
// Merge datasets on the local SQL engine: the table and queries of the temporary copy, and
// the query of a connection whose engine reads no SQL, which copies the tables its
// statement names into a private database of its own before each open (when the query
// fails, a table that did not copy is the reason given).

#include "mergedata/PutinDatabase.h"
#include "platform/SqliteQuery.h"

class TLocalSQLTable : public TSqliteQuery, public TRefCountedComponent, public I_PutinTable {
public:
    explicit TLocalSQLTable(TSqliteDatabase& database);
    ~TLocalSQLTable() override;

    TDataSet& GetDataSet() override { return *this; }
    void SetTableName(const AnsiString& name) override;
    AnsiString GetTableName() const override { return m_tableName; }

private:
    AnsiString m_tableName;
};

class TLocalSQLQuery : public TSqliteQuery, public TRefCountedComponent, public I_PutinQuery {
public:
    explicit TLocalSQLQuery(TSqliteDatabase* database);
    ~TLocalSQLQuery() override;

    TDataSet& GetDataSet() override { return *this; }
    TStrings& GetSQL() override { return SQL(); }
    TParams& GetParams() override { return Params(); }
};

class TSourceCopyQuery : public TLocalSQLQuery {
public:
    // The connection must outlive the query.
    explicit TSourceCopyQuery(TPutinDatabase& connection);
    ~TSourceCopyQuery() override;

protected:
    TRowTable LoadTable() override;
    TSqliteDatabase& QueryDatabase() override;

private:
    TPutinDatabase& m_connection;
    std::unique_ptr<TSqliteDatabase> m_copy; // during an open
    AnsiString m_copyFailure;                // of a table the statement names
};
