/*
 * Implements the navigation, field access and value conversion that datasets share, over virtual
 * operations a concrete dataset supplies. Open allocates two record buffers, lets InternalOpen
 * load the source, makes or binds the fields and moves to the first record. A move fetches into
 * the scratch buffer and swaps it with the active one only on success, so a failed move leaves the
 * active record readable. A TField holds no value: its getters read the active buffer through
 * ReadFieldValue each time and convert the result.
 */
#include "platform/DataSet.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace {

AnsiString TwoDigits(int n)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

AnsiString DateText(const TDateTimeParts& p)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d/", p.Year);
    return buffer + TwoDigits(p.Month) + "/" + TwoDigits(p.Day);
}

AnsiString TimeText(const TDateTimeParts& p)
{
    return TwoDigits(p.Hour) + ":" + TwoDigits(p.Minute) + ":" + TwoDigits(p.Second);
}

AnsiString NumberText(TFieldType type, double value)
{
    const TDateTimeParts parts = DecodeDateTime(value);
    switch (type) {
    case ftDate:
        return DateText(parts);
    case ftTime:
        return TimeText(parts);
    case ftDateTime:
        return DateText(parts) + " " + TimeText(parts);
    default:
        return FloatToStr(value);
    }
}

// A read-only view of a field's bytes.
class TBlobReadStream : public TMemoryStream {
public:
    explicit TBlobReadStream(std::vector<uint8_t> bytes) : TMemoryStream(std::move(bytes)) {}
    int64_t Write(const void*, int64_t) override { throw EWriteError(Sjis("BLOBは読み出し専用です")); }
    void SetSize(int64_t) override { throw EWriteError(Sjis("BLOBは読み出し専用です")); }
};

[[noreturn]] void RefuseEditing()
{
    throw EDatabaseError(Sjis("データセットは読み出し専用です"));
}

// The name with its ASCII letters folded as SameTextIgnoringCase compares them (a trail byte
// kept as it is): two names are the same to it exactly when their folded names are equal.
AnsiString CaseFoldedName(std::string_view name)
{
    AnsiString folded(name);
    for (size_t i = 0; i < folded.size(); ++i) {
        const auto c = static_cast<unsigned char>(folded[i]);
        // A trail byte can have the value of an ASCII letter: in 0x83 0x41 the 0x41 would become
        // 0x61 and make another character. A lead byte at the very end only steps the index past
        // the size, which ends the loop.
        if (IsSjisLeadByte(c))
            ++i;
        else
            folded[i] = static_cast<char>(std::tolower(c));
    }
    return folded;
}

} // namespace

bool IsBlobFieldType(TFieldType type)
{
    switch (type) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
        return true;
    default:
        return false;
    }
}

bool IsIntegerFieldType(TFieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc;
}

bool IsFloatFieldType(TFieldType type)
{
    return type == ftFloat || type == ftCurrency || type == ftBCD;
}

bool IsDateFieldType(TFieldType type)
{
    return type == ftDate || type == ftTime || type == ftDateTime;
}

AnsiString DataValueText(TFieldType type, const TDataValue& value)
{
    struct Visitor {
        TFieldType Type;
        AnsiString operator()(std::monostate) const { return AnsiString(); }
        AnsiString operator()(const AnsiString& text) const { return text; }
        AnsiString operator()(int64_t n) const { return std::to_string(n); }
        // Only a double needs the field type: the same number is a date, a time or a plain number
        // depending on it.
        AnsiString operator()(double x) const { return NumberText(Type, x); }
        AnsiString operator()(bool b) const { return b ? "True" : "False"; }
        AnsiString operator()(const TBlobData& bytes) const { return AnsiString(bytes.begin(), bytes.end()); }
    };
    return std::visit(Visitor{type}, value);
}

std::vector<AnsiString> DistinctFieldNames(const std::vector<AnsiString>& names)
{
    // All names are collected first, so that a numbered name cannot take one that stands later in
    // the list: A, A, A1 becomes A, A2, A1.
    std::unordered_set<AnsiString> given;
    for (const AnsiString& name : names)
        given.insert(CaseFoldedName(name));
    std::unordered_set<AnsiString> taken;
    // The number each name tries next: the numbers below it are taken, and stay taken.
    std::unordered_map<AnsiString, int> nextNumber;
    std::vector<AnsiString> distinct;
    distinct.reserve(names.size());
    for (const AnsiString& name : names) {
        const AnsiString folded = CaseFoldedName(name);
        if (taken.insert(folded).second) {
            distinct.push_back(name);
            continue;
        }
        // n refers to the map's entry, so the count carries over to the next duplicate: for A, A,
        // A the second takes A1 and leaves n at 2, where the third starts.
        for (int& n = nextNumber.try_emplace(folded, 1).first->second;; ++n) {
            AnsiString numbered = name + std::to_string(n);
            const AnsiString key = CaseFoldedName(numbered);
            if (!given.count(key) && taken.insert(key).second) {
                distinct.push_back(std::move(numbered));
                ++n;
                break;
            }
        }
    }
    return distinct;
}

// --- TFieldDefs

TFieldDef& TFieldDefs::Add(const AnsiString& name, TFieldType type, int32_t size, bool required)
{
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Required = required;
    def.FieldNo = Count() + 1;
    m_defs.push_back(std::move(def));
    // The reference holds only until the next Add or Clear, since the vector may move its
    // elements.
    return m_defs.back();
}

// --- TField

TField::TField(TDataSet& dataSet, const TFieldDef& def)
    : m_dataSet(dataSet), m_name(def.Name), m_type(def.DataType), m_size(def.Size), m_fieldNo(def.FieldNo)
{
}

void TField::Bind(const TFieldDef& def)
{
    m_fieldNo = def.FieldNo;
    m_size = def.Size;
}

TDataValue TField::Value() const
{
    TDataValue value;
    if (!m_dataSet.ReadFieldValue(*this, value))
        value = std::monostate();
    return value;
}

bool TField::IsNull() const
{
    return std::holds_alternative<std::monostate>(Value());
}

AnsiString TField::AsString() const
{
    return DataValueText(m_type, Value());
}

int64_t TField::AsInteger() const
{
    const TDataValue value = Value();
    if (const auto* n = std::get_if<int64_t>(&value))
        return *n;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (const auto* x = std::get_if<double>(&value))
        return std::llround(*x);
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    if (std::holds_alternative<std::monostate>(value))
        return 0;
    return StrToInt64(DataValueText(m_type, value));
}

double TField::AsFloat() const
{
    const TDataValue value = Value();
    if (const auto* x = std::get_if<double>(&value))
        return *x;
    if (const auto* n = std::get_if<int64_t>(&value))
        return static_cast<double>(*n);
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    if (std::holds_alternative<std::monostate>(value))
        return 0;
    return StrToFloat(DataValueText(m_type, value));
}

bool TField::AsBoolean() const
{
    const TDataValue value = Value();
    if (const auto* b = std::get_if<bool>(&value))
        return *b;
    if (const auto* n = std::get_if<int64_t>(&value))
        return *n != 0;
    if (std::holds_alternative<std::monostate>(value))
        return false;
    const AnsiString text = DataValueText(m_type, value);
    if (SameTextIgnoringCase(text, "True"))
        return true;
    if (SameTextIgnoringCase(text, "False"))
        return false;
    throw EConvertError("'" + text + Sjis("' は正しいブール値ではありません"));
}

// A double is taken as a date-time whatever the field's type; a value of another kind, text
// included, is not parsed but raises.
TDateTime TField::AsDateTime() const
{
    const TDataValue value = Value();
    if (const auto* x = std::get_if<double>(&value))
        return *x;
    if (std::holds_alternative<std::monostate>(value))
        return 0;
    throw EConvertError("'" + DataValueText(m_type, value) + Sjis("' は正しい日付ではありません"));
}

// --- TDataSet

TDataSet::~TDataSet() = default;

// Opening an open dataset does nothing. The fields come after InternalOpen because that call fills
// the definitions they are made from. m_open is set only once all of this has succeeded, and
// before First, whose CheckActive would raise otherwise.
void TDataSet::Open()
{
    if (m_open)
        return;
    try {
        m_activeBuffer = AllocRecordBuffer();
        m_scratchBuffer = AllocRecordBuffer();
        InternalOpen();
        if (m_fields.empty())
            CreateFields();
        else if (!m_defaultFields)
            BindFields();
    } catch (...) {
        // The failure may have come before or after the source was opened, so the cursor is asked
        // first. Once the inner handler has ended, the bare throw below passes on the original
        // exception.
        try {
            if (IsCursorOpen())
                InternalClose();
        } catch (...) {
            // The open's own failure is the one to report.
        }
        DestroyFields();
        m_activeBuffer.reset();
        m_scratchBuffer.reset();
        throw;
    }
    m_open = true;
    First();
}

// The state is cleared before InternalClose, so if that raises, the dataset already counts as
// closed and empty. Default fields are destroyed here: a pointer or reference to one is dead
// afterwards, while fields from AddField live on.
void TDataSet::Close()
{
    if (!m_open)
        return;
    m_open = false;
    m_activeHasRecord = false;
    m_bof = m_eof = true;
    DestroyFields();
    m_activeBuffer.reset();
    m_scratchBuffer.reset();
    InternalClose();
}

void TDataSet::CloseQuietly() noexcept
{
    try {
        Close();
    } catch (...) {
    }
}

// A skipped definition leaves a gap in the numbering, as a field keeps its definition's FieldNo:
// for string, unknown, integer there are two fields, numbered 1 and 3.
void TDataSet::CreateFields()
{
    DestroyFields();
    for (int i = 0; i < m_fieldDefs.Count(); ++i)
        if (m_fieldDefs[i].DataType != ftUnknown && m_fieldDefs[i].DataType < kFieldTypeCount)
            m_fields.push_back(std::make_unique<TField>(*this, m_fieldDefs[i]));
    m_defaultFields = !m_fields.empty();
}

void TDataSet::DestroyFields()
{
    if (m_defaultFields)
        m_fields.clear();
    m_defaultFields = false;
}

TField& TDataSet::AddField(const AnsiString& name, TFieldType type)
{
    CheckInactive();
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    m_fields.push_back(std::make_unique<TField>(*this, def));
    return *m_fields.back();
}

void TDataSet::BindFields()
{
    for (const auto& field : m_fields) {
        int i = 0;
        while (i < m_fieldDefs.Count() && !SameTextIgnoringCase(m_fieldDefs[i].Name, field->FieldName()))
            ++i;
        if (i == m_fieldDefs.Count())
            throw EDatabaseError(Sjis("項目「") + field->FieldName() + Sjis("」が見つかりません"));
        field->Bind(m_fieldDefs[i]);
    }
}

TField* TDataSet::FindField(const AnsiString& name) const
{
    for (const auto& field : m_fields)
        if (SameTextIgnoringCase(field->FieldName(), name))
            return field.get();
    return nullptr;
}

void TDataSet::CheckActive() const
{
    if (!m_open)
        throw EDatabaseError(Sjis("データセットが閉じているため、この操作は実行できません"));
}

void TDataSet::CheckInactive() const
{
    if (m_open)
        throw EDatabaseError(Sjis("データセットが開かれているため、この操作は実行できません"));
}

// After a failed fetch the cursor is past an end while the active buffer still holds its record.
// Putting the cursor back first makes the next move start there: with three records, a failed Next
// on the third and then Prior gives the second.
void TDataSet::SyncCursor()
{
    if (!m_inSync && m_activeHasRecord)
        InternalSetToRecord(*m_activeBuffer);
    m_inSync = true;
}

bool TDataSet::Fetch(TGetMode mode)
{
    SyncCursor();
    if (GetRecord(*m_scratchBuffer, mode, false) != TGetResult::grOK) {
        m_inSync = false;
        return false;
    }
    std::swap(m_activeBuffer, m_scratchBuffer);
    m_activeHasRecord = true;
    return true;
}

// m_inSync is set so that SyncCursor does not pull the cursor back to the old record after
// InternalFirst. With no records the fetch fails and Bof and Eof are both true, which is what
// IsEmpty tests.
void TDataSet::First()
{
    CheckActive();
    InternalFirst();
    m_inSync = true;
    m_activeHasRecord = false;
    m_bof = true;
    m_eof = !Fetch(TGetMode::gmNext);
    if (m_eof)
        m_activeHasRecord = false;
}

// Mirror of First, fetching backwards from the end. Eof is already true here with the last record
// active, while a Next that reaches that record leaves Eof false.
void TDataSet::Last()
{
    CheckActive();
    InternalLast();
    m_inSync = true;
    m_activeHasRecord = false;
    m_eof = true;
    m_bof = !Fetch(TGetMode::gmPrior);
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

// An end flag is set by a fetch that fails, not by reaching the outermost record, so a loop of
// Next until Eof still handles the last one. On the fourth of five records MoveBy(3) reaches the
// fifth, fails once, sets Eof and returns 1.
int TDataSet::MoveBy(int distance)
{
    CheckActive();
    int moved = 0;
    while (distance > 0 && !m_eof) {
        if (Fetch(TGetMode::gmNext)) {
            m_bof = false;
            ++moved;
            --distance;
        } else {
            m_eof = true;
        }
    }
    while (distance < 0 && !m_bof) {
        if (Fetch(TGetMode::gmPrior)) {
            m_eof = false;
            --moved;
            ++distance;
        } else {
            m_bof = true;
        }
    }
    return moved;
}

int TDataSet::RecordCount()
{
    CheckActive();
    return GetRecordCount();
}

AnsiString TDataSet::Bookmark()
{
    CheckActive();
    return m_activeHasRecord ? GetBookmarkStr(*m_activeBuffer) : AnsiString();
}

void TDataSet::SetBookmark(const AnsiString& bookmark)
{
    CheckActive();
    InternalGotoBookmark(bookmark);
    if (GetRecord(*m_scratchBuffer, TGetMode::gmCurrent, true) != TGetResult::grOK)
        throw EDatabaseError(Sjis("レコードがありません"));
    std::swap(m_activeBuffer, m_scratchBuffer);
    m_activeHasRecord = true;
    m_inSync = true;
    // Both are false even when the bookmark is of the first or last record; the next failed move
    // sets the one for its direction.
    m_bof = m_eof = false;
}

bool TDataSet::ReadFieldValue(const TField& field, TDataValue& value)
{
    // These cases read as null, not as an error: a closed dataset, no active record, or a field of
    // another dataset.
    if (!m_open || !m_activeHasRecord || &field.DataSet() != this)
        return false;
    return GetFieldData(field, *m_activeBuffer, value);
}

void TDataSet::AppendRecord(const std::vector<TDataValue>& values)
{
    CheckActive();
    InternalAddRecord(values, true);
}

void TDataSet::Delete()
{
    CheckActive();
    InternalDelete();
}

void TDataSet::Post()
{
    CheckActive();
    InternalPost();
}

void TDataSet::SetFieldValue(const TField& field, const TDataValue& value)
{
    CheckActive();
    SetFieldData(field, value);
}

void TDataSet::InternalAddRecord(const std::vector<TDataValue>&, bool)
{
    RefuseEditing();
}

void TDataSet::InternalDelete()
{
    RefuseEditing();
}

void TDataSet::InternalPost()
{
    RefuseEditing();
}

void TDataSet::SetFieldData(const TField&, const TDataValue&)
{
    RefuseEditing();
}

std::unique_ptr<TStream> TDataSet::CreateBlobStream(const TField& field)
{
    if (!field.IsBlob())
        throw EDatabaseError(Sjis("項目「") + field.FieldName() + Sjis("」はBLOB項目ではありません"));
    TDataValue value;
    std::vector<uint8_t> bytes;
    // The stream gets its own bytes, so it stays usable after the cursor moves or the dataset
    // closes. A value that is null or of another kind gives an empty stream.
    if (ReadFieldValue(field, value)) {
        if (const auto* text = std::get_if<AnsiString>(&value))
            bytes.assign(text->begin(), text->end());
        else if (auto* blob = std::get_if<TBlobData>(&value))
            bytes = std::move(*blob);
    }
    return std::make_unique<TBlobReadStream>(std::move(bytes));
}
