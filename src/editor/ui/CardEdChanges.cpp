/*
 * Supports commands that edit copies of property objects instead of the objects themselves.
 * AddIfChanged drops a copy whose saved record equals the object's own, and ApplyChanges passes
 * the remaining copies to the editor in a single call. The kind tests compare class descriptors by
 * identity, so a subclass does not count as its base.
 */
#include "editor/ui/CardEdChanges.h"

#include "editor/ui/CardEditor.h"

bool IsDrawObjKind(const TDrawObject& object, std::initializer_list<TDrawObjClassId> kinds)
{
    for (TDrawObjClassId id : kinds) {
        try {
            // A throw skips just this id; the loop still tries the remaining kinds.
            if (&DrawObjManager().ClassByIndex(static_cast<int>(id)) == &object.ClassType())
                return true;
        } catch (const Exception&) {
            // a kind this program does not have
        }
    }
    return false;
}

TDrawObject* NewestOfKinds(const TDrawObjList& selection, std::initializer_list<TDrawObjClassId> kinds)
{
    for (TDrawObject* object : selection)
        if (IsDrawObjKind(*object, kinds))
            return object;
    return nullptr;
}

bool SameProperty(const TObjProperty& a, const TObjProperty& b)
{
    if (!a.SameClass(b))
        return false;
    // Each side saves with its own empty shared list, so both records start from the same state.
    TMemoryStream first;
    TMemoryStream second;
    TRecordSharedList sharedFirst;
    TRecordSharedList sharedSecond;
    a.SaveToStream(first, sharedFirst);
    b.SaveToStream(second, sharedSecond);
    return first.Bytes() == second.Bytes();
}

void AddIfChanged(TPropertyChanges& changes, TDrawObject& object, std::unique_ptr<TObjProperty> property)
{
    // An object without a property of this class still gets the copy added.
    const TObjProperty* own = GetPropertyByClassName(object, property->ClassName());
    if (own && SameProperty(*own, *property))
        return;
    changes.Add(object, std::move(property));
}

void ApplyChanges(TCardEditor& editor, const TPropertyChanges& changes)
{
    if (changes.Empty())
        return;
    // The two lists run in parallel: entry i of properties belongs to object i. They hold plain
    // pointers, and changes keeps owning the copies during the call.
    TDrawObjList list;
    std::vector<const TObjProperty*> properties;
    for (size_t i = 0; i < changes.Objects.size(); ++i) {
        list.Add(changes.Objects[i]);
        properties.push_back(changes.Properties[i].get());
    }
    editor.SameChangeProperties(list, properties);
}
