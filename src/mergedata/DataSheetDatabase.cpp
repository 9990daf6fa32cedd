/*
 * Gives the data sheet the same connection and table interface as the other engines. Connecting
 * copies the path into the connection object, and tables made here point to that object and
 * compare its path when they open, so the database must outlive its tables.
 */
#include "mergedata/DataSheetDatabase.h"

#include "mergedata/DSTable.h"
#include "mergedata/SQLComposer.h"

namespace {

// The engine's table, handed out counted.
class TDSPutinTable : public TDSTable, public TRefCountedComponent, public I_PutinTable {
public:
    explicit TDSPutinTable(TDSDatabase& database)
    {
        SetDatabase(&database);
        CreateComponentUnknown(this, true);
    }

    TDataSet& GetDataSet() override { return *this; }
    void SetTableName(const AnsiString& name) override { TDSTable::SetTableName(name); }
    AnsiString GetTableName() const override { return TableName(); }
};

} // namespace

TDataSheetDatabase::~TDataSheetDatabase()
{
    // Called here while this class's overrides and its connection still exist; from the base
    // destructor, virtual calls would no longer reach them.
    CloseQuietly();
}

const AnsiString& TDataSheetDatabase::InnerPath()
{
    static const AnsiString path = "$$INNER_PATH";
    return path;
}

const AnsiString& TDataSheetDatabase::InnerTable()
{
    static const AnsiString table = "$$INNER_TABLE";
    return table;
}

void TDataSheetDatabase::SetConnected(bool connected)
{
    if (connected == m_connection.Connected)
        return;
    m_connection.Connected = connected;
    if (connected) {
        // The path is taken only on the change to connected, so a later change of Path needs a
        // disconnect and a new connect to take effect.
        m_connection.DBPath = Path;
        ReadTableNames();
    }
}

AnsiString TDataSheetDatabase::GetEngineName() const
{
    return Sjis("ﾃﾞｰﾀｼｰﾄ");
}

TPutinTableRef TDataSheetDatabase::CreateTable()
{
    return AdoptComponent<I_PutinTable>(std::make_unique<TDSPutinTable>(m_connection));
}

TPutinQueryRef TDataSheetDatabase::CreateQuery()
{
    throw Exception(AnsiString("CreateQuery Not Supported"));
}

std::unique_ptr<TSQLComposer> TDataSheetDatabase::getSQLComposer() const
{
    throw Exception(AnsiString("getSQLComposer Not Supported"));
}
