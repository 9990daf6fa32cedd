#pragma once
// The datasets of a connection over ODBC: a listed table read whole, and one SELECT
// statement whose ":Name" parameters are bound in order. Each open reads every row.

#include "mergedata/PutinDatabase.h"
#include "platform/RowDataSet.h"

class TOdbcConnection;

class TOdbcTable : public TRowDataSet, public TRefCountedComponent, public I_PutinTable {
public:
    // Both must outlive the table.
    TOdbcTable(TOdbcConnection& connection, const TPutinDatabase& database);
    ~TOdbcTable() override;

    TDataSet& GetDataSet() override { return *this; }
    void SetTableName(const AnsiString& name) override;
    AnsiString GetTableName() const override { return m_tableName; }

protected:
    // An unlisted table raises EDatabaseError "テーブル「…」がありません".
    TRowTable LoadTable() override;

private:
    TOdbcConnection& m_connection;
    const TPutinDatabase& m_database;
    AnsiString m_tableName;
};

class TOdbcQuery : public TRowDataSet, public TRefCountedComponent, public I_PutinQuery {
public:
    explicit TOdbcQuery(TOdbcConnection& connection);
    ~TOdbcQuery() override;

    TDataSet& GetDataSet() override { return *this; }
    TStrings& GetSQL() override { return m_sql; }
    TParams& GetParams() override { return m_params; }

protected:
    // Anything but one SELECT statement raises EDatabaseError
    // "SQL文は一つのSELECT文でなければいけません" before the driver sees it.
    TRowTable LoadTable() override;

private:
    TOdbcConnection& m_connection;
    TStrings m_sql;
    TParams m_params;
};
