#pragma once
// The catalogue as a CSV text "LABELP.CSV": for each group that holds papers a line of titles,
// then one line per paper with its name, sheet size, labels per sheet and label size (as far
// as its kind has them) and its information text. Shift-JIS, CR LF, every field in double
// quotes with a double quote inside doubled.

#include "paper/PaperList.h"
#include "platform/AnsiString.h"

class TPaperType;

// The fields of a paper's line, unquoted.
TStrings PaperCsvFields(const TPaperType& paper);
// Fields in double quotes, joined by commas, without the line end.
AnsiString CsvLine(const TStrings& fields);
void WritePaperListCsv(const TPaperList& list, TStream& stream);
