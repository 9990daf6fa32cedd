/*
 * Edits the merge binding of the one selected object. Each command first asks TargetBinding for
 * that object and its TPutinProperty, works on a full copy of the property, and hands the copy to
 * the card editor through Apply, so a command that stops early leaves the binding as it was. A
 * value made of several parts lives as a row of format items, from which BuildPutinFormula writes
 * the macro lines; the two are set together with the Macro flag. The grid's binding is asked for
 * anew on every call, while the installed settings dialog is one function shared by all instances.
 */
#include "mergefields/ui/PutinObjectCommands.h"

#include "document/DrawObject.h"
#include "editor/ui/CardEditor.h"
#include "foundation/ui/InputBox.h"
#include "mergedata/PutinInfo.h"
#include "mergefields/PutinFormatItems.h"
#include "mergefields/PutinPlugins.h"
#include "mergefields/PutinProperty.h"
#include "platform/MessageService.h"

namespace {

// A function-local static is built at its first use, so the setter works whenever it is called;
// until then the function is empty and tests false.
TPutinFieldSettingsEditor& FieldSettingsEditor()
{
    static TPutinFieldSettingsEditor editor;
    return editor;
}

bool InRange(int tag, int first, int last)
{
    return tag >= first && tag <= last;
}

// The sign of a row up to its first "（": "\（半角）" adds "\".
AnsiString SignOfRow(int row)
{
    const std::span<const TPutinItemRow> rows = PutinItemRows();
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return AnsiString();
    const std::string caption = rows[static_cast<size_t>(row)].Caption;
    // find gives npos for a caption without "（", and substr then keeps the whole caption.
    return Sjis(caption.substr(0, caption.find("（")));
}

// A plain binding's value as the first item of a row; none while no field is bound.
TStrings ItemsOf(const TPutinProperty& binding)
{
    // A macro written without format items gives an empty row here, so an inserted item would
    // stand alone; MayReplaceMacro asks about that beforehand.
    if (binding.Macro)
        return binding.FormatItems;
    if (binding.FieldName.empty())
        return {};
    return {MakeFieldItem(binding.FieldName)};
}

// The lookup goes by class name; the dynamic_cast turns a missing property into nullptr.
TPutinProperty* PutinOf(TDrawObject& object)
{
    return dynamic_cast<TPutinProperty*>(GetPropertyByClassName(object, AnsiString("TPutinProperty")));
}

// The fixed text an item-menu tag adds: a blank, a sign, a line break ("\r"); empty for others.
AnsiString PutinItemMenuText(int tag)
{
    // Tags are 1100 + row index, so the parity picks the width: 1100 gives the full-width blank,
    // 1101 the half-width one. Reordering the rows of PutinItemRows changes what these tags
    // insert.
    if (InRange(tag, 1100, 1198))
        return tag % 2 == 0 ? Sjis("　") : AnsiString(" ");
    // The row index counts through the whole table, not from the first sign: tag 1205 reads row 5.
    if (InRange(tag, 1200, 1298))
        return SignOfRow(tag - 1200);
    if (InRange(tag, 1400, 1499))
        return "\r";
    return AnsiString();
}

// A macro written without format items (by a wizard or by hand) is lost to a new row.
bool MayReplaceMacro(const TPutinProperty& binding)
{
    // The question is asked only for a macro with an empty item row; the short-circuit lets plain
    // bindings and item macros through silently.
    return !binding.Macro || !binding.FormatItems.empty() ||
           AskConfirmation(Sjis("マクロの設定は新しい項目で置き換えられます。よろしいですか？"), TMsgButtons::OkCancel) ==
               TMsgResult::Ok;
}

// The blank and sign ranges end at 98, because 1199 and 1299 are the entries that merely open a
// sub-menu. 1399 and 1499 are included: asked text and line break have no rows of their own, so
// the entry itself is the command.
bool IsItemTag(int tag)
{
    return InRange(tag, 1100, 1198) || InRange(tag, 1200, 1298) || InRange(tag, 1300, 1399) ||
           InRange(tag, 1400, 1499) || InRange(tag, kFieldEntryTag, kFieldEntryTag + 999);
}

} // namespace

void SetPutinFieldSettingsEditor(TPutinFieldSettingsEditor editor)
{
    FieldSettingsEditor() = std::move(editor);
}

// False also after an empty function has been installed, which is how field processing is switched
// off again.
bool PutinFieldSettingsAvailable()
{
    return static_cast<bool>(FieldSettingsEditor());
}

TPutinObjectCommands::TPutinObjectCommands(TCardEditor& editor, std::function<TPutinInfo*()> binding)
    : m_editor(editor), m_binding(std::move(binding))
{
}

// object is set only together with a non-null result and is nullptr in every other case, so
// callers need test just one of the two.
TPutinProperty* TPutinObjectCommands::TargetBinding(TDrawObject*& object) const
{
    object = nullptr;
    const TDrawObjList& selection = m_editor.GetSelection();
    if (selection.Count() != 1 || !m_binding() || !selection[0])
        return nullptr;
    TPutinProperty* putin = PutinOf(*selection[0]);
    // Merge texts and merge barcodes take text fields; a merge image takes none of them.
    if (!putin || (putin->AcceptedCategories & TPutinProperty::TextCategories) == 0)
        return nullptr;
    object = selection[0];
    return putin;
}

TDrawObject* TPutinObjectCommands::Target() const
{
    TDrawObject* object = nullptr;
    TargetBinding(object);
    return object;
}

// Looks at the first selected object even when several are selected, unlike TargetBinding, which
// wants exactly one.
AnsiString TPutinObjectCommands::SelectionHint() const
{
    const TDrawObjList& selection = m_editor.GetSelection();
    const auto& hint = DrawPutinPlugins().SelectionHint;
    if (selection.Count() == 0 || !selection[0] || !hint)
        return AnsiString();
    return hint(*selection[0]);
}

AnsiString TPutinObjectCommands::FieldName(int fieldIndex) const
{
    const TPutinInfo* binding = m_binding();
    if (!binding || !binding->SQLSetting)
        return AnsiString();
    const TFieldList& fields = binding->SQLSetting->GetFieldList();
    return fieldIndex >= 0 && fieldIndex < fields.Count() ? fields.GetFieldName(fieldIndex) : AnsiString();
}

TStrings TPutinObjectCommands::FieldNames() const
{
    const TPutinInfo* binding = m_binding();
    return binding && binding->SQLSetting ? binding->SQLSetting->GetFieldList().GetNames() : TStrings();
}

void TPutinObjectCommands::Apply(TDrawObject& object, const TPutinProperty& changed)
{
    m_editor.ChangeProperties(&object, {&changed});
}

// Assign comes first to keep the binding's other settings; then everything that made it a macro is
// cleared, so no old item row can come back with a later insert. An index out of range gives an
// empty name and changes nothing.
bool TPutinObjectCommands::SetField(int fieldIndex)
{
    TDrawObject* object = nullptr;
    const TPutinProperty* own = TargetBinding(object);
    const AnsiString name = FieldName(fieldIndex);
    if (!own || name.empty())
        return false;
    TPutinProperty changed;
    changed.Assign(*own);
    changed.Macro = false;
    changed.FormatItems.clear();
    changed.MacroLines.clear();
    changed.FieldName = name;
    Apply(*object, changed);
    return true;
}

// Tag 2003 becomes the item of field 3. For an asked text PutinItemMenuText knows nothing, so the
// prompt opens empty; cancelling it and confirming it empty both end in an empty item, which
// Insert takes as no change.
AnsiString TPutinObjectCommands::ItemOfTag(TInsertSide side, int tag) const
{
    if (InRange(tag, kFieldEntryTag, kFieldEntryTag + 999)) {
        const AnsiString name = FieldName((tag - kFieldEntryTag) % 1000);
        return name.empty() ? AnsiString() : MakeFieldItemFromText(name);
    }
    AnsiString text = PutinItemMenuText(tag);
    if (InRange(tag, 1300, 1399)) {
        const char* prompt = side == TInsertSide::Before ? "現在の差込データの前に挿入する文字を入力して下さい。"
                                                         : "現在の差込データの後ろに追加する文字を入力して下さい。";
        if (!InputQuery(Sjis("任意文字の入力"), Sjis(prompt), text, &m_editor))
            return AnsiString();
    }
    return text.empty() ? AnsiString() : MakeAddedItem(text);
}

// The tag is checked and the macro question asked before ItemOfTag, which may open the text
// prompt, so nobody types a text that is then refused.
bool TPutinObjectCommands::Insert(TInsertSide side, int tag)
{
    TDrawObject* object = nullptr;
    const TPutinProperty* own = TargetBinding(object);
    if (!own || !IsItemTag(tag) || !MayReplaceMacro(*own))
        return false;
    const AnsiString item = ItemOfTag(side, tag);
    if (item.empty())
        return false;
    TStrings items = ItemsOf(*own);
    // For an object bound to field A, a blank put before gives the row blank, A; put after, it
    // gives A, blank. An unbound object starts from an empty row and gets the new item alone.
    items.insert(side == TInsertSide::Before ? items.begin() : items.end(), item);
    TPutinProperty changed;
    changed.Assign(*own);
    changed.FormatItems = items;
    BuildPutinFormula(items, changed.MacroLines);
    changed.Macro = true;
    Apply(*object, changed);
    return true;
}

bool TPutinObjectCommands::EditFieldProcessing(QWidget* parent)
{
    TDrawObject* object = nullptr;
    const TPutinProperty* own = TargetBinding(object);
    const TPutinFieldSettingsEditor& edit = FieldSettingsEditor();
    if (!own || !edit || !MayReplaceMacro(*own))
        return false;
    // The dialog works on this local row, so cancelling it cannot touch the object's own items.
    TStrings items = ItemsOf(*own);
    // An empty row would leave the object printing nothing: the binding stays.
    if (!edit(items, FieldNames(), parent) || items.empty())
        return false;
    TPutinProperty changed;
    changed.Assign(*own);
    // A row that can be expressed without a macro goes back to a plain binding by field name; any
    // other row is stored with the formula built from it.
    if (PutinItemsNeedMacro(items)) {
        changed.Macro = true;
        changed.FormatItems = items;
        BuildPutinFormula(items, changed.MacroLines);
    } else {
        changed.Macro = false;
        changed.FieldName = GetSingleFieldName(items);
    }
    Apply(*object, changed);
    return true;
}
