#include "mergedata/DataSheetDatabase.h"

#include "mergedata/SQLComposer.h"

TDataSheetDatabase::~TDataSheetDatabase()
{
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
        m_connection.DBPath = Path;
        ReadTableNames();
    }
}

AnsiString TDataSheetDatabase::GetEngineName() const
{
    return Sjis("ﾃﾞｰﾀｼｰﾄ");
}

TPutinQueryRef TDataSheetDatabase::CreateQuery()
{
    throw Exception(AnsiString("CreateQuery Not Supported"));
}

std::unique_ptr<TSQLComposer> TDataSheetDatabase::getSQLComposer() const
{
    throw Exception(AnsiString("getSQLComposer Not Supported"));
}
