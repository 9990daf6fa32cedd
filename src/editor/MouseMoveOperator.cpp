/*
 * Selects the object under the pointer and drags the selection, either as a ghost inside the
 * editor or through a drag runner when the site has one. The press stores the boxes of the
 * unlocked objects, and each move derives m_offset afresh from that start, so rounding and
 * snapping do not add up. Without a runner the release applies m_offset to the card. With one, the
 * first active move enters StartDrag, and the outcome is settled when Exec returns.
 */
#include "editor/MouseMoveOperator.h"

#include "document/CardObject.h"
#include "editor/DragRunner.h"
#include "editor/ObjectTransfer.h"
#include "platform/Canvas.h"

TMouseMoveOperator::TMouseMoveOperator(I_CardEditorSite& site) : TMouseOperator(site)
{
    Snapping = false;
}

bool TMouseMoveOperator::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    TMouseOperator::MouseDown(button, shift, x, y);
    m_inactive = false;
    m_offset = {};
    TCardObject* card = Site.GetCard();
    if (!card)
        return false;
    const TCoordSystem& system = Site.GetCoordSystem();
    TDrawObject* hit = nullptr;
    // The first object in the card's list that contains the point wins, even where several
    // overlap.
    for (TDrawObject* object : card->Objects) {
        if (object->ContainsPoint(system, {x, y})) {
            hit = object;
            break;
        }
    }
    if (!hit)
        return false;
    SelectHit(hit, shift);
    // A Ctrl click that deselected, or a selection with nothing but locked objects, still takes
    // the press, but m_inactive makes the following moves and the release do nothing.
    if (m_inactive || !TakeBoxes()) {
        m_inactive = true;
        return true;
    }
    SetGhostShown(true);
    return true;
}

void TMouseMoveOperator::SelectHit(TDrawObject* hit, TShiftState shift)
{
    const bool selected = Site.GetSelection().Contains(hit);
    // Ctrl is tested first and so wins over Shift. Shift only adds, and a plain press on a
    // selected object leaves the selection alone, so that several objects can be dragged by any
    // one of them.
    if (HasCtrl(shift)) {
        if (selected) {
            Site.RemoveSelection(hit);
            m_inactive = true;
        } else {
            Site.AddSelection(hit);
        }
    } else if (HasShift(shift)) {
        if (!selected)
            Site.AddSelection(hit);
    } else if (!selected) {
        Site.ResetSelection();
        Site.AddSelection(hit);
    }
}

TDrawObjList TMouseMoveOperator::MovedObjects() const
{
    TDrawObjList moved;
    for (TDrawObject* object : Site.GetSelection()) {
        if (!object->Flags().Locked)
            moved.Add(object);
    }
    return moved;
}

bool TMouseMoveOperator::TakeBoxes()
{
    const TDrawObjList moved = MovedObjects();
    if (moved.Empty())
        return false;
    m_documentBox = moved.GetCoordBox();
    const TCoordSystem& system = Site.GetCoordSystem();
    const TPoint a = system.ToDevice(m_documentBox.TopLeft(), true);
    const TPoint b = system.ToDevice(m_documentBox.BottomRight(), true);
    m_pixelBox = {a.X, a.Y, b.X, b.Y};
    return true;
}

namespace {

// The part of a pointer move that keeps [first, last] inside [0, limit].
int32_t KeepInside(int32_t d, int32_t first, int32_t last, int32_t limit)
{
    // For a span of 10 to 60 in a limit of 100, d = -30 becomes -10, d = 60 becomes 40, and d = 20
    // passes unchanged.
    if (d < 0 && first + d < 0)
        return -first;
    if (d >= 0 && last + d > limit)
        return limit - last;
    return d;
}

} // namespace

bool TMouseMoveOperator::MouseMove(TShiftState shift, int32_t x, int32_t y)
{
    TMouseOperator::MouseMove(shift, x, y);
    if (m_inactive)
        return true;
    const TPoint client = Site.GetClientSize();
    const int32_t dx = KeepInside(x - StartPoint().Pixel.X, m_pixelBox.Left, m_pixelBox.Right, client.X);
    const int32_t dy = KeepInside(y - StartPoint().Pixel.Y, m_pixelBox.Top, m_pixelBox.Bottom, client.Y);
    TPoint offset;
    // dx and dy are a distance, not a position, hence false here where the box corners were
    // converted with true.
    Site.GetCoordSystem().FromDevice({dx, dy}, false, offset);
    if (Site.GetGridSnap() || Site.GetGuideSnap()) {
        const TRect moved{m_pixelBox.Left + dx, m_pixelBox.Top + dy, m_pixelBox.Right + dx, m_pixelBox.Bottom + dy};
        offset = Site.SnapRect(m_documentBox, moved, offset);
    }
    // The ghost is announced only when the offset really changes; with snapping, many pointer
    // moves give the same one.
    if (!(offset == m_offset)) {
        m_offset = offset;
        Site.GhostChanged();
    }
    StartDrag();
    return true;
}

void TMouseMoveOperator::StartDrag()
{
    I_DragRunner* runner = Site.GetDragRunner();
    // Moves that arrive while Exec is running must not start a second drag. Without a runner the
    // gesture goes on as a plain ghost drag until MouseUp.
    if (m_dragging || !runner)
        return;
    m_dragging = true;
    std::unique_ptr<QMimeData> data;
    if (I_ObjectTransfer* transfer = Site.GetObjectTransfer()) {
        TDrawObjList objects;
        // Walking the card's list instead of the selection hands the objects over in card order,
        // whatever order they were selected in.
        for (TDrawObject* object : Site.GetCard()->Objects) {
            if (Site.GetSelection().Contains(object))
                objects.Add(object);
        }
        data = transfer->MakeData(objects, Site.GetCoordSystem());
    }
    // Exec receives a data object even when there is no transfer or it made nothing.
    if (!data)
        data = std::make_unique<QMimeData>();
    const Qt::DropAction action = runner->Exec(std::move(data), Qt::CopyAction | Qt::MoveAction);
    m_dragging = false;
    // A drop on the editor itself has moved the objects and ended the gesture already.
    Site.CancelOperation();
    if (action == Qt::MoveAction)
        Site.Clear();
}

bool TMouseMoveOperator::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    TMouseOperator::MouseUp(button, shift, x, y);
    if (m_inactive)
        return false;
    SetGhostShown(false);
    // A click without a move leaves the card alone instead of performing a move by nothing.
    if (!(m_offset == TPoint{}))
        if (TCardObject* card = Site.GetCard())
            card->MoveObjects(Site.GetSelection(), m_offset, false);
    return false;
}

void TMouseMoveOperator::Cancel()
{
    // Nothing needs restoring, since the objects stay in place during the drag and only the ghost
    // moves.
    SetGhostShown(false);
}

void TMouseMoveOperator::SetGhostShown(bool shown)
{
    if (m_ghostShown == shown)
        return;
    m_ghostShown = shown;
    Site.GhostChanged();
}

TPoint TMouseMoveOperator::GhostDelta() const
{
    const TCoordSystem& system = Site.GetCoordSystem();
    // Converts the moved corner back from document units, so the ghost shows the snapped place
    // rather than the raw pointer position.
    const TPoint moved = system.ToDevice({m_documentBox.Left + m_offset.X, m_documentBox.Top + m_offset.Y}, true);
    return {moved.X - m_pixelBox.Left, moved.Y - m_pixelBox.Top};
}

void TMouseMoveOperator::DrawGhost(TCanvas& canvas) const
{
    if (!m_ghostShown)
        return;
    SelectGhostPen(canvas, clRed);
    const TPoint delta = GhostDelta();
    for (TDrawObject* object : MovedObjects())
        object->DrawGhost(Site.GetCoordSystem(), canvas, delta);
}

std::optional<TRect> TMouseMoveOperator::GhostBounds() const
{
    if (!m_ghostShown)
        return TRect{};
    const TPoint delta = GhostDelta();
    TRect bounds;
    bool first = true;
    for (TDrawObject* object : MovedObjects()) {
        TRect box = object->GetBoundingBox(Site.GetCoordSystem());
        // Widened by a pixel on each side, leaving room for the ghost's outline.
        box = {box.Left + delta.X - 1, box.Top + delta.Y - 1, box.Right + delta.X + 1, box.Bottom + delta.Y + 1};
        // The first box replaces the empty one; extending that instead would pull the point (0, 0)
        // into the bounds.
        if (first)
            bounds = box;
        else
            ExtendRect(bounds, box);
        first = false;
    }
    return bounds;
}
