#pragma once
// A merge engine over tables held in memory, standing in for a file engine in the tests:
// it lists its tables, opens them as datasets, runs SQL through the local SQL engine (a
// copy of the tables the statement names) and can ask for the temporary copy.

#include "mergedata/PutinDatabase.h"
#include "platform/RowDataSet.h"

#include <map>

class TVectorDatabase : public TPutinDatabase {
public:
    explicit TVectorDatabase(uint8_t kind = dkText);
    ~TVectorDatabase() override;

    std::map<AnsiString, TRowTable> Tables;
    // Tables that exist but do not open as tables (only through a query).
    std::vector<AnsiString> QueryOnlyTables;
    bool UsesTemporaryTable = false;
    int TablesOpened = 0;
    int QueriesRunning = 0;

    void SetConnected(bool connected) override;
    bool GetConnected() const override { return m_connected; }
    void ReadTableNames() override;
    TPutinTableRef CreateTable() override;
    TPutinQueryRef CreateQuery() override;
    bool NeedsTemporaryTable() const override { return UsesTemporaryTable; }

private:
    bool m_connected = false;
};
