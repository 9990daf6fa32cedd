#pragma once
// The whole-face commands of designs whose labels each have their own face: paste the copied
// face onto every face, a column or a row, and clear faces. Each asks its question first
// (false when the user did not answer OK, and nothing changed); every face changed keeps its
// own undoable steps, so the changes mark the design modified.

#include "platform/AnsiString.h"

class TCardObject;
class TSheetObject;

enum class TFaceLine { Column, Row };

// Empties the face: its background and then its objects, each an undoable step of the face.
void EmptyFace(TCardObject& face);

// "選択されているラベル面をクリアします。よろしいですか？", then empties the face.
bool ClearOneFace(TCardObject& face);
// Every front and back face but the copied one is emptied and receives the copy.
bool PasteFaceToAll(TSheetObject& sheet, const TCardObject& copied);
// The same for the faces whose left edge (column) or top edge (row) is the current face's.
bool PasteFaceToLine(TSheetObject& sheet, const TCardObject& copied, const TCardObject& current, TFaceLine line);
bool ClearAllFaces(TSheetObject& sheet);
// The current face is one of its line.
bool ClearFaceLine(TSheetObject& sheet, const TCardObject& current, TFaceLine line);

// The face whose design is copied, when it still belongs to the sheet's faces.
bool IsFaceOf(const TSheetObject& sheet, const TCardObject* face);
