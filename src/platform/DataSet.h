#pragma once
// The dataset model every merge source is read through: field definitions and the fields
// made from them, a cursor moved by First, Next, Prior, Last and MoveBy, text bookmarks and
// read-only blob streams. A concrete dataset implements the internal operations (fetch a
// record by mode, first, last, open, close, field data, bookmarks); the navigation here is
// built on them. Datasets only read: the merge never edits its sources.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

// Stored field lists keep these numbers.
enum TFieldType : uint8_t {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftBytes = 12,
    ftVarBytes = 13,
    ftAutoInc = 14,
    ftBlob = 15,
    ftMemo = 16,
    ftGraphic = 17,
    ftFmtMemo = 18,
    ftParadoxOle = 19,
    ftDBaseOle = 20,
    ftTypedBinary = 21,
};
constexpr int kFieldTypeCount = 22;

using TBlobData = std::vector<uint8_t>;

// A field or parameter value. Which alternative a type uses: text and memo AnsiString;
// the integer types int64_t; float, currency, BCD and the three date kinds double (a
// TDateTime for the dates); Boolean bool; the byte and blob kinds TBlobData. monostate
// is null.
using TDataValue = std::variant<std::monostate, AnsiString, int64_t, double, bool, TBlobData>;

bool IsBlobFieldType(TFieldType type);
bool IsIntegerFieldType(TFieldType type);
bool IsFloatFieldType(TFieldType type);
bool IsDateFieldType(TFieldType type);

// The value's text: integers in decimal, numbers with up to 15 significant digits, dates
// "YYYY/MM/DD", times "HH:NN:SS", date-times both, Booleans "True"/"False", memos as they
// stand, blobs their bytes. Null is empty.
AnsiString DataValueText(TFieldType type, const TDataValue& value);
// Field names made each its own (letter case ignored), so that two columns of one name keep
// their own values: a name a field before it has is followed by the lowest number from 1
// that gives a name no field has ("Point_ID" and "Point_ID1" for two columns of one name).
std::vector<AnsiString> DistinctFieldNames(const std::vector<AnsiString>& names);

RM_DECLARE_EXCEPTION(EDatabaseError, Exception);

class TDataSet;

class TFieldDef {
public:
    AnsiString Name;
    TFieldType DataType = ftUnknown;
    int32_t Size = 0;
    int32_t FieldNo = 0; // position + 1
    bool Required = false;
};

class TFieldDefs {
public:
    void Clear() { m_defs.clear(); }
    TFieldDef& Add(const AnsiString& name, TFieldType type, int32_t size, bool required);
    int Count() const { return static_cast<int>(m_defs.size()); }
    const TFieldDef& operator[](int i) const { return m_defs.at(static_cast<size_t>(i)); }

private:
    std::vector<TFieldDef> m_defs;
};

class TField {
public:
    TField(TDataSet& dataSet, const TFieldDef& def);

    const AnsiString& FieldName() const { return m_name; }
    TFieldType DataType() const { return m_type; }
    int32_t Size() const { return m_size; }
    int32_t FieldNo() const { return m_fieldNo; }
    TDataSet& DataSet() const { return m_dataSet; }
    bool IsBlob() const { return IsBlobFieldType(m_type); }

    // The active record's value; null when the dataset has none for it.
    TDataValue Value() const;
    bool IsNull() const;
    AnsiString AsString() const;
    // Raise EConvertError when the value does not convert; null reads as 0 or false.
    int64_t AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    TDateTime AsDateTime() const;

private:
    friend class TDataSet;
    // A persistent field takes its position and size from the definition of its name.
    void Bind(const TFieldDef& def);

    TDataSet& m_dataSet;
    AnsiString m_name;
    TFieldType m_type;
    int32_t m_size;
    int32_t m_fieldNo;
};

// One record as a concrete dataset keeps it.
class TRecordBuffer {
public:
    virtual ~TRecordBuffer() = default;
};

enum class TGetMode { gmCurrent, gmNext, gmPrior };
enum class TGetResult { grOK, grBOF, grEOF, grError };

class TDataSet {
public:
    TDataSet() = default;
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;
    // A concrete dataset closes itself in its own destructor (Close needs its operations).
    virtual ~TDataSet();

    void Open();
    void Close();
    bool Active() const { return m_open; }
    void SetActive(bool active) { active ? Open() : Close(); }

    void First();
    void Last();
    void Next();
    void Prior();
    // Moves up to |distance| records forward (or back when negative) and answers how far
    // it got, with the sign of the direction.
    int MoveBy(int distance);
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool IsEmpty() const { return m_bof && m_eof; }
    int RecordCount();

    TFieldDefs& FieldDefs() { return m_fieldDefs; }
    // A persistent field of the given type, added while closed. At open it binds to the field
    // definition of its name (letter case ignored; none raises "項目「…」が見つかりません"), and
    // the dataset makes no default fields. The dataset converts its values to the field's type.
    TField& AddField(const AnsiString& name, TFieldType type);
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    TField& Fields(int i) const { return *m_fields.at(static_cast<size_t>(i)); }
    // Letter case ignored; none when there is no such field.
    TField* FindField(const AnsiString& name) const;

    // The active record's identity, and moving to the record of an identity.
    AnsiString Bookmark();
    void SetBookmark(const AnsiString& bookmark);

    // A read-only stream over a memo or blob field's data (empty for null).
    virtual std::unique_ptr<TStream> CreateBlobStream(const TField& field);

    // Editing, for datasets that allow it; the merge's sources refuse each step with their
    // own texts.
    void AppendRecord(const std::vector<TDataValue>& values);
    void Delete();
    void Post();
    void SetFieldValue(const TField& field, const TDataValue& value);

    // "閉じているデータセット" / "開いているデータセット": operations that need the
    // dataset open, and settings that may change only while it is closed.
    void CheckActive() const;
    void CheckInactive() const;

    // The active record's value of a field; false for null.
    bool ReadFieldValue(const TField& field, TDataValue& value);

protected:
    virtual std::unique_ptr<TRecordBuffer> AllocRecordBuffer() = 0;
    virtual TGetResult GetRecord(TRecordBuffer& buffer, TGetMode mode, bool doCheck) = 0;
    virtual void InternalFirst() = 0;
    virtual void InternalLast() = 0;
    // Loads the source and fills the field definitions (InternalInitFieldDefs).
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual bool IsCursorOpen() const = 0;
    virtual void InternalInitFieldDefs() = 0;
    // Puts the cursor on the buffer's record, so that the next fetch moves from there.
    virtual void InternalSetToRecord(TRecordBuffer& buffer) = 0;
    virtual bool GetFieldData(const TField& field, const TRecordBuffer& buffer, TDataValue& value) = 0;
    virtual int GetRecordCount() = 0;
    virtual AnsiString GetBookmarkStr(const TRecordBuffer& buffer) = 0;
    virtual void InternalGotoBookmark(const AnsiString& bookmark) = 0;
    // Each raises "データセットは読み出し専用です" unless the dataset edits.
    virtual void InternalAddRecord(const std::vector<TDataValue>& values, bool append);
    virtual void InternalDelete();
    virtual void InternalPost();
    virtual void SetFieldData(const TField& field, const TDataValue& value);

    // Default fields, one per field definition of a known type (none for ftUnknown and
    // numbers beyond the types).
    void CreateFields();
    // The default fields go; persistent ones stay.
    void DestroyFields();
    // For destructors: closes without letting an exception out.
    void CloseQuietly() noexcept;

private:
    bool Fetch(TGetMode mode);
    void SyncCursor();

    TFieldDefs m_fieldDefs;
    void BindFields();

    std::vector<std::unique_ptr<TField>> m_fields;
    bool m_defaultFields = false; // the fields are the dataset's own
    std::unique_ptr<TRecordBuffer> m_activeBuffer;
    std::unique_ptr<TRecordBuffer> m_scratchBuffer;
    bool m_activeHasRecord = false;
    // The cursor stands on the active record (a failed fetch moved it past an end).
    bool m_inSync = true;
    bool m_open = false;
    bool m_bof = true;
    bool m_eof = true;
};
