#pragma once
// The names of the standard sheet sizes: the long names the status bar, the design open
// dialog and the print dialog show, and the short ones of the paper dialog's information box.

#include "platform/AnsiString.h"

// The first standard size (in table order) within 2.5 mm of width x height, as is or turned
// (then with "(横)"); an empty text when none is that close. "A4ｻｲｽﾞ", "はがき", ...
AnsiString GetStandardPaperName(double widthMM, double heightMM);
// The same with the short names of the paper dialog: "A4", "はがき", ...
AnsiString StandardSizeName(double widthMM, double heightMM);
