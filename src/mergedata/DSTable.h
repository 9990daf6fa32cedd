#pragma once
// The data-sheet table: the current design's own data sheet, named by the reserved path
// "$$INNER_PATH" and table name "$$INNER_TABLE" of a data-sheet binding.

#include "mergedata/DSDataSet.h"

class TDSTable : public TDSDataSet {
public:

    const AnsiString& TableName() const { return m_tableName; }
    // Only while closed.
    void SetTableName(const AnsiString& name);

protected:
    // An empty path raises EDatabaseError "データベースパスが指定されていません", an empty table
    // name "テーブル名が指定されていません"; other names find nothing to open.
    TDSOpenResult OpenSource() override;

private:
    AnsiString m_tableName;
};
