#pragma once
// The merge-field binding of one merge object: one field of the current record, or a macro
// computed from the record (with the wizard parameters and format items it was written from).
// Record: long flags (bit 0 macro, bit 1 wizard parameters, bit 2 format items; written 0 or 7),
// then the field name, or the macro lines and the lists the flags name.

#include "document/ObjProperty.h"
#include "mergedata/PutinDatabase.h"

#include <cstdint>
#include <memory>

class I_Illust;
class TPutinInfo;

// The macro language's evaluation (binding or none, macro lines, result lines), raising on a
// faulty macro; the macro library installs it. Without one every macro is without value.
using TPutinMacroEvaluator = void (*)(TPutinInfo* binding, const TStrings& macro, TStrings& result);
// Answers the evaluator installed before.
TPutinMacroEvaluator SetPutinMacroEvaluator(TPutinMacroEvaluator evaluator);
// Evaluates through the installed evaluator; without one raises Exception.
void EvaluatePutinMacro(TPutinInfo* binding, const TStrings& macro, TStrings& result);

// Whether field n of the binding's field list gives pictures: an image field, or a text field
// the binding names as an image link. The merge image's field pages and menus list these.
bool IsPictureField(const TPutinInfo& binding, int n);

class TPutinProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TPutinProperty)
public:
    // Field categories as a bit set (bit n: category n).
    static constexpr uint8_t TextCategories = 0x7E; // 1..6
    static constexpr uint8_t ImageCategories = 0x80; // 7

    bool Macro = false;
    AnsiString FieldName;
    TStrings MacroLines;
    TStrings WizardParams;
    TStrings FormatItems;
    // Which fields may be bound; set by the owning object, neither stored nor copied.
    uint8_t AcceptedCategories = 0;

    bool Accepts(TFieldCategory category) const;

    // Never taken over from a class's default object.
    bool IsEditable() const override { return false; }
    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    const TPublishedFieldList& PublishedFields() const override;

    // The value lines of the binding's current label. Any failure, a macro's error included,
    // leaves one empty line and answers false; nothing is raised.
    bool GetText(TPutinInfo* binding, TStrings& lines) const;
    // Whether those lines are a number format's text: a number field of a data sheet, or a
    // macro that formats a number.
    bool GivesNumberText(TPutinInfo* binding) const;
    // The picture of the bound field's file or blob bytes in the current label (none for a
    // macro binding, or one that cannot be read).
    std::shared_ptr<I_Illust> GetPicture(TPutinInfo* binding) const;
    // What a merge object without value shows: "【field】", or the captions of the macro's
    // format items joined with "+".
    AnsiString PlaceholderCaption() const;
};
