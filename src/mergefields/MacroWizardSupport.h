#pragma once
// What the macro wizards share that needs no widget: their categories, the parameters a
// wizard saves with the binding so that it can show its settings again, the field calls it
// writes and the fields it offers.
//
// Parameters: line 0 the wizard's id, then "key:value" lines; the value is everything after
// the first ":" and may hold ":" itself.

#include "platform/AnsiString.h"

#include <array>
#include <cstdint>

class TPutinInfo;

// The wizard panel shows one tab per category that has wizards, in this order.
enum class TMacroWizardCategory : uint8_t {
    Text = 0,
    PostalCode = 1,
    Barcode = 2,
    Number = 3,
    Date = 4,
    Other = 5,
    MacroEdit = 6,
};
inline constexpr size_t MacroWizardCategoryCount = 7;

// "文字", "郵便番号", "ﾊﾞｰｺｰﾄﾞ", "数値", "日付", "その他", "ﾏｸﾛ編集".
AnsiString MacroWizardCategoryName(TMacroWizardCategory category);

// The value of the first line after line 0 whose text before its first ":" is key; a line
// beginning with ":" never matches. Empty when none does.
AnsiString ReadWizardParam(const TStrings& params, const AnsiString& key);

// FLD("name"), the name quoted as a macro literal (FLD() for none).
AnsiString FieldCall(const AnsiString& name);
// FLD(...) of each comma-separated name, trimmed and quoted as a macro literal, joined by
// joiner: "a, b" gives FLD("a")+FLD("b").
AnsiString FieldListMacro(const AnsiString& fieldNames, const AnsiString& joiner = "+");

// Adds piece to macro, after " + " when macro holds something already.
void AppendMacroPiece(AnsiString& macro, const AnsiString& piece);

// The text between double quotes with its own double quotes doubled, "" for none: a literal
// the macro reads back as the text itself.
AnsiString MacroLiteral(const AnsiString& text);
// FLD( "name" ), the form with blanks inside the parentheses.
AnsiString SpacedFieldCall(const AnsiString& name);

// A saved value that is a whole number of 32 bits, blanks around it allowed.
bool ReadWizardInteger(const AnsiString& value, int32_t& number);
// Thousandths as a number with three decimals ("-0.250"), whatever the locale.
AnsiString ThousandthsText(int32_t thousandths);
// A decimal number ("12.5", "-0.0015") in thousandths, further decimals cut off; false for
// any other text or one beyond 32 bits.
bool ReadThousandths(const AnsiString& value, int32_t& thousandths);

// A date or time format as the wizards show and write it: its double quotes as single ones
// (yyyy'年'), which the date functions turn back.
AnsiString DisplayDateFormat(AnsiString format);
AnsiString StoredDateFormat(AnsiString format);

// The binding's fields a wizard may use, in the order of its field list: those of the text,
// number, date and time, Boolean and memo categories. None without a binding.
TStrings MacroWizardFieldNames(const TPutinInfo* binding);
