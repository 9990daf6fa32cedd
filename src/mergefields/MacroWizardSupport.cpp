#include "mergefields/MacroWizardSupport.h"

#include "foundation/CsvUtils.h"
#include "foundation/JapaneseText.h"
#include "mergedata/PutinInfo.h"

AnsiString MacroWizardCategoryName(TMacroWizardCategory category)
{
    static const std::array<const char*, MacroWizardCategoryCount> names = {
        "文字", "郵便番号", "ﾊﾞｰｺｰﾄﾞ", "数値", "日付", "その他", "ﾏｸﾛ編集"};
    return Sjis(names.at(static_cast<size_t>(category)));
}

AnsiString ReadWizardParam(const TStrings& params, const AnsiString& key)
{
    for (size_t i = 1; i < params.size(); ++i) {
        const AnsiString& line = params[i];
        const size_t colon = line.find(':');
        if (colon != AnsiString::npos && colon > 0 && line.compare(0, colon, key) == 0)
            return line.substr(colon + 1);
    }
    return {};
}

AnsiString FieldListMacro(const AnsiString& fieldNames)
{
    AnsiString macro;
    const int count = CountFields(fieldNames, ",");
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            macro += '+';
        macro += "FLD(" + QuoteCsvField(ExtractField(fieldNames, ",", i)) + ")";
    }
    return macro;
}

TStrings MacroWizardFieldNames(const TPutinInfo* binding)
{
    TStrings names;
    if (!binding || !binding->SQLSetting)
        return names;
    const TFieldList& fields = binding->SQLSetting->GetFieldList();
    for (int i = 0; i < fields.Count(); ++i) {
        const TFieldCategory category = FieldCategory(fields.GetFieldType(i));
        if (category >= TFieldCategory::Text && category <= TFieldCategory::Memo)
            names.push_back(fields.GetFieldName(i));
    }
    return names;
}
