/*
 * Converts format items between their stored strings, the texts shown for them and macro source.
 * An item is a row of key=value pairs split by ";", in Shift-JIS, with the separators inside
 * values escaped. ParseItem is the common way in: the captions, the unset check and the macro
 * check go by its result, while BuildPutinFormula uses it to pick the settings object that writes
 * the formula. Items are split before their values are unescaped; the other way round an escaped
 * ";" would cut a value in two.
 */
#include "mergefields/PutinFormatItems.h"

#include "foundation/JapaneseText.h"

namespace {

struct TEscape {
    const char* Code;
    const char* CharacterUtf8;
};
constexpr TEscape kEscapes[] = {{"CL", ";"}, {"EQ", "="}, {"HS", " "}, {"ZS", "　"}};

// The index comes from the address, so escape must be an element of kEscapes itself and not a
// copy; the callers loop by reference for that reason. A fifth escape needs the array here to grow
// as well.
const AnsiString& EscapeCharacter(const TEscape& escape)
{
    static const std::array<AnsiString, 4> characters{Sjis(kEscapes[0].CharacterUtf8), Sjis(kEscapes[1].CharacterUtf8),
                                                      Sjis(kEscapes[2].CharacterUtf8), Sjis(kEscapes[3].CharacterUtf8)};
    return characters[static_cast<size_t>(&escape - kEscapes)];
}

// A lead byte takes the next byte with it, whatever that is, so callers step over whole characters
// and do not test a trail byte as a character of its own. A lead byte at the very end counts as
// one byte.
size_t CharacterBytes(const AnsiString& text, size_t i)
{
    return IsSJISLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// Indexed by the value of TPutinFieldKind, in the same order as kKindNames in
// PutinFormatSettings.cpp; a new kind needs an entry in both.
const char* const kKindCaptions[] = {"", "文字", "〒番号", "数値", "日付・時刻", "ﾊﾞｰｺｰﾄﾞ"};

AnsiString KindCaption(TPutinFieldKind kind)
{
    return Sjis(kKindCaptions[static_cast<int>(kind)]);
}

const AnsiString& NotSetCaption()
{
    static const AnsiString caption = Sjis("-未設定-");
    return caption;
}

// The fixed texts a whole item stores by a code, and the names the dialog shows for them.
struct TCodedText {
    AnsiString Code;
    AnsiString Text;
    AnsiString Display;
};

// kEscapes has no "&CR", so UnescapePutinText leaves it as it is; it means a line break only as
// the whole value of an item.
const std::array<TCodedText, 3>& CodedTexts()
{
    static const std::array<TCodedText, 3> texts{{{"&CR", "\r", Sjis("<改行>")},
                                                  {"&HS", " ", Sjis("<半角の空白>")},
                                                  {"&ZS", Sjis("　"), Sjis("<全角の空白>")}}};
    return texts;
}

// The shown name of a fixed text: its code's name, else the text itself.
AnsiString AddedItemDisplay(const AnsiString& stored)
{
    // The whole value must equal a code: "&HS" alone shows as <半角の空白>, while "A&HSB" falls through
    // and shows as "A B".
    for (const TCodedText& coded : CodedTexts()) {
        if (stored == coded.Code)
            return coded.Display;
    }
    return UnescapePutinText(stored);
}

struct TParsedItem {
    TPutinItemType Type = TPutinItemType::Field;
    TPutinFieldKind Kind = TPutinFieldKind::None;
    AnsiString FieldName; // unescaped
    AnsiString AddedChar; // as stored
};

// Any type but "added" counts as a field, also a missing one. A UCC barcode item is stored without
// a fieldName pair, so its FieldName stays empty although the kind is set.
TParsedItem ParseItem(const AnsiString& item)
{
    TParsedItem parsed;
    parsed.Type = PutinItemValue(item, "type") == "added" ? TPutinItemType::Added : TPutinItemType::Field;
    TPutinFormatFieldSettings field;
    field.LoadFromText(item);
    parsed.Kind = field.Kind;
    parsed.FieldName = field.FieldName;
    parsed.AddedChar = PutinItemValue(item, "addedChar");
    return parsed;
}

AnsiString ItemCaption(const TParsedItem& parsed, bool chain)
{
    if (parsed.Type == TPutinItemType::Added)
        return parsed.AddedChar.empty() ? NotSetCaption() : AddedItemDisplay(parsed.AddedChar);
    if (parsed.Kind == TPutinFieldKind::None) {
        if (parsed.FieldName.empty())
            return NotSetCaption();
        return chain ? parsed.FieldName : Sjis("【") + parsed.FieldName + Sjis("】");
    }
    if (chain)
        return parsed.FieldName + Sjis("（") + KindCaption(parsed.Kind) + Sjis("書式）");
    return Sjis("【") + parsed.FieldName + "(" + KindCaption(parsed.Kind) + Sjis("書式)】");
}

// The output's state while a row is joined.
struct TFormulaJoin {
    TStrings& Lines;
    // Where the current group starts in Lines. Its "( " goes in there later, once a line break or
    // the end shows that a group is needed.
    size_t InsertPoint = 0;
    // True while the current group has its opening bracket already, which happens only after a
    // leading line break.
    bool GroupOpened = false;
    bool HadLineBreak = false;

    void AddFixedText(bool lineBreak)
    {
        if (!lineBreak) {
            if (!Lines.empty())
                Lines.push_back(" + ");
            return;
        }
        // A leading line break has nothing on its left for " & " to join, so an empty text goes
        // there. The bracket opened here is closed by the next break or by Finish.
        if (Lines.empty()) {
            Lines.push_back(" \"\" & (");
            GroupOpened = true;
        } else {
            if (!GroupOpened)
                Lines.insert(Lines.begin() + static_cast<long>(InsertPoint), "( ");
            Lines.push_back(" ) & ");
            // Taken after both changes to Lines, so that it names the first line of the next
            // group.
            InsertPoint = Lines.size();
            GroupOpened = false;
        }
        HadLineBreak = true;
    }
    void AddField()
    {
        if (!Lines.empty())
            Lines.push_back("+");
    }
    void Finish()
    {
        // A row without a line break is a plain sum and needs no group.
        if (!HadLineBreak)
            return;
        if (!GroupOpened)
            Lines.insert(Lines.begin() + static_cast<long>(InsertPoint), "( ");
        Lines.push_back(")");
    }
};

} // namespace

AnsiString EscapePutinText(const AnsiString& text)
{
    AnsiString out;
    for (size_t i = 0; i < text.size();) {
        const size_t n = CharacterBytes(text, i);
        // A lead byte without its trail byte is no character; written, it would take the
        // separator after it as its trail byte and swallow the next pair.
        if (n == 1 && IsSJISLeadByte(static_cast<unsigned char>(text[i])))
            break;
        const std::string_view character(text.data() + i, n);
        const TEscape* found = nullptr;
        for (const TEscape& escape : kEscapes) {
            if (character == EscapeCharacter(escape))
                found = &escape;
        }
        if (found)
            out += AnsiString("&") + found->Code;
        else
            out.append(character);
        i += n;
    }
    return out;
}

// An "&" that begins no known code stays, as does one with fewer than two bytes after it: "A&B"
// comes back unchanged. Stepping by whole characters means "&" is looked for only where a
// character starts.
AnsiString UnescapePutinText(const AnsiString& text)
{
    AnsiString out;
    for (size_t i = 0; i < text.size();) {
        const TEscape* found = nullptr;
        if (text[i] == '&' && i + 3 <= text.size()) {
            for (const TEscape& escape : kEscapes) {
                if (text.compare(i + 1, 2, escape.Code) == 0)
                    found = &escape;
            }
        }
        if (found) {
            out += EscapeCharacter(*found);
            i += 3;
            continue;
        }
        const size_t n = CharacterBytes(text, i);
        out.append(text, i, n);
        i += n;
    }
    return out;
}

AnsiString BoolText(bool value)
{
    return value ? "true" : "false";
}

std::vector<TPutinItemPair> SplitPutinItem(const AnsiString& item)
{
    // One pass over the item, so that a long item costs no more than its length; the fields
    // are those ExtractField numbers.
    std::vector<AnsiString> fields(1);
    for (size_t i = 0; i < item.size();) {
        const size_t n = CharacterBytes(item, i);
        if (n == 1 && item[i] == ';')
            fields.emplace_back();
        else
            fields.back().append(item, i, n);
        i += n;
    }
    std::vector<TPutinItemPair> pairs;
    for (const AnsiString& field : fields) {
        // Trimming works on the stored form, where a blank inside a value is "&HS", so blanks that
        // belong to a value are kept.
        const AnsiString trimmed = TrimBlanks(field);
        pairs.push_back({ExtractField(trimmed, "=", 1), ExtractField(trimmed, "=", 2)});
    }
    return pairs;
}

AnsiString PutinItemValue(const AnsiString& item, const char* key)
{
    AnsiString value;
    // Going on after a match agrees with the LoadFromText methods, where a later pair overwrites
    // an earlier one.
    for (const TPutinItemPair& pair : SplitPutinItem(item)) {
        if (pair.Key == key)
            value = pair.Value;
    }
    return value;
}

AnsiString MakeFieldItem(const AnsiString& fieldName)
{
    return "type=field;fieldType=none;fieldName=" + EscapePutinText(fieldName);
}

// Only the carriage return depends on its branch: EscapePutinText turns either blank into the same
// code but leaves "\r" as it is.
AnsiString MakeAddedItem(const AnsiString& text)
{
    AnsiString value;
    if (text == " ")
        value = "&HS";
    else if (text == Sjis("　"))
        value = "&ZS";
    else if (text == "\r")
        value = "&CR";
    else
        value = EscapePutinText(text);
    return "type=added;addedChar=" + value;
}

TStrings MakeAddedItems(const AnsiString& shownText)
{
    TStrings items;
    AnsiString run;
    // Text gathers in run until a shown name begins: "A<改行>B" gives items for "A", "&CR" and "B".
    // Stepping by characters keeps a name from being matched at a trail byte.
    for (size_t i = 0; i < shownText.size();) {
        const TCodedText* found = nullptr;
        for (const TCodedText& coded : CodedTexts()) {
            if (shownText.compare(i, coded.Display.size(), coded.Display) == 0)
                found = &coded;
        }
        if (!found) {
            const size_t n = CharacterBytes(shownText, i);
            run.append(shownText, i, n);
            i += n;
            continue;
        }
        if (!run.empty())
            items.push_back(MakeAddedItem(run));
        run.clear();
        items.push_back(MakeAddedItem(found->Text));
        i += found->Display.size();
    }
    // A text that ends with a shown name leaves run empty, and no empty item is added after it.
    if (!run.empty() || items.empty())
        items.push_back(MakeAddedItem(run));
    return items;
}

// Gives the same string as MakeFieldItem, but through the settings class that also loads it.
AnsiString MakeFieldItemFromText(const AnsiString& fieldName)
{
    TPutinFormatFieldSettings settings(TPutinFieldKind::None);
    settings.FieldName = fieldName;
    return settings.SaveToText();
}

bool IsPutinItemUnset(const AnsiString& item)
{
    if (item.empty())
        return true;
    const TParsedItem parsed = ParseItem(item);
    if (parsed.Type == TPutinItemType::Added)
        return parsed.AddedChar.empty();
    // A formatted field counts as set even without a name, since a UCC barcode keeps its field
    // names in its slots.
    return parsed.Kind == TPutinFieldKind::None && parsed.FieldName.empty();
}

bool PutinItemsNeedMacro(const TStrings& items)
{
    // An empty row answers true as well, which is what lets GetSingleFieldName call front()
    // without a check of its own.
    if (items.size() != 1)
        return true;
    const TParsedItem parsed = ParseItem(items.front());
    return !(parsed.Type == TPutinItemType::Field && parsed.Kind == TPutinFieldKind::None);
}

AnsiString GetSingleFieldName(const TStrings& items)
{
    return PutinItemsNeedMacro(items) ? AnsiString() : ParseItem(items.front()).FieldName;
}

void ParsePutinFormatItem(const AnsiString& item, TPutinItemType& type, TPutinFieldKind& kind,
                          AnsiString& chainCaption)
{
    const TParsedItem parsed = ParseItem(item);
    type = parsed.Type;
    kind = parsed.Kind;
    chainCaption = ItemCaption(parsed, true);
}

AnsiString PutinFormatItemCaption(const AnsiString& item)
{
    return ItemCaption(ParseItem(item), false);
}

AnsiString PutinFormatItemText(const AnsiString& item)
{
    const TParsedItem parsed = ParseItem(item);
    // The name unescaped, so that a name with blanks matches the binding's field list.
    return parsed.Type == TPutinItemType::Field ? parsed.FieldName : AddedItemDisplay(parsed.AddedChar);
}

// The items 氏名, line break, 住所 become ( (FLD( "氏名" )) ) & ( ("")+(FLD( "住所" ))). macroLines is
// cleared first, so it must not be the same object as items.
bool BuildPutinFormula(const TStrings& items, TStrings& macroLines)
{
    macroLines.clear();
    TFormulaJoin join{macroLines};
    for (const AnsiString& item : items) {
        const TParsedItem parsed = ParseItem(item);
        // ParseItem reads just enough to choose the class; the chosen object then reads the whole
        // item itself.
        const auto settings = CreatePutinFormatSettings(parsed.Type, parsed.Kind);
        settings->LoadFromText(item);
        // The joiner goes first: it has to add its operator and set InsertPoint before the item's
        // own line is appended.
        if (parsed.Type == TPutinItemType::Added)
            join.AddFixedText(settings->IsLineBreak());
        else
            join.AddField();
        macroLines.push_back("(" + settings->GetFormula() + ")");
    }
    join.Finish();
    return false;
}

const TStrings& PutinAICodeChoices()
{
    // Built on the first call and shared from then on, so the returned reference stays valid.
    static const TStrings choices = [] {
        TStrings list;
        for (const char* code : {"(00) 標準カートンID", "(01) 出荷コンテナコード", "(10) バッチナンバー／ロットナンバー",
                                 "(11) 製造年月日(YYMMDD)", "(13) 包装日(YYMMDD)", "(15) 品質保持期限(YYMMDD)",
                                 "(17) 販売期限", "(400) 業務管理番号(顧客の発注番号)",
                                 "(411) ロケーションナンバー(請求先企業コード)",
                                 "(410) ロケーションナンバー(出荷先コード)",
                                 "(420) ロケーションナンバー(出荷先郵便コード)"})
            list.push_back(Sjis(code));
        return list;
    }();
    return choices;
}
