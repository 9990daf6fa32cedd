#include "mergedata/CSVLineWalkers.h"

#include "mergedata/MergeRecordLimit.h"

#include <algorithm>
#include <cstring>

std::string_view TCSVRowValues::Value(int k) const
{
    const uint32_t start = k == 0 ? 0 : Ends[static_cast<size_t>(k) - 1];
    return std::string_view(Bytes).substr(start, Ends[static_cast<size_t>(k)] - start);
}

namespace {

// Reads the rest of a field from the cursor, inside quotes or not, giving its value's bytes to
// the sink in runs; true when the bytes end inside the quotes. Byte by byte, for any format.
template <typename TSink>
bool WalkFieldRestByBytes(const char*& cursor, const char* end, const TCSVFormat& format, TSink&& value, bool quoted)
{
    const char quote = format.Delimiter;
    const char separator = format.Separator;
    const char* p = cursor;
    // Bytes are appended in runs; a run ends where the value differs from the line.
    const char* run = p;
    while (p != end) {
        const char b = *p;
        if (b == quote) {
            if (quoted) {
                value.append(run, p);
                if (p + 1 != end && p[1] == quote) {
                    value.push_back(quote);
                    p += 2;
                } else {
                    quoted = false;
                    ++p;
                }
                run = p;
                continue;
            }
        } else if (b == separator) {
            if (!quoted)
                break;
        } else if (IsSjisLeadByte(static_cast<unsigned char>(b))) {
            if (p + 1 == end) {
                value.append(run, p);
                run = p = end;
                break;
            }
            ++p;
        }
        ++p;
    }
    value.append(run, p);
    cursor = p;
    return quoted;
}

// Whether the byte before at is a lead byte, a character beginning at from: a byte no lead byte
// can be ends a character, and the lead-range bytes after it pair up.
bool FollowsLeadByte(const char* from, const char* at)
{
    const char* p = at;
    while (p != from && IsSjisLeadByte(static_cast<unsigned char>(p[-1])))
        --p;
    return (at - p) % 2 == 1;
}

// Where the quote and the separator differ and neither can be a lead byte, the walk searches
// for the one that can end its part of the field, and looks at the bytes before only there.
bool SearchesForMarks(const TCSVFormat& format)
{
    return format.Delimiter != format.Separator && !IsSjisLeadByte(static_cast<unsigned char>(format.Delimiter)) &&
           !IsSjisLeadByte(static_cast<unsigned char>(format.Separator));
}

// WalkFieldRestByBytes for such a format, the same bytes to the sink and the same end.
template <typename TSink>
bool WalkFieldRestBySearch(const char*& cursor, const char* end, const TCSVFormat& format, TSink&& value, bool quoted)
{
    const char quote = format.Delimiter;
    const char* p = cursor; // where the search goes on
    const char* from = p;   // a character starts here
    const char* run = p;    // the value's bytes not yet given
    for (;;) {
        const char wanted = quoted ? quote : format.Separator;
        const char* mark = static_cast<const char*>(std::memchr(p, wanted, static_cast<size_t>(end - p)));
        if (!mark) {
            // A lead byte at the very end is dropped.
            value.append(run, FollowsLeadByte(from, end) ? end - 1 : end);
            cursor = end;
            return quoted;
        }
        if (FollowsLeadByte(from, mark)) { // a trail byte
            p = from = mark + 1;
            continue;
        }
        value.append(run, mark);
        if (!quoted) {
            cursor = mark;
            return false;
        }
        if (mark + 1 != end && mark[1] == quote) {
            value.push_back(quote);
            p = mark + 2;
        } else {
            quoted = false;
            p = mark + 1;
        }
        run = from = p;
    }
}

template <typename TSink>
bool WalkFieldRest(const char*& cursor, const char* end, const TCSVFormat& format, TSink&& value, bool quoted)
{
    return SearchesForMarks(format) ? WalkFieldRestBySearch(cursor, end, format, value, quoted)
                                    : WalkFieldRestByBytes(cursor, end, format, value, quoted);
}

bool ReadFieldRest(const char*& cursor, const char* end, const TCSVFormat& format, std::string& value, bool quoted)
{
    return WalkFieldRest(cursor, end, format, value, quoted);
}

// Takes no bytes: the fields before the one wanted are only walked over.
struct TSkippedValue {
    void append(const char*, const char*) {}
    void push_back(char) {}
};

// Walks over one field from the cursor, as ReadToken reads it.
void SkipToken(const char*& cursor, const char* end, const TCSVFormat& format)
{
    const bool quoted = cursor != end && *cursor == format.Delimiter;
    if (quoted)
        ++cursor;
    WalkFieldRest(cursor, end, format, TSkippedValue(), quoted);
}

} // namespace

bool ReadToken(const char*& cursor, const char* end, const TCSVFormat& format, std::string& value)
{
    const bool quoted = cursor != end && *cursor == format.Delimiter;
    if (quoted)
        ++cursor;
    return ReadFieldRest(cursor, end, format, value, quoted);
}

bool EndsInsideQuote(std::string_view continuation, const TCSVFormat& format)
{
    std::string value;
    const char* p = continuation.data();
    const char* const end = p + continuation.size();
    bool inside = ReadFieldRest(p, end, format, value, true);
    while (p != end && *p == format.Separator && ++p != end) {
        value.clear();
        inside = ReadToken(p, end, format, value);
    }
    return inside;
}

namespace {

// Bytes that are neither a character nor part of one in Shift-JIS (CP932), so that no line of
// model text holds them: the placeholders of a changed quote and a changed separator.
constexpr char kGuardedDelimiter = '\xFE';
constexpr char kGuardedSeparator = '\xFD';

} // namespace

bool GuardChangedMarks(std::string& text, std::string_view changes, const TCSVFormat& format)
{
    bool guarded = false;
    for (size_t i = 0; i < changes.size(); ++i) {
        if (!changes[i])
            continue;
        char& c = text[i];
        if (c == format.Delimiter)
            c = kGuardedDelimiter;
        else if (c == format.Separator)
            c = kGuardedSeparator;
        else
            continue;
        guarded = true;
    }
    return guarded;
}

void RestoreGuardedMarks(char* begin, char* end, const TCSVFormat& format)
{
    for (char* p = begin; p != end; ++p) {
        if (*p == kGuardedDelimiter)
            *p = format.Delimiter;
        else if (*p == kGuardedSeparator)
            *p = format.Separator;
    }
}

AnsiString DefaultColumnName(int32_t index)
{
    return "FLD" + std::to_string(index + 1);
}

// --- TLineProcessor

bool TLineProcessor::ProcessLine(std::string_view line)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    bool inside = false;
    for (size_t index = 0; p != end; ++index) {
        if (index == m_columns.size()) {
            if (index == static_cast<size_t>(kMaxMergeFields))
                throw EDatabaseError(TooManyFieldsMessage());
            m_columns.emplace_back(static_cast<int32_t>(index));
        }
        m_value.clear();
        inside = ReadToken(p, end, m_format, m_value);
        ProcessField(m_columns[index], m_value);
        if (p != end && *p == m_format.Separator)
            ++p;
    }
    return inside;
}

void TFieldNamer::ProcessField(TCSVFieldDef& column, std::string_view value)
{
    column.Name = value.empty() ? DefaultColumnName(column.Index) : AnsiString(value);
    RestoreGuardedMarks(column.Name, Format());
}

void TLineAnalyzer::ProcessField(TCSVFieldDef& column, std::string_view value)
{
    column.Size = std::max(column.Size, static_cast<int32_t>(value.size()));
    column.DataType = ftString;
}

// --- TLineValues

bool TLineValues::ReadValue(std::string_view line, std::vector<uint32_t>& starts, int column, std::string& value) const
{
    value.clear();
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    if (column < 0 || line.empty())
        return false;
    if (starts.empty())
        starts.push_back(0);
    while (starts.size() <= static_cast<size_t>(column)) {
        const char* p = begin + starts.back();
        SkipToken(p, end, m_format);
        if (p != end && *p == m_format.Separator)
            ++p;
        if (p == end)
            return false;
        starts.push_back(static_cast<uint32_t>(p - begin));
    }
    const char* p = begin + starts[static_cast<size_t>(column)];
    ReadToken(p, end, m_format, value);
    return true;
}

void TLineValues::ReadValues(std::string_view line, int fieldCount, TCSVRowValues& values)
{
    values.Clear();
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p != end && values.Count() < fieldCount) {
        ReadToken(p, end, m_format, values.Bytes);
        values.Ends.push_back(static_cast<uint32_t>(values.Bytes.size()));
        if (p != end && *p == m_format.Separator)
            ++p;
    }
}
