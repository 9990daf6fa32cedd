#pragma once
// The data sheet: the design's own small table of typed fields and text records, stored
// as the "HPSDS1" record inside the design file.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"
#include "platform/Stream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

enum TDataSheetFieldKind : uint8_t {
    dfkText = 0,
    dfkNumber = 1,
    dfkDateTime = 2,
    dfkDate = 3,
    dfkTime = 4,
    dfkMemo = 6,
    dfkImage = 7,
    dfkInteger = 9,
};

enum TDataSheetFieldOption : int32_t {
    dfoNone = 0,
    dfoPostalCode = 1,
    dfoAddress = 2,
    dfoSerialNumber = 3,
    dfoStamp = 4,
    dfoFurigana = 5,
};

class TDataSheetFieldDef {
public:
    uint8_t Kind = dfkText;
    AnsiString Name;
    int32_t Width = 64;
    int32_t Option = dfoNone;
    AnsiString OptionParam;
    AnsiString DisplayFormat;
    uint8_t InputMode = 0;
    AnsiString DefaultValue;

    void Assign(const TDataSheetFieldDef& other) { *this = other; }
    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);
};

class TDataSheetFieldDefs {
public:
    TDataSheetFieldDef& GetFieldDef(int n) const;
    int Count() const { return static_cast<int>(m_defs.size()); }
    TDataSheetFieldDef& Add(std::unique_ptr<TDataSheetFieldDef> def);
    void InsertField(int n, std::unique_ptr<TDataSheetFieldDef> def);
    void DeleteField(int n);
    int IndexOfName(const AnsiString& name) const;
    void Clear();

    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);

private:
    std::vector<std::unique_ptr<TDataSheetFieldDef>> m_defs;
};

// A field's image is kept as the bytes the image object saved, so it is written back
// unchanged.
using TDataSheetImage = std::vector<uint8_t>;

struct TDataSheetValue {
    AnsiString Text;
    std::shared_ptr<const TDataSheetImage> Image;
};

class TDataSheetRecordset;

class TDataSheetRecord {
public:
    explicit TDataSheetRecord(TDataSheetRecordset* recordset);

    TDataSheetRecordset* Recordset;
    int32_t Id = 0;
    TDateTime CreatedAt;
    TDateTime UpdatedAt = 0;

    const AnsiString& GetValue(int n) const;
    // The value as shown and merged: formatted by the field's kind and display format,
    // "ｴﾗｰ" when it does not convert.
    AnsiString GetFormatString(int n) const;
    void SetValue(int n, const AnsiString& text);
    const TDataSheetImage* GetImageValue(int n) const;
    void SetImageValue(int n, std::shared_ptr<const TDataSheetImage> image);
    void AppendEmptyValue();
    void InsertField(int n, const AnsiString& text);
    void DeleteField(int n);
    void ClearValues() { m_values.clear(); }
    void FreeFieldImage(int n);
    int ValueCount() const { return static_cast<int>(m_values.size()); }

    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);

private:
    void CheckFieldIndex(int n, const char* method) const;
    void PadValues(size_t count);

    std::vector<TDataSheetValue> m_values;
};

struct TSortFieldRec {
    int32_t FieldIndex = 0;
    bool Descending = false;
    friend bool operator==(const TSortFieldRec&, const TSortFieldRec&) = default;
};

class TDataSheetRecordset {
public:
    explicit TDataSheetRecordset(TDataSheetFieldDefs* fieldDefs);
    virtual ~TDataSheetRecordset();

    TDataSheetFieldDefs& FieldDefs() const { return *m_fieldDefs; }

    int RecordCount() const { return static_cast<int>(m_records.size()); }
    TDataSheetRecord& GetRecord(int n) const;
    int ExtractedCount() const { return RecordCount(); }
    TDataSheetRecord& GetExtractedRecord(int n) const;

    std::unique_ptr<TDataSheetRecord> CreateRecord();
    TDataSheetRecord& AppendNewRecord();
    TDataSheetRecord& AddRecord(std::unique_ptr<TDataSheetRecord> record, bool loading);
    TDataSheetRecord& InsertRecord(int n, std::unique_ptr<TDataSheetRecord> record);
    void DeleteRecord(int n);
    void Clear();

    void AddField(std::unique_ptr<TDataSheetFieldDef> def);
    void InsertField(int n, std::unique_ptr<TDataSheetFieldDef> def, const AnsiString& value);
    void DeleteField(int n);
    int IndexOfFieldName(const AnsiString& name) const { return m_fieldDefs->IndexOfName(name); }

    // Fills serial-number, stamp and integer default fields; true when it stored a value.
    bool UpdateAutoFields(TDataSheetRecord& record);

    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);

    int32_t GridCol = 1;
    int32_t GridRow = 1;
    int32_t GridLeftCol = 1;
    int32_t GridTopRow = 1;
    std::vector<TSortFieldRec> SortFields;
    int32_t LastId = 0;

private:
    void GiveNewId(TDataSheetRecord& record);

    TDataSheetFieldDefs* m_fieldDefs;
    std::vector<std::unique_ptr<TDataSheetRecord>> m_records;
};

class TDataSheet : public TDataSheetRecordset {
public:
    TDataSheet();
    ~TDataSheet() override;

    TStrings LinkLabelHistories;
    uint8_t Modified = 0;

    void SaveToStream(TStream& stream) const;
    // False, after a message box, for another signature or a newer version; the inner
    // records raise Exception with their own texts.
    bool LoadFromStream(TStream& stream);

    // A new design's sheet: nine text fields "項目1".."項目9" and one empty record.
    static std::unique_ptr<TDataSheet> CreateDefault();

private:
    std::unique_ptr<TDataSheetFieldDefs> m_ownedDefs;
};
