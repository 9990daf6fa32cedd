#pragma once
// The engine's SQL dialect as the local SQL engine reads it: a leading PARAMETERS clause
// declares the parameters; a bracketed name is a declared parameter or a quoted name; texts
// stand in single or double quotes; LIKE patterns use "*" and "?" with "[c]" for a literal
// character. The result names every parameter ":name", quotes names in double quotes and
// turns LIKE patterns, in the text and in the parameters they compare with, into the local
// engine's "%" and "_" with "!" as escape. Texts are Shift-JIS; double-byte characters stay
// whole, so a trail byte is never taken for a bracket or a quote.

#include "platform/Params.h"

struct TLocalStatement {
    AnsiString Text;
    TParams Params;
};

// Parameters are found by their bracketed name, then by the bare name; one the statement
// uses and the list lacks stays unbound (the open names it).
TLocalStatement TranslateJetStatement(const AnsiString& jet, const TParams& params);
// A LIKE pattern of the dialect in the local engine's form with "!" as escape.
AnsiString LocalLikePattern(const AnsiString& jetPattern);
