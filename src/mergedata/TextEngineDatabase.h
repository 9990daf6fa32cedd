#pragma once
// The text engine's connection: a folder of CSV and text files, each a table. Its queries
// run on the local SQL engine over copies of the tables they read.

#include "mergedata/PutinDatabase.h"
#include "mergedata/TextDatabase.h"

class TTextEngineDatabase : public TPutinDatabase {
public:
    TTextEngineDatabase() : TPutinDatabase(ecTextEngine) {}
    ~TTextEngineDatabase() override;

    // Connecting opens the folder of Path and lists its tables, sorted; a folder without one
    // raises EPutinDBException "データベース内にテーブルが一つもありません".
    void SetConnected(bool connected) override;
    bool GetConnected() const override { return m_connection.Connected(); }
    AnsiString GetEngineName() const override { return "TEXT"; }
    void ReadTableNames() override;
    TPutinTableRef CreateTable() override;
    TPutinQueryRef CreateQuery() override;

    TTextDatabase& Connection() { return m_connection; }

private:
    TTextDatabase m_connection;
};
