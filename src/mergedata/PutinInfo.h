#pragma once
// The merge binding of a design: the connection, the query setting and the optional
// quantity, link and image-link fields. This holds its stored part, read from and written
// to the design file; opening the data source belongs to the engines.

#include "mergedata/PutinDatabase.h"
#include "mergedata/SQLSetting.h"

#include <memory>

class TPutinInfo {
public:
    TPutinInfo() = default;
    TPutinInfo(const TPutinInfo& other);

    std::unique_ptr<TPutinDatabase> Database;
    std::unique_ptr<TSQLSetting> SQLSetting;
    AnsiString QuantityField;
    AnsiString LinkField;
    AnsiString ImageFolder;
    TStrings ImageLinkFields; // slots may be empty

    // Raises EPutinInfoException "TPutinInfo.SaveToStream" without a database. No user name
    // or password is ever written.
    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);
};
