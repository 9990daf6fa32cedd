/*
 * Carries out the editing commands on the editor's selection and answers whether each is enabled.
 * Commands that change selected objects take a checked list from Selection(), which throws when
 * too few are selected, and hand it to the card. Copies leave through SendToClipBoard() and
 * m_transfer, and both kinds of paste come back through PlacePasted(). The enabled tests read the
 * selection afresh at each call and return false instead of throwing.
 */
#include "editor/ui/CardEdCommands.h"

#include "document/DrawGroup.h"
#include "document/DrawRectShape.h"
#include "editor/ObjectTransferManager.h"
#include "editor/ui/CardEdContextMenu.h"
#include "editor/ui/ClipboardKeeper.h"
#include "editor/ui/PasteSpecialDialog.h"
#include "editor/ui/CardEditor.h"
#include "platform/MessageService.h"

// A null argument selects the process-wide manager, so m_transfer can be used without a null test.
// It is a borrowed pointer and must outlive the commands.
TCardEdCommands::TCardEdCommands(TObjectTransferManager* transfer)
    : m_transfer(transfer ? transfer : &ObjectTransferManager())
{
}

const AnsiString& TCardEdCommands::OpenObjectMessage()
{
    static const AnsiString text = Sjis("編集中のOLEオブジェクトをクリップボードに\rコピーすることはできません");
    return text;
}

int TCardEdCommands::SelectedCount() const
{
    return Editor() ? Editor()->GetSelection().Count() : 0;
}

// Returns a list of its own, so a command keeps working on the objects it checked, not on the
// editor's live selection. The refusal text becomes the exception's message.
TDrawObjList TCardEdCommands::Selection(const char* refusal, int min) const
{
    if (!Editor() || !Editor()->GetCard() || SelectedCount() < min)
        throw ECardEditorException(refusal);
    TDrawObjList list;
    list.AssignList(Editor()->GetSelection());
    return list;
}

bool TCardEdCommands::SelectedIndexRange(int& front, int& back) const
{
    if (!Editor() || !Editor()->GetCard() || SelectedCount() == 0)
        return false;
    const TDrawObjList& objects = Editor()->GetCard()->Objects;
    // Both bounds start outside the valid range. With 5 objects they begin at 5 and -1, and a
    // selection at indexes 1 and 3 narrows them to 1 and 3. If no selected object is on the face,
    // back stays -1 and the result is false.
    front = objects.Count();
    back = -1;
    for (const TDrawObject* object : Editor()->GetSelection()) {
        const int i = objects.IndexOf(object);
        if (i < 0)
            continue;
        front = std::min(front, i);
        back = std::max(back, i);
    }
    return back >= 0;
}

bool TCardEdCommands::CanPaste() const
{
    return m_transfer->CanPaste();
}

bool TCardEdCommands::CanUpObject() const
{
    int front = 0, back = 0;
    // Index 0 is the front, so a selection that already includes the frontmost object cannot go
    // up, even if its other objects could.
    return SelectedIndexRange(front, back) && front > 0;
}

bool TCardEdCommands::CanDownObject() const
{
    int front = 0, back = 0;
    return SelectedIndexRange(front, back) && back < Editor()->GetCard()->Objects.Count() - 1;
}

bool TCardEdCommands::CanLock() const
{
    const TSelectionLockState s = Editor() ? Editor()->GetSelectionLockState() : TSelectionLockState::Empty;
    // A partly locked selection enables both Lock and Unlock; an empty one enables neither.
    return s == TSelectionLockState::SomeLocked || s == TSelectionLockState::NoneLocked;
}

bool TCardEdCommands::CanUnlock() const
{
    const TSelectionLockState s = Editor() ? Editor()->GetSelectionLockState() : TSelectionLockState::Empty;
    return s == TSelectionLockState::SomeLocked || s == TSelectionLockState::AllLocked;
}

bool TCardEdCommands::CanUnGrouping() const
{
    // The count is tested first: it is 0 without an editor, which keeps the rest of the expression
    // from running.
    return SelectedCount() == 1 && dynamic_cast<const TDrawGroup*>(Editor()->GetSelection()[0]);
}

bool TCardEdCommands::SelectionHasLocked() const
{
    if (!Editor())
        return false;
    for (const TDrawObject* object : Editor()->GetSelection())
        if (object->Flags().Locked)
            return true;
    return false;
}

// Walks the card's objects and not the selection, so the clones keep the stacking order whatever
// order the objects were selected in. The caller must have made sure that there is an editor with
// a card.
std::vector<std::unique_ptr<TDrawObject>> TCardEdCommands::CopySelectedObjects() const
{
    std::vector<std::unique_ptr<TDrawObject>> clones;
    const TDrawObjList& selection = Editor()->GetSelection();
    for (const TDrawObject* object : Editor()->GetCard()->Objects)
        if (selection.Contains(object))
            clones.push_back(CloneDrawObject(*object));
    return clones;
}

bool TCardEdCommands::SendToClipBoard()
{
    const TDrawObjList selection = Selection("TCardEditor.SendToClipBoard");
    // One object open for editing refuses the whole copy, before anything reaches the clipboard.
    for (const TDrawObject* object : selection)
        if (object->IsOpen()) {
            ShowError(OpenObjectMessage());
            return false;
        }
    m_transfer->CopyToClipboard(CopySelectedObjects(), Editor()->GetCoordSystem());
    return true;
}

void TCardEdCommands::Cut()
{
    // The list is taken before the copy, and the deletion uses that same list. A refused copy
    // returns early, so nothing is deleted that did not reach the clipboard.
    const TDrawObjList selection = Selection("TCardEditor.SendToClipBoard");
    if (!SendToClipBoard())
        return;
    Editor()->GetCard()->DeleteObjects(selection);
    Editor()->Changed();
}

void TCardEdCommands::Copy()
{
    if (SendToClipBoard())
        Editor()->Changed();
}

void TCardEdCommands::PlacePasted(TDroppedObjects pasted)
{
    if (!Editor() || (!pasted.Shape && pasted.Objects.empty()))
        return;
    const QWidget* viewport = Editor()->ScrollBox()->viewport();
    // Maps the middle of the visible area into editor coordinates, which takes in the scroll
    // position. In a 400 by 300 viewport with the editor scrolled down by 100, the point (200,
    // 150) becomes (200, 250).
    const QPoint centre = Editor()->mapFrom(viewport, QPoint(viewport->width() / 2, viewport->height() / 2));
    const TPoint at{centre.x(), centre.y()};
    // A shape takes precedence: if the paste holds both, the object list is not placed.
    if (pasted.Shape)
        Editor()->DropRectShape(std::move(pasted.Shape), at, pasted.Size);
    else
        Editor()->DropObjectList(std::move(pasted.Objects), at);
    // Whatever the paste was chosen from, the arrow keys move what arrived.
    Editor()->FocusKeepingScroll();
    Editor()->Changed();
}

void TCardEdCommands::Paste()
{
    PlacePasted(m_transfer->Paste());
}

void TCardEdCommands::PasteSpecial()
{
    PlacePasted(m_transfer->PasteSpecial());
}

void TCardEdCommands::Clear()
{
    const TDrawObjList selection = Selection("TCardEditor.Clear");
    Editor()->GetCard()->DeleteObjects(selection);
    Editor()->Changed();
}

void TCardEdCommands::UpObject()
{
    Editor()->GetCard()->UpObjects(Selection("TCardEditor.UpObject"));
}

void TCardEdCommands::DownObject()
{
    Editor()->GetCard()->DownObjects(Selection("TCardEditor.DownObject"));
}

void TCardEdCommands::MustUpObject()
{
    Editor()->GetCard()->ObjectsToFront(Selection("TCardEditor.UpObject"));
}

void TCardEdCommands::MustDownObject()
{
    Editor()->GetCard()->ObjectsToBack(Selection("TCardEditor.DownObject"));
}

void TCardEdCommands::Lock()
{
    Editor()->GetCard()->LockObjects(Selection("TCardEditor.Lock"));
}

void TCardEdCommands::Unlock()
{
    Editor()->GetCard()->UnlockObjects(Selection("TCardEditor.Unlock"));
}

void TCardEdCommands::Grouping()
{
    Editor()->GetCard()->GroupObjects(Selection("TCardEditor.Grouping", 2));
}

void TCardEdCommands::UnGrouping()
{
    const TDrawObjList selection = Selection("TCardEditor.UnGrouping");
    // Selection() has already thrown for an empty list, so element 0 exists here even though the
    // exact count is tested afterwards.
    auto* group = dynamic_cast<TDrawGroup*>(selection[0]);
    if (selection.Count() != 1 || !group)
        throw ECardEditorException("TCardEditor.UnGrouping");
    Editor()->GetCard()->UngroupObject(group);
}

void TCardEdCommands::Arrange(int kind)
{
    const TDrawObjList selection = Selection("TCardEditor.Arrange");
    // Checked before the cast, so that only kinds 0 to 7 reach the card. The context menu gets
    // them by subtracting 13 from tags 13 to 20.
    if (kind < 0 || kind > 7)
        throw ECardEditorException("TCardEditor.Arrange");
    Editor()->GetCard()->ArrangeObjects(selection, static_cast<TArrangeKind>(kind));
}

void TCardEdCommands::Centering(int flags)
{
    const TDrawObjList selection = Selection("TCardEditor.Centering");
    const TRect box = selection.GetCoordBox();
    const TLabelGeometry g = Editor()->GetCard()->GetGeometry();
    // Bit 2 centres across the width and bit 1 down the height; an axis without its bit moves by
    // 0. The box moves as a whole, so the objects keep their relative places. With width 1000 and
    // a box from 100 to 300, dx is (1000 + 100 - 300) / 2 - 100 = 300, which puts the box at 400
    // to 600.
    const int32_t dx = (flags & 2) ? (g.Width + box.Left - box.Right) / 2 - box.Left : 0;
    const int32_t dy = (flags & 1) ? (g.Height + box.Top - box.Bottom) / 2 - box.Top : 0;
    Editor()->GetCard()->MoveObjects(selection, {dx, dy}, false);
}

// The commands are made without a manager and so fall back on ObjectTransferManager(), the same
// one that the editor and the two hooks below are given. Changing it in one place alone would
// split pasting from dragging.
void InstallEditingModules(TCardEditor& editor)
{
    editor.SetOperator(std::make_unique<TCardEdCommands>());
    editor.SetEdPopupMenu(std::make_unique<TCardEdContextMenu>());
    TObjectTransferManager& transfer = ObjectTransferManager();
    editor.SetObjectTransfer(&transfer);
    transfer.SetPasteSpecialChooser(&TPasteSpecialDialog::Choose);
    transfer.SetClipboardKeeperProbe(&ClipboardManagerRuns);
}
