#pragma once
// The merge binding of a design: the connection, the query setting and the optional
// quantity, link and image-link fields, stored in the design file; opened, it expands its
// records by their copies into labels and answers each label's values.

#include "foundation/StepProgress.h"
#include "mergedata/BoundFiles.h"
#include "mergedata/MergePictureCache.h"
#include "mergedata/MergePictureNames.h"
#include "mergedata/PutinDatabase.h"
#include "mergedata/PutinRecordSelection.h"
#include "mergedata/ReasonTally.h"
#include "mergedata/SQLSetting.h"
#include "mergedata/YubinCache.h"

#include <memory>
#include <optional>

// The image-link value joined to the folder as Windows data means it: "\\" reads as "/", one
// leading backslash is the folder's own, "." and ".." step by name from the folder. Each
// part names its entry as MergePictureNames.h finds it; a value without an extension names
// the image file of that base name, found by its converted name too. An empty value gives none.
TMergePicturePath FindLinkedImage(const AnsiString& folder, AnsiString value);
AnsiString LinkedImagePath(const AnsiString& folder, AnsiString value);
// The one line a date, time or date-and-time field gives the merge.
AnsiString MomentFieldText(TFieldType type, TDateTime moment);

class TPutinInfo {
public:
    TPutinInfo() = default;
    TPutinInfo(const TPutinInfo& other);
    virtual ~TPutinInfo();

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

    // The run-time part: the open dataset, the records it fills with their copies, and the
    // label selected. A binding that is not open holds no labels.

    // The error text, empty on success (the caller closes the binding on failure). Without a
    // database raises EPutinInfoException "TPutinInfo.Open"; connected without a dataset
    // "Programing Error".
    virtual AnsiString Open();
    // Releases the dataset, the selections and the caches, and disconnects.
    virtual void Close();
    // Rebuilds the selection over the open dataset (the field list first when the fields
    // changed); the print selection stays. Without a database raises EPutinInfoException
    // "TPutinInfo.Reset".
    AnsiString Reset();
    virtual bool IsOpen() const { return static_cast<bool>(m_dataset); }
    TDataSet* DataSet() const;
    // Open, and a data file it reads rewritten, replaced or removed since it read them (one
    // look at each file, BoundFiles.h): the file's path; empty when all are as read, a file
    // only touched or written again with the same bytes included.
    AnsiString ChangedSourceFile() const;
    bool SourceChanged() const { return !ChangedSourceFile().empty(); }
    // Counts the opens, so that a view of the records knows when they were read again.
    uint32_t ReadNumber() const { return m_readNumber; }
    // The records of the open dataset; 0 when not open.
    int32_t RecordCount() const;
    // Whether the data file or folder (and a CSV binding's file in it) is where the binding
    // says; true for a source that is no file.
    bool SourceExists() const;
    // The number of labels to fill: the print selection's while it is in use.
    virtual int32_t DataCount() const;
    // The field's text lines in the current label's record; false, with one empty line,
    // when there is no such record or field.
    virtual bool GetFieldValue(const AnsiString& field, TStrings& lines);
    // Whether the field's values are a number format's text: a number field of a data sheet.
    bool IsNumberField(const AnsiString& field) const;
    // An image-link field's picture file, or a blob field's bytes; none when there is no
    // such record, field or file. The caller owns the stream.
    std::unique_ptr<TStream> GetFieldStream(const AnsiString& field);
    // The picture of that file or those bytes; none as above, or when it cannot be read. A
    // file's picture is decoded once while the binding stays open and the file unchanged, so
    // that the labels printing it share it.
    std::shared_ptr<I_Illust> GetFieldPicture(const AnsiString& field);

    // Selects the n-th label; outside 0..DataCount-1 (with no labels: anything but 0) raises
    // EPutinInfoException "SetDataIndex".
    void SetDataIndex(int32_t n);
    int32_t DataIndex() const { return m_dataIndex; }
    // The label that shows record n first (of the print selection while it is in use); -1
    // when the record takes no label or the binding is not open.
    virtual int32_t FirstLabelOfRecord(int32_t n) const;
    // The record label n shows; -1 outside 0..DataCount-1.
    int32_t RecordOfLabel(int32_t n) const;
    // The first line of the link field's value; without a link field raises
    // EPutinInfoException "GetLinkValue".
    AnsiString GetLinkValue();

    // Copies per record number as entered in the data grid; empty: the quantity field.
    std::vector<int32_t> CopiesPerRecord;
    // The records that take a label whose picture, in one of fields (image link fields), cannot
    // be read, and how many for each reason (a missing file, or what the image reader says),
    // the reasons in the order they were met; Missing holds the cells that name a file not
    // there, as the data holds them, each file once in the order met. Walks the records,
    // reading each file once, and tells its progress; stopped, it finds nothing.
    struct TUnreadablePictures {
        int32_t Records = 0;
        TReasonTally Reasons;
        TStrings Missing;
    };
    TUnreadablePictures FindUnreadablePictures(const TStrings& fields, const TStepProgress& progress = {});
    // Records that take no label since their quantity field holds no whole number of copies
    // (empty, negative, a fraction, not a number); 0 without a quantity field. Walks the
    // records, telling its progress; stopped, it counts 0.
    int32_t CountUnreadableCopies(const TStepProgress& progress = {});
    // The records of one print run (none: all); in use while UsePrintSelection is set.
    void SetPrintSelection(std::unique_ptr<TPutinRecordSelection> selection);
    TPutinRecordSelection* PrintSelection() const { return m_printSelection.get(); }
    bool UsePrintSelection = false;

    // Image-link slots; reading or writing slot i first grows the list up to it.
    AnsiString GetImageLinkField(int i);
    void SetImageLinkField(int i, const AnsiString& name);
    bool HasImageLinkFields() const;
    int ImageLinkFieldCount() const { return static_cast<int>(ImageLinkFields.size()); }

    // The postal code of an address and the customer-barcode data of an address and postal
    // code, remembered while the binding is open; a closed binding computes each time.
    AnsiString ConvertZip7(const AnsiString& address, const AnsiString& zipHint);
    AnsiString MakeCustomerBarcodeData(const AnsiString& address, const AnsiString& zipCode);

    // The stored field list and the dataset's field definitions differ (count, or a name or
    // type at some position); false without a dataset.
    bool FieldsChanged() const;

protected:
    void ResetDataIndex() { m_dataIndex = DataCount() >= 1 ? 0 : -1; }

private:
    const TPutinRecordSelection* ActiveSelection() const;
    // Fills the selection from the dataset's records (their copies, the link filter).
    void BuildRecordSelection();
    void StartSelection();
    // The copies of a record; none when its quantity field holds no whole number of copies.
    std::optional<int32_t> CopiesOf(int32_t record, TField* quantity) const;
    // Moves the cursor to record n relative to where it stands; false when there is none.
    bool GotoRecord(int32_t n);
    // The field of the current label's record; none when there is no such record or field.
    TField* CurrentField(const AnsiString& name);
    std::unique_ptr<TStream> LoadLinkedImage(const TField& field);

    int32_t m_dataIndex = -1;
    TOpenDatasetRef m_dataset;
    int32_t m_cursorRecord = 0;
    std::unique_ptr<TPutinRecordSelection> m_recordSelection;
    std::unique_ptr<TPutinRecordSelection> m_printSelection;
    std::unique_ptr<TYubinCache> m_zip7Cache;
    std::unique_ptr<TYubinCache> m_customerBarcodeCache;
    std::unique_ptr<TMergePictureCache> m_pictures;
    // As they were when the open read them; a check that finds a file touched but its bytes
    // the same keeps its new state, so that the file is read for it once.
    mutable TBoundFileSet m_readFiles;
    uint32_t m_readNumber = 0;
};

// A binding of the table on a connection made from an ODBC driver text (the older design
// format's importer), not connected. Any failure to connect raises Exception
// "データベースに接続できません".
std::unique_ptr<TPutinInfo> CreatePutinInfoFromConnection(const AnsiString& driverName, const AnsiString& path,
                                                          const AnsiString& tableName);
// The same over a listed ODBC data source of that name (its login asked for when it wants one).
std::unique_ptr<TPutinInfo> CreatePutinInfoFromDataSource(const AnsiString& dataSource, const AnsiString& tableName);
