#pragma once
// The sixteen custom colours of the colour grid, kept in the text file "_CUSTUM.COL": one
// line "ColorA=XXXXXX" .. "ColorP=XXXXXX" each (CRLF), as the colour dialog leaves its list.
// The file lives in the user's configuration folder; a copy shipped beside the program seeds
// it. Reading takes the values in line order and ignores the names.

#include "platform/Color.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

constexpr int CustomColorCount = 16;

// Values of the counted lines, at most lastIndex + 1 of them. A line counts when its first
// "=" stands at the second character or later; a value of up to six hexadecimal digits is
// read as such, a longer one gives black; a line with an empty or non-hexadecimal value is
// skipped.
std::vector<TColor> ParseCustomColors(const std::string& bytes, int lastIndex = CustomColorCount - 1);
// The lines as the file stores them.
std::string FormatCustomColorLines(const QStringList& lines);
// "ColorA=..." lines for the colours, in order.
QStringList CustomColorLines(const std::vector<TColor>& colors);
// The colour of one "ColorX=XXXXXX" line; fallback when the line holds none.
TColor CustomColorOfLine(const QString& line, TColor fallback);

// "_CUSTUM.COL"
const QString& CustomColorsFileName();
// The user's file (seeded from the program's folder when the user has none yet).
QString CustomColorsFilePath();

// Fills values[0..] from the file; the index of the last value stored, -1 when the file is
// missing or holds no value.
int ReadCustomColors(TColor* values, int lastIndex);
// The file's lines, empty when there is no file.
QStringList ReadCustomColorLines();
// Saves the lines; a failure is logged and answered false (the choice in hand still applies).
bool WriteCustomColorLines(const QStringList& lines);
