#pragma once
// The data-sheet engine's connection: the design's own data sheet, found by the reserved
// path and table name of a data-sheet binding. It lists no tables and runs no SQL.

#include "mergedata/DSDatabase.h"
#include "mergedata/PutinDatabase.h"

class TDataSheetDatabase : public TPutinDatabase {
public:
    TDataSheetDatabase() : TPutinDatabase(ecDataSheet) {}
    ~TDataSheetDatabase() override;

    static const AnsiString& InnerPath();  // "$$INNER_PATH"
    static const AnsiString& InnerTable(); // "$$INNER_TABLE"

    void SetConnected(bool connected) override;
    bool GetConnected() const override { return m_connection.Connected; }
    AnsiString GetEngineName() const override;
    void ReadTableNames() override { TableNames.clear(); }
    // A table over the current design's data sheet once its name is the reserved one.
    TPutinTableRef CreateTable() override;
    // Exception "CreateQuery Not Supported".
    TPutinQueryRef CreateQuery() override;
    // Exception "getSQLComposer Not Supported".
    std::unique_ptr<TSQLComposer> getSQLComposer() const override;

    const TDSDatabase& Connection() const { return m_connection; }

private:
    TDSDatabase m_connection;
};
