// The format items of a merge object as design files carry them, one item a line: each item
// is read into its settings and written again (which must read back the same), shown as the
// merge-field settings dialog shows it, and the row is joined into the macro printing runs.

#include "../FuzzSupport.h"
#include "mergefields/PutinFormatItems.h"
#include "mergefields/macro/StrFilter.h"

#include <cstdlib>

namespace {

AnsiString Rewritten(const AnsiString& item)
{
    TPutinItemType type;
    TPutinFieldKind kind;
    AnsiString caption;
    ParsePutinFormatItem(item, type, kind, caption);
    const auto settings = CreatePutinFormatSettings(type, kind);
    settings->LoadFromText(item);
    settings->GetFormula();
    return settings->SaveToText();
}

bool IsShiftJis(const AnsiString& text)
{
    try {
        SjisToQString(text);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void ReadItem(const AnsiString& item)
{
    PutinFormatItemCaption(item);
    IsPutinItemUnset(item);
    MakeAddedItems(PutinFormatItemText(item));
    const AnsiString once = Rewritten(item);
    // Damaged text (a lead byte before ";") may read otherwise the second time; sound text
    // must not.
    if (IsShiftJis(item) && Rewritten(once) != once)
        std::abort();
}

void RunFormatItems(const uint8_t* data, size_t size)
{
    const TStrings items = InputLines(data, size);
    for (const AnsiString& item : items)
        FuzzGuard([&] { ReadItem(item); });
    TStrings macro, printed;
    BuildPutinFormula(items, macro);
    FuzzGuard([&] { EvaluateMacroWithBinding(nullptr, macro, printed); });
}

TFuzzInput Row(const std::vector<const TPutinFormatSettings*>& settings)
{
    AnsiString row;
    for (const TPutinFormatSettings* item : settings)
        row += (row.empty() ? "" : "\n") + item->SaveToText();
    return TextInput(row);
}

std::vector<TFuzzInput> FormatItemSeeds()
{
    TPutinFormatAddedSettings text, lineBreak;
    text.Text = Sjis("様 ;=");
    lineBreak.Text = TPutinFormatAddedSettings::LineBreakText();
    TPutinFormatFieldSettingsToChar chars(TPutinFieldKind::Char);
    chars.FieldName = Sjis("住所");
    chars.RemoveChars = "-";
    chars.FullWidth = chars.DropPrefecture = chars.KanjiNumerals = true;
    TPutinFormatFieldSettingsToZip zip(TPutinFieldKind::Zip);
    zip.FieldName = Sjis("郵便番号");
    zip.Format = TPutinZipFormat::SevenWithHyphen;
    zip.Mark = true;
    TPutinFormatFieldSettingsToNumber number(TPutinFieldKind::Number);
    number.FieldName = Sjis("金額");
    number.Separators = true;
    number.Decimals = 2;
    number.MinusForm = 3;
    number.ZeroText = Sjis("ゼロ");
    number.TextBefore = Sjis("￥");
    number.TextAfter = Sjis("円");
    TPutinFormatFieldSettingsToDateTime date(TPutinFieldKind::DateTime);
    date.FieldName = Sjis("登録日");
    date.Format = Sjis("gge'年'm'月'd'日('aaa')'");
    TPutinFormatFieldSettingsToBarcode postal(TPutinFieldKind::Barcode), ucc(TPutinFieldKind::Barcode);
    postal.FieldName = Sjis("郵便番号");
    postal.AddressFields = {Sjis("住所1"), Sjis("住所 2")};
    ucc.Ucc = true;
    ucc.AICodes = {"(01)", "", "(10)", "(99)"};
    ucc.AIFields = {TStrings{Sjis("品番")}, TStrings{}, TStrings{"a", "b"}, TStrings{}};
    TPutinFormatFieldSettings plain(TPutinFieldKind::None);
    plain.FieldName = Sjis("氏名");
    return {Row({&plain}),
            Row({&text, &plain, &lineBreak, &chars}),
            Row({&zip, &number, &date}),
            Row({&postal, &ucc}),
            Row({&lineBreak}),
            TextInput(Sjis("type=added;addedChar=様<改行>&CR\ntype=xyz;fieldType=zip;zipFormat=q;fraction=x"))};
}

} // namespace

RM_FUZZ_TARGET(format_item, RunFormatItems, FormatItemSeeds);
