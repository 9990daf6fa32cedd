#pragma once
// What the face editor's property commands share: telling object kinds apart by their stored
// ids (kinds of higher libraries included), and applying the changed property copies of one
// command as one undoable step.

#include "document/DrawObject.h"
#include "document/ObjectModifier.h" // TPropertyChanges

#include <initializer_list>
#include <memory>
#include <vector>

class TCardEditor;

// The object's exact class is one of the kinds; a kind this program does not have matches
// nothing.
bool IsDrawObjKind(const TDrawObject& object, std::initializer_list<TDrawObjClassId> kinds);

// The newest object of the kinds in a selection (the editor lists the newest first), or none.
TDrawObject* NewestOfKinds(const TDrawObjList& selection, std::initializer_list<TDrawObjClassId> kinds);

// Whether two properties of one class hold the same values (their records are equal).
bool SameProperty(const TObjProperty& a, const TObjProperty& b);

// Adds the copy to the changes only when it differs from the object's own property of its
// class.
void AddIfChanged(TPropertyChanges& changes, TDrawObject& object, std::unique_ptr<TObjProperty> property);
// The changes as one undoable step of the editor; nothing at all when there are none.
void ApplyChanges(TCardEditor& editor, const TPropertyChanges& changes);

// A new copy of the property.
template <class P>
std::unique_ptr<P> CopyOfProperty(const P& property)
{
    auto copy = std::make_unique<P>();
    copy->Assign(property);
    return copy;
}
