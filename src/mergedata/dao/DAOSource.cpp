/*
 * Turns what the table readers find in a file into the program's own values: Shift-JIS texts,
 * moments as TDateTime, and whole tables held in memory. The text conversions share one path,
 * which notes a value in the caller's TTextChanges when its characters changed. A reader hands
 * those notes on with its fields and rows to the stored table, which then answers by record number
 * without the file.
 */
#include "mergedata/dao/DAOSource.h"

#include "platform/Exceptions.h"

#include <charconv>

namespace {

AnsiString Noted(TSjisConversion conversion, TTextChanges& changes, const AnsiString& field, int64_t record)
{
    // Records count from 0 here but from 1 in the note, so record 0 is noted as 1.
    if (conversion.Changed)
        changes.Note(field, record + 1);
    return std::move(conversion.Text);
}

} // namespace

AnsiString RecordTextToSjis(std::string_view utf8, TTextChanges& changes, const AnsiString& field, int64_t record)
{
    return Noted(ForeignUtf8ToSjis(utf8), changes, field, record);
}

AnsiString RecordTextToSjis(const QString& text, TTextChanges& changes, const AnsiString& field, int64_t record)
{
    return Noted(ForeignTextToSjis(text), changes, field, record);
}

AnsiString RecordBytesToSjis(std::string_view bytes, const char* codePage, TTextChanges& changes,
                             const AnsiString& field, int64_t record)
{
    // Without a code page the bytes are kept as they are, and no change is noted.
    if (!codePage)
        return AnsiString(bytes);
    return Noted(CodePageTextToSjis(bytes, codePage), changes, field, record);
}

void RefuseTable(const AnsiString& name, const char* reasonUtf8)
{
    throw EDatabaseError(name + Sjis(" - データベースをオープンできません\r") + Sjis(reasonUtf8));
}

AnsiString CutOnCharacter(AnsiString text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    // Walks from the start because a trail byte can look like a lead byte: two double-byte
    // characters cut at 3 leave 2 bytes.
    size_t end = 0;
    while (end < text.size()) {
        const size_t length = IsSjisLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        if (end + length > limit)
            break;
        end += length;
    }
    text.resize(end);
    return text;
}

TDateTime DateOfDayNumber(int64_t days)
{
    // Day 693594 is 1899-12-30, day zero of TDateTime.
    return static_cast<TDateTime>(days - 693594);
}

TDateTime DateOfJulianDay(int64_t julianDay)
{
    return static_cast<TDateTime>(julianDay - 2415019);
}

TDateTime MomentOfDay(TDateTime day, double timeOfDay)
{
    // Day -1 at 0.25 is -1.25; adding would give -0.75, a time on day zero.
    return day < 0 ? day - timeOfDay : day + timeOfDay;
}

namespace {

void (*g_progressHandler)() = nullptr;

} // namespace

void ReportDAOReadProgress()
{
    if (g_progressHandler)
        g_progressHandler();
}

void SetDAOReadProgressHandler(void (*handler)())
{
    g_progressHandler = handler;
}

// --- TStoredTableReader

TStoredTableReader::TStoredTableReader(std::vector<TDAOField> fields, TRowTable rows, TTextChanges changes)
    : m_rows(std::move(rows))
{
    // These members belong to the base class, so the initialiser list cannot set them.
    m_fields = std::move(fields);
    m_textChanges = std::move(changes);
}

void TStoredTableReader::ReadRecord(int n, std::vector<TDataValue>& values)
{
    if (n < 0 || n >= RecordCount())
        throw EDatabaseError(Sjis("レコードがありません"));
    values.clear();
    for (int c = 0; c < m_rows.ColumnCount(); ++c)
        values.push_back(m_rows.Cell(n, c));
}

namespace {

bool ReadInt(std::string_view text, size_t at, size_t length, int& value)
{
    if (at + length > text.size())
        return false;
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, begin + length, value);
    // Every character must be used: "1:" fails although it starts with a number.
    return error == std::errc() && end == begin + length;
}

} // namespace

TDataValue MomentOfText(std::string_view text)
{
    TDateTimeParts parts;
    bool ok = true;
    size_t time = 0;
    if (text.size() >= 10 && text[4] == '-') {
        ok = ReadInt(text, 0, 4, parts.Year) && ReadInt(text, 5, 2, parts.Month) && ReadInt(text, 8, 2, parts.Day);
        // The time starts after the ten date characters and one separator, which is not checked.
        time = 11;
    }
    // A date with fewer than eight characters of time after it counts as a date alone.
    if (ok && text.size() >= time + 8)
        ok = ReadInt(text, time, 2, parts.Hour) && ReadInt(text, time + 3, 2, parts.Minute) &&
             ReadInt(text, time + 6, 2, parts.Second);
    else if (time == 0)
        ok = false;
    TDateTime moment = 0;
    if (!ok || !EncodeDateTime(parts, moment))
        return {};
    return moment;
}
