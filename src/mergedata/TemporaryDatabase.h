#pragma once
// The temporary copy composed queries run on when their connection cannot run them: one
// table "DBTEMP.DB" in a private SQLite database in memory, which nobody else can see and
// which goes with the connection (never a file in the shared temporary folder).

#include "mergedata/PutinDatabase.h"
#include "platform/SqliteDatabase.h"

class TTemporaryDatabase : public TPutinDatabase {
public:
    TTemporaryDatabase();
    ~TTemporaryDatabase() override;

    static const AnsiString& TemporaryTableName();

    void SetConnected(bool connected) override { m_connected = connected; }
    bool GetConnected() const override { return m_connected; }
    TPutinTableRef CreateTable() override;
    TPutinQueryRef CreateQuery() override;

    TSqliteDatabase& Sqlite() { return m_sqlite; }

private:
    TSqliteDatabase m_sqlite;
    bool m_connected = false;
};

// Copies the listed table of the source into a new temporary database, through the
// source's table, or when that fails through "SELECT * FROM" it on the source. An unlisted
// table raises EPutinDBException "テーブル「…」がありません".
std::unique_ptr<TTemporaryDatabase> CreateTemporaryTable(TPutinDatabase& source, const AnsiString& tableName);

// CopyDataSetToSqlite shown as a read of the source, which the user can stop (EReadStopped).
void CopyShowingProgress(TDataSet& source, TSqliteDatabase& copy, const AnsiString& tableName);
