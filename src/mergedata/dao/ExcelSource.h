#pragma once
// An Excel workbook (.xls, BIFF2 to BIFF8) read through freexl: each worksheet is a table
// named by the sheet name and "$". The first row names the fields ("F" and the column
// number for an empty cell or a formula); a column's type comes from all its cells:
// integers, numbers, dates, date-times or times when every filled cell is of that kind, else
// a 255-byte text. Formulas give their last results and Booleans and errors their texts, read
// from the workbook stream (ExcelStreamScan.h). The table ends with the last row and column
// that hold a value, whatever size the sheet declares. A workbook with a password is refused.

#include "mergedata/dao/DAOSource.h"

// Null when freexl does not read the file as a workbook; version is the BIFF version.
std::unique_ptr<TDAOSource> OpenExcelWorkbook(const AnsiString& path, int& biffVersion);
