#pragma once
// What freexl leaves out of a workbook, read from its BIFF record stream: the last result
// of each formula (its FORMULA record, and for a text the STRING record after it) and the
// Boolean and error cells, as the texts the spreadsheet shows (TRUE, FALSE, #DIV/0!, ...).
// Every count and length comes from outside bytes and is checked against what is left.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TExcelCellResult {
    uint32_t Row = 0;
    uint16_t Column = 0;
    bool IsText = false;
    bool IsFormula = false;
    double Number = 0;
    std::string Text; // UTF-8
};

struct TExcelSheetResults {
    std::string Name; // UTF-8; empty for the one sheet of a BIFF2-4 file
    std::vector<TExcelCellResult> Cells; // by row, then column

    // The result of the cell; null when it has none.
    const TExcelCellResult* Find(uint32_t row, uint16_t column) const;
};

// The record stream of a workbook file: the Workbook or Book stream of a compound file,
// else the file itself when it begins with a BIFF2-4 worksheet; empty when it has none.
std::vector<uint8_t> ExcelRecordStream(std::span<const uint8_t> file);
// The results of each sheet in the workbook's sheet list (BIFF5 and 8: its BOUNDSHEET
// records, charts and macro sheets among them; a BIFF2-4 file is one sheet).
std::vector<TExcelSheetResults> ScanExcelRecordStream(std::span<const uint8_t> stream);
// The same for the record stream of a workbook file, read in pieces, never copied whole.
std::vector<TExcelSheetResults> ScanExcelWorkbook(std::span<const uint8_t> file);
