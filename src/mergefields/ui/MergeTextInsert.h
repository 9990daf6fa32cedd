#pragma once
// A merge text dropped in the middle of the view without dragging, as the main window's merge
// commands insert one for a chosen field.

#include "platform/AnsiString.h"

class TCardEditor;
class TDrawPutin;

// A merge text bound to the field, a third by a quarter of the face's smaller side (1/100 mm,
// truncated), centred on the editor's stored view centre; one undoable step. None without a
// face.
TDrawPutin* InsertMergeTextAtViewCentre(TCardEditor& editor, const AnsiString& fieldName);
