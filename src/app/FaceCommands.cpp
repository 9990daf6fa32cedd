/*
 * Replaces or removes the designs of label faces: one face, a column or row, or the full sheet.
 * Each command asks its question before it touches a face; the sheet-wide ones then walk the faces
 * with ForEachFace and pick them by address or by edge. EmptyFace does the removing throughout,
 * and a paste runs it on a face before copying into it.
 */
#include "app/FaceCommands.h"

#include "document/CardObject.h"
#include "document/SheetObject.h"
#include "platform/MessageService.h"


namespace {

bool Confirmed(const char* question)
{
    return AskConfirmation(Sjis(question), TMsgButtons::OkCancel) == TMsgResult::Ok;
}

// Exact equality of the left (column) or top (row) edge, bleed included.
bool OnLine(const TCardObject& face, const TLabelGeometry& edge, TFaceLine line)
{
    const TLabelGeometry g = face.GetGeometry();
    return line == TFaceLine::Column ? g.X == edge.X : g.Y == edge.Y;
}

// Empties the face and copies the copied one into it; the empty face asks nothing.
void ReplaceWithCopy(TCardObject& face, const TCardObject& copied)
{
    EmptyFace(face);
    face.CopyObjectsFrom(copied, nullptr);
}

} // namespace

void EmptyFace(TCardObject& face)
{
    // With no background, or one of kind 0, there is nothing to remove, so the face gets no step
    // for it.
    if (face.Background && face.Background->Kind != 0)
        face.SetBackImage(nullptr);
    if (!face.Objects.Empty()) {
        // The list is copied first, so that DeleteObjects does not read the very list it is
        // emptying.
        const TDrawObjList all = face.Objects;
        face.DeleteObjects(all);
    }
}

bool ClearOneFace(TCardObject& face)
{
    if (!Confirmed("選択されているラベル面をクリアします。よろしいですか？"))
        return false;
    EmptyFace(face);
    return true;
}

bool PasteFaceToAll(TSheetObject& sheet, const TCardObject& copied)
{
    if (!Confirmed("コピーされたラベル面を全ラベル面に貼り付けます。\r既存のデザインはすべて破棄されます。よろしいですか？"))
        return false;
    ForEachFace(sheet, [&](TCardObject& face) {
        // The copied face is the source: emptying it would leave nothing to copy for the faces
        // after it.
        if (&face != &copied)
            ReplaceWithCopy(face, copied);
    });
    return true;
}

bool PasteFaceToLine(TSheetObject& sheet, const TCardObject& copied, const TCardObject& current, TFaceLine line)
{
    const char* question =
        line == TFaceLine::Column
            ? "コピーされたラベル面を縦１列のラベル面に貼り付けます。\r縦１列のラベル面のデザインは破棄されます。よろしいですか？"
            : "コピーされたラベル面を横１列のラベル面に貼り付けます。\r横１列のラベル面のデザインは破棄されます。よろしいですか？";
    if (!Confirmed(question))
        return false;
    // Taken by value before the walk, because the current face may itself be emptied and refilled
    // during it.
    const TLabelGeometry edge = current.GetGeometry();
    ForEachFace(sheet, [&](TCardObject& face) {
        if (&face != &copied && OnLine(face, edge, line))
            ReplaceWithCopy(face, copied);
    });
    return true;
}

bool ClearAllFaces(TSheetObject& sheet)
{
    if (!Confirmed("すべてのラベル面をクリアします。よろしいですか？"))
        return false;
    ForEachFace(sheet, [](TCardObject& face) { EmptyFace(face); });
    return true;
}

bool ClearFaceLine(TSheetObject& sheet, const TCardObject& current, TFaceLine line)
{
    if (!Confirmed(line == TFaceLine::Column ? "縦１列のラベル面をクリアします。よろしいですか？"
                                              : "横１列のラベル面をクリアします。よろしいですか？"))
        return false;
    const TLabelGeometry edge = current.GetGeometry();
    ForEachFace(sheet, [&](TCardObject& face) {
        if (OnLine(face, edge, line))
            EmptyFace(face);
    });
    return true;
}

bool IsFaceOf(const TSheetObject& sheet, const TCardObject* face)
{
    return face && (sheet.FrontCards().IndexOf(face) >= 0 || sheet.BackCards().IndexOf(face) >= 0);
}
