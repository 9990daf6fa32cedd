/*
 * Keeps a merge object's binding and turns it into text, a picture or a caption. The Macro flag
 * picks the path throughout: a plain field is asked of the binding by name, while macro lines go
 * through the one evaluator installed for the whole program. That evaluator has to be set before a
 * macro can give a value; until then EvaluatePutinMacro throws, which GetText turns into an empty
 * line. Loading and saving follow the same split, so a record holds either the field name or the
 * macro lists.
 */
#include "mergefields/PutinProperty.h"

#include "foundation/BinaryRecords.h"
#include "mergedata/PutinInfo.h"
#include "mergefields/PutinFormatItems.h"
#include "mergefields/macro/StrFilter.h"

#include <algorithm>
#include <utility>

namespace {

enum TPutinFlags : int32_t {
    MacroFlag = 1,
    WizardParamsFlag = 2,
    FormatItemsFlag = 4,
};

TPutinMacroEvaluator g_macroEvaluator = nullptr;

} // namespace

TPutinMacroEvaluator SetPutinMacroEvaluator(TPutinMacroEvaluator evaluator)
{
    return std::exchange(g_macroEvaluator, evaluator);
}

void EvaluatePutinMacro(TPutinInfo* binding, const TStrings& macro, TStrings& result)
{
    if (!g_macroEvaluator)
        throw Exception("The macro language is not installed");
    g_macroEvaluator(binding, macro, result);
}

bool IsPictureField(const TPutinInfo& binding, int n)
{
    if (!binding.SQLSetting)
        return false;
    const TFieldList& fields = binding.SQLSetting->GetFieldList();
    if (n < 0 || n >= fields.Count())
        return false;
    // A blob field counts by its type alone; other fields need a matching image link name.
    if (FieldCategory(fields.GetFieldType(n)) == TFieldCategory::Blob)
        return true;
    const AnsiString& name = fields.GetFieldName(n);
    // Empty link entries are skipped, so they cannot match a field without a name.
    return std::any_of(binding.ImageLinkFields.begin(), binding.ImageLinkFields.end(),
                       [&name](const AnsiString& link) { return !link.empty() && SameTextIgnoringCase(link, name); });
}

bool TPutinProperty::Accepts(TFieldCategory category) const
{
    // Category 7 gives the bit 0x80, which is in ImageCategories but not in TextCategories (0x7E).
    return (AcceptedCategories & (1u << static_cast<unsigned>(category))) != 0;
}

void TPutinProperty::Assign(const TObjProperty& source)
{
    // Has to precede the cast, which does not test the source's type itself.
    CheckAssignSource(source);
    const auto& s = static_cast<const TPutinProperty&>(source);
    Macro = s.Macro;
    FieldName = s.FieldName;
    MacroLines = s.MacroLines;
    WizardParams = s.WizardParams;
    FormatItems = s.FormatItems;
}

void TPutinProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    const int32_t flags = ReadLong(stream);
    Macro = (flags & MacroFlag) != 0;
    if (!Macro) {
        // For a plain field the record ends here, and the macro lists keep what they held before.
        FieldName = ReadString(stream);
        return;
    }
    ReadStrings(stream, MacroLines);
    // The lists follow one another without tags, so they must be read in the order SaveToStream
    // writes them.
    if (flags & WizardParamsFlag)
        ReadStrings(stream, WizardParams);
    if (flags & FormatItemsFlag)
        ReadStrings(stream, FormatItems);
}

void TPutinProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    if (!Macro) {
        WriteLong(stream, 0);
        WriteString(stream, FieldName);
        return;
    }
    // All three bits are set even when a list is empty (1 + 2 + 4 = 7), because each list is
    // written regardless.
    WriteLong(stream, MacroFlag | WizardParamsFlag | FormatItemsFlag);
    WriteStrings(stream, MacroLines);
    WriteStrings(stream, WizardParams);
    WriteStrings(stream, FormatItems);
}

const TPublishedFieldList& TPutinProperty::PublishedFields() const
{
    static const TPublishedFieldList fields{
        OrdinalField("Macro", &TPutinProperty::Macro),
        TextField("FieldName", &TPutinProperty::FieldName),
        OtherField("MacroLines"),
        OtherField("WizardParams"),
        OtherField("FormatItems"),
    };
    return fields;
}

bool TPutinProperty::GetText(TPutinInfo* binding, TStrings& lines) const
{
    try {
        if (!Macro) {
            // Without a binding a plain field falls through to the empty line below; with one, the
            // binding's own answer is returned as it is.
            if (binding)
                return binding->GetFieldValue(FieldName, lines);
        } else {
            EvaluatePutinMacro(binding, MacroLines, lines);
            return true;
        }
    } catch (...) {
        // A value that cannot be had shows as no value; painting and printing go on.
    }
    // Replaces anything an evaluation wrote before it failed, so no partial value is shown.
    lines.assign(1, AnsiString());
    return false;
}

bool TPutinProperty::GivesNumberText(TPutinInfo* binding) const
{
    // A macro is judged by its lines alone, so this works without a binding.
    if (Macro)
        return MacroFormatsNumber(MacroLines);
    return binding && binding->IsNumberField(FieldName);
}

std::shared_ptr<I_Illust> TPutinProperty::GetPicture(TPutinInfo* binding) const
{
    if (Macro || !binding)
        return nullptr;
    return binding->GetFieldPicture(FieldName);
}

AnsiString TPutinProperty::PlaceholderCaption() const
{
    if (!Macro)
        return Sjis("【") + FieldName + Sjis("】");
    AnsiString caption;
    // The "+" is added only once the caption has text: item captions "", "A" and "B" give "A+B". A
    // macro without format items gives an empty caption.
    for (const AnsiString& item : FormatItems)
        caption += (caption.empty() ? "" : "+") + PutinFormatItemCaption(item);
    return caption;
}
