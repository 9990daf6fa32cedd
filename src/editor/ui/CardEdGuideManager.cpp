/*
 * Keeps the guide lines of the sheet and their handle widgets in step and turns mouse input on the
 * rulers into guide drags. Handle i of a direction belongs to guide i of the sheet's list, so
 * additions and removals must touch both lists. Ruler events arrive in the outer panel's
 * coordinates, are mapped into the editor and run as a mouse operation with m_guideEditor. Picking
 * up an existing guide takes it out of both lists and starts the same kind of operation.
 */
#include "editor/ui/CardEdGuideManager.h"

#include "document/SheetObject.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/GuideDialogs.h"
#include "editor/ui/GuideHandle.h"
#include "editor/RulerTicks.h"

#include <algorithm>

TCardEdGuideManager::TCardEdGuideManager() = default;

TCardEdGuideManager::~TCardEdGuideManager()
{
    ClearGuideHandles();
    GestureEnded();
}

void TCardEdGuideManager::SetEditor(TCardEditor* editor)
{
    if (editor == Editor())
        return;
    // Handles and gesture state belong to the old editor, so they are cleared while it is still
    // set and before its guide editor is destroyed.
    ClearGuideHandles();
    GestureEnded();
    m_guideEditor.reset();
    TCardEdModule::SetEditor(editor);
    if (editor)
        m_guideEditor = std::make_unique<TGuideEditor>(*editor);
}

// Needs an editor; the callers check for one or for a running drag first.
QPoint TCardEdGuideManager::InEditor(int32_t x, int32_t y) const
{
    TCardEditor* editor = Editor();
    return editor->mapFrom(editor->OuterPanel(), QPoint(x, y));
}

void TCardEdGuideManager::RulerMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    TCardEditor* editor = Editor();
    if (!editor || !editor->GetCard())
        return;
    if (GuideDragging()) {
        // Another button during the drag gives it up.
        if (button != TMouseButton::mbLeft)
            editor->CancelMouseOperation();
        return;
    }
    if (button != TMouseButton::mbLeft)
        return;
    const QPoint p = InEditor(x, y);
    TPoint d;
    editor->CoordSystem().FromDevice({p.x(), p.y()}, true, d);
    const TPoint size = editor->GetPageSize();
    const TPoint origin = editor->GetPageOrigin();
    // One axis within the face is enough, since a press on a ruler lies beside the face on the
    // other axis. With a page width of 1000 and an origin of 30, X counts as over the face from 30
    // to 970.
    const bool overX = origin.X <= d.X && d.X <= size.X - origin.X;
    const bool overY = origin.Y <= d.Y && d.Y <= size.Y - origin.Y;
    if (!overX && !overY)
        return;
    const QPoint box = editor->ScrollBox()->pos();
    // The corner where the two rulers meet gives no direction, so a press there is ignored.
    if (x < box.x() && y < box.y())
        return;
    // With the scroll box at (20, 20), a press at (100, 5) on the upper ruler starts a vertical
    // guide and one at (5, 100) on the left ruler a horizontal one.
    m_guideEditor->SetVertical(x >= box.x());
    m_guideEditor->SetDragging(true);
    editor->FocusKeepingScroll();
    editor->BeginMouseOperation(m_guideEditor.get(), button, shift, p.x(), p.y());
}

void TCardEdGuideManager::RulerMouseMove(TShiftState shift, int32_t x, int32_t y)
{
    if (!GuideDragging())
        return;
    const QPoint p = InEditor(x, y);
    Editor()->OperationMouseMove(shift, p.x(), p.y());
}

void TCardEdGuideManager::RulerMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    if (button != TMouseButton::mbLeft || !GuideDragging())
        return;
    const QPoint p = InEditor(x, y);
    Editor()->OperationMouseUp(button, shift, p.x(), p.y());
}

TGuideLineList* TCardEdGuideManager::Guides(bool vertical) const
{
    TSheetObject* sheet = Editor() ? Editor()->GetSheet() : nullptr;
    if (!sheet)
        return nullptr;
    return vertical ? &sheet->VerticalGuides : &sheet->HorizontalGuides;
}

// Appends the handle, so callers must create handles in the order of the guides.
TGuideHandle* TCardEdGuideManager::NewHandle(bool vertical, int32_t position)
{
    auto* handle = new TGuideHandle(this, Editor()->OuterPanel(), vertical, position);
    handle->Reposition();
    handle->show();
    List(vertical).emplace_back(handle);
    return handle;
}

void TCardEdGuideManager::AddGuide(bool vertical, int32_t position)
{
    TGuideLineList* guides = Guides(vertical);
    if (!guides)
        return;
    guides->AddItem().Value = position;
    NewHandle(vertical, position);
    InvalidateGuide(vertical, position);
    Editor()->GetSheet()->SetModified();
}

void TCardEdGuideManager::RemoveGuide(bool vertical, int index)
{
    TGuideLineList* guides = Guides(vertical);
    std::vector<QPointer<TGuideHandle>>& handles = List(vertical);
    if (!guides || index < 0 || index >= guides->Count())
        return;
    // The position is read from the item, so the repaint is requested before the item is deleted.
    InvalidateGuide(vertical, guides->GetItem(index).Value);
    guides->DeleteItem(index);
    // The handle list may be shorter than the guide list when handles have not been built; the
    // guide is removed all the same.
    if (index < static_cast<int>(handles.size())) {
        TGuideHandle* handle = handles[static_cast<size_t>(index)];
        handles.erase(handles.begin() + index);
        Discard(handle);
    }
    Editor()->GetSheet()->SetModified();
}

void TCardEdGuideManager::Discard(TGuideHandle* handle)
{
    if (!handle)
        return;
    handle->Detach();
    handle->hide();
    // Destruction waits for the event loop, so a handle can be discarded while one of its own
    // event handlers is still running.
    handle->deleteLater();
}

int TCardEdGuideManager::IndexOf(const TGuideHandle* handle) const
{
    const std::vector<QPointer<TGuideHandle>>& handles = handle->Vertical() ? m_vertical : m_horizontal;
    for (size_t i = 0; i < handles.size(); ++i)
        if (handles[i] == handle)
            return static_cast<int>(i);
    return -1;
}

void TCardEdGuideManager::PickUp(TGuideHandle* handle, TShiftState shift, const QPoint& inEditor)
{
    const int index = IndexOf(handle);
    TGuideLineList* guides = Guides(handle->Vertical());
    // A handle that is no longer listed, such as one already picked up, gives index -1 and is
    // ignored.
    if (index < 0 || !guides || index >= guides->Count())
        return;
    const bool vertical = handle->Vertical();
    InvalidateGuide(vertical, guides->GetItem(index).Value);
    guides->DeleteItem(index);
    List(vertical).erase(List(vertical).begin() + index);
    // The handle leaves the list but is kept here until GestureEnded(), so it stays alive
    // throughout the drag that began on it.
    m_pickedUp.emplace_back(handle);
    Editor()->GetSheet()->SetModified();
    m_guideEditor->PickUp(vertical, handle->Position());
    m_guideEditor->SetDragging(true);
    Editor()->FocusKeepingScroll();
    Editor()->BeginMouseOperation(m_guideEditor.get(), TMouseButton::mbLeft, shift, inEditor.x(), inEditor.y());
}

void TCardEdGuideManager::EditGuide(TGuideHandle* handle, const QPoint& screenPoint)
{
    TCardEditor* editor = Editor();
    const int index = IndexOf(handle);
    if (!editor || index < 0 || !editor->GuideDialogs())
        return;
    const bool vertical = handle->Vertical();
    TCoordValue position(handle->Position());
    const TPoint size = editor->GetPageSize();
    const TPoint bleed = editor->GetPageOrigin();
    // A vertical guide is placed along X, so it takes the page's width and horizontal bleed; a
    // horizontal one takes the Y values.
    const TGuideLineAnswer answer = editor->GuideDialogs()->ExecGuideLine(
        screenPoint, position, vertical ? size.X : size.Y, vertical ? bleed.X : bleed.Y);
    if (answer == TGuideLineAnswer::Cancelled)
        return;
    // The index is looked up again because the lists may have changed while the dialog was open. A
    // changed guide is removed and added anew; any other answer that is not a cancel only removes
    // it.
    RemoveGuide(vertical, IndexOf(handle));
    if (answer == TGuideLineAnswer::Changed)
        AddGuide(vertical, position.Value);
}

void TCardEdGuideManager::InvalidateGuide(bool vertical, int32_t position)
{
    TCardEditor* editor = Editor();
    if (!editor)
        return;
    const TCoordSystem& system = editor->CoordSystem();
    const TCoordValue value(position);
    if (vertical) {
        // The repainted strip is one pixel wide and as high as the editor: a guide at device x 50
        // covers 50 to 51.
        const int32_t x = value.ToDeviceX(system) + system.OriginX;
        editor->InvalidateArea({x, 0, x + 1, editor->height()});
    } else {
        const int32_t y = value.ToDeviceY(system) + system.OriginY;
        editor->InvalidateArea({0, y, editor->width(), y + 1});
    }
}

// Only the widgets go; the guides stay in the sheet, from which RebuildGuideHandles() can make the
// handles again.
void TCardEdGuideManager::ClearGuideHandles()
{
    for (bool vertical : {true, false}) {
        for (const QPointer<TGuideHandle>& handle : List(vertical))
            Discard(handle);
        List(vertical).clear();
    }
}

void TCardEdGuideManager::RebuildGuideHandles()
{
    ClearGuideHandles();
    for (bool vertical : {true, false}) {
        if (const TGuideLineList* guides = Guides(vertical))
            for (int i = 0; i < guides->Count(); ++i)
                NewHandle(vertical, guides->GetItem(i).Value);
    }
}

void TCardEdGuideManager::RepositionGuideHandles()
{
    for (bool vertical : {true, false})
        for (const QPointer<TGuideHandle>& handle : List(vertical))
            if (handle)
                handle->Reposition();
}

// Also called when the editor changes and on destruction, so it must cope with no picked-up
// handles and no guide editor.
void TCardEdGuideManager::GestureEnded()
{
    for (const QPointer<TGuideHandle>& handle : m_pickedUp)
        Discard(handle);
    m_pickedUp.clear();
    if (m_guideEditor)
        m_guideEditor->SetDragging(false);
}

std::vector<TGuideHandle*> TCardEdGuideManager::Handles(bool vertical) const
{
    std::vector<TGuideHandle*> out;
    // Destroyed handles stay in the result as null, so that its indexes still match the guides.
    for (const QPointer<TGuideHandle>& handle : vertical ? m_vertical : m_horizontal)
        out.push_back(handle.data());
    return out;
}
