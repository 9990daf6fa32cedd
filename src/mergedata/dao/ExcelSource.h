#pragma once
// An Excel workbook (.xls, BIFF2 to BIFF8) read from its record stream (ExcelStreamScan.h):
// each worksheet is a table named by the sheet name and "$", in the workbook's order. The
// first row names the fields (a formula by its result; "F" and the column number for an empty
// cell); a column's type comes from all its cells: integers, numbers, dates, date-times or
// times when every filled cell is of that kind, else a 255-byte text. The table ends with the
// last row and column that hold a value, whatever size the sheet declares.

#include "mergedata/dao/DAOSource.h"
#include "mergedata/dao/ExcelStreamScan.h"

// The workbook; raises EDatabaseError "path - データベースをオープンできません" and the reason
// on a second line when the file is no workbook, is encrypted or damaged. version is the
// BIFF version.
std::unique_ptr<TDAOSource> OpenExcelWorkbook(const AnsiString& path, int& biffVersion);
// The workbook of a scan of its file (ScanExcelWorkbook); raises as OpenExcelWorkbook.
std::unique_ptr<TDAOSource> ExcelWorkbookOfScan(const AnsiString& path, TExcelWorkbookScan book, int& biffVersion);
