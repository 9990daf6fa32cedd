/*
 * Fills a private SQLite database with one table of a source connection, so that composed queries
 * can run there. Rows come through the source's table or, if that raises, through a query on it,
 * with progress reported along the way. The finished database then hands out tables and queries
 * that all share its one SQLite connection.
 */
#include "mergedata/TemporaryDatabase.h"

#include "mergedata/LocalSQLDataSets.h"
#include "mergedata/PutinExceptions.h"
#include "mergedata/ReadProgress.h"
#include "mergedata/SQLComposer.h"

#include <algorithm>

namespace {

void CopyThroughTable(TPutinDatabase& source, const AnsiString& tableName, TSqliteDatabase& copy)
{
    TPutinTableRef table = source.CreateTable();
    table->SetTableName(tableName);
    table->GetDataSet().Open();
    CopyShowingProgress(table->GetDataSet(), copy, TTemporaryDatabase::TemporaryTableName());
}

void CopyThroughQuery(TPutinDatabase& source, const AnsiString& tableName, TSqliteDatabase& copy)
{
    TPutinQueryRef query = source.CreateQuery();
    query->GetSQL() = {"SELECT * FROM " + source.getSQLComposer()->QuotedName(tableName)};
    query->GetDataSet().Open();
    CopyShowingProgress(query->GetDataSet(), copy, TTemporaryDatabase::TemporaryTableName());
}

} // namespace

void CopyShowingProgress(TDataSet& source, TSqliteDatabase& copy, const AnsiString& tableName)
{
    // A negative record count is taken as 0, since the cast would otherwise make it a huge total.
    TReadProgressScope progress(tableName, static_cast<uint64_t>(std::max(source.RecordCount(), 0)));
    CopyDataSetToSqlite(source, copy, tableName, [&](int64_t copied) { progress.Report(static_cast<uint64_t>(copied)); });
}

TTemporaryDatabase::TTemporaryDatabase() : TPutinDatabase(ecNotStored) {}

TTemporaryDatabase::~TTemporaryDatabase()
{
    // Closes here, while the SQLite member and this class's overrides still exist; by the base
    // destructor both are gone.
    CloseQuietly();
}

const AnsiString& TTemporaryDatabase::TemporaryTableName()
{
    static const AnsiString name = "DBTEMP.DB";
    return name;
}

TPutinTableRef TTemporaryDatabase::CreateTable()
{
    return AdoptComponent<I_PutinTable>(std::make_unique<TLocalSQLTable>(m_sqlite));
}

TPutinQueryRef TTemporaryDatabase::CreateQuery()
{
    return AdoptComponent<I_PutinQuery>(std::make_unique<TLocalSQLQuery>(&m_sqlite));
}

std::unique_ptr<TTemporaryDatabase> CreateTemporaryTable(TPutinDatabase& source, const AnsiString& tableName)
{
    if (!source.IsListedTable(tableName))
        throw EPutinDBException(Sjis("テーブル「") + tableName + Sjis("」がありません"));
    auto temporary = std::make_unique<TTemporaryDatabase>();
    try {
        CopyThroughTable(source, tableName, temporary->Sqlite());
    } catch (const EReadStopped&) {
        // A stop by the user must not start the copy again through a query.
        throw;
    } catch (const Exception&) {
        CopyThroughQuery(source, tableName, temporary->Sqlite());
    }
    // Has to follow the copy, which still needs to write.
    temporary->Sqlite().SetQueryOnly();
    temporary->Open();
    // OpenComposedQuery takes the first entry as the table to query, so the list must not be
    // empty.
    temporary->TableNames = {TTemporaryDatabase::TemporaryTableName()};
    return temporary;
}
