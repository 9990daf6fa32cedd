#pragma once
// The walks over one line of a delimited text file: naming the columns from the header,
// sizing them from the data lines and reading one line's values. Lines are Shift-JIS bytes;
// a double-byte character is never split, so its trail byte is never taken for a quote or a
// separator.

#include "platform/AnsiString.h"
#include "platform/DataSet.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The quote character, the field separator and whether line 1 names the columns.
struct TCSVFormat {
    char Delimiter = '"';
    char Separator = ',';
    bool HeaderLine = true;
};

// One column of the file.
class TCSVFieldDef {
public:
    explicit TCSVFieldDef(int32_t index) : Index(index) {}

    int32_t Index;
    AnsiString Name;
    // Text once a data line reaches the column; unknown makes no field.
    TFieldType DataType = ftUnknown;
    // The longest value in bytes.
    int32_t Size = 0;
};

// The values of one line, back to back: value k is Bytes[Ends[k-1] .. Ends[k]). A line with
// fewer values leaves the later columns unassigned (null).
struct TCSVRowValues {
    std::string Bytes;
    std::vector<uint32_t> Ends;

    void Clear()
    {
        Bytes.clear();
        Ends.clear();
    }
    int Count() const { return static_cast<int>(Ends.size()); }
    std::string_view Value(int k) const;
};

// Reads one field from the cursor, appending its value: a field that begins with the quote
// is quoted, where a doubled quote is one quote and the separator and line breaks are part
// of the value; the field ends at an unquoted separator (the cursor stays on it) or at the
// end of the bytes. A lead byte at the very end of them is dropped. True when the bytes end
// inside the quotes.
bool ReadToken(const char*& cursor, const char* end, const TCSVFormat& format, std::string& value);

// Whether a line that goes on with a quoted value begun on the line before it ends inside a
// quoted value again.
bool EndsInsideQuote(std::string_view continuation, const TCSVFormat& format);

class TLineProcessor {
public:
    TLineProcessor(std::vector<TCSVFieldDef>& columns, const TCSVFormat& format)
        : m_columns(columns), m_format(format)
    {
    }
    virtual ~TLineProcessor() = default;

    // Walks the line's fields; a field beyond the known columns adds one, and one beyond
    // kMaxMergeFields raises EDatabaseError. True when the line ends inside a quoted value.
    bool ProcessLine(std::string_view line);

protected:
    virtual void ProcessField(TCSVFieldDef& column, std::string_view value) = 0;
    const TCSVFormat& Format() const { return m_format; }

private:
    std::vector<TCSVFieldDef>& m_columns;
    const TCSVFormat& m_format;
    std::string m_value; // reused, so that a walk allocates nothing per field
};

// The header line: a non-empty value names its column, an empty one gives "FLD" + position.
class TFieldNamer : public TLineProcessor {
public:
    using TLineProcessor::TLineProcessor;

protected:
    void ProcessField(TCSVFieldDef& column, std::string_view value) override;
};

// A data line: each column reached is text, as long as its longest value.
class TLineAnalyzer : public TLineProcessor {
public:
    using TLineProcessor::TLineProcessor;

protected:
    void ProcessField(TCSVFieldDef& column, std::string_view value) override;
};

// The values of a line, walked as ProcessLine walks it; values beyond fieldCount are dropped.
class TLineValues {
public:
    explicit TLineValues(const TCSVFormat& format) : m_format(format) {}

    void ReadValues(std::string_view line, int fieldCount, TCSVRowValues& values);
    // The value of one column as ReadValues gives it, the fields before it walked over without
    // being taken; false where the line ends before it (a null value). starts keeps where the
    // fields walked so far begin (empty for a line not walked yet), so that reading a line's
    // fields one by one walks it once.
    bool ReadValue(std::string_view line, std::vector<uint32_t>& starts, int column, std::string& value) const;

private:
    const TCSVFormat& m_format;
};

// A character that took a near form or "?" in conversion and now reads as the quote or the
// separator (the comma of a small comma) stays inside its value: in the text the walks read it
// stands as a byte no model text holds, and the values it is in take it back. changes: beside
// text byte for byte, 1 at each changed character. True when one was made such a byte.
bool GuardChangedMarks(std::string& text, std::string_view changes, const TCSVFormat& format);
// The value, header name or values of a guarded line as the converted text reads.
void RestoreGuardedMarks(char* begin, char* end, const TCSVFormat& format);
inline void RestoreGuardedMarks(std::string& value, const TCSVFormat& format)
{
    RestoreGuardedMarks(value.data(), value.data() + value.size(), format);
}

// "FLD" followed by the 1-based position of the column.
AnsiString DefaultColumnName(int32_t index);
