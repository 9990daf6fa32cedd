/*
 * Serves the tables of an in-memory map through the table and query interfaces. The components
 * that CreateTable and CreateQuery hand out keep a reference to the database, so it must outlive
 * them. A table looks up its name only when its rows are loaded, while a query raises
 * QueriesRunning around the base class's work, and that count is what lets query-only tables open.
 */
#include "VectorDatabase.h"

#include "mergedata/LocalSQLDataSets.h"
#include "mergedata/PutinExceptions.h"

#include <algorithm>

namespace {

class TVectorTable : public TRowDataSet, public TRefCountedComponent, public I_PutinTable {
public:
    explicit TVectorTable(TVectorDatabase& database) : m_database(database) { CreateComponentUnknown(this, true); }
    ~TVectorTable() override { CloseQuietly(); }

    TDataSet& GetDataSet() override { return *this; }
    void SetTableName(const AnsiString& name) override
    {
        CheckInactive();
        m_name = name;
    }
    AnsiString GetTableName() const override { return m_name; }

protected:
    TRowTable LoadTable() override
    {
        const auto& queryOnly = m_database.QueryOnlyTables;
        const bool onlyQueried = std::find(queryOnly.begin(), queryOnly.end(), m_name) != queryOnly.end();
        const auto found = m_database.Tables.find(m_name);
        // A query-only table outside a query fails with the same error as an unknown name, and
        // neither raises TablesOpened.
        if (found == m_database.Tables.end() || (onlyQueried && m_database.QueriesRunning == 0))
            throw EDatabaseError(Sjis("テーブル「") + m_name + Sjis("」を開けません"));
        ++m_database.TablesOpened;
        return found->second;
    }

private:
    TVectorDatabase& m_database;
    AnsiString m_name;
};

// Reads the query-only tables too, as an engine's own query path would.
class TVectorQuery : public TSourceCopyQuery {
public:
    explicit TVectorQuery(TVectorDatabase& database) : TSourceCopyQuery(database), m_database(database) {}
    ~TVectorQuery() override { CloseQuietly(); }

protected:
    TSqliteDatabase& QueryDatabase() override
    {
        // The destructor lowers the count after the base call returns or throws. A count, unlike a
        // flag, stays right when queries overlap.
        struct TRunning {
            int& Count;
            explicit TRunning(int& count) : Count(++count) {}
            ~TRunning() { --Count; }
        } running(m_database.QueriesRunning);
        return TSourceCopyQuery::QueryDatabase();
    }

private:
    TVectorDatabase& m_database;
};

} // namespace

TVectorDatabase::TVectorDatabase(uint8_t kind) : TPutinDatabase(ecTextEngine)
{
    Kind = kind;
}

TVectorDatabase::~TVectorDatabase()
{
    CloseQuietly();
}

void TVectorDatabase::SetConnected(bool connected)
{
    if (connected == m_connected)
        return;
    // Read before the state changes, so a database without tables throws and stays disconnected.
    if (connected)
        ReadTableNames();
    m_connected = connected;
}

void TVectorDatabase::ReadTableNames()
{
    TableNames.clear();
    // The map iterates in key order, so the names come out sorted, query-only ones included.
    for (const auto& [name, table] : Tables)
        TableNames.push_back(name);
    if (TableNames.empty())
        throw EPutinDBException(Sjis("データベース内にテーブルが一つもありません"));
}

TPutinTableRef TVectorDatabase::CreateTable()
{
    return AdoptComponent<I_PutinTable>(std::make_unique<TVectorTable>(*this));
}

TPutinQueryRef TVectorDatabase::CreateQuery()
{
    return AdoptComponent<I_PutinQuery>(std::make_unique<TVectorQuery>(*this));
}
