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
    virtual ~TPutinInfo() = default;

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

    // The open binding answers its labels one at a time. Opening the data source and reading
    // values belong to the engines; a binding they have not opened holds no labels.

    // The error text, empty on success. Without a database raises EPutinInfoException
    // "TPutinInfo.Open".
    virtual AnsiString Open();
    virtual void Close() {}
    virtual bool IsOpen() const { return false; }
    // The number of labels to fill.
    virtual int32_t DataCount() const { return 0; }
    // The field's text lines in the current label's record; false, with one empty line,
    // when there is no such record or field.
    virtual bool GetFieldValue(const AnsiString& field, TStrings& lines);

    // Selects the n-th label; outside 0..DataCount-1 (with no labels: anything but 0) raises
    // EPutinInfoException "SetDataIndex".
    void SetDataIndex(int32_t n);
    int32_t DataIndex() const { return m_dataIndex; }
    // The first line of the link field's value; without a link field raises
    // EPutinInfoException "GetLinkValue".
    AnsiString GetLinkValue();

protected:
    void ResetDataIndex() { m_dataIndex = DataCount() >= 1 ? 0 : -1; }

private:
    int32_t m_dataIndex = -1;
};
