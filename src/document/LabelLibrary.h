#pragma once
// The label library: a table of finished label designs that the user copies onto faces and
// that faces link to by a tag. Each row keeps one design as a "VRK-LB" record.
//
// The label-database service holding the open table is process-wide. Until something opens
// a library there is none, and every consumer behaves as without a library: links find no
// design.

#include "document/CardObject.h"
#include "foundation/Containers.h"
#include "foundation/ExtensionList.h"

#include <memory>
#include <vector>

class TLabelDB;

// Reads a label-library record: the label's size (and bleed, when flag bit 0 says one
// follows) into the geometry, whose other fields are cleared, and the face into the data
// (objects appended in order, attached to no face). A wrong signature raises
// EDataFileException "ラベルデータが不正です", a version above 400 "データのバージョンが違います",
// a face whose version word is not 0 "データファイルが不正です".
void ReadLabelLibraryBlob(TCardData& data, TStream& stream, TLabelGeometry& geometry);

// Base of what other subsystems attach to the library (the merge side's link resolver).
class TLabelDBExtension : public TObjectExtension {
public:
    // The library's extensions live with it and are never copied.
    std::unique_ptr<TObjectExtension> Clone() const override { return nullptr; }

    TLabelDB* LabelDB = nullptr;
};

// {57B1C4A1-14E5-11D2-B4DE-444553540000}
class I_LabelDBListener {
public:
    virtual ~I_LabelDBListener() = default;
    virtual void LabelDBChanged() = 0;
};

// The open library table, standing on one row at a time.
class I_LabelLibraryTable {
public:
    virtual ~I_LabelLibraryTable() = default;
    // Through the primary index: the row with that record id becomes current.
    virtual bool FindId(int32_t id) = 0;
    // Through the index on the link key.
    virtual bool FindKey(const AnsiString& key) = 0;
    virtual int32_t CurrentId() const = 0;
    // The current row's "Printed" field: how many of the label have been printed.
    virtual int32_t CurrentPrinted() const = 0;
    // The current row's record.
    virtual std::unique_ptr<TStream> OpenRecord() = 0;
};

class TLabelDB {
public:
    TLabelDB() = default;
    TLabelDB(const TLabelDB&) = delete;
    TLabelDB& operator=(const TLabelDB&) = delete;

    // The library owns the extension; a second one of the same class raises Exception
    // "TExtensionList.addExtension".
    void AddExtension(std::unique_ptr<TLabelDBExtension> extension);
    template <class T>
    T* FindExtension() const
    {
        return m_extensions.FindExtension<T>();
    }

    // Not owned. Removing one that is not there raises Exception "TInterfaceList.Remove".
    void AddListener(I_LabelDBListener* listener);
    void RemoveListener(I_LabelDBListener* listener);
    void NotifyListeners();

    bool IsOpen() const { return DataSource != nullptr; }
    // The current row's record as new face data. Any failure shows its message and answers
    // none; the hourglass shows while reading.
    std::unique_ptr<TCardData> ReadCardDataFromBlob(TLabelGeometry& geometry);

    // None while no table is open.
    std::unique_ptr<I_LabelLibraryTable> DataSource;

private:
    TExtensionList m_extensions;
    TListenerList<I_LabelDBListener> m_listeners;
};

// The process's service, or none.
TLabelDB* LabelDB();
// Frees the service there was and keeps this one (or none).
void SetLabelDB(std::unique_ptr<TLabelDB> service);

// The service's extension of that class; none without a service.
template <class T>
T* FindLabelDBExtension()
{
    TLabelDB* db = LabelDB();
    return db ? db->FindExtension<T>() : nullptr;
}
// A service with an open table.
bool LabelDBIsOpen();
void NotifyLabelDBListeners();

// The library window's list of rows.
struct TLabelList {
    TLabelDB* LabelDB = nullptr;
    // Record ids of the listed rows.
    std::vector<int32_t> Ids;
    // One flag per listed row.
    TBoolArray Selection;
    int SelectedIndex = -1;
};

// Looks the id up through the primary index and reads that row; none when the list has no
// open library, the id is not there or the record cannot be read (then said why).
std::unique_ptr<TCardData> FindLibraryCard(TLabelList& list, int32_t id, TLabelGeometry& geometry);
int LabelListSelectionCount(const TLabelList& list);
// Raises Exception "GetOnlySelectionID" unless exactly one row is selected.
int32_t GetOnlySelectionID(const TLabelList& list);
