#pragma once
// Face edits of numbering objects that the numbering panel makes on the selection.

#include "document/numbering/NumberingProperty.h"

class TCardObject;
class TDrawObjList;

// Gives every object among objects that has a numbering property the format, full-width
// flag, initial value and step of values, all in one step of the face's history. Objects
// without a numbering property are left alone; when none has one, no step is made.
void ApplyNumberingToObjects(TCardObject& card, const TDrawObjList& objects, const TNumberingProperty& values);
