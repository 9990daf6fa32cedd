/*
 * Shows a sheet as one child plane per label and keeps planes, current face, zoom and scroll
 * position in step. SetSheet rebuilds the planes and ends in FrameResize, which sizes the view and
 * then scales each plane to it. Mouse presses on planes become picks, drags or a grab scroll,
 * whose scroller object exists just while the scroll runs. Picking and painting are left to the
 * painter module, which calls back into the editor. The derived form keeps itself registered with
 * an editing unit and follows its sheet and face.
 */
#include "editor/ui/SheetEditor.h"

#include "editor/SheetEditorLayout.h"
#include "editor/ui/DrawingPrnMargin.h"
#include "editor/ui/SheetPlane.h"

#include <algorithm>

TSheetEditor::TSheetEditor(QWidget* owner)
    : TDrawingEditor(owner, {}), m_painter(std::make_unique<TSheetEdPainter>()),
      m_dragDropper(std::make_unique<TSheetEdDragDropper>())
{
    m_painter->Editor = this;
    m_dragDropper->Editor = this;
    // These handlers serve presses on the view itself and feed only the grab scroll; presses on a
    // label arrive through PlaneMouseDown.
    OnMouseDown = [this](TDrawingPlane*, TMouseButton button, TShiftState, int32_t x, int32_t y) {
        GrabMouseDown(this, button, x, y);
    };
    OnMouseMove = [this](TDrawingPlane*, TShiftState, int32_t x, int32_t y) { GrabMouseMove(x, y); };
    OnMouseUp = [this](TDrawingPlane*, TMouseButton button, TShiftState, int32_t, int32_t) { GrabMouseUp(button); };
}

TSheetEditor::~TSheetEditor()
{
    // The planes leave their faces while the faces are sure to exist.
    ClearPlanes();
}

// --- modules

void TSheetEditor::SetPainter(std::unique_ptr<TSheetEdPainter> painter)
{
    // The assignment frees the previous module, so pointers obtained from Painter() before this
    // call are no longer valid.
    m_painter = std::move(painter);
    if (m_painter)
        m_painter->Editor = this;
}

void TSheetEditor::SetDragDropper(std::unique_ptr<TSheetEdDragDropper> dragDropper)
{
    m_dragDropper = std::move(dragDropper);
    if (m_dragDropper)
        m_dragDropper->Editor = this;
}

TDrawingContext& TSheetEditor::GetDrawingContext()
{
    // The unit's context takes precedence whenever there is a unit; the view's own is made at the
    // first need and then kept.
    if (m_editingUnit)
        return m_editingUnit->GetDrawingContext();
    if (!m_ownContext)
        m_ownContext = std::make_unique<TDrawingContext>();
    return *m_ownContext;
}

// --- sheet, planes and the current face

void TSheetEditor::SetSheet(TSheetObject* sheet)
{
    if (sheet == m_sheet)
        return;
    ClearPlanes();
    m_sheet = sheet;
    // A current face that is not among the new sheet's front faces is dropped here, before planes
    // are built and painted against it.
    if (!sheet || sheet->FrontCards().IndexOf(m_currentCard) < 0)
        m_currentCard = nullptr;
    if (sheet)
        CreatePlanes();
    // Made after the planes because Qt stacks a newer child above its older siblings, and the
    // overlay has to cover the labels.
    m_overlay = new TDrawingPrnMargin(this);
    m_overlay->show();
    FrameResize();
}

void TSheetEditor::CreatePlanes()
{
    const std::vector<TSheetPlaneSlot> planeSlots = SheetPlaneSlots(*m_sheet);
    // Sized beforehand because the loop fills it from the back: three slots are made in the order
    // 2, 1, 0, yet each plane keeps its slot's index.
    m_planes.resize(planeSlots.size());
    // The first plane is made last, so that it lies on top where labels overlap.
    for (size_t i = planeSlots.size(); i-- > 0;) {
        auto* plane = new TSheetPlane(this);
        plane->SetCard(m_sheet->FrontCards().GetItem(planeSlots[i].CardIndex));
        plane->LabelOrder = planeSlots[i].LabelOrder;
        plane->show();
        m_planes[i] = plane;
    }
}

void TSheetEditor::ClearPlanes()
{
    for (TSheetPlane* plane : m_planes)
        delete plane;
    // The list is emptied with the planes, so later loops over it cannot reach freed widgets.
    m_planes.clear();
    delete m_overlay;
    m_overlay = nullptr;
}

TSheetPlane* TSheetEditor::FindPlane(const TCardObject* card) const
{
    const auto at = std::find_if(m_planes.begin(), m_planes.end(), [card](TSheetPlane* p) { return p->Card() == card; });
    return at == m_planes.end() ? nullptr : *at;
}

void TSheetEditor::InvalidatePlanesOf(const TCardObject* card)
{
    // Without this test, null would match every plane that has no face.
    if (!card)
        return;
    for (TSheetPlane* plane : m_planes)
        if (plane->Card() == card)
            plane->update();
}

void TSheetEditor::SetCurrentCard(TCardObject* card)
{
    if (card == m_currentCard)
        return;
    // Both faces need a repaint, since the painter's red frame depends on which is current. The
    // old one is queued before the field changes because its pointer is lost afterwards.
    InvalidatePlanesOf(m_currentCard);
    m_currentCard = m_sheet && m_sheet->FrontCards().IndexOf(card) >= 0 ? card : nullptr;
    InvalidatePlanesOf(m_currentCard);
}

void TSheetEditor::SelectPlane(TSheetPlane* plane)
{
    if (m_painter)
        m_painter->SelectCard(plane);
}

// --- the drawing editor's questions

void TSheetEditor::Changed()
{
    if (m_editingUnit)
        m_editingUnit->Changed();
}

TPoint TSheetEditor::GetPageSize() const
{
    return m_sheet ? SheetPageSize(*m_sheet) : TPoint{};
}

TPoint TSheetEditor::GetStoredViewCenter() const
{
    return m_sheet ? m_sheet->ViewCenter : TPoint{};
}

void TSheetEditor::StoreViewCenter(const TPoint& centre)
{
    if (!m_sheet)
        return;
    // Where the whole paper fits the view it lies centred on the desk, and the scroll position
    // says nothing about a centre: the paper's own middle is kept on that axis.
    const QSize client = ScrollBox()->ClientSize();
    const TPoint extent = VirtualExtent();
    // With an extent of 2000 by 3000, a view 400 wide in a client area of 500 stores X as 1000; if
    // its height of 900 exceeds a client height of 600, Y is taken from the given centre.
    m_sheet->ViewCenter = {width() <= client.width() ? extent.X / 2 : centre.X,
                           height() <= client.height() ? extent.Y / 2 : centre.Y};
}

int32_t TSheetEditor::GetStoredZoom(int32_t defaultZoom) const
{
    return m_sheet ? m_sheet->Zoom : defaultZoom;
}

void TSheetEditor::StoreZoom(int32_t zoom)
{
    if (m_sheet)
        m_sheet->Zoom = zoom;
}

TPlaneLayoutInput TSheetEditor::LayoutInput(int32_t zoom) const
{
    TPlaneLayoutInput input = TDrawingEditor::LayoutInput(zoom);
    input.FitViewCenter = TPoint{VirtualExtent().X / 2, VirtualExtent().Y / 2};
    return input;
}

void TSheetEditor::FrameResize()
{
    // Without a sheet the view keeps its last layout.
    if (!m_sheet)
        return;
    const TPoint extent = SheetPageSize(*m_sheet);
    SetVirtualExtent(extent);
    // A stored zoom of 0 is replaced by 100, centred on the paper, before the base class lays out
    // the view and can ask for either value.
    if (m_sheet->Zoom == 0) {
        m_sheet->Zoom = 100;
        m_sheet->ViewCenter = {extent.X / 2, extent.Y / 2};
    }
    TDrawingEditor::FrameResize();
    // Has to follow the base class call, because the planes are scaled by the view's resulting
    // width and height.
    LayOutPlanes();
    if (m_overlay)
        m_overlay->setGeometry(rect());
}

void TSheetEditor::LayOutPlanes()
{
    const TPoint extent = VirtualExtent();
    // The extent is the divisor below, so an empty one leaves the planes where they are.
    if (extent.X <= 0 || extent.Y <= 0)
        return;
    // Pixels per unit of extent: a view 800 wide over an extent of 2000 gives 0.4. The axes are
    // computed separately, so rounding of the view's size on one does not affect the other.
    const float fx = static_cast<float>(width()) / extent.X;
    const float fy = static_cast<float>(height()) / extent.Y;
    // A plane per label position; a sheet whose faces do not fill its paper lays out those it has.
    const int32_t n = std::min<int32_t>(m_sheet->GetPaperType()->GetLabelCount(), static_cast<int32_t>(m_planes.size()));
    for (int32_t i = 0; i < n; ++i) {
        const TSheetPlaneGeometry g = SheetPlaneGeometry(SheetLabelGeometry(*m_sheet, i), fx, fy);
        TSheetPlane* plane = m_planes[i];
        plane->setGeometry(g.Bounds.ToQRect());
        // The painter reads this offset and the coordinate system when drawing the face, so they
        // must change together with the plane's bounds.
        plane->OffsetRect = g.Offset;
        plane->CoordSystem() = g.System;
    }
}

void TSheetEditor::Paint(TCanvas& canvas, const TRect& updateRect)
{
    canvas.Pen.Style = psClear;
    canvas.Brush = {BetweenLabelsColor, bsSolid};
    canvas.FillRect(updateRect);
}

// --- mouse

void TSheetEditor::PlaneMouseDown(TSheetPlane* plane, TMouseButton button, int32_t x, int32_t y)
{
    if (button != TMouseButton::mbLeft) {
        GrabMouseDown(plane, button, x, y);
        return;
    }
    // Picked before any drag begins, so the dragged label is already the current one.
    SelectPlane(plane);
    if (m_dragDropper && m_dragDropper->CanDrag(plane))
        TControlDragManager::Instance().BeginDrag(plane, plane->mapToGlobal(QPoint(x, y)));
}

void TSheetEditor::PlaneDblClick(TSheetPlane* plane)
{
    m_currentCard = plane->Card();
    if (m_editingUnit) {
        // The unit is given the face first, since EditCurrentCard takes no argument.
        m_editingUnit->SetCard(plane->Card());
        m_editingUnit->EditCurrentCard();
    }
    if (OnPlaneDblClick)
        OnPlaneDblClick(this);
}

void TSheetEditor::GrabMouseDown(QWidget* sender, TMouseButton button, int32_t x, int32_t y)
{
    // An existing scroller means a grab is under way, so a second middle press does not restart
    // it.
    if (m_grabScroller || button != TMouseButton::mbMiddle)
        return;
    m_grabScroller = std::make_unique<TGrabScroller>(ScrollBox(), sender);
    m_grabScroller->Start(x, y);
}

void TSheetEditor::GrabMouseMove(int32_t x, int32_t y)
{
    if (m_grabScroller)
        m_grabScroller->Move(x, y);
}

void TSheetEditor::GrabMouseUp(TMouseButton button)
{
    if (!m_grabScroller || button != TMouseButton::mbMiddle)
        return;
    // Deferred paints are flushed while the scroller still exists; after the reset, PaintPutOff
    // finds none and planes paint directly.
    m_grabScroller->FlushPaints();
    m_grabScroller.reset();
}

void TSheetEditor::ScrollLines(int32_t n)
{
    // Line scrolling is ignored during a grab, which is moving the view itself.
    if (!m_grabScroller)
        TDrawingEditor::ScrollLines(n);
}

// --- the main window's form

TInterfacedSheetEditor::TInterfacedSheetEditor(QWidget* owner) : TSheetEditor(owner) {}

TInterfacedSheetEditor::~TInterfacedSheetEditor()
{
    // Leaves the unit's listeners while this object is still whole; otherwise the unit would keep
    // a pointer to a destroyed view.
    SetEditingUnit(nullptr);
}

void TInterfacedSheetEditor::SetEditingUnit(TEditingUnit* unit)
{
    // The old unit is left before the field is overwritten, as its pointer is needed for that. A
    // null unit just leaves.
    if (EditingUnit())
        EditingUnit()->RemoveListener(this);
    SetEditingUnitField(unit);
    if (unit)
        unit->AddListener(this);
}

void TInterfacedSheetEditor::UnitDestroyed()
{
    // Only the pointer is cleared: the unit is going away, so there is no list to leave.
    SetEditingUnitField(nullptr);
}

void TInterfacedSheetEditor::CardChanged(TCardObject* card)
{
    if (card != CurrentCard())
        SetCurrentCard(card);
}

void TInterfacedSheetEditor::Invalidate()
{
    update();
    for (TSheetPlane* plane : Planes())
        plane->update();
}

void TInterfacedSheetEditor::Refresh()
{
    // Unlike update, which queues a paint event, repaint paints before it returns.
    repaint();
    for (TSheetPlane* plane : Planes())
        plane->repaint();
}

void TInterfacedSheetEditor::SetZoom(int32_t zoom)
{
    if (!Sheet())
        return;
    // Stored first because FrameResize works from the sheet's zoom; storing 0 therefore ends as
    // 100 with the paper centred.
    StoreZoom(zoom);
    FrameResize();
    Changed();
}
