#pragma once
// Face edits of numbering objects that the numbering panel makes on the selection.

#include "platform/AnsiString.h"

#include <cstdint>

class TCardObject;
class TDrawObjList;

// The settings the numbering panel gives every selected numbering object; each object keeps
// its own full-width flag, which the panel does not show.
struct TNumberingPanelValues {
    AnsiString Format;
    int32_t InitialValue = 1;
    int32_t Step = 1;
};

// Gives every object among objects that has a numbering property the values, all in one
// step of the face's history. Objects without a numbering property, or whose settings are
// the values already, are left alone; when none is left, no step is made.
void ApplyNumberingToObjects(TCardObject& card, const TDrawObjList& objects, const TNumberingPanelValues& values);
