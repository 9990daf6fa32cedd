#pragma once
// A workbook read from its BIFF record stream (BIFF2 to BIFF8): its worksheets in the
// workbook's order, each with its cells as the spreadsheet shows them. A number takes the
// kind of its cell's format (XF -> FORMAT, built-in or the workbook's own): a date, time or
// date-time in either date system, an elapsed time ([h]:mm:ss) the text the spreadsheet shows
// for it; a formula gives its last result; Booleans and errors give their texts (TRUE, FALSE,
// #DIV/0!, ...). Texts come from the shared strings, the cells and the formulas' STRING
// records, continued over CONTINUE records, rich and phonetic runs left out, BIFF2-5 bytes in
// the workbook's code page. Every count and length comes from outside bytes and is checked
// against what is left.

#include "platform/DateTime.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class TExcelCellKind : uint8_t { Number, Integer, Date, Time, DateTime, Text };

struct TExcelCellResult {
    uint32_t Row = 0;
    uint16_t Column = 0;
    TExcelCellKind Kind = TExcelCellKind::Number;
    bool IsFormula = false;
    double Number = 0; // a number or integer, or a date, time or date-time as a moment
    uint32_t Text = 0; // a text: its index in the workbook's texts
};

struct TExcelSheetResults {
    std::string Name; // UTF-8; empty for the one sheet of a BIFF2-4 file
    // The sheet list names the sheet but the stream holds no worksheet where it says.
    bool Missing = false;
    // More cells than a table takes: the sheet keeps none.
    bool TooLarge = false;
    std::vector<TExcelCellResult> Cells; // by row, then column

    // The cell; null when it has no value.
    const TExcelCellResult* Find(uint32_t row, uint16_t column) const;
};

enum class TExcelRefusal : uint8_t {
    None,
    NotWorkbook, // no BIFF stream
    NoWorkbookStream, // a compound file without a workbook stream, or too damaged to find it
    OpenXml,     // a workbook of Excel 2007 and later (a zip package)
    Encrypted,   // FILEPASS
    Damaged,     // the stream breaks off inside the workbook's globals, at DamagedAt
    DamagedFile, // the compound file around the stream does not hold together
};

struct TExcelWorkbookScan {
    int Biff = 0; // 2, 3, 4, 5 or 8
    bool Date1904 = false;
    TExcelRefusal Refusal = TExcelRefusal::None;
    size_t DamagedAt = 0; // the stream offset of the record that breaks off
    std::vector<std::string> Texts; // UTF-8
    std::vector<TExcelSheetResults> Sheets; // worksheets only, in the workbook's order

    const std::string& TextOf(const TExcelCellResult& cell) const { return Texts[cell.Text]; }
};

// The most cells a sheet may hold.
constexpr size_t kExcelSheetCellLimit = 5000000;

// The record stream of a workbook file: the Workbook or Book stream of a compound file,
// else the file itself when it begins with a BIFF2-4 worksheet; empty when it has none.
std::vector<uint8_t> ExcelRecordStream(std::span<const uint8_t> file);
TExcelWorkbookScan ScanExcelRecordStream(std::span<const uint8_t> stream);
// The same for the record stream of a workbook file, read in pieces, never copied whole.
TExcelWorkbookScan ScanExcelWorkbook(std::span<const uint8_t> file);
