/*
 * Fills two kinds of dataset, a whole table and a single SELECT, by handing statement text to a
 * shared TOdbcConnection. Both check their input in LoadTable before the driver is asked: the
 * table name must be listed in the database, and the query text must be one SELECT. For a query,
 * named parameters become positional markers, and their values are looked up in the order of the
 * markers.
 */
#include "mergedata/OdbcDataSets.h"

#include "mergedata/OdbcConnection.h"
#include "mergedata/SQLComposer.h"
#include "platform/ModelPath.h"
#include "platform/SqlText.h"

namespace {

// Table names inside a statement are the tables' keys (TableNameKeys.h): the driver gets
// their exact names.
QString StatementText(const AnsiString& statement)
{
    return ModelPathToQString(statement);
}

} // namespace

TOdbcTable::TOdbcTable(TOdbcConnection& connection, const TPutinDatabase& database)
    : m_connection(connection), m_database(database)
{
    CreateComponentUnknown(this, true);
}

TOdbcTable::~TOdbcTable()
{
    CloseQuietly();
}

void TOdbcTable::SetTableName(const AnsiString& name)
{
    CheckInactive();
    m_tableName = name;
}

TRowTable TOdbcTable::LoadTable()
{
    if (!m_database.IsListedTable(m_tableName))
        throw EDatabaseError(Sjis("テーブル「") + m_tableName + Sjis("」がありません"));
    // The name passed the list check above and is quoted by the database's own composer.
    const AnsiString statement = "SELECT * FROM " + m_database.getSQLComposer()->QuotedName(m_tableName);
    return m_connection.Select(StatementText(statement), {}, m_tableName);
}

TOdbcQuery::TOdbcQuery(TOdbcConnection& connection) : m_connection(connection)
{
    CreateComponentUnknown(this, true);
}

TOdbcQuery::~TOdbcQuery()
{
    CloseQuietly();
}

TRowTable TOdbcQuery::LoadTable()
{
    AnsiString text;
    // The line break keeps a "--" comment from swallowing the line after it.
    for (const AnsiString& line : m_sql)
        text += line + "\n";
    if (!IsSingleSelectStatement(text))
        throw EDatabaseError(Sjis("SQL文は一つのSELECT文でなければいけません"));
    TStrings names;
    const AnsiString statement = PositionalParameters(text, names);
    // These point into m_params, which must not change until Select returns.
    std::vector<const TParam*> values;
    for (const AnsiString& name : names) {
        // A composed query names its parameters as SQLite does, with the colon.
        const TParam* param = m_params.FindParam(name);
        // For the name "Id" this second search looks for ":Id".
        if (!param)
            param = m_params.FindParam(":" + name);
        if (!param)
            throw EDatabaseError(Sjis("パラメータ「") + name + Sjis("」がありません"));
        values.push_back(param);
    }
    return m_connection.Select(StatementText(statement), values, Sjis("問合せ"));
}
