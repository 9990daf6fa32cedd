/*
 * Turns the editor's mouse events into calls on one current operator, which the editor holds. A
 * press picks the operator, moves and the release are passed to it, and a false return from a move
 * or release ends the gesture through EndOperation. Grab scrolling with the middle button stands
 * apart: while its scroller exists, presses are ignored and moves go to the scroller alone. The
 * auto-scroll timer runs beside a gesture, started and stopped by the pointer's place in the
 * viewport.
 */
#include "editor/ui/CardEdMouseController.h"

#include "document/DrawObjCreator.h"
#include "document/character/DrawCharacter.h"
#include "document/character/DrawFanShapedChar.h"
#include "editor/ui/CardEdDrawModes.h"
#include "editor/ui/CardEdGuideManager.h"
#include "editor/ui/CardEditor.h"

#include <QScrollBar>

TCardEdMouseController::TCardEdMouseController()
{
    m_timer.callOnTimeout([this] { AutoScrollTimer(); });
}

TCardEdMouseController::~TCardEdMouseController() = default;

void TCardEdMouseController::SetEditor(TCardEditor* editor)
{
    // The old editor's handlers are cleared first, so it no longer calls into this controller once
    // it is detached.
    if (m_editor) {
        m_editor->OnMouseDown = nullptr;
        m_editor->OnMouseMove = nullptr;
        m_editor->OnMouseUp = nullptr;
        m_editor->OnDblClick = nullptr;
    }
    m_timer.stop();
    m_grabScroller.reset();
    m_rubberBand.reset();
    m_editor = editor;
    if (!editor)
        return;
    // The rubber band is bound to one editor by reference, so it is made anew for each.
    m_rubberBand = std::make_unique<TMouseSelectionOperator>(*editor);
    ConnectMouseController(*editor, *this);
}

void TCardEdMouseController::DoMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    if (!m_editor || IsGrabScrolling())
        return;
    // Handled before the current operator is looked at, so a gesture under way stays current while
    // the view is dragged.
    if (button == TMouseButton::mbMiddle) {
        m_grabScroller = std::make_unique<TGrabScroller>(m_editor->ScrollBox(), m_editor);
        m_grabScroller->Start(x, y);
        return;
    }
    m_editor->FocusKeepingScroll();
    m_ticks = 0;
    if (TMouseOperator* current = m_editor->CurrentOperator()) {
        // A gesture under way takes the press itself (an insert tool waiting for another try).
        if (!current->MouseDown(button, shift, x, y))
            m_editor->SetCurrentOperator(nullptr);
        // The press is used up even when the operator refused it; a new gesture needs another
        // press.
        return;
    }
    if (button == TMouseButton::mbLeft)
        StartGesture(button, shift, x, y);
}

void TCardEdMouseController::StartGesture(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    TMouseOperator* op = nullptr;
    if (TCardEdDrawModes* modes = m_editor->DrawModes(); modes && modes->CurrentCreator()) {
        m_editor->GestureOperator().Run(*modes->CurrentCreator());
        op = &m_editor->GestureOperator();
    } else {
        // The move operator is made current before it sees the press; if it declines, the rubber
        // band takes its place below.
        m_editor->SetCurrentOperator(&m_editor->MoveOperator());
        if (m_editor->MoveOperator().MouseDown(button, shift, x, y))
            return;
        op = m_rubberBand.get();
    }
    m_editor->SetCurrentOperator(op);
    if (!op->MouseDown(button, shift, x, y))
        EndOperation();
}

void TCardEdMouseController::DoMouseMove(TShiftState shift, int32_t x, int32_t y)
{
    if (!m_editor)
        return;
    if (IsGrabScrolling()) {
        m_grabScroller->Move(x, y);
        return;
    }
    if (TMouseOperator* current = m_editor->CurrentOperator()) {
        // A guide being dragged does not set off auto-scrolling.
        const TCardEdGuideManager* guides = m_editor->GuideManager();
        if (!guides || !guides->GuideDragging())
            CheckAutoScroll(x, y);
        // The operator may have been replaced during its own MouseMove; the comparison keeps the
        // newcomer from being ended in its place.
        if (!current->MouseMove(shift, x, y) && m_editor->CurrentOperator() == current)
            EndOperation();
        return;
    }
    const TCardEdDrawModes* modes = m_editor->DrawModes();
    const bool tool = modes && modes->CurrentCreator();
    TPoint document;
    TPoint pixel;
    // With no gesture under way the markers follow the bare pointer, or the snapped point when an
    // insert tool is chosen.
    m_editor->SnapPoint({x, y}, !tool, document, pixel);
    m_editor->ShowRulerMarkers(document, rmBoth);
}

void TCardEdMouseController::DoMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    if (!m_editor)
        return;
    if (IsGrabScrolling()) {
        // Another button's release does not end the grab.
        if (button != TMouseButton::mbMiddle)
            return;
        // Moved out first, so IsGrabScrolling is already false while the pending paints are
        // flushed; the scroller is freed on return.
        std::unique_ptr<TGrabScroller> scroller = std::move(m_grabScroller);
        scroller->FlushPaints();
        return;
    }
    StopAutoScroll();
    TMouseOperator* current = m_editor->CurrentOperator();
    // An operator that returns true stays current after the release and gets the next press.
    if (!current || !current->MouseUp(button, shift, x, y))
        EndOperation();
}

void TCardEdMouseController::DoDblClick(int32_t x, int32_t y)
{
    TCardObject* card = m_editor ? m_editor->GetCard() : nullptr;
    if (!card)
        return;
    for (TDrawObject* object : card->Objects) {
        const bool arcText = dynamic_cast<TDrawFanShapedChar*>(object) != nullptr;
        if (!(arcText || dynamic_cast<TDrawCharacter*>(object)) ||
            !object->ContainsPoint(m_editor->CoordSystem(), {x, y}))
            continue;
        // An object already selected leaves the selection as it is, so a multiple selection
        // survives the double click.
        if (!m_editor->GetSelection().Contains(object)) {
            m_editor->ClearSelection();
            m_editor->AddSelection(object);
        }
        // No panel types its text or turns its arc: its dialog does.
        if (arcText)
            object->EditProperties();
        return;
    }
}

void TCardEdMouseController::EndOperation()
{
    m_timer.stop();
    if (!m_editor)
        return;
    m_editor->SetCurrentOperator(nullptr);
    if (TCardEdDrawModes* modes = m_editor->DrawModes())
        modes->SelectNoTool();
    m_editor->Changed();
}

void TCardEdMouseController::StopAutoScroll()
{
    m_timer.stop();
    m_ticks = 0;
}

void TCardEdMouseController::CheckAutoScroll(int32_t x, int32_t y)
{
    QWidget* viewport = m_editor->ScrollBox()->viewport();
    const QPoint p = m_editor->mapTo(viewport, QPoint(x, y));
    // The viewport's edges count as inside: at a width of 800, x = -3 gives -5, x = 800 gives 0
    // and x = 801 gives 5.
    m_directionX = p.x() < 0 ? -ScrollStep : p.x() > viewport->width() ? ScrollStep : 0;
    m_directionY = p.y() < 0 ? -ScrollStep : p.y() > viewport->height() ? ScrollStep : 0;
    if (m_directionX == 0 && m_directionY == 0) {
        StopAutoScroll();
        return;
    }
    // A running timer is left alone; restarting it on each move would put off the next step again
    // and again.
    if (!m_timer.isActive()) {
        m_timer.setInterval(FirstScrollDelay);
        m_timer.start();
    }
}

void TCardEdMouseController::AutoScrollTimer()
{
    // The first event came after the long delay; from here on the short interval applies.
    m_timer.setInterval(ScrollInterval);
    if (!m_editor || !m_editor->CurrentOperator())
        return;
    // The factor grows by one every five events: ticks 0 to 4 give 1 (5 pixels), ticks 5 to 9 give
    // 2 (10 pixels). The scroll bars clamp the value at their ends.
    const int32_t n = (m_ticks + 5) / 5;
    QScrollBar* h = m_editor->ScrollBox()->horizontalScrollBar();
    QScrollBar* v = m_editor->ScrollBox()->verticalScrollBar();
    h->setValue(h->value() + n * m_directionX);
    v->setValue(v->value() + n * m_directionY);
    ++m_ticks;
}
