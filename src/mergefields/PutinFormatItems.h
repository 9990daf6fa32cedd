#pragma once
// Format items of merge objects: the item strings' escapes, the captions shown for items, and
// the joining of a row of items into one macro.

#include "mergefields/PutinFormatSettings.h"

// ";" "=" " " "　" as "&CL" "&EQ" "&HS" "&ZS"; "&" itself stays. A lead byte left without
// its trail byte at the end of the text is dropped.
AnsiString EscapePutinText(const AnsiString& text);
AnsiString UnescapePutinText(const AnsiString& text);
AnsiString BoolText(bool value);

// The pairs of an item string in their order, values as stored (escaped).
struct TPutinItemPair {
    AnsiString Key;
    AnsiString Value;
};
std::vector<TPutinItemPair> SplitPutinItem(const AnsiString& item);
// The last value of key, as stored; empty when absent.
AnsiString PutinItemValue(const AnsiString& item, const char* key);

// A field item of kind none.
AnsiString MakeFieldItem(const AnsiString& fieldName);
// A fixed-text item; a single blank of either width or a single carriage return is stored by
// its code.
AnsiString MakeAddedItem(const AnsiString& text);
// The fixed-text items of a text as the settings dialog shows it: each "<改行>",
// "<半角の空白>" and "<全角の空白>" becomes an item of its own, so that 様<改行> prints 様 and
// breaks the line instead of printing the code. At least one item, empty for an empty text.
TStrings MakeAddedItems(const AnsiString& shownText);
AnsiString MakeFieldItemFromText(const AnsiString& fieldName);

// An item that holds nothing yet: an empty string, a field of kind none without a name, or
// a fixed text without text (the chain shows "-未設定-").
bool IsPutinItemUnset(const AnsiString& item);

// False only for exactly one field item of kind none: such a row binds the field itself.
bool PutinItemsNeedMacro(const TStrings& items);
// That single field's name; empty when the row needs a macro.
AnsiString GetSingleFieldName(const TStrings& items);

// The item's type and kind, and its caption in a chain of items ("氏名", "郵便番号（〒番号書式）").
void ParsePutinFormatItem(const AnsiString& item, TPutinItemType& type, TPutinFieldKind& kind,
                          AnsiString& chainCaption);
// The caption on a placeholder ("【氏名】", "【郵便番号(〒番号書式)】", "<改行>", "-未設定-").
AnsiString PutinFormatItemCaption(const AnsiString& item);
// The text in an item's combo box: the field's name, or the fixed text.
AnsiString PutinFormatItemText(const AnsiString& item);

// Joins a row into macro lines (the lines joined are the macro). Always answers false.
bool BuildPutinFormula(const TStrings& items, TStrings& macroLines);

// The application identifiers offered for UCC/EAN-128 slots; the code is the part before the
// first blank.
const TStrings& PutinAICodeChoices();
