/*
 * Resolves a table name to the current design's own data sheet. OpenSource checks the connection's
 * path, then the name, and passes a sheet to the base class only when both equal the reserved
 * pair; the base keeps a plain pointer and does not own it.
 */
#include "mergedata/DSTable.h"

#include "app/MainControl.h"
#include "mergedata/DataSheetDatabase.h"
#include "mergedata/RMSheetObject.h"

void TDSTable::SetTableName(const AnsiString& name)
{
    // Tested before CheckInactive, so setting the same name again is accepted even while the table
    // is open.
    if (name == m_tableName)
        return;
    CheckInactive();
    m_tableName = name;
}

TDSOpenResult TDSTable::OpenSource()
{
    const TDSDatabase* database = Database();
    if (!database)
        return TDSOpenResult::NothingToOpen;
    if (database->DBPath.empty())
        throw EDatabaseError(Sjis("データベースパスが指定されていません"));
    if (m_tableName.empty())
        throw EDatabaseError(Sjis("テーブル名が指定されていません"));
    if (database->DBPath != TDataSheetDatabase::InnerPath() || m_tableName != TDataSheetDatabase::InnerTable())
        return TDSOpenResult::NothingToOpen;
    TSheetObject* sheet = TheMainControl ? TheMainControl->GetCurrentSheet() : nullptr;
    if (!sheet)
        return TDSOpenResult::Missing;
    SetSource(&GetSheetDataSheet(*sheet));
    return TDSOpenResult::Found;
}
