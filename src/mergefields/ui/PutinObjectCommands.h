#pragma once
// The data grid's commands on the one selected merge text or merge barcode object: bind it to
// a field, put a field or a text before or after its value, and the field processing of the
// merge-field settings dialog. Each change is one undoable step of the face editor.

#include "mergefields/ui/PutinItemMenus.h"

#include <functional>

class QWidget;
class TDrawObject;
class TPutinProperty;

// The merge-field settings dialog: edits a row of format items over the binding's field
// names; true on OK. Until one is installed field processing stays off.
using TPutinFieldSettingsEditor = std::function<bool(TStrings& items, const TStrings& fieldNames, QWidget* parent)>;
void SetPutinFieldSettingsEditor(TPutinFieldSettingsEditor editor);
bool PutinFieldSettingsAvailable();

class TPutinObjectCommands {
public:
    // binding: the grid's current binding, none without one.
    TPutinObjectCommands(TCardEditor& editor, std::function<TPutinInfo*()> binding);

    // The selected object the commands work on, with its binding: none unless exactly one
    // merge text or merge barcode object is selected and the design has a binding.
    TDrawObject* Target() const;
    // The hint the object buttons show instead of their menus for the first selected object
    // (the merge barcodes the menus cannot bind); empty for none.
    AnsiString SelectionHint() const;

    // Binds the target to the binding's field plainly.
    bool SetField(int fieldIndex);
    // The binding's field at the index; empty without a binding or out of range.
    AnsiString FieldName(int fieldIndex) const;
    // Adds the item of an item-menu tag (a blank, sign, asked text, line break or field
    // 2000 + i) before or after the target's value, which becomes a macro of format items.
    bool Insert(TInsertSide side, int tag);
    // The merge-field settings dialog over the target's items.
    bool EditFieldProcessing(QWidget* parent);

private:
    TPutinProperty* TargetBinding(TDrawObject*& object) const;
    TStrings FieldNames() const;
    // The format item a tag adds; empty when there is none or the user gave none.
    AnsiString ItemOfTag(TInsertSide side, int tag) const;
    void Apply(TDrawObject& object, const TPutinProperty& changed);

    TCardEditor& m_editor;
    std::function<TPutinInfo*()> m_binding;
};
