#pragma once
// The datasets a merge connection hands out: a table named by its table name, and a query
// with SQL lines and parameters. Each is a dataset component that carries a reference
// count; it is freed when the last reference goes.

#include "foundation/ComponentUnknown.h"
#include "platform/DataSet.h"
#include "platform/Params.h"

class I_PutinTable {
public:
    virtual TDataSet& GetDataSet() = 0;
    // Only while the dataset is closed.
    virtual void SetTableName(const AnsiString& name) = 0;
    virtual AnsiString GetTableName() const = 0;

protected:
    ~I_PutinTable() = default;
};

class I_PutinQuery {
public:
    virtual TDataSet& GetDataSet() = 0;
    // Take effect at the next open.
    virtual TStrings& GetSQL() = 0;
    virtual TParams& GetParams() = 0;

protected:
    ~I_PutinQuery() = default;
};

using TPutinTableRef = TComponentRef<I_PutinTable>;
using TPutinQueryRef = TComponentRef<I_PutinQuery>;
