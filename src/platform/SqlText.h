#pragma once
// A look at SQL text without running it, for statements that come from outside (stored
// with a design): literals, quoted names and comments are skipped whole, double-byte
// characters stay whole, so a trail byte is never taken for a quote or a bracket.

#include "platform/AnsiString.h"

// One SELECT statement and nothing after it: the first word is SELECT, no INTO appears
// as a word, and after a ";" there is only blank text, comments or further ";".
bool IsSingleSelectStatement(const AnsiString& sql);

// The statement with each ":Name" parameter turned into "?" (a "::" cast stays), and the
// names in the order they appear.
AnsiString PositionalParameters(const AnsiString& sql, TStrings& names);
