/*
 * Finds merge objects whose field names are not in the open binding's field list, and words the
 * notice about them. MergeObjectsMissingFields walks the objects of each face, takes the names an
 * object uses from FieldsNamed and looks them up; MissingMergeFieldNotices turns the result into
 * one text. Nothing is kept between calls, so each call checks the design as it stands.
 */
#include "mergefields/MissingMergeFields.h"

#include "document/SheetObject.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"
#include "mergefields/PutinMacroCheck.h"
#include "mergefields/PutinProperty.h"

#include <algorithm>

namespace {

// A macro may name several fields or none; a plain object gives its one FieldName, which may be
// empty.
TStrings FieldsNamed(const TPutinProperty& putin)
{
    return putin.Macro ? MacroLiteralFieldNames(putin.MacroLines) : TStrings{putin.FieldName};
}

} // namespace

std::vector<TObjectMissingFields> MergeObjectsMissingFields(TSheetObject& sheet)
{
    const auto* ext = sheet.FindExtension<TSheetPutinExt>();
    TPutinInfo* binding = ext ? ext->PutinInfo() : nullptr;
    std::vector<TObjectMissingFields> found;
    if (!binding || !binding->IsOpen() || !binding->SQLSetting)
        return found;
    const auto& fields = binding->SQLSetting->GetFieldList();
    ForEachFace(static_cast<const TSheetObject&>(sheet), [&](const TCardObject& face) {
        ForEachObjectOn(face, [&](const TDrawObject& object) {
            const TPutinProperty* putin = GetProperty<TPutinProperty>(object);
            if (!putin)
                return;
            TObjectMissingFields missing;
            for (const AnsiString& name : FieldsNamed(*putin)) {
                const bool told = std::find(missing.Fields.begin(), missing.Fields.end(), name) != missing.Fields.end();
                // An empty name is not reported as missing, and a name used twice in one macro is
                // told once.
                if (!name.empty() && fields.IndexOfName(name) < 0 && !told)
                    missing.Fields.push_back(name);
            }
            if (missing.Fields.empty())
                return;
            missing.Object = FaceNameInMessages(sheet, face) + Sjis("の") + DrawObjectKindName(object) +
                             putin->PlaceholderCaption();
            found.push_back(std::move(missing));
        });
    });
    return found;
}

std::vector<AnsiString> MissingMergeFieldNotices(TSheetObject& sheet, const TStepProgress&)
{
    const std::vector<TObjectMissingFields> found = MergeObjectsMissingFields(sheet);
    if (found.empty())
        return {};
    AnsiString text = Sjis("差込データにない項目を使っている差込オブジェクトがあります。どのラベルにも印刷されません：");
    for (const TObjectMissingFields& object : found) {
        // For a macro that misses two fields the brackets hold 「住所2」「建物」 がありません.
        text += "\r" + object.Object + Sjis("（");
        for (const AnsiString& field : object.Fields)
            text += Sjis("「") + field + Sjis("」");
        text += Sjis(" がありません）");
    }
    return {text};
}
