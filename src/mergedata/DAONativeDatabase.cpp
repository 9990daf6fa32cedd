/*
 * Fits the DAO database to the program's general connection interface. Connecting turns the
 * connection's kind and path into a DAO type and name, opens m_connection and lists its tables.
 * Tables made here read straight from m_connection, while a query is translated for the local SQL
 * engine and then loaded by its base class.
 */
#include "mergedata/DAONativeDatabase.h"

#include "mergedata/DAODataSet.h"
#include "mergedata/JetSqlText.h"
#include "mergedata/SQLComposer.h"

#include <utility>

namespace {

class TDAOEngineTable : public TDAOTable, public TRefCountedComponent, public I_PutinTable {
public:
    explicit TDAOEngineTable(TDAODatabase& database)
    {
        SetDatabase(&database);
        CreateComponentUnknown(this, true);
    }

    TDataSet& GetDataSet() override { return *this; }
    // The qualified name matters: an unqualified call would find this override again and never
    // return.
    void SetTableName(const AnsiString& name) override { TDAOTable::SetTableName(name); }
    AnsiString GetTableName() const override { return TableName(); }
};

// On false the type is left untouched, so the caller's initial value stays.
bool TypeOfKind(uint8_t kind, TDAODBType& type)
{
    switch (kind) {
    case dkAccess: type = dtAccess; return true;
    case dkParadox: type = dtParadox; return true;
    case dkDBase: type = dtDBase; return true;
    case dkText: type = dtText; return true;
    case dkExcel: type = dtExcel; return true;
    case dkOdbcDataSource: type = dtODBC; return true;
    case dkBtrieve: type = dtBtrieve; return true;
    case dkFoxPro: type = dtFoxPro; return true;
    default: return false;
    }
}

} // namespace

TDAONativeDatabase::~TDAONativeDatabase()
{
    CloseQuietly();
}

void TDAONativeDatabase::SetConnected(bool connected)
{
    if (connected == GetConnected())
        return;
    if (!connected) {
        m_connection.Close();
        return;
    }
    TDAODBType type = dtAccess;
    // The name and type can be set here because the early return above leaves only the
    // disconnected case, and the setters raise on an open database.
    const bool served = TypeOfKind(Kind, type);
    m_connection.SetDBName(served ? Path : AnsiString());
    if (served)
        m_connection.SetDBType(type);
    m_connection.Open();
    // A connection whose tables cannot be listed is closed again and the original exception passed
    // on, so the caller never sees a connected database after a failure.
    try {
        ReadTableNames();
    } catch (...) {
        m_connection.Close();
        throw;
    }
}

void TDAONativeDatabase::ReadTableNames()
{
    m_connection.GetTableNames(TableNames);
    SortTableNames();
}

TPutinTableRef TDAONativeDatabase::CreateTable()
{
    return AdoptComponent<I_PutinTable>(std::make_unique<TDAOEngineTable>(m_connection));
}

TPutinQueryRef TDAONativeDatabase::CreateQuery()
{
    return AdoptComponent<I_PutinQuery>(std::make_unique<TDAOQuery>(*this));
}

std::unique_ptr<TSQLComposer> TDAONativeDatabase::getSQLComposer() const
{
    return std::make_unique<TJETSQLComposer>();
}

// --- TDAOQuery

TDAOQuery::~TDAOQuery()
{
    CloseQuietly();
}

TRowTable TDAOQuery::LoadTable()
{
    // The statement runs in the local engine's form; the query keeps the one it was given.
    TLocalStatement local = TranslateJetStatement(StatementText(), Params());
    TStrings given = std::exchange(SQL(), TStrings{local.Text});
    TParams givenParams = std::exchange(Params(), std::move(local.Params));
    // The destructor puts the given statement and parameters back on a normal return and on an
    // exception alike. Its references point to the two locals above, which must be declared before
    // it so that they outlive it.
    struct TRestore {
        TDAOQuery& Query;
        TStrings& Lines;
        TParams& Values;
        ~TRestore()
        {
            Query.SQL() = std::move(Lines);
            Query.Params() = std::move(Values);
        }
    } restore{*this, given, givenParams};
    return TSourceCopyQuery::LoadTable();
}
