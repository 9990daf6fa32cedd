#pragma once
// One delimited text file as a read-only dataset. Every column is text; a persistent field
// of another type reads its column's text converted to that type. The file is loaded when
// the table opens (CSVData.h); a fetched record keeps its line, and each field reads its own
// value from it. Editing of any kind raises a plain exception.

#include "mergedata/CSVData.h"
#include "platform/DataSet.h"

class TCSVDataset : public TDataSet {};

class TCSVTable : public TCSVDataset {
public:
    TCSVTable() = default;
    ~TCSVTable() override;

    // The settings change only while the table is closed (an equal value changes nothing).
    const AnsiString& Filename() const { return m_filename; }
    void SetFilename(const AnsiString& filename);
    char Delimiter() const { return m_format.Delimiter; }
    void SetDelimiter(char delimiter);
    char Separator() const { return m_format.Separator; }
    void SetSeparator(char separator);
    bool HeaderLine() const { return m_format.HeaderLine; }
    void SetHeaderLine(bool headerLine);

protected:
    std::unique_ptr<TRecordBuffer> AllocRecordBuffer() override;
    TGetResult GetRecord(TRecordBuffer& buffer, TGetMode mode, bool doCheck) override;
    void InternalFirst() override { m_position = -1; }
    void InternalLast() override { m_position = GetRecordCount(); }
    void InternalOpen() override;
    void InternalClose() override { m_data.reset(); }
    bool IsCursorOpen() const override { return m_data != nullptr; }
    void InternalInitFieldDefs() override;
    void InternalSetToRecord(TRecordBuffer& buffer) override;
    bool GetFieldData(const TField& field, const TRecordBuffer& buffer, TDataValue& value) override;
    int GetRecordCount() override { return m_data ? m_data->RowCount() : 0; }
    // The row id in decimal: it stays the record's when the lines are sorted.
    AnsiString GetBookmarkStr(const TRecordBuffer& buffer) override;
    void InternalGotoBookmark(const AnsiString& bookmark) override;
    void InternalAddRecord(const std::vector<TDataValue>& values, bool append) override;
    void InternalDelete() override;
    void InternalPost() override;
    void SetFieldData(const TField& field, const TDataValue& value) override;

    TCSVData* Data() const { return m_data.get(); }

private:
    // Fills the buffer with the record at the position.
    void FillBuffer(TRecordBuffer& buffer);
    bool TryFillBuffer(TRecordBuffer& buffer);

    AnsiString m_filename;
    TCSVFormat m_format;
    std::unique_ptr<TCSVData> m_data; // while open
    std::string m_value;              // the field value read last
    int m_position = -1;              // -1 before the first row, the row count after the last
};

// The text of a column read as a field of another type: integers in their type's range,
// Booleans "True"/"False" (letter case ignored) or a number, numbers, currency to four
// decimals, and the three date kinds, where a year of one or two digits before the first "/"
// becomes 1950..1999 (50..99) or 2000..2049 (0..49). False when the text does not convert
// or the type takes no text.
bool ConvertCSVText(std::string_view text, TFieldType type, TDataValue& value);
