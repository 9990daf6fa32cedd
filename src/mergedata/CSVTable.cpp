/*
 * Serves the rows of a TCSVData as dataset records, parsing values only when a field asks for one.
 * Opening loads the data and derives the field definitions from its columns; GetRecord then moves
 * m_position and FillBuffer copies the row's id and line into the record buffer. GetFieldData
 * reads one column out of that line and passes it through ConvertCSVText unless the field is text.
 * Positions are row indexes, while bookmarks and buffers hold row ids, which FindRow turns back
 * into positions.
 */
#include "mergedata/CSVTable.h"

#include "foundation/FormatSettings.h"
#include "platform/NumberText.h"

#include <cctype>
#include <cmath>

namespace {

// A record keeps its line; a field reads its own value from it, so that reading one field of
// every record (the copies, a sort key) parses no other.
struct TCSVRecBuffer : TRecordBuffer {
    std::string Text;
    // Where the fields read so far begin: the line is walked once, however many are read.
    mutable std::vector<uint32_t> FieldStarts;
    int32_t RowId = -1;
    bool Guarded = false; // TCSVData::GetRowText
};

// "24/1/5" reads as "2024/1/5", "75/1/5" as "1975/1/5".
AnsiString WithFourDigitYear(std::string_view text)
{
    // Text without a slash gives npos, which is neither 1 nor 2, so it too comes back unchanged.
    const size_t slash = text.find('/');
    if (slash != 1 && slash != 2)
        return AnsiString(text);
    for (size_t i = 0; i < slash; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return AnsiString(text);
    // One or two digits are certain here, so stoi can neither throw nor overflow.
    const int year = std::stoi(AnsiString(text.substr(0, slash)));
    return std::to_string(year >= 50 ? 1900 + year : 2000 + year) + AnsiString(text.substr(slash));
}

TDateTime DateTimeOf(std::string_view text, TFieldType type)
{
    const AnsiString full = WithFourDigitYear(text);
    // Text without a slash is read as a time alone.
    const TDateTime moment =
        full.find('/') == AnsiString::npos ? StrToTimeFixed(full) : StrToDateTimeFixed(full);
    double whole = 0;
    // The whole part is the day and the fraction the time of day: 45000.75 gives 45000 and 0.75.
    // The fraction takes the sign of the moment, hence the fabs for a time.
    const double fraction = std::modf(moment, &whole);
    if (type == ftDate)
        return whole;
    if (type == ftTime)
        return std::fabs(fraction);
    return moment;
}

// Takes the number as 64 bits so that the limits are tested before anything narrows it: 65536
// fails for ftWord instead of wrapping to 0.
bool InRange(int64_t n, TFieldType type)
{
    switch (type) {
    case ftSmallint:
        return n >= -32768 && n <= 32767;
    case ftWord:
        return n >= 0 && n <= 65535;
    default:
        return n >= INT32_MIN && n <= INT32_MAX;
    }
}

bool BooleanOf(const AnsiString& text)
{
    if (SameTextIgnoringCase(text, "True"))
        return true;
    if (SameTextIgnoringCase(text, "False"))
        return false;
    // Any non-zero number is true; text that is no number leaves by StrToInt64's exception, which
    // ConvertCSVText turns into false.
    return StrToInt64(text) != 0;
}

} // namespace

// The value is assigned only once parsing has succeeded, so a false result leaves it as it was.
bool ConvertCSVText(std::string_view text, TFieldType type, TDataValue& value)
{
    const AnsiString s(text);
    try {
        if (IsIntegerFieldType(type)) {
            const int64_t n = StrToInt64(s);
            if (!InRange(n, type))
                return false;
            value = n;
        } else if (type == ftBoolean) {
            value = BooleanOf(s);
        } else if (type == ftFloat) {
            value = StrToFloat(s);
        } else if (type == ftCurrency || type == ftBCD) {
            // Scaling, rounding and scaling back keeps four decimals: 1.23456 becomes 12345.6,
            // then 12346, then 1.2346.
            value = std::round(StrToFloat(s) * 10000) / 10000;
        } else if (IsDateFieldType(type)) {
            value = DateTimeOf(text, type);
        } else {
            return false;
        }
    } catch (const EConvertError&) {
        return false;
    }
    return true;
}

// --- TCSVTable

TCSVTable::~TCSVTable()
{
    // Closing has to happen in this destructor: in a base class's one, virtual calls would no
    // longer reach the overrides here and m_data would be gone.
    CloseQuietly();
}

void TCSVTable::SetFilename(const AnsiString& filename)
{
    if (filename == m_filename)
        return;
    // Must precede the assignment, since m_data was built from the old name.
    CheckInactive();
    m_filename = filename;
}

void TCSVTable::SetDelimiter(char delimiter)
{
    if (delimiter == m_format.Delimiter)
        return;
    CheckInactive();
    m_format.Delimiter = delimiter;
}

void TCSVTable::SetSeparator(char separator)
{
    if (separator == m_format.Separator)
        return;
    CheckInactive();
    m_format.Separator = separator;
}

void TCSVTable::SetHeaderLine(bool headerLine)
{
    if (headerLine == m_format.HeaderLine)
        return;
    CheckInactive();
    m_format.HeaderLine = headerLine;
}

std::unique_ptr<TRecordBuffer> TCSVTable::AllocRecordBuffer()
{
    return std::make_unique<TCSVRecBuffer>();
}

void TCSVTable::InternalOpen()
{
    // The columns come from m_data, so it is loaded before the field definitions are made.
    m_data = std::make_unique<TCSVData>(m_filename, m_format);
    InternalInitFieldDefs();
    m_position = -1;
}

void TCSVTable::InternalInitFieldDefs()
{
    FieldDefs().Clear();
    std::vector<AnsiString> given;
    for (int i = 0; i < m_data->FieldCount(); ++i)
        given.push_back(m_data->FieldDef(i).Name);
    // Names are made distinct as a set, so they are all collected first. The definitions keep the
    // file's column order, on which GetFieldData relies when it turns a field number into a
    // column.
    const std::vector<AnsiString> names = DistinctFieldNames(given);
    for (int i = 0; i < m_data->FieldCount(); ++i) {
        const TCSVFieldDef& column = m_data->FieldDef(i);
        FieldDefs().Add(names[static_cast<size_t>(i)], column.DataType, column.Size, false);
    }
}

void TCSVTable::FillBuffer(TRecordBuffer& buffer)
{
    auto& record = static_cast<TCSVRecBuffer&>(buffer);
    record.RowId = m_data->RowId(m_position);
    record.Guarded = m_data->GetRowText(m_position, record.Text);
    // The offsets belong to the line the buffer held before; kept, they would make ReadValue start
    // fields at the wrong bytes of the new one.
    record.FieldStarts.clear();
}

bool TCSVTable::TryFillBuffer(TRecordBuffer& buffer)
{
    try {
        FillBuffer(buffer);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// With three rows, gmNext from -1 visits 0, 1 and 2, then stops at 3 with grEOF; gmPrior from 3
// goes back to 2. The bounds are tested before each step, so repeated calls at either end do not
// move further. An empty table gives grEOF in every mode, so doCheck raises nothing for it.
TGetResult TCSVTable::GetRecord(TRecordBuffer& buffer, TGetMode mode, bool doCheck)
{
    const int n = GetRecordCount();
    TGetResult result = TGetResult::grEOF;
    if (n > 0) {
        switch (mode) {
        case TGetMode::gmNext:
            if (m_position < n && ++m_position < n && TryFillBuffer(buffer))
                result = TGetResult::grOK;
            break;
        case TGetMode::gmPrior:
            result = TGetResult::grBOF;
            if (m_position >= 0 && --m_position >= 0 && TryFillBuffer(buffer))
                result = TGetResult::grOK;
            break;
        case TGetMode::gmCurrent:
            result = TGetResult::grError;
            if (m_position >= 0 && m_position < n) {
                // Unlike the other two modes, an exception while filling is passed on to the
                // caller.
                FillBuffer(buffer);
                result = TGetResult::grOK;
            }
            break;
        }
    }
    if (result == TGetResult::grError && doCheck)
        throw EDatabaseError(Sjis("レコードがありません"));
    return result;
}

void TCSVTable::InternalSetToRecord(TRecordBuffer& buffer)
{
    m_position = m_data->FindRow(static_cast<TCSVRecBuffer&>(buffer).RowId);
}

bool TCSVTable::GetFieldData(const TField& field, const TRecordBuffer& buffer, TDataValue& value)
{
    const auto& record = static_cast<const TCSVRecBuffer&>(buffer);
    // Field numbers start at 1, columns at 0. The call may extend FieldStarts although the buffer
    // is const, which is why that member is mutable.
    if (!m_data->ReadValue(record.Text, record.FieldStarts, field.FieldNo() - 1, m_value, record.Guarded))
        return false;
    if (field.DataType() == ftString) {
        value = AnsiString(m_value);
        return true;
    }
    // Text that does not convert gives false, just as a missing value does.
    return ConvertCSVText(m_value, field.DataType(), value);
}

AnsiString TCSVTable::GetBookmarkStr(const TRecordBuffer& buffer)
{
    return std::to_string(static_cast<const TCSVRecBuffer&>(buffer).RowId);
}

void TCSVTable::InternalGotoBookmark(const AnsiString& bookmark)
{
    const int64_t rowId = StrToInt64(bookmark);
    // The range is tested before the cast, because 4294967296 would narrow to 0 and could select a
    // real row.
    m_position = rowId < 0 || rowId > INT32_MAX ? -1 : m_data->FindRow(static_cast<int32_t>(rowId));
}

void TCSVTable::InternalAddRecord(const std::vector<TDataValue>&, bool)
{
    throw Exception(AnsiString("InternalAddRecord Not Supported"));
}

void TCSVTable::InternalDelete()
{
    throw Exception(AnsiString("InternalDelete Not Supported"));
}

void TCSVTable::InternalPost()
{
    throw Exception(AnsiString("InternalPost not supported"));
}

void TCSVTable::SetFieldData(const TField&, const TDataValue&)
{
    throw Exception(AnsiString("setFieldData not supported"));
}
