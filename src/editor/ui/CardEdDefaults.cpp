/*
 * Takes element 0 of the selection as the model, however many objects are selected, and assigns it
 * to its class's default object.
 */
#include "editor/ui/CardEdDefaults.h"

#include "editor/ui/CardEditor.h"

bool SetSelectionAsClassDefault(const TCardEditor& editor)
{
    const TDrawObjList& selection = editor.GetSelection();
    if (selection.Empty())
        return false;
    const TDrawObject* first = selection[0];
    TDrawObject* defaults = DrawObjManager().GetDefaultObject(first->ClassType());
    if (!defaults)
        return false;
    defaults->Assign(*first, true);
    return true;
}
