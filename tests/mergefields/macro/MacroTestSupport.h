#pragma once
// Macro tables compare one readable text per case: the lines as ["a","b"] (UTF-8), or the
// error message as raised, "2行目: ...".

#include "mergefields/macro/MacroBinding.h"

#include <string>
#include <vector>

// Evaluates the macro lines (UTF-8 literals) over the binding (nil: no data).
std::string MacroOutcome(IMacroBinding* binding, const std::vector<std::string>& macroLines);
std::string DescribeLines(const TStrings& lines);
