/*
 * Shows the extracted records of a data sheet as a read-only dataset. A buffer holds a record's id
 * instead of its values, so GetFieldData finds the record in the sheet again at each read and
 * returns what the sheet holds at that moment. The cursor is a position among the extracted
 * records, while bookmarks are ids, and PositionOfId leads from one to the other. This lets the
 * sheet change while the dataset is open: a deleted record reads as null, and the cursor is drawn
 * back within the new count.
 */
#include "mergedata/DSDataSet.h"

#include "foundation/JapaneseText.h"
#include "mergedata/DataSheet.h"
#include "platform/NumberText.h"

#include <limits>

namespace {

constexpr int32_t kStringSize = 255;

// The id names the record; the position is a hint that saves a search while the sheet has not
// changed. HasRecord tells a filled buffer from a new one, whose id of 0 means nothing.
struct TDSRecBuffer : TRecordBuffer {
    int32_t Id = 0;
    int Position = -1; // where the record was when fetched
    bool HasRecord = false;
};

// The first bytes of the text up to a NUL, at most limit of them, ending on a character.
AnsiString TextBeforeNulOnCharacter(const AnsiString& text, size_t limit)
{
    const size_t end = std::min(text.find('\0'), text.size());
    size_t cut = 0;
    while (cut < end) {
        const size_t width = IsSjisLeadByte(static_cast<unsigned char>(text[cut])) ? 2 : 1;
        // A two-byte character that would cross the limit is left out whole: with 254 bytes taken
        // and a limit of 255, it would need 256. A lead byte at the very end of the text is
        // dropped in the same way.
        if (cut + width > std::min(end, limit))
            break;
        cut += width;
    }
    return text.substr(0, cut);
}

int64_t StoredInteger(const AnsiString& text)
{
    try {
        const int64_t n = StrToInt64(text);
        // Text that is no number and numbers outside 32 bits read as 0, not as null: "2147483648"
        // gives 0.
        return n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max() ? 0 : n;
    } catch (const EConvertError&) {
        return 0;
    }
}

[[noreturn]] void NotSupported(const char* what)
{
    throw Exception(AnsiString(what) + " Not Supported");
}

} // namespace

TFieldType DataSheetFieldType(uint8_t kind)
{
    // The remainder ignores the top bit of the kind, so 128 is treated like 0. Kinds below 10
    // without a case of their own are text, and those from 10 up are unknown.
    switch (kind % 128) {
    case dfkMemo:
        return ftMemo;
    case dfkImage:
        return ftBlob;
    case dfkInteger:
        return ftInteger;
    default:
        return kind % 128 >= 10 ? ftUnknown : ftString;
    }
}

TDSDataSet::~TDSDataSet()
{
    CloseQuietly();
    m_database = nullptr;
}

void TDSDataSet::SetDatabase(TDSDatabase* database)
{
    // Setting the same database again is accepted while open; a different one raises.
    if (database == m_database)
        return;
    CheckInactive();
    m_database = database;
}

std::unique_ptr<TRecordBuffer> TDSDataSet::AllocRecordBuffer()
{
    return std::make_unique<TDSRecBuffer>();
}

void TDSDataSet::InternalOpen()
{
    // A result other than Found clears m_source before raising, so a failed open leaves no sheet
    // behind and GetRecordCount returns 0.
    switch (OpenSource()) {
    case TDSOpenResult::Found:
        break;
    case TDSOpenResult::WrongFormat:
        m_source = nullptr;
        throw EDatabaseError(Sjis("ファイル形式が不正です。"));
    case TDSOpenResult::NothingToOpen:
    case TDSOpenResult::Missing:
        // An open dataset without a sheet would leave its readers nothing to read.
        m_source = nullptr;
        throw EDatabaseError(Sjis("ファイルがありません。"));
    }
    InternalInitFieldDefs();
    m_cursor = -1;
}

void TDSDataSet::InternalInitFieldDefs()
{
    FieldDefs().Clear();
    const TDataSheetFieldDefs& defs = m_source->FieldDefs();
    for (int i = 0; i < defs.Count(); ++i) {
        const TDataSheetFieldDef& def = defs.GetFieldDef(i);
        const TFieldType type = DataSheetFieldType(def.Kind);
        // Definitions follow the sheet's order, which lets ReadValue use the field number less one
        // as the sheet's index. The string size is the same limit ReadValue cuts to.
        FieldDefs().Add(def.Name, type, type == ftString ? kStringSize : 0, false);
    }
}

int TDSDataSet::GetRecordCount()
{
    return m_source ? m_source->ExtractedCount() : 0;
}

void TDSDataSet::FillBuffer(TRecordBuffer& buffer)
{
    auto& rec = static_cast<TDSRecBuffer&>(buffer);
    // m_cursor must lie on a record here; GetRecord calls this only after a grOK result.
    rec.Id = m_source->GetExtractedRecord(m_cursor).Id;
    rec.Position = m_cursor;
    rec.HasRecord = true;
}

TGetResult TDSDataSet::GetRecord(TRecordBuffer& buffer, TGetMode mode, bool doCheck)
{
    const int count = GetRecordCount();
    if (count == 0)
        return TGetResult::grEOF;
    // Records the grid deleted meanwhile: the cursor stays within the sheet's ends.
    m_cursor = std::min(m_cursor, count);
    TGetResult result = TGetResult::grError;
    // The cursor runs from -1 to the count. If it stands on 4 of 5 records and two are deleted, it
    // is drawn back to 3, past the end: gmNext then gives grEOF and gmPrior the record at 2.
    switch (mode) {
    case TGetMode::gmNext:
        if (m_cursor < count)
            ++m_cursor;
        result = m_cursor < count ? TGetResult::grOK : TGetResult::grEOF;
        break;
    case TGetMode::gmPrior:
        if (m_cursor >= 0)
            --m_cursor;
        result = m_cursor >= 0 ? TGetResult::grOK : TGetResult::grBOF;
        break;
    case TGetMode::gmCurrent:
        result = m_cursor >= 0 && m_cursor < count ? TGetResult::grOK : TGetResult::grError;
        break;
    }
    if (result == TGetResult::grOK)
        FillBuffer(buffer);
    else if (result == TGetResult::grError && doCheck)
        throw EDatabaseError(Sjis("レコードがありません"));
    return result;
}

int TDSDataSet::PositionOfId(int32_t id, int hint) const
{
    const int count = m_source ? m_source->ExtractedCount() : 0;
    // The hint counts only if the record there still has the id, since deletions shift positions.
    // A hint of -1 goes straight to the search, which takes time in proportion to the sheet.
    if (hint >= 0 && hint < count && m_source->GetExtractedRecord(hint).Id == id)
        return hint;
    for (int i = 0; i < count; ++i)
        if (m_source->GetExtractedRecord(i).Id == id)
            return i;
    return -1;
}

// Gives null for a buffer never filled and for a record no longer among the extracted ones. The
// pointer leads into the sheet itself, so use it at once and do not keep it across changes to the
// sheet.
TDataSheetRecord* TDSDataSet::BufferRecord(const TRecordBuffer& buffer) const
{
    const auto& rec = static_cast<const TDSRecBuffer&>(buffer);
    if (!rec.HasRecord)
        return nullptr;
    const int position = PositionOfId(rec.Id, rec.Position);
    return position < 0 ? nullptr : &m_source->GetExtractedRecord(position);
}

TDataValue TDSDataSet::ReadValue(const TField& field, const TDataSheetRecord& record) const
{
    const int i = field.FieldNo() - 1;
    switch (field.DataType()) {
    case ftString:
        // Text fields show the formatted string, while integers and memos take the stored value.
        // Memos are not cut.
        return TextBeforeNulOnCharacter(record.GetFormatString(i), kStringSize);
    case ftInteger:
        return StoredInteger(record.GetValue(i));
    case ftMemo:
        return record.GetValue(i);
    case ftBlob: {
        const TDataSheetImage* image = record.GetImageValue(i);
        // A missing image gives an empty blob, so an image field of an existing record is not
        // null.
        return image ? TBlobData(*image) : TBlobData();
    }
    default:
        return {};
    }
}

bool TDSDataSet::GetFieldData(const TField& field, const TRecordBuffer& buffer, TDataValue& value)
{
    // An exception from the sheet makes the value read as null instead of stopping whoever is
    // going through the records.
    try {
        const TDataSheetRecord* record = BufferRecord(buffer);
        if (!record)
            return false;
        value = ReadValue(field, *record);
        return !std::holds_alternative<std::monostate>(value);
    } catch (const Exception&) {
        return false;
    }
}

AnsiString TDSDataSet::GetBookmarkStr(const TRecordBuffer& buffer)
{
    // The id still finds the record after others before it are deleted, which a position would
    // not.
    return std::to_string(static_cast<const TDSRecBuffer&>(buffer).Id);
}

void TDSDataSet::InternalGotoBookmark(const AnsiString& bookmark)
{
    int position = -1;
    try {
        const int64_t id = StrToInt64(bookmark);
        if (id >= std::numeric_limits<int32_t>::min() && id <= std::numeric_limits<int32_t>::max())
            position = PositionOfId(static_cast<int32_t>(id), -1);
    } catch (const EConvertError&) {
    }
    // Text that is no number, an id outside 32 bits and a record that is gone all raise here,
    // before m_cursor is touched, so a failed jump leaves the cursor where it was.
    if (position < 0)
        throw Exception(AnsiString("InternalGotoBookmark Not seek record"));
    m_cursor = position;
}

void TDSDataSet::InternalSetToRecord(TRecordBuffer& buffer)
{
    // Going through the id finds the record even if it has moved since the fetch, and raises if it
    // has been deleted.
    InternalGotoBookmark(GetBookmarkStr(buffer));
}

void TDSDataSet::InternalAddRecord(const std::vector<TDataValue>&, bool)
{
    NotSupported("InternalAddRecord");
}

void TDSDataSet::InternalDelete()
{
    NotSupported("InternalDelete");
}

void TDSDataSet::InternalPost()
{
    NotSupported("InternalPost");
}

void TDSDataSet::SetFieldData(const TField&, const TDataValue&)
{
    NotSupported("SetFieldData");
}
