#pragma once
// The check a merge binding's macro gets before its dialog closes: the syntax on its own (no
// record is read), then every field it names by a literal against the binding's field list,
// so an empty or unchecked current record never refuses a correct macro.

#include "platform/AnsiString.h"

class TPutinInfo;

// The field names of FLD("...") calls whose argument is one literal, in the order they
// appear; texts inside other literals are skipped.
TStrings MacroLiteralFieldNames(const TStrings& macroLines);

// The name of the function the macro's value comes from last: the first name after its last
// "|" outside literals and parentheses, upper-cased ("JPC"); empty when there is none.
AnsiString MacroLastFunction(const TStrings& macroLines);

// The error text, empty when the macro is sound; without a binding only the syntax counts.
AnsiString CheckPutinMacro(const TStrings& macroLines, TPutinInfo* binding);
