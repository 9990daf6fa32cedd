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

// FLD(...) of each comma-separated name, trimmed and quoted as a macro literal, joined by
// "+" without blanks: "a, b" gives FLD("a")+FLD("b").
AnsiString FieldListMacro(const AnsiString& fieldNames);

// The binding's fields a wizard may use, in the order of its field list: those of the text,
// number, date and time, Boolean and memo categories. None without a binding.
TStrings MacroWizardFieldNames(const TPutinInfo* binding);
