/*
 * Holds a small typed table in memory and reads and writes it as nested versioned records. A
 * recordset owns its records and points to the field definitions; each record points back to its
 * recordset, because its index checks and integer handling depend on those definitions. Values are
 * kept by field position, so a field is added or removed through the recordset, which changes
 * definitions and records together. New records get an id first and then their automatic fields,
 * while loaded ones keep what was stored. Each load must read in exactly the order the matching
 * save writes.
 */
#include "mergedata/DataSheet.h"

#include "document/numbering/Numbering.h"
#include "foundation/BinaryRecords.h"
#include "foundation/JapaneseText.h"
#include "mergedata/ValueConversion.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "platform/ShowingOnly.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kRecordVersion = 100;
const char* const kSignature = "HPSDS1";

[[noreturn]] void RaiseIndexError(const char* method, int n)
{
    char text[160];
    std::snprintf(text, sizeof text, "Index Error in %s(%d)", method, n);
    throw ERangeError(AnsiString(text));
}

void CheckIndex(int n, int count, const char* method)
{
    // Valid positions run from 0 to count - 1. A position equal to count is refused too, so the
    // insert methods that use this check cannot append.
    if (n < 0 || n >= count)
        RaiseIndexError(method, n);
}

// Version words of this record are compared as signed 16-bit values.
int32_t ReadSignedWord(TStream& stream)
{
    return static_cast<int16_t>(ReadWord(stream));
}

void ExpectVersion(TStream& stream, const char* utf8Message)
{
    if (ReadSignedWord(stream) != kRecordVersion)
        throw Exception(Sjis(utf8Message));
}

// A stored count of items that each take at least minBytes must fit in what is left.
void CheckCount(TStream& stream, int64_t count, int64_t minBytes)
{
    // The product is 64-bit, so a large 32-bit count cannot wrap past the test. With minBytes 20,
    // a count of 1000 needs 20000 bytes left. Callers test before they reserve memory or loop, so
    // a damaged count is refused early.
    if (count < 0 || count * minBytes > stream.Remaining())
        throw Exception(BrokenFileStructureMessage());
}

void WriteStamp(TStream& stream, TDateTime moment)
{
    // A zero moment means "not set" and is stored as an empty string, which ReadStamp turns back
    // into 0.
    WriteString(stream, moment == 0 ? AnsiString() : QStringToSjis(FormatDateTimeFixed(moment)));
}

TDateTime ReadStamp(TStream& stream)
{
    const AnsiString text = ReadString(stream);
    if (text.empty())
        return 0;
    TDateTime moment = 0;
    // Text that is present but does not parse counts as a damaged file; it is not treated as an
    // unset stamp.
    if (!ParseDateTimeFixed(SjisToQString(text), moment))
        throw EDataFileException();
    return moment;
}

// An integer field keeps the absolute value of its number, rounded halves to even.
AnsiString IntegerFieldText(const AnsiString& text)
{
    const AnsiString numeric = ExtractNumericChars(text);
    char* end = nullptr;
    const long double value = std::strtold(numeric.c_str(), &end);
    // Text with no numeric characters, with a part strtold cannot use, or with an infinite result
    // becomes "0", so an integer field set through SetValue never holds empty text. Otherwise 2.5
    // gives "2", 3.5 gives "4" and -7 gives "7".
    if (numeric.empty() || end != numeric.c_str() + numeric.size() || !std::isfinite(value))
        return "0";
    return std::to_string(std::llabs(Round(value)));
}

// A serial-number field: the record id in the field's numbering format, dates of now.
AnsiString MakeSerialText(const AnsiString& format, const TDataSheetRecord& record)
{
    TNumbering numbering(Now());
    numbering.SetFormat(format);
    return numbering.FormatNumber(record.Id);
}

} // namespace

// --- TDataSheetFieldDef

void TDataSheetFieldDef::SaveToStream(TStream& stream) const
{
    WriteWord(stream, kRecordVersion);
    // This word is written as 0 and skipped on loading, but it has to stay so that the fields
    // after it keep their place.
    WriteWord(stream, 0);
    WriteWord(stream, Kind);
    WriteString(stream, Name);
    WriteWord(stream, static_cast<uint16_t>(Width));
    WriteLong(stream, Option);
    WriteString(stream, OptionParam);
    WriteString(stream, DisplayFormat);
    WriteWord(stream, InputMode);
    WriteString(stream, DefaultValue);
}

void TDataSheetFieldDef::LoadFromStream(TStream& stream)
{
    ExpectVersion(stream, "フィールド構造のバージョンが異なります。");
    ReadWord(stream);
    Kind = static_cast<uint8_t>(ReadWord(stream));
    Name = ReadString(stream);
    Width = ReadWord(stream);
    Option = ReadLong(stream);
    OptionParam = ReadString(stream);
    DisplayFormat = ReadString(stream);
    InputMode = static_cast<uint8_t>(ReadWord(stream));
    DefaultValue = ReadString(stream);
}

// --- TDataSheetFieldDefs

TDataSheetFieldDef& TDataSheetFieldDefs::GetFieldDef(int n) const
{
    CheckIndex(n, Count(), "TDataSheetFieldDefs.GetFieldDef");
    return *m_defs[static_cast<size_t>(n)];
}

TDataSheetFieldDef& TDataSheetFieldDefs::Add(std::unique_ptr<TDataSheetFieldDef> def)
{
    m_defs.push_back(std::move(def));
    return *m_defs.back();
}

void TDataSheetFieldDefs::InsertField(int n, std::unique_ptr<TDataSheetFieldDef> def)
{
    // The position must be that of an existing definition; a definition goes to the end with Add.
    CheckIndex(n, Count(), "TDataSheetFieldDefs.InsertField");
    m_defs.insert(m_defs.begin() + n, std::move(def));
}

void TDataSheetFieldDefs::DeleteField(int n)
{
    CheckIndex(n, Count(), "TDataSheetFieldDefs.DeleteField");
    m_defs.erase(m_defs.begin() + n);
}

int TDataSheetFieldDefs::IndexOfName(const AnsiString& name) const
{
    // With duplicate names the first one wins; -1 means no field has the name.
    for (int i = 0; i < Count(); ++i)
        if (m_defs[static_cast<size_t>(i)]->Name == name)
            return i;
    return -1;
}

void TDataSheetFieldDefs::Clear()
{
    while (!m_defs.empty())
        m_defs.pop_back();
}

void TDataSheetFieldDefs::SaveToStream(TStream& stream) const
{
    WriteWord(stream, kRecordVersion);
    WriteWord(stream, 0);
    WriteWord(stream, static_cast<uint16_t>(m_defs.size()));
    for (const auto& def : m_defs)
        def->SaveToStream(stream);
}

void TDataSheetFieldDefs::LoadFromStream(TStream& stream)
{
    // The old definitions are dropped before the version is checked, so a refused version leaves
    // the list empty.
    Clear();
    ExpectVersion(stream, "ファイルのバージョンが異なります。");
    ReadWord(stream);
    const int32_t count = ReadWord(stream);
    for (int32_t i = 0; i < count; ++i) {
        auto def = std::make_unique<TDataSheetFieldDef>();
        def->LoadFromStream(stream);
        Add(std::move(def));
    }
}

// --- TDataSheetRecord

TDataSheetRecord::TDataSheetRecord(TDataSheetRecordset* recordset) : Recordset(recordset), CreatedAt(Now()) {}

void TDataSheetRecord::CheckFieldIndex(int n, const char* method) const
{
    CheckIndex(n, Recordset->FieldDefs().Count(), method);
}

void TDataSheetRecord::PadValues(size_t count)
{
    // Only ever grows the list. Records may hold fewer values than there are fields, and the
    // readers treat the missing ones as empty.
    if (m_values.size() < count)
        m_values.resize(count);
}

const AnsiString& TDataSheetRecord::GetValue(int n) const
{
    static const AnsiString empty;
    CheckFieldIndex(n, "TDataSheetRecord.GetValue");
    // A field past the stored values reads as the shared empty string. The result is a reference
    // into the record, so copy it before inserting, deleting or padding values.
    return static_cast<size_t>(n) < m_values.size() ? m_values[static_cast<size_t>(n)].Text : empty;
}

void TDataSheetRecord::SetValue(int n, const AnsiString& text)
{
    CheckFieldIndex(n, "TDataSheetRecord.SetValue");
    // Pads just far enough to reach this field; later fields may still have no entry. UpdatedAt is
    // not touched here, so a caller that wants the change stamped has to set it.
    PadValues(static_cast<size_t>(n) + 1);
    const bool integer = Recordset->FieldDefs().GetFieldDef(n).Kind == dfkInteger;
    m_values[static_cast<size_t>(n)].Text = integer ? IntegerFieldText(text) : text;
}

AnsiString TDataSheetRecord::GetFormatString(int n) const
{
    try {
        // The formatter gets the raw text and whether an image is present, not the image bytes.
        // Catching here lets a grid or a merge go on past one value that does not convert.
        return FormatFieldValue(Recordset->FieldDefs().GetFieldDef(n), GetValue(n), GetImageValue(n) != nullptr);
    } catch (const Exception&) {
        return Sjis("ｴﾗｰ");
    }
}

const TDataSheetImage* TDataSheetRecord::GetImageValue(int n) const
{
    CheckFieldIndex(n, "TDataSheetRecord.GetImageValue");
    return static_cast<size_t>(n) < m_values.size() ? m_values[static_cast<size_t>(n)].Image.get() : nullptr;
}

void TDataSheetRecord::SetImageValue(int n, std::shared_ptr<const TDataSheetImage> image)
{
    CheckFieldIndex(n, "TDataSheetRecord.SetValue");
    PadValues(static_cast<size_t>(n) + 1);
    // Only the image pointer is replaced; the field's text stays. The bytes are const and may be
    // shared by several records, so an image is changed by setting a new one.
    m_values[static_cast<size_t>(n)].Image = std::move(image);
}

void TDataSheetRecord::AppendEmptyValue()
{
    // Pads to the full field count, not by one value, so a record that was already short is
    // completed as well.
    PadValues(static_cast<size_t>(Recordset->FieldDefs().Count()));
}

void TDataSheetRecord::InsertField(int n, const AnsiString& text)
{
    // The definition must already be in the list, since the index is checked against the new field
    // count. The text is stored as given, without the integer conversion SetValue makes.
    CheckFieldIndex(n, "TDataSheetRecord.InsertField");
    if (m_values.size() > static_cast<size_t>(n)) {
        m_values.insert(m_values.begin() + n, TDataSheetValue{text, nullptr});
    } else {
        // A short record is first filled up to the new position. With 2 values and n = 5, it grows
        // to 5 and the text becomes the sixth value, at index 5.
        PadValues(static_cast<size_t>(n));
        m_values.push_back(TDataSheetValue{text, nullptr});
    }
}

void TDataSheetRecord::DeleteField(int n)
{
    CheckFieldIndex(n, "TDataSheetRecord.DeleteField");
    // A short record may have no entry for this field, and then there is nothing to remove.
    if (static_cast<size_t>(n) < m_values.size())
        m_values.erase(m_values.begin() + n);
}

void TDataSheetRecord::FreeFieldImage(int n)
{
    CheckFieldIndex(n, "TDataSheetRecord.FreeFieldImage");
    // Releases this record's hold on the image only; the text stays, and another holder of the
    // same image keeps it.
    if (static_cast<size_t>(n) < m_values.size())
        m_values[static_cast<size_t>(n)].Image.reset();
}

void TDataSheetRecord::SaveToStream(TStream& stream) const
{
    WriteWord(stream, kRecordVersion);
    WriteWord(stream, 0);
    WriteLong(stream, Id);
    WriteStamp(stream, CreatedAt);
    WriteStamp(stream, UpdatedAt);
    // The count is that of the values held, not of the fields, so a short record is saved short
    // and is short again after loading.
    WriteWord(stream, static_cast<uint16_t>(m_values.size()));
    for (const TDataSheetValue& value : m_values) {
        // Bit 1 marks text and bit 2 an image: text alone gives 1, both give 3. The string is
        // written even when empty, so loading needs only bit 2, to know whether image data
        // follows.
        const uint16_t flags = (value.Text.empty() ? 0 : 1) | (value.Image ? 2 : 0);
        WriteWord(stream, flags);
        WriteString(stream, value.Text);
        if (value.Image) {
            WriteWord(stream, 0);
            WriteLong(stream, static_cast<int32_t>(value.Image->size()));
            stream.WriteBuffer(value.Image->data(), static_cast<int64_t>(value.Image->size()));
        }
    }
}

void TDataSheetRecord::LoadFromStream(TStream& stream)
{
    ExpectVersion(stream, "ﾃﾞｰﾀｼｰﾄﾌｧｲﾙ(ﾚｺｰﾄﾞ)のバージョンが異なります。");
    ReadWord(stream);
    Id = ReadLong(stream);
    CreatedAt = ReadStamp(stream);
    UpdatedAt = ReadStamp(stream);
    const int32_t count = ReadWord(stream);
    // Each value takes at least 6 bytes: 2 for its flags and 4 for an empty string. This has to
    // come before the reserve below.
    CheckCount(stream, count, 6);
    m_values.clear();
    m_values.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t flags = ReadWord(stream);
        TDataSheetValue value{ReadString(stream), nullptr};
        if (flags & 2) {
            ReadWord(stream);
            const int32_t size = ReadLong(stream);
            // Refuses a negative size, or one larger than the rest of the stream, before the
            // buffer is allocated.
            CheckCount(stream, size, 1);
            auto image = std::make_shared<TDataSheetImage>(static_cast<size_t>(size));
            stream.ReadBuffer(image->data(), size);
            value.Image = std::move(image);
        }
        // Stored text goes in unchanged, without SetValue's integer conversion or a check against
        // the field definitions.
        m_values.push_back(std::move(value));
    }
}

// --- TDataSheetRecordset

TDataSheetRecordset::TDataSheetRecordset(TDataSheetFieldDefs* fieldDefs) : m_fieldDefs(fieldDefs) {}

TDataSheetRecordset::~TDataSheetRecordset() = default;

TDataSheetRecord& TDataSheetRecordset::GetRecord(int n) const
{
    CheckIndex(n, RecordCount(), "TDataSheetRecordset.GetRecord");
    return *m_records[static_cast<size_t>(n)];
}

TDataSheetRecord& TDataSheetRecordset::GetExtractedRecord(int n) const
{
    // Extracted positions are the plain record positions: no filter is applied, and ExtractedCount
    // equals RecordCount.
    CheckIndex(n, RecordCount(), "TDataSheetRecordset.GetExtractedRecord");
    return *m_records[static_cast<size_t>(n)];
}

std::unique_ptr<TDataSheetRecord> TDataSheetRecordset::CreateRecord()
{
    // The new record has id 0 and no values, and is not in the list until AddRecord or
    // InsertRecord takes it over.
    return std::make_unique<TDataSheetRecord>(this);
}

void TDataSheetRecordset::GiveNewId(TDataSheetRecord& record)
{
    // LastId only counts up here and deleting does not lower it, so a deleted record's id is not
    // given out again. After 7 the next record gets 8, even if 7 is gone. Data sets that find
    // records by id rely on this.
    ++LastId;
    record.Id = LastId;
    record.CreatedAt = Now();
}

TDataSheetRecord& TDataSheetRecordset::AppendNewRecord()
{
    return AddRecord(CreateRecord(), false);
}

TDataSheetRecord& TDataSheetRecordset::AddRecord(std::unique_ptr<TDataSheetRecord> record, bool loading)
{
    // The record's index checks go through this pointer, so it must name the recordset whose
    // fields apply, even if another one created the record. The list holds pointers, so the
    // returned reference stays valid as more records are added.
    record->Recordset = this;
    TDataSheetRecord& added = *record;
    m_records.push_back(std::move(record));
    // Loading keeps the stored id, stamps and values. Otherwise the id comes first, because
    // serial-number fields are made from it and "NEW" stamps from the creation time set with it.
    if (!loading) {
        GiveNewId(added);
        UpdateAutoFields(added);
    }
    return added;
}

TDataSheetRecord& TDataSheetRecordset::InsertRecord(int n, std::unique_ptr<TDataSheetRecord> record)
{
    // The position must be that of an existing record, so an empty recordset cannot be filled this
    // way; AddRecord appends.
    CheckIndex(n, RecordCount(), "TDataSheetRecordset.InsertRecord");
    record->Recordset = this;
    TDataSheetRecord& inserted = *record;
    m_records.insert(m_records.begin() + n, std::move(record));
    GiveNewId(inserted);
    UpdateAutoFields(inserted);
    return inserted;
}

void TDataSheetRecordset::DeleteRecord(int n)
{
    CheckIndex(n, RecordCount(), "TDataSheetRecordset.DeleteRecord");
    // Destroys the record, so references and pointers to it are dead afterwards, and later records
    // move down one position.
    m_records.erase(m_records.begin() + n);
}

void TDataSheetRecordset::Clear()
{
    // Only the records go. Field definitions, LastId, sort fields and grid position stay.
    m_records.clear();
}

void TDataSheetRecordset::AddField(std::unique_ptr<TDataSheetFieldDef> def)
{
    m_fieldDefs->Add(std::move(def));
    for (auto& record : m_records)
        record->AppendEmptyValue();
}

void TDataSheetRecordset::InsertField(int n, std::unique_ptr<TDataSheetFieldDef> def, const AnsiString& value)
{
    // The definition goes in first, as it also checks the position before any record changes. The
    // value is put into each record as it stands.
    m_fieldDefs->InsertField(n, std::move(def));
    for (auto& record : m_records)
        record->InsertField(n, value);
}

void TDataSheetRecordset::DeleteField(int n)
{
    // Records come first because they check the position against the definitions. If the last of 9
    // fields lost its definition first, index 8 would be out of range for each record.
    for (auto& record : m_records)
        record->DeleteField(n);
    m_fieldDefs->DeleteField(n);
}

// Looks at the option before the kind, so a serial-number or stamp field is rewritten at each
// call, while a plain integer field is filled only when empty. The result is true even when the
// stored text is the same as before.
bool TDataSheetRecordset::UpdateAutoFields(TDataSheetRecord& record)
{
    bool stored = false;
    for (int i = 0; i < m_fieldDefs->Count(); ++i) {
        const TDataSheetFieldDef& def = m_fieldDefs->GetFieldDef(i);
        if (def.Option == dfoSerialNumber) {
            record.SetValue(i, MakeSerialText(def.OptionParam, record));
            stored = true;
        } else if (def.Option == dfoStamp) {
            TDateTime moment = 0;
            // "NEW" shows the creation time. Other stamp fields show the last update and stay
            // empty until UpdatedAt is set and differs from CreatedAt.
            if (def.OptionParam == "NEW")
                moment = record.CreatedAt;
            else if (record.UpdatedAt != 0 && record.UpdatedAt != record.CreatedAt)
                moment = record.UpdatedAt;
            record.SetValue(i, moment == 0 ? AnsiString() : QStringToSjis(FormatDateTimeFixed(moment)));
            stored = true;
        } else if (def.Kind == dfkInteger && record.GetValue(i).empty()) {
            // SetValue turns an empty default into "0", so the field is no longer empty and later
            // calls leave it alone.
            record.SetValue(i, def.DefaultValue);
            stored = true;
        }
    }
    return stored;
}

void TDataSheetRecordset::SaveToStream(TStream& stream) const
{
    WriteWord(stream, kRecordVersion);
    WriteWord(stream, 1); // LastId follows
    WriteLong(stream, LastId);
    WriteLong(stream, RecordCount());
    for (const auto& record : m_records)
        record->SaveToStream(stream);
    WriteWord(stream, 0);
    WriteWord(stream, static_cast<uint16_t>(GridCol));
    WriteWord(stream, static_cast<uint16_t>(GridRow));
    WriteWord(stream, static_cast<uint16_t>(GridLeftCol));
    WriteWord(stream, static_cast<uint16_t>(GridTopRow));
    // The sort count and pairs follow only when this word is 1; loading reads them on exactly that
    // value.
    WriteWord(stream, SortFields.empty() ? 0 : 1);
    if (!SortFields.empty()) {
        WriteWord(stream, static_cast<uint16_t>(SortFields.size()));
        for (const TSortFieldRec& sort : SortFields) {
            WriteWord(stream, static_cast<uint16_t>(sort.FieldIndex));
            WriteWord(stream, sort.Descending ? 1 : 0);
        }
    }
}

void TDataSheetRecordset::LoadFromStream(TStream& stream)
{
    Clear();
    if (ReadSignedWord(stream) != kRecordVersion)
        throw Exception(Sjis("ﾃﾞｰﾀｼｰﾄﾌｧｲﾙ(ﾚｺｰﾄﾞｾｯﾄ)のﾊﾞｰｼﾞｮﾝが異なります。"));
    const int32_t flags = ReadWord(stream);
    if (flags & 1)
        LastId = ReadLong(stream);
    const int32_t count = ReadLong(stream);
    CheckCount(stream, count, 20);
    for (int32_t i = 0; i < count; ++i) {
        auto record = CreateRecord();
        record->LoadFromStream(stream);
        // True keeps the id and stamps just read; false would renumber the record and overwrite
        // its automatic fields.
        AddRecord(std::move(record), true);
    }
    ReadWord(stream);
    GridCol = ReadWord(stream);
    GridRow = ReadWord(stream);
    GridLeftCol = ReadWord(stream);
    GridTopRow = ReadWord(stream);
    if (ReadWord(stream) == 1) {
        const int32_t sortCount = ReadWord(stream);
        // Built aside and moved in at the end, so SortFields keeps its old content if a read
        // throws midway.
        std::vector<TSortFieldRec> sorts;
        for (int32_t i = 0; i < sortCount; ++i) {
            TSortFieldRec sort;
            sort.FieldIndex = ReadWord(stream);
            sort.Descending = ReadWord(stream) != 0;
            sorts.push_back(sort);
        }
        SortFields = std::move(sorts);
    }
}

// --- TDataSheet

TDataSheet::TDataSheet() : TDataSheetRecordset(new TDataSheetFieldDefs), m_ownedDefs(&FieldDefs()) {}

// Members of this class, including the owned definitions, are destroyed before the base class and
// its record list, so the records are removed here first.
TDataSheet::~TDataSheet()
{
    Clear(); // records refer to the definitions
}

void TDataSheet::SaveToStream(TStream& stream) const
{
    WriteString(stream, kSignature);
    WriteWord(stream, kRecordVersion);
    FieldDefs().SaveToStream(stream);
    WriteWord(stream, 0);
    WriteLong(stream, static_cast<int32_t>(LinkLabelHistories.size()));
    for (const AnsiString& line : LinkLabelHistories)
        WriteString(stream, line);
    TDataSheetRecordset::SaveToStream(stream);
}

bool TDataSheet::LoadFromStream(TStream& stream)
{
    // A design read for its thumbnail shows nothing; opened, it says why its sheet is empty.
    const auto refuse = [](const char* reason) {
        if (!ShowingOnly())
            ShowError(Sjis(reason));
        return false;
    };
    // Signature and version are tested before anything is cleared, so a refused stream leaves the
    // sheet as it was. Older versions pass here; the inner records demand their exact version.
    if (ReadString(stream) != kSignature)
        return refuse("ファイルの形式が違うため読み出せません。");
    if (ReadSignedWord(stream) > kRecordVersion)
        return refuse("データのバージョンが違います");
    // The records go before the definitions are replaced, so none is left with values placed by
    // the old fields.
    Clear();
    FieldDefs().LoadFromStream(stream);
    LinkLabelHistories.clear();
    ReadWord(stream);
    const int32_t count = ReadLong(stream);
    CheckCount(stream, count, 4);
    for (int32_t i = 0; i < count; ++i)
        LinkLabelHistories.push_back(ReadString(stream));
    TDataSheetRecordset::LoadFromStream(stream);
    return true;
}

std::unique_ptr<TDataSheet> TDataSheet::CreateDefault()
{
    auto sheet = std::make_unique<TDataSheet>();
    for (int i = 1; i <= 9; ++i) {
        auto def = std::make_unique<TDataSheetFieldDef>();
        def->Name = Sjis("項目") + std::to_string(i);
        sheet->FieldDefs().Add(std::move(def));
    }
    // Added after the fields, as a new record that gets id 1. Text fields without an option are
    // not filled automatically, so it holds no values and each field reads as empty.
    sheet->AddRecord(sheet->CreateRecord(), false);
    return sheet;
}
