/*
 * Holds the settings of one format item and turns them into its stored string and into a macro
 * formula. The formats of a field build on the plain field: they load its keys first, then their
 * own, and extend or combine FieldFormula. A key the item lacks leaves its member alone, so an
 * item should be loaded into a fresh object, as CreatePutinFormatSettings makes it. The key names
 * and the words in the name tables are the stored form; changing one makes items written earlier
 * load differently.
 */
#include "mergefields/PutinFormatSettings.h"

#include "foundation/JapaneseText.h"
#include "mergefields/PutinFormatItems.h"

#include <charconv>

namespace {

// Indexed by the value of TPutinFieldKind. The loop bound in KindFromName must match the number of
// names.
const char* const kKindNames[] = {"none", "char", "zip", "number", "datetime", "barcode"};
// Indexed by the value of TPutinZipFormat; the loop in the zip format's LoadFromText runs over the
// same four.
const char* const kZipFormatNames[] = {"sn", "se", "pt", "af"};

TPutinFieldKind KindFromName(const AnsiString& name)
{
    for (int i = 0; i < 6; ++i) {
        if (name == kKindNames[i])
            return static_cast<TPutinFieldKind>(i);
    }
    // An unknown name falls back to the plain field, so such an item still gives its field,
    // without a format.
    return TPutinFieldKind::None;
}

// A literal of the macro language: quotes inside are doubled.
AnsiString Quoted(const AnsiString& text)
{
    // The text 5"A becomes "5""A". Going byte by byte works in Shift-JIS because the quote, 0x22,
    // is not a trail byte.
    AnsiString out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// The leading ";" lets a pair be appended to an item that SaveToText has begun with "type=field".
AnsiString Pair(const char* key, const AnsiString& value)
{
    return AnsiString(";") + key + "=" + value;
}

bool IsTrue(const AnsiString& value)
{
    // Just the exact word BoolText writes counts; "True" or "1" reads as false.
    return value == "true";
}

// A decimal integer; fallback when the text is no such number.
int32_t IntegerOr(const AnsiString& text, int32_t fallback)
{
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: "12" gives 12, while "12a", "+3", an empty text and a
    // value beyond 32 bits give the fallback.
    return result.ec == std::errc() && result.ptr == end && !text.empty() ? value : fallback;
}

AnsiString JoinNames(const TStrings& names)
{
    AnsiString out;
    for (size_t i = 0; i < names.size(); ++i)
        out += (i ? "," : "") + EscapePutinText(names[i]);
    return out;
}

TStrings SplitNames(const AnsiString& value)
{
    TStrings names;
    // JoinNames stores an empty list as an empty value, which has to come back as no names.
    if (value.empty())
        return names;
    const int count = CountFields(value, ",");
    for (int i = 1; i <= count; ++i)
        names.push_back(UnescapePutinText(ExtractField(value, ",", i)));
    return names;
}

// Hands over the pairs in stored order, repeated keys included; the barcode slots rely on both.
template <class Handler>
void ForEachPair(const AnsiString& item, Handler handler)
{
    for (const TPutinItemPair& pair : SplitPutinItem(item))
        handler(pair.Key, pair.Value);
}

} // namespace

// --- TPutinFormatSettings

AnsiString TPutinFormatSettings::SaveToText() const
{
    return "type=field";
}

// --- TPutinFormatAddedSettings

const AnsiString& TPutinFormatAddedSettings::LineBreakText()
{
    // For a line break Text holds this shown name and not "\r"; SaveToText and LoadFromText
    // translate it to and from "&CR".
    static const AnsiString text = Sjis("<改行>");
    return text;
}

AnsiString TPutinFormatAddedSettings::SaveToText() const
{
    const AnsiString item = MakeAddedItem(Text == LineBreakText() ? AnsiString("\r") : Text);
    return item;
}

void TPutinFormatAddedSettings::LoadFromText(const AnsiString& item)
{
    ForEachPair(item, [this](const AnsiString& key, const AnsiString& value) {
        // The code is tested before unescaping, since UnescapePutinText does not know "&CR". A
        // blank stored as "&HS" does become the blank itself.
        if (key == "addedChar")
            Text = value == "&CR" ? LineBreakText() : UnescapePutinText(value);
    });
}

AnsiString TPutinFormatAddedSettings::GetFormula() const
{
    if (CarriesField)
        return "FLD( " + Quoted(FieldName) + " )";
    // A line break adds only an empty text to the formula; the break itself is the " & " that
    // BuildPutinFormula's joiner puts before this item.
    return Quoted(IsLineBreak() ? AnsiString() : Text);
}

bool TPutinFormatAddedSettings::IsLineBreak() const
{
    return Text == LineBreakText();
}

// --- TPutinFormatFieldSettings

AnsiString TPutinFormatFieldSettings::SaveToText() const
{
    return TPutinFormatSettings::SaveToText() + Pair("fieldType", kKindNames[static_cast<int>(Kind)]) +
           Pair("fieldName", EscapePutinText(FieldName));
}

void TPutinFormatFieldSettings::LoadFromText(const AnsiString& item)
{
    ForEachPair(item, [this](const AnsiString& key, const AnsiString& value) {
        if (key == "fieldName")
            FieldName = UnescapePutinText(value);
        else if (key == "fieldType")
            Kind = KindFromName(value);
    });
}

AnsiString TPutinFormatFieldSettings::GetFormula() const
{
    return FieldFormula();
}

// Kept apart from the virtual GetFormula so that the formats can reach the bare field and put
// their filters after it.
AnsiString TPutinFormatFieldSettings::FieldFormula() const
{
    return "FLD( " + Quoted(FieldName) + " )";
}

// --- TPutinFormatFieldSettingsToChar

AnsiString TPutinFormatFieldSettingsToChar::SaveToText() const
{
    return TPutinFormatFieldSettings::SaveToText() + Pair("remove", EscapePutinText(RemoveChars)) +
           Pair("zenkaku", BoolText(FullWidth)) + Pair("supTodoufuken", BoolText(DropPrefecture)) +
           Pair("repKansuji", BoolText(KanjiNumerals));
}

void TPutinFormatFieldSettingsToChar::LoadFromText(const AnsiString& item)
{
    TPutinFormatFieldSettings::LoadFromText(item);
    ForEachPair(item, [this](const AnsiString& key, const AnsiString& value) {
        if (key == "remove")
            RemoveChars = UnescapePutinText(value);
        else if (key == "zenkaku")
            FullWidth = IsTrue(value);
        else if (key == "supTodoufuken")
            DropPrefecture = IsTrue(value);
        else if (key == "repKansuji")
            KanjiNumerals = IsTrue(value);
    });
}

// With "-" to remove and FullWidth set, the field 住所 gives FLD( "住所" )| XLD( "-" )| ZEN( ).
// Removal stands before the widening, so RemoveChars is written in the form the data has.
AnsiString TPutinFormatFieldSettingsToChar::GetFormula() const
{
    AnsiString formula = FieldFormula();
    if (!RemoveChars.empty())
        formula += "| XLD( " + Quoted(RemoveChars) + " )";
    if (FullWidth)
        formula += "| ZEN( )";
    if (DropPrefecture)
        formula += "| AAT( )";
    // Digits of both widths are replaced, so the result does not depend on whether FullWidth put
    // ZEN before this.
    if (KanjiNumerals)
        formula += Sjis("| REP(\"0123456789\",\"〇一二三四五六七八九\") | REP(\"０１２３４５６７８９\",\"〇一二三四五六七八九\")");
    return formula;
}

// --- TPutinFormatFieldSettingsToZip

AnsiString TPutinFormatFieldSettingsToZip::SaveToText() const
{
    return TPutinFormatFieldSettings::SaveToText() + Pair("zipFormat", kZipFormatNames[static_cast<int>(Format)]) +
           Pair("zipMark", BoolText(Mark));
}

void TPutinFormatFieldSettingsToZip::LoadFromText(const AnsiString& item)
{
    TPutinFormatFieldSettings::LoadFromText(item);
    ForEachPair(item, [this](const AnsiString& key, const AnsiString& value) {
        if (key == "zipFormat") {
            // A format name that is not in the table leaves Format as it was.
            for (int i = 0; i < 4; ++i) {
                if (value == kZipFormatNames[i])
                    Format = static_cast<TPutinZipFormat>(i);
            }
        } else if (key == "zipMark") {
            Mark = IsTrue(value);
        }
    });
}

AnsiString TPutinFormatFieldSettingsToZip::GetFormula() const
{
    const AnsiString field = FieldFormula();
    // Each part has its own brackets, so that a filter applies to its own copy of the field and
    // not to the sum. SevenWithHyphen gives (FLD( "郵便番号" )|LT(1,3)) + "-" + (FLD( "郵便番号"
    // )|RT(1,4)).
    const AnsiString first = "(" + field + "|LT(1,3))";
    const AnsiString last = "(" + field + "|RT(1,4))";
    AnsiString formula = Mark ? Sjis("\"〒\" + ") : AnsiString();
    switch (Format) {
    case TPutinZipFormat::Seven:
        return formula + first + " + " + last;
    case TPutinZipFormat::SevenWithHyphen:
        return formula + first + " + \"-\" + " + last;
    case TPutinZipFormat::FirstThree:
        return formula + first;
    case TPutinZipFormat::LastFour:
        return formula + last;
    }
    return formula;
}

// --- TPutinFormatFieldSettingsToNumber

AnsiString TPutinFormatFieldSettingsToNumber::SaveToText() const
{
    AnsiString item = TPutinFormatFieldSettings::SaveToText() + Pair("comma", BoolText(Separators)) +
                      Pair("fraction", std::to_string(Decimals)) + Pair("minusStr", std::to_string(MinusForm));
    // An empty text is left out of the item, and a fresh object then keeps its initial value on
    // loading.
    if (!ZeroText.empty())
        item += Pair("zeroStr", EscapePutinText(ZeroText));
    if (!TextBefore.empty())
        item += Pair("beforeStr", EscapePutinText(TextBefore));
    if (!TextAfter.empty())
        item += Pair("afterStr", EscapePutinText(TextAfter));
    return item;
}

void TPutinFormatFieldSettingsToNumber::LoadFromText(const AnsiString& item)
{
    TPutinFormatFieldSettings::LoadFromText(item);
    ForEachPair(item, [this](const AnsiString& key, const AnsiString& value) {
        // A fraction that is no integer becomes 0, while such a minus form keeps the current
        // value.
        if (key == "comma")
            Separators = IsTrue(value);
        else if (key == "fraction")
            Decimals = IntegerOr(value, 0);
        else if (key == "minusStr")
            MinusForm = IntegerOr(value, MinusForm);
        else if (key == "zeroStr")
            ZeroText = UnescapePutinText(value);
        else if (key == "beforeStr")
            TextBefore = UnescapePutinText(value);
        else if (key == "afterStr")
            TextAfter = UnescapePutinText(value);
    });
}

// The arguments go in as quoted texts, the numbers too, and their order is fixed. For 金額 with
// separators, two decimals, minus form 1 and no texts the result is FLD( "金額" )| NUMFMT(
// "1","2","1","ORG","","" ).
AnsiString TPutinFormatFieldSettingsToNumber::GetFormula() const
{
    return FieldFormula() + "| NUMFMT( " + Quoted(Separators ? "1" : "0") + "," + Quoted(std::to_string(Decimals)) +
           "," + Quoted(std::to_string(MinusForm)) + "," + Quoted(ZeroText.empty() ? AnsiString("ORG") : ZeroText) +
           "," + Quoted(TextBefore) + "," + Quoted(TextAfter) + " )";
}

// --- TPutinFormatFieldSettingsToDateTime

AnsiString TPutinFormatFieldSettingsToDateTime::SaveToText() const
{
    return TPutinFormatFieldSettings::SaveToText() + Pair("isDateFormat", BoolText(IsDate)) +
           Pair("datetimeFormat", EscapePutinText(Format));
}

void TPutinFormatFieldSettingsToDateTime::LoadFromText(const AnsiString& item)
{
    TPutinFormatFieldSettings::LoadFromText(item);
    ForEachPair(item, [this](const AnsiString& key, const AnsiString& value) {
        if (key == "isDateFormat")
            IsDate = IsTrue(value);
        else if (key == "datetimeFormat")
            Format = UnescapePutinText(value);
    });
}

AnsiString TPutinFormatFieldSettingsToDateTime::GetFormula() const
{
    // IsDate picks the filter, and Format is passed on as it stands: a date 日付 with "YYYY/MM/DD"
    // gives FLD( "日付" )| DTFMT( "YYYY/MM/DD" ).
    return FieldFormula() + (IsDate ? "| DTFMT( " : "| TMFMT( ") + Quoted(Format) + " )";
}

// --- TPutinFormatFieldSettingsToBarcode

AnsiString TPutinFormatFieldSettingsToBarcode::SaveToText() const
{
    // Starts from the bare "type=field" and not from the field's own SaveToText, because a UCC
    // item has no fieldName: its names are in the slots.
    const AnsiString kind = TPutinFormatSettings::SaveToText() + Pair("fieldType", "barcode");
    if (!Ucc)
        return kind + Pair("fieldName", EscapePutinText(FieldName)) + Pair("barcodeType", "jpc") +
               Pair("addressField", JoinNames(AddressFields));
    AnsiString item = kind + Pair("barcodeType", "ean");
    for (int i = 0; i < SlotCount; ++i) {
        // Empty slots are not stored, so the filled ones move up when loaded: slots 0 and 2 come
        // back as 0 and 1. A slot with just a code or just fields is stored, though UccFormula
        // passes over it.
        if (AICodes[i].empty() && AIFields[i].empty())
            continue;
        // Both keys are written even if one value is empty, and aiCode comes first, because
        // loading moves to the next slot at aiField.
        item += Pair("aiCode", EscapePutinText(AICodes[i])) + Pair("aiField", JoinNames(AIFields[i]));
    }
    return item;
}

void TPutinFormatFieldSettingsToBarcode::LoadFromText(const AnsiString& item)
{
    TPutinFormatFieldSettings::LoadFromText(item);
    // Counts the slots filled so far. The code goes into the current slot and aiField closes it;
    // pairs beyond SlotCount are ignored.
    int slot = 0;
    ForEachPair(item, [this, &slot](const AnsiString& key, const AnsiString& value) {
        // Any type but "jpc" is read as UCC, not just the "ean" that SaveToText writes.
        if (key == "barcodeType")
            Ucc = value != "jpc";
        else if (key == "addressField")
            AddressFields = SplitNames(value);
        else if (key == "aiCode" && slot < SlotCount)
            AICodes[slot] = UnescapePutinText(value);
        else if (key == "aiField" && slot < SlotCount)
            AIFields[slot++] = SplitNames(value);
    });
}

AnsiString TPutinFormatFieldSettingsToBarcode::GetFormula() const
{
    return Ucc ? UccFormula() : PostalFormula();
}

// Without address fields the postal code alone goes in, from an empty text.
AnsiString TPutinFormatFieldSettingsToBarcode::PostalFormula() const
{
    // Two address fields give FLD("住所1") + FLD("住所2") | JPC( FLD( "郵便番号" )): the joined addresses
    // are the input and the postal code is the argument.
    AnsiString addresses;
    for (const AnsiString& name : AddressFields)
        addresses += (addresses.empty() ? "" : " + ") + ("FLD(" + Quoted(name) + ")");
    if (addresses.empty())
        addresses = "\"\"";
    return addresses + " | JPC( " + FieldFormula() + ")";
}

// An item without a complete slot gives the empty text, so the row still evaluates.
AnsiString TPutinFormatFieldSettingsToBarcode::UccFormula() const
{
    AnsiString formula;
    // Each slot gives its code once, followed by its fields: "(01)" with 商品 and "(10)" with ロット
    // become "(01)"+FLD("商品")+"(10)"+FLD("ロット").
    for (int i = 0; i < SlotCount; ++i) {
        if (AICodes[i].empty() || AIFields[i].empty())
            continue;
        if (!formula.empty())
            formula += "+";
        formula += Quoted(AICodes[i]);
        for (const AnsiString& name : AIFields[i])
            formula += "+FLD(" + Quoted(name) + ")";
    }
    return formula.empty() ? AnsiString("\"\"") : formula;
}

// The object comes back without the item's values; the caller loads them with LoadFromText. For a
// fixed text the kind is ignored. A new kind needs a case here besides its entries in kKindNames
// and kKindCaptions, or it ends up as the plain field.
std::unique_ptr<TPutinFormatSettings> CreatePutinFormatSettings(TPutinItemType type, TPutinFieldKind kind)
{
    if (type == TPutinItemType::Added)
        return std::make_unique<TPutinFormatAddedSettings>();
    switch (kind) {
    case TPutinFieldKind::Char:
        return std::make_unique<TPutinFormatFieldSettingsToChar>(kind);
    case TPutinFieldKind::Zip:
        return std::make_unique<TPutinFormatFieldSettingsToZip>(kind);
    case TPutinFieldKind::Number:
        return std::make_unique<TPutinFormatFieldSettingsToNumber>(kind);
    case TPutinFieldKind::DateTime:
        return std::make_unique<TPutinFormatFieldSettingsToDateTime>(kind);
    case TPutinFieldKind::Barcode:
        return std::make_unique<TPutinFormatFieldSettingsToBarcode>(kind);
    case TPutinFieldKind::None:
        break;
    }
    return std::make_unique<TPutinFormatFieldSettings>(kind);
}
