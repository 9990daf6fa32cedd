#pragma once
// What the DAO datasets read through: one opened database (a file or a folder of table
// files) that lists its table definitions and opens a table as a reader of records by
// number. One reader stands behind each database type (Access, Excel, Paradox, dBASE and
// FoxPro); every one only reads. Field types are the engine's own type numbers, values the
// variants it gives: texts and memos Shift-JIS, integers, numbers, moments as TDateTime,
// Booleans and bytes.

#include "platform/ForeignText.h"
#include "platform/RowDataSet.h"

#include <memory>
#include <vector>

enum TDAOFieldTypeNumber : int32_t {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
    dbFloat = 21,
    dbTime = 22,
    dbTimeStamp = 23,
};

// Field attribute of an auto-increment Long, and the table attributes of system objects.
constexpr int32_t dbAutoIncrField = 16;
constexpr uint32_t dbSystemObjectMask = 0x80000002u;

struct TDAOField {
    AnsiString Name;
    int32_t Type = 0;
    int32_t Size = 0;
    bool Required = false;
    int32_t Attributes = 0;
};

struct TDAOTableDef {
    AnsiString Name;
    uint32_t Attributes = 0;
};

class TDAOTableReader {
public:
    virtual ~TDAOTableReader() = default;

    const std::vector<TDAOField>& Fields() const { return m_fields; }
    // The values read so far whose text took other characters in conversion.
    const TTextChanges& TextChanges() const { return m_textChanges; }
    // What the user is told of how the table was read where its file does not add up as it
    // should; empty for most.
    const AnsiString& ReadNote() const { return m_readNote; }
    virtual int RecordCount() const = 0;
    // The values of record n (from 0), one per field, null where the record has none.
    // Raises EDatabaseError when the record cannot be read.
    virtual void ReadRecord(int n, std::vector<TDataValue>& values) = 0;

protected:
    std::vector<TDAOField> m_fields;
    TTextChanges m_textChanges;
    AnsiString m_readNote;
};

class TDAOSource {
public:
    virtual ~TDAOSource() = default;

    virtual std::vector<TDAOTableDef> TableDefs() = 0;
    // The table of a listed name; raises EDatabaseError when it cannot be read.
    virtual std::unique_ptr<TDAOTableReader> OpenTable(const AnsiString& name) = 0;
};

// The longest memo a field gives, in bytes: longer ones are cut on a character boundary.
constexpr size_t kDAOMemoLimit = 65536;
// The largest binary value (a picture) a field gives; a longer one is refused or cut.
constexpr size_t kBlobLimit = 64u << 20;

// A value's text of record n (from 0): Unicode, or bytes of a code page (none: the model's
// own), converted as ForeignText.h says; a changed one is noted with its field.
AnsiString RecordTextToSjis(std::string_view utf8, TTextChanges& changes, const AnsiString& field, int64_t record);
AnsiString RecordTextToSjis(const QString& text, TTextChanges& changes, const AnsiString& field, int64_t record);
AnsiString RecordBytesToSjis(std::string_view bytes, const char* codePage, TTextChanges& changes,
                             const AnsiString& field, int64_t record);
// A table that cannot be read: "name - データベースをオープンできません" and why (UTF-8).
[[noreturn]] void RefuseTable(const AnsiString& name, const char* reasonUtf8);
// The bytes of a Shift-JIS text cut to at most limit bytes, never inside a character.
AnsiString CutOnCharacter(AnsiString text, size_t limit);
// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as a moment; null when it is none.
TDataValue MomentOfText(std::string_view text);
// Days since 0001-01-01 as day 1 (the Paradox and Delphi calendars) and a Julian day number.
TDateTime DateOfDayNumber(int64_t days);
// 9999-12-31 as a day number: the last day a date of the program can hold.
constexpr int64_t kLastDayNumber = 3652059;
TDateTime DateOfJulianDay(int64_t julianDay);
// A day of TDateTime and a time of day (a fraction) as one moment: before day zero the days
// count back and the time of day forward, as TDateTime keeps them.
TDateTime MomentOfDay(TDateTime day, double timeOfDay);

// Called by the readers once a record: the reader process tells the program it is still
// going. Nothing is done until a handler is set.
void ReportDAOReadProgress();
void SetDAOReadProgressHandler(void (*handler)());

// A table read whole when it opens (readers that only go forward, or whose cursor belongs
// to the file), kept in the compact row store.
class TStoredTableReader : public TDAOTableReader {
public:
    TStoredTableReader(std::vector<TDAOField> fields, TRowTable rows, TTextChanges changes = {});

    int RecordCount() const override { return m_rows.RowCount(); }
    void ReadRecord(int n, std::vector<TDataValue>& values) override;

private:
    TRowTable m_rows;
};
