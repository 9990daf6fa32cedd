/*
 * Presents a table read through a DAO reader as a read-only dataset with a movable cursor. Opening
 * obtains a reader from CreateRecordset, builds the field definitions from its fields and parks
 * the cursor before the first record. From then on GetRecord moves m_position and fills a buffer
 * with raw values, and GetFieldData converts a value when a field is asked for. The definitions
 * keep the reader's field order, so a field number less one indexes the buffer's values. The
 * dataset and its database point at each other without ownership, so a change of database has to
 * update both sides.
 */
#include "mergedata/DAODataSet.h"

#include "mergedata/MergeRecordLimit.h"

#include <algorithm>
#include <cmath>
#include <charconv>

// The auto-increment attribute is looked at for dbLong alone. A byte shares the 16-bit type, where
// its 0 to 255 fit.
TFieldType DAOFieldType(const TDAOField& field)
{
    switch (field.Type) {
    case dbBoolean:
        return ftBoolean;
    case dbByte:
    case dbInteger:
        return ftSmallint;
    case dbLong:
        return (field.Attributes & dbAutoIncrField) ? ftAutoInc : ftInteger;
    case dbCurrency:
        return ftCurrency;
    case dbSingle:
    case dbDouble:
    case dbFloat:
        return ftFloat;
    case dbDate:
        return ftDate;
    case dbText:
        return ftString;
    case dbLongBinary:
        return ftBlob;
    case dbMemo:
        return ftMemo;
    case dbTime:
        return ftTime;
    case dbTimeStamp:
        return ftDateTime;
    default:
        return ftUnknown;
    }
}

// Both # signs go with the address, and only the first address is removed. Without a closing # the
// end of the address is unknown, so the text stays whole.
AnsiString WithoutHyperlinkAddress(AnsiString text)
{
    const size_t address = text.find("#http://");
    if (address == AnsiString::npos)
        return text;
    const size_t close = text.find('#', address + 1);
    if (close == AnsiString::npos)
        return text;
    text.erase(address, close + 1 - address);
    return text;
}

namespace {

// The data a table was read from, for its note (TTextChanges::Announce). A file written anew
// with other values makes another note, which is told.
std::string SourceOfTable(const AnsiString& database, const AnsiString& table)
{
    return "dao:" + database + '|' + table;
}


// The value as the platform type gives it; null when it does not convert.
TDataValue Converted(TFieldType type, const TDataValue& value)
{
    // The value holds one alternative at a time, so at most one of these pointers is set, and none
    // for a null, a text or a blob.
    const auto* integer = std::get_if<int64_t>(&value);
    const auto* number = std::get_if<double>(&value);
    const auto* flag = std::get_if<bool>(&value);
    switch (type) {
    case ftString:
    case ftMemo:
        return std::holds_alternative<AnsiString>(value) ? value : TDataValue();
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
        if (integer)
            return *integer;
        // The bound keeps llround inside the 64-bit range, which ends near 9.22e18; infinities and
        // NaN become null. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        if (number && std::isfinite(*number) && std::fabs(*number) < 9.2e18)
            return static_cast<int64_t>(std::llround(*number));
        // True becomes -1, the number Access uses for it.
        return flag ? TDataValue(int64_t(*flag ? -1 : 0)) : TDataValue();
    case ftBoolean:
        if (flag)
            return *flag;
        return integer ? TDataValue(*integer != 0) : number ? TDataValue(*number != 0) : TDataValue();
    case ftFloat:
    case ftCurrency:
        return integer ? TDataValue(static_cast<double>(*integer)) : number ? value : TDataValue();
    case ftDate:
        // A date-time counts days, with the time of day as the fraction: 45000.75 gives the date
        // 45000 here and the time 0.75 below. Truncating toward zero and dropping the sign keep
        // this right before day zero, where -1.25 means day -1 at 0.25.
        return number ? TDataValue(std::trunc(*number)) : TDataValue();
    case ftTime:
        return number ? TDataValue(std::fabs(*number - std::trunc(*number))) : TDataValue();
    case ftDateTime:
        return number ? value : TDataValue();
    case ftBlob:
        return std::holds_alternative<TBlobData>(value) ? value : TDataValue();
    default:
        return {};
    }
}

} // namespace

// --- TDAODataSet

TDAODataSet::~TDAODataSet()
{
    // Closing happens here because this class's overrides can no longer be reached once the base
    // destructor runs. Detaching then keeps the database from holding a dangling pointer;
    // m_database is already null if the database was destroyed first.
    CloseQuietly();
    if (m_database)
        m_database->Detach(this);
}

void TDAODataSet::SetDatabase(TDAODatabase* database)
{
    // This check comes before the comparison, so even setting the same database again raises while
    // the dataset is open.
    CheckInactive();
    if (database == m_database)
        return;
    if (m_database)
        m_database->Detach(this);
    m_database = database;
    if (m_database)
        m_database->Attach(this);
}

void TDAODataSet::InternalOpen()
{
    if (!m_database)
        throw EDatabaseError(Sjis("Databaseの指定がありません"));
    if (!m_database->Connected())
        throw EDatabaseError(Sjis("Databaseが未接続です"));
    // The reader must be in place before the definitions are built, since they are read from it.
    // It also makes IsCursorOpen true.
    m_recordset = CreateRecordset();
    InternalInitFieldDefs();
    m_position = -1;
}

void TDAODataSet::InternalClose()
{
    m_recordset.reset();
}

void TDAODataSet::InternalInitFieldDefs()
{
    FieldDefs().Clear();
    const std::vector<TDAOField>& fields = m_recordset->Fields();
    if (fields.size() > static_cast<size_t>(kMaxMergeFields))
        throw EDatabaseError(TooManyFieldsMessage());
    std::vector<AnsiString> given;
    for (const TDAOField& field : fields)
        given.push_back(field.Name);
    // The names come back in the order given, one per field, so names[i] belongs to fields[i].
    const std::vector<AnsiString> names = DistinctFieldNames(given);
    for (size_t i = 0; i < fields.size(); ++i) {
        const TFieldType type = DAOFieldType(fields[i]);
        // Only text fields carry a size; a reader that reports none gets 255.
        const int32_t size = type == ftString ? (fields[i].Size > 0 ? fields[i].Size : 255) : 0;
        FieldDefs().Add(names[i], type, size, fields[i].Required);
    }
}

bool TDAODataSet::FillBuffer(TRecordBuffer& buffer)
{
    auto& record = static_cast<TRecBuffer&>(buffer);
    // The bookmark is the zero-based record number as decimal text, so it stays valid for as long
    // as the table's numbering does.
    record.Bookmark = std::to_string(m_position);
    m_recordset->ReadRecord(m_position, record.Values);
    return true;
}

bool TDAODataSet::TryFillBuffer(TRecordBuffer& buffer)
{
    // A record that does not read ends the move, as the end of the data would.
    try {
        // Moves come through here, while gmCurrent calls FillBuffer directly and lets the reader's
        // exception reach the caller.
        return FillBuffer(buffer);
    } catch (const Exception&) {
        return false;
    }
}

// m_position runs from -1, before the first record, to the count, after the last. With 3 records,
// gmNext from 2 goes to 3 and returns grEOF, a further gmNext stays at 3, and gmPrior returns to
// 2. An empty table answers grEOF in every mode.
TGetResult TDAODataSet::GetRecord(TRecordBuffer& buffer, TGetMode mode, bool doCheck)
{
    const int count = GetRecordCount();
    if (count <= 0)
        return TGetResult::grEOF;
    TGetResult result = TGetResult::grError;
    switch (mode) {
    case TGetMode::gmNext:
        result = TGetResult::grEOF;
        // The increment happens before the read, so after a record that fails to read the cursor
        // stands on it and the following gmNext tries the one after.
        if (m_position < count && ++m_position < count && TryFillBuffer(buffer))
            result = TGetResult::grOK;
        break;
    case TGetMode::gmPrior:
        result = TGetResult::grBOF;
        if (m_position >= 0 && --m_position >= 0 && TryFillBuffer(buffer))
            result = TGetResult::grOK;
        break;
    case TGetMode::gmCurrent:
        if (m_position >= 0 && m_position < count && FillBuffer(buffer))
            result = TGetResult::grOK;
        break;
    }
    // Only gmCurrent can leave grError, so doCheck has no effect on the moves.
    if (result == TGetResult::grError && doCheck)
        throw EDatabaseError(Sjis("レコードがありません"));
    return result;
}

void TDAODataSet::InternalSetToRecord(TRecordBuffer& buffer)
{
    InternalGotoBookmark(static_cast<TRecBuffer&>(buffer).Bookmark);
}

bool TDAODataSet::GetFieldData(const TField& field, const TRecordBuffer& buffer, TDataValue& value)
{
    const auto& values = static_cast<const TRecBuffer&>(buffer).Values;
    const int index = field.FieldNo() - 1;
    if (index < 0 || index >= static_cast<int>(values.size()))
        return false;
    // The buffer keeps the raw value and the conversion is repeated at each read. One that does
    // not convert becomes null, and the method then returns false.
    value = Converted(field.DataType(), values[static_cast<size_t>(index)]);
    if (field.DataType() == ftMemo) {
        // The address is removed before the cut, so the limit counts only text that is kept.
        if (auto* text = std::get_if<AnsiString>(&value))
            *text = CutOnCharacter(WithoutHyperlinkAddress(std::move(*text)), kDAOMemoLimit);
    }
    return !std::holds_alternative<std::monostate>(value);
}

AnsiString TDAODataSet::GetBookmarkStr(const TRecordBuffer& buffer)
{
    return static_cast<const TRecBuffer&>(buffer).Bookmark;
}

void TDAODataSet::InternalGotoBookmark(const AnsiString& bookmark)
{
    int record = -1;
    const char* end = bookmark.data() + bookmark.size();
    const auto [stop, error] = std::from_chars(bookmark.data(), end, record);
    // The whole text must be a number inside the table. Anything else, such as "12x", an empty
    // text or a number past the last record, puts the cursor before the first record without
    // raising.
    m_position = error == std::errc() && stop == end && record >= 0 && record < GetRecordCount() ? record : -1;
}

void TDAODataSet::InternalAddRecord(const std::vector<TDataValue>&, bool)
{
    throw Exception(AnsiString("InternalAddRecord Not Supported"));
}

void TDAODataSet::InternalDelete()
{
    throw Exception(AnsiString("InternalDelete Not Supported"));
}

void TDAODataSet::InternalPost()
{
    throw Exception(AnsiString("InternalPost Not Supported"));
}

void TDAODataSet::SetFieldData(const TField&, const TDataValue&)
{
    throw Exception(AnsiString("SetFieldData Not Supported"));
}

// --- TDAOTable

void TDAOTable::SetTableName(const AnsiString& name)
{
    // Setting the same name again is accepted even while the table is open, because this test
    // precedes CheckInactive.
    if (name == m_tableName)
        return;
    CheckInactive();
    m_tableName = name;
}

std::unique_ptr<TDAOTableReader> TDAOTable::CreateRecordset()
{
    if (m_tableName.empty())
        throw EDatabaseError(Sjis("テーブル名が指定されていません"));
    // HasTable leaves out system objects, so a system table is refused here as if it did not
    // exist.
    if (!Database()->HasTable(m_tableName))
        throw EDatabaseError(Sjis("テーブル「") + m_tableName + Sjis("」がありません"));
    auto table = Database()->Source().OpenTable(m_tableName);
    table->TextChanges().Announce(m_tableName, SourceOfTable(Database()->DBName(), m_tableName));
    // This runs at each open; TellOnce keeps the same note from being shown again during one
    // connection.
    if (!table->ReadNote().empty())
        Database()->TellOnce(table->ReadNote());
    return table;
}
