#include "mergedata/LocalSQLDataSets.h"

#include "mergedata/ReadProgress.h"
#include "mergedata/SQLComposer.h"
#include "mergedata/TemporaryDatabase.h"
#include "platform/SjisScan.h"

#include <set>
#include <utility>

namespace {

// Every table of the connection whose SQL name the statement mentions, letter case
// ignored as SQLite ignores it (a double-byte character's trail byte is no letter, nor the
// start of a name). A name can appear without being read (in a literal, in a longer name),
// so a table that does not copy fails the query only if the query fails: answers the first
// such failure.
AnsiString CopyNamedTables(TPutinDatabase& connection, const AnsiString& sql, TSqliteDatabase& copy)
{
    const AnsiString text = SjisAsciiLower(sql);
    std::set<AnsiString> copied;
    AnsiString failure;
    for (const AnsiString& table : connection.TableNames) {
        const AnsiString sqlName = connection.GetSQLTableName(table);
        const AnsiString key = SjisAsciiLower(sqlName);
        if (SjisFind(text, key) == AnsiString::npos || !copied.insert(key).second)
            continue;
        try {
            TPutinTableRef source = connection.CreateTable();
            source->SetTableName(table);
            source->GetDataSet().Open();
            CopyShowingProgress(source->GetDataSet(), copy, sqlName);
        } catch (const EReadStopped&) {
            throw;
        } catch (const Exception& e) {
            if (failure.empty())
                failure = e.Message();
        }
    }
    return failure;
}

} // namespace

// --- TLocalSQLTable

TLocalSQLTable::TLocalSQLTable(TSqliteDatabase& database) : TSqliteQuery(&database)
{
    CreateComponentUnknown(this, true);
}

TLocalSQLTable::~TLocalSQLTable()
{
    CloseQuietly();
}

void TLocalSQLTable::SetTableName(const AnsiString& name)
{
    CheckInactive();
    m_tableName = name;
    SQL() = {"SELECT * FROM " + TSQLComposer().QuotedName(name)};
}

// --- TLocalSQLQuery

TLocalSQLQuery::TLocalSQLQuery(TSqliteDatabase* database) : TSqliteQuery(database)
{
    CreateComponentUnknown(this, true);
}

TLocalSQLQuery::~TLocalSQLQuery()
{
    CloseQuietly();
}

// --- TSourceCopyQuery

TSourceCopyQuery::TSourceCopyQuery(TPutinDatabase& connection) : TLocalSQLQuery(nullptr), m_connection(connection)
{
}

TSourceCopyQuery::~TSourceCopyQuery()
{
    CloseQuietly();
}

TSqliteDatabase& TSourceCopyQuery::QueryDatabase()
{
    m_copy = std::make_unique<TSqliteDatabase>();
    m_copyFailure = CopyNamedTables(m_connection, StatementText(), *m_copy);
    m_copy->SetQueryOnly();
    return *m_copy;
}

TRowTable TSourceCopyQuery::LoadTable()
{
    // The rows are read at once; the copy is not needed beyond that.
    try {
        TRowTable table = TLocalSQLQuery::LoadTable();
        m_copy.reset();
        return table;
    } catch (...) {
        m_copy.reset();
        if (m_copyFailure.empty())
            throw;
        throw EDatabaseError(std::exchange(m_copyFailure, AnsiString()));
    }
}
