#pragma once
// The DAO engine's connection (engine code 4): Access and Excel files, folders of dBASE,
// FoxPro and Paradox tables, and Btrieve files, which no reader here opens. Its tables are
// DAO tables; its queries, in the engine's dialect, run on the local SQL engine over copies
// of the tables they read.

#include "mergedata/DAODatabase.h"
#include "mergedata/LocalSQLDataSets.h"
#include "mergedata/PutinDatabase.h"

class TDAOEngineDatabase : public TPutinDatabase {
public:
    TDAOEngineDatabase() : TPutinDatabase(ecDaoNative) {}

    TDAODatabase& Connection() { return m_connection; }

protected:
    TDAODatabase m_connection;
};

class TDAONativeDatabase : public TDAOEngineDatabase {
public:
    ~TDAONativeDatabase() override;

    // Connecting gives the DAO database the path and the type of the kind (kinds the engine
    // does not serve get an empty name) and lists its tables, sorted; a source without one
    // raises EPutinDBException "データベース内にテーブルが一つもありません".
    void SetConnected(bool connected) override;
    bool GetConnected() const override { return m_connection.Connected(); }
    AnsiString GetEngineName() const override { return Sjis("DAOネイティブ"); }
    void ReadTableNames() override;
    TPutinTableRef CreateTable() override;
    TPutinQueryRef CreateQuery() override;
    std::unique_ptr<TSQLComposer> getSQLComposer() const override;
};

// A query in the engine's dialect (PARAMETERS, bracketed names, "*" patterns), run on the
// local SQL engine over copies of the connection's tables it names.
class TDAOQuery : public TSourceCopyQuery {
public:
    explicit TDAOQuery(TPutinDatabase& connection) : TSourceCopyQuery(connection) {}
    ~TDAOQuery() override;

protected:
    TRowTable LoadTable() override;
};
