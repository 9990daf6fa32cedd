#pragma once
// Quoting of one CSV field. The double quote (0x22) is never a Shift-JIS trail byte, so the
// byte walk is a character walk.

#include "platform/AnsiString.h"

// Empty stays empty; otherwise the text in double quotes with its quotes doubled.
AnsiString QuoteCsvField(const AnsiString& text);
// The inverse: a doubled quote gives one, a single quote ends the field and the rest is
// ignored. Raises Exception "not quoted" when the text does not start with a quote.
AnsiString UnquoteCsvField(const AnsiString& text);
