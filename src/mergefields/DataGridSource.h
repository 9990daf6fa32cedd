#pragma once
// What the data grid shows of a merge binding's source: the field names and types and the
// cell texts of the records, read when the grid asks for them. A database source keeps its
// own dataset open and reads pages of records around the rows asked for, by relative moves
// of the cursor, into a bounded cache, so a source of a million records is never read
// whole. A data-sheet source reads the design's live data sheet.

#include "mergedata/DataSheet.h"
#include "mergedata/OpenDataset.h"
#include "platform/AnsiString.h"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class TPutinDatabase;
class TSQLSetting;

// How a cell's text is drawn.
struct TDataGridCellStyle {
    bool RightAligned = false;
    // Memo, image and automatic-stamp fields of a data sheet.
    bool Navy = false;
    // The text is a number format's (a data sheet's number field): its 0x5C is the yen sign.
    bool NumberText = false;
};

class TDataGridSource {
public:
    virtual ~TDataGridSource() = default;

    virtual int RecordCount() const = 0;
    virtual int FieldCount() const = 0;
    virtual AnsiString FieldName(int field) const = 0;
    // TFieldType of a database source, the field kind of a data sheet.
    virtual int FieldType(int field) const = 0;
    // The first line of the value as the grid shows it; empty when it does not convert.
    virtual AnsiString CellText(int record, int field) = 0;
    virtual TDataGridCellStyle CellStyle(int field) const = 0;
    // The records whose texts were read since the source opened, for the column widths.
    // Each record is handed out once.
    virtual std::vector<int> TakeRecordsRead() = 0;
};

// The first line of a database field's value as the grid shows it: a memo's first line
// ("..." after a raw value cut at its line break when it cannot be streamed), dates as
// "YYYY/MM/DD", blobs "<画像>", anything else its text; empty when it does not convert.
AnsiString DatabaseCellText(TDataSet& dataSet, const TField& field);

class TDatabaseGridSource : public TDataGridSource {
public:
    // Records per page, and pages kept.
    static constexpr int kPageSize = 64;
    static constexpr int kMaxPages = 48;

    // Connects its own copy of the binding's connection and opens the query setting's
    // dataset on it (what connecting or opening raises passes).
    TDatabaseGridSource(const TSQLSetting& setting, const TPutinDatabase& database);
    // Over a dataset opened elsewhere, which it keeps and moves through.
    explicit TDatabaseGridSource(TOpenDatasetRef dataset);
    ~TDatabaseGridSource() override;

    int RecordCount() const override { return m_recordCount; }
    int FieldCount() const override;
    AnsiString FieldName(int field) const override;
    int FieldType(int field) const override;
    AnsiString CellText(int record, int field) override;
    TDataGridCellStyle CellStyle(int field) const override;
    std::vector<int> TakeRecordsRead() override;

    // One pass over the records reading only the quantity field: its integer value per
    // record (clamped to 0..99999), 1 where it is not an integer; all 1 without the field.
    std::vector<int32_t> ReadCopies(const AnsiString& quantityField);

    // What the dataset was asked for: records the cursor moved over, records whose fields
    // were read, pages filled.
    int64_t RecordsMoved() const { return m_recordsMoved; }
    int64_t RecordsRead() const { return m_recordsRead; }
    int PagesRead() const { return m_pagesRead; }

private:
    using TPage = std::vector<TStrings>; // per record, per field
    // Opens the dataset when it is not, counts its records and goes to the first.
    void Start();
    const TPage& Page(int page);
    void ReadPage(int page, TPage& rows);
    // Puts the cursor on the record by the shortest way: on from where it stands, from the
    // first or back from the last record.
    bool MoveCursorTo(int record);
    void Step(int distance);

    std::unique_ptr<TPutinDatabase> m_database; // goes after the dataset
    TOpenDatasetRef m_dataset;
    TDataSet* m_dataSet = nullptr;
    int m_recordCount = 0;
    int m_cursor = 0;
    std::unordered_map<int, TPage> m_pages;
    std::list<int> m_pageOrder; // most recent first
    std::vector<int> m_readSinceTaken;
    int64_t m_recordsMoved = 0;
    int64_t m_recordsRead = 0;
    int m_pagesRead = 0;
};

// The data-sheet cell text: numbers and integers formatted, a memo's first line with "…"
// when it has more, "<画像>" for a set image, others their value.
AnsiString DataSheetCellText(const TDataSheet& sheet, int record, int field);

class TDataSheetGridSource : public TDataGridSource {
public:
    explicit TDataSheetGridSource(TDataSheet& sheet) : m_sheet(sheet) {}

    TDataSheet& Sheet() const { return m_sheet; }
    int RecordCount() const override { return m_sheet.RecordCount(); }
    int FieldCount() const override { return m_sheet.FieldDefs().Count(); }
    AnsiString FieldName(int field) const override { return m_sheet.FieldDefs().GetFieldDef(field).Name; }
    int FieldType(int field) const override { return m_sheet.FieldDefs().GetFieldDef(field).Kind; }
    AnsiString CellText(int record, int field) override { return DataSheetCellText(m_sheet, record, field); }
    TDataGridCellStyle CellStyle(int field) const override;
    // The sheet's widths are measured over every record when the grid is filled.
    std::vector<int> TakeRecordsRead() override { return {}; }

    // The quantity field's display text as an integer per record (0 where it is not one);
    // all 1 when the field is not in the sheet.
    std::vector<int32_t> ReadCopies(const AnsiString& quantityField) const;

private:
    TDataSheet& m_sheet;
};
