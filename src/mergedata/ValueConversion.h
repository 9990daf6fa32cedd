#pragma once
// Data-sheet values from the texts the user typed to the texts shown and merged. A display
// format is one item per line, lines separated by "\r"; each line is taken trimmed.
//
// Text:   1 text before, 2 text after, 3 text for an empty value, 4 blank-separated texts to
//         remove from the result.
// Number: 1 "<COMMA>" for thousands separators, 2 decimals, 3 negative form (0 "-", 1 "( )",
//         2 "△", 3 "▲"), 4 text shown for zero or "<SHOW>", 5 text before, 6 text after.
// Dates:  a numbering format with date tokens; blank for the fixed forms.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"

class TDataSheetFieldDef;

enum class TDateTimeValueMode { DateAndTime = 0, Date = 1, Time = 2 };

// Trimmed, then one leading and one trailing double quote removed.
AnsiString UnquoteText(const AnsiString& text);
// Every occurrence of part cut out, also those the cutting brings together.
AnsiString RemoveAllOccurrences(const AnsiString& text, const AnsiString& part);
// Full-width digits and signs made ASCII, then only "0123456789.-" kept.
AnsiString ExtractNumericChars(const AnsiString& text);

AnsiString FormatTextValue(const AnsiString& raw, const AnsiString& spec);
// A picture of the number: decoration by the negative form (none below 0, "-" above 3) around
// "#,##0" or "0" with the decimals.
AnsiString BuildNumberPattern(int negativeForm, bool thousands, int decimals);
// Raises EConvertError for a decimals or negative-form line that is no number.
AnsiString FormatNumberValue(const AnsiString& spec, double value);
// Raises EConvertError when the numbering format cannot give the moment.
AnsiString FormatDateTimeValue(const AnsiString& spec, TDateTimeValueMode mode, TDateTime value);
// Japanese date words, full-width digits and the separators "/", "-", "." are read; raises
// EConvertError "日付が変換できません。".
TDateTime StrToDateTimeValue(const AnsiString& text, TDateTimeValueMode mode);

// Whether the field's values show through a number format (integer and number fields).
bool FormatsAsNumber(const TDataSheetFieldDef& field);
// The display text of a data-sheet value of the field; "ｴﾗｰ" when it does not convert.
AnsiString FormatFieldValue(const TDataSheetFieldDef& field, const AnsiString& raw, bool holdsImage);
