/*
 * Puts a folder of text files behind the common database interface. Connecting passes Path to the
 * inner connection, opens it and reads the sorted table list. Tables are created over that same
 * connection, while a query is given the whole engine database to work from.
 */
#include "mergedata/TextEngineDatabase.h"

#include "mergedata/LocalSQLDataSets.h"


namespace {

class TTextEngineTable : public TTextTable, public TRefCountedComponent, public I_PutinTable {
public:
    explicit TTextEngineTable(TTextDatabase& database)
    {
        SetDatabase(&database);
        CreateComponentUnknown(this, true);
    }

    TDataSet& GetDataSet() override { return *this; }
    void SetTableName(const AnsiString& name) override { TTextTable::SetTableName(name); }
    AnsiString GetTableName() const override { return TableName(); }
};

} // namespace

TTextEngineDatabase::~TTextEngineDatabase()
{
    CloseQuietly();
}

void TTextEngineDatabase::SetConnected(bool connected)
{
    if (connected == GetConnected())
        return;
    if (!connected) {
        m_connection.Close();
        return;
    }
    // The path is passed on at connect time, so a Path changed while connected takes effect at the
    // next connect.
    m_connection.SetDBPath(Path);
    m_connection.Open();
    // A failed listing closes the connection again before the exception goes on, so GetConnected
    // does not report a half-made connection.
    try {
        ReadTableNames();
    } catch (...) {
        m_connection.Close();
        throw;
    }
}

void TTextEngineDatabase::ReadTableNames()
{
    m_connection.GetTableNames(TableNames);
    SortTableNames();
}

TPutinTableRef TTextEngineDatabase::CreateTable()
{
    return AdoptComponent<I_PutinTable>(std::make_unique<TTextEngineTable>(m_connection));
}

TPutinQueryRef TTextEngineDatabase::CreateQuery()
{
    return AdoptComponent<I_PutinQuery>(std::make_unique<TSourceCopyQuery>(*this));
}
