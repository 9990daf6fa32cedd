/*
 * Edits a paper whose labels lie anywhere on the sheet, through bound number editors or with the
 * mouse on the preview. Select is the centre of it: it ties the length editors, the shape controls
 * and the grab handles to one label of the working copy, or to none. Presses on the preview arrive
 * through the event filter and presses on a handle through its callbacks. Both start a drag, which
 * SurfaceMove turns into a new rectangle and ApplyMovingRect writes to the label. While a drag
 * runs, the handles are hidden and a red outline is painted instead.
 */
#include "paper/ui/FreePaperDlg.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/CoordEditor.h"
#include "paper/PaperManager.h"
#include "paper/ui/LabelShapeControls.h"
#include "platform/Canvas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// Even indices are corners and odd ones edges. Opposite handles lie four apart and share a cursor,
// so 1 and 5 both show the vertical arrows. The order has to agree with HandlePoints, whose point
// i places handle i. The mask keeps the index within the table.
Qt::CursorShape HandleCursor(int index)
{
    static const Qt::CursorShape cursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                               Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                               Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    return cursors[index & 7];
}

TPoint PointOf(const QPoint& p)
{
    return {p.x(), p.y()};
}

// The clear brush leaves the label's picture visible inside the dotted frame.
void OutlineRect(TCanvas& canvas, const TRect& rect, TColor colour)
{
    canvas.Pen = TPen{colour, 1, psDot, pmCopy};
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(rect);
}

} // namespace

// ---- the grab handles -----------------------------------------------------------------

TFreePaperDlg::TGrabHandle::TGrabHandle(int index, QWidget* surface) : QWidget(surface), m_index(index)
{
    setFixedSize(Size, Size);
    setCursor(HandleCursor(index));
    hide();
}

void TFreePaperDlg::TGrabHandle::PlaceAt(const TPoint& point)
{
    // Size / 2 is 3, so a handle for x = 50 covers pixels 47 to 53 and has the point in its
    // middle.
    move(point.X - Size / 2, point.Y - Size / 2);
}

void TFreePaperDlg::TGrabHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::black);
    // A one-pixel pen draws the right and bottom lines at the given width and height, so 6 fills
    // the 7 pixels and 7 would be cut off.
    painter.drawRect(0, 0, Size - 1, Size - 1);
}

TPoint TFreePaperDlg::TGrabHandle::OnSurface(const QMouseEvent& event) const
{
    // Mouse positions are relative to the handle, whose parent is the preview: (3, 3) in a handle
    // at (47, 47) becomes (50, 50) on the surface.
    return PointOf(mapToParent(event.position().toPoint()));
}

void TFreePaperDlg::TGrabHandle::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(this, event->button(), OnSurface(*event));
}

void TFreePaperDlg::TGrabHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(this, OnSurface(*event));
}

void TFreePaperDlg::TGrabHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(this, event->button(), OnSurface(*event));
}

// ---- the dialog -----------------------------------------------------------------------

TFreePaperDlg::TFreePaperDlg(QWidget* parent) : TPaperEditor(parent)
{
    m_shape = new TLabelShapeControls(this);
    m_shape->OnChange = [this] { Changed(); };
    AddLabelFields();
    AddShapeFields(*m_shape);
    for (int i = 0; i < 8; ++i) {
        auto* handle = new TGrabHandle(i, PreviewBox());
        // Moves and releases go to the same methods as those of the preview itself, so a drag
        // carries on whichever of the two widgets receives them.
        handle->OnMouseDown = [this](TGrabHandle* h, Qt::MouseButton button, TPoint) { HandleDown(h, button); };
        handle->OnMouseMove = [this](TGrabHandle*, TPoint p) { SurfaceMove(p); };
        handle->OnMouseUp = [this](TGrabHandle*, Qt::MouseButton button, TPoint) { SurfaceUp(button); };
        m_handles[size_t(i)] = handle;
    }
    PreviewBox()->installEventFilter(this);
}

void TFreePaperDlg::AddLabelFields()
{
    m_count = new QLabel(QStringLiteral("0"));
    m_add = new QPushButton(QStringLiteral("ラベル追加"));
    m_delete = new QPushButton(QStringLiteral("ラベル削除"));
    connect(m_add, &QPushButton::clicked, this, &TFreePaperDlg::AddLabel);
    connect(m_delete, &QPushButton::clicked, this, &TFreePaperDlg::DeleteLabel);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_add);
    row->addWidget(m_delete);
    AddField(QStringLiteral("ラベル数"), m_count);
    AddField(buttons);
    const QString captions[LengthCount] = {QStringLiteral("用紙の左端から"), QStringLiteral("用紙の上端から"),
                                           QStringLiteral("横 幅"), QStringLiteral("高 さ")};
    // A heading goes in before the position pair and another before the size pair. The captions
    // follow the order of TLength, as do the values in BindLengths.
    for (int i = 0; i < LengthCount; ++i) {
        if (i == LabelLeft || i == LabelWidth)
            AddField(new QLabel(i == LabelLeft ? QStringLiteral("ラベル位置") : QStringLiteral("ラベルサイズ")));
        m_lengths[i] = NewPaperCoordEditor(this);
        m_lengths[i]->OnChange = [this](TCoordEditor*) { Changed(); };
        AddField(captions[i], m_lengths[i]->Panel());
    }
}

TFreePaperType& TFreePaperDlg::Free() const
{
    return static_cast<TFreePaperType&>(WorkingCopy());
}

bool TFreePaperDlg::Edit(TPaperType& paper, const AnsiString& caption, bool)
{
    auto& free = dynamic_cast<TFreePaperType&>(paper);
    if (caption.empty())
        free.Size = PaperManager().GetDefaultPaper(0).Size;
    return Run(paper, caption);
}

// Worked out anew on each call, so it follows both a resized preview and a changed sheet size.
TSurfaceMapping TFreePaperDlg::Mapping() const
{
    return {PreviewBox()->width(), PreviewBox()->height(), WorkingCopy().Size.X.Value, WorkingCopy().Size.Y.Value};
}

void TFreePaperDlg::LoadControls()
{
    LoadSheetSize();
    // Cleared before Select, because PlaceHandles keeps the handles hidden while a drag is on.
    m_drag = TDrag::None;
    Select(Free().GetLabelCount() > 0 ? 0 : -1);
    ShowCount();
}

void TFreePaperDlg::ShowCount()
{
    m_count->setText(QString::number(Free().GetLabelCount()));
}

void TFreePaperDlg::BindLengths()
{
    const bool bound = m_selected >= 0;
    // With no label selected each editor gets a null value, which detaches it from the label it
    // showed before.
    TLabelType* label = bound ? &Free().GetLabel(m_selected) : nullptr;
    TCoordValue* values[LengthCount] = {label ? &label->Position.X : nullptr, label ? &label->Position.Y : nullptr,
                                        label ? &label->Size.X : nullptr, label ? &label->Size.Y : nullptr};
    for (int i = 0; i < LengthCount; ++i)
        m_lengths[i]->SetValue(values[i]);
}

void TFreePaperDlg::Select(int index)
{
    // An index out of range means no selection: with three labels, 3 becomes -1.
    m_selected = index >= 0 && index < Free().GetLabelCount() ? index : -1;
    BindLengths();
    m_delete->setEnabled(m_selected >= 0);
    m_shape->Bind(m_selected >= 0 ? &Free().GetLabel(m_selected) : nullptr);
    PlaceHandles();
    PreviewBox()->update();
}

void TFreePaperDlg::AddLabel()
{
    TFreePaperType& paper = Free();
    std::unique_ptr<TLabelType> label;
    // The clone keeps the size and shape of the selected label, and only its position is replaced
    // below. Without a selection the label is a quarter of the sheet each way.
    if (m_selected >= 0) {
        label = paper.GetLabel(m_selected).Clone();
    } else {
        label = std::make_unique<TLabelType>();
        label->Size = TCoordPoint(paper.Size.X.Value / 4, paper.Size.Y.Value / 4);
    }
    // Half of the space left over goes on each side: on a sheet 21000 wide, a label 5250 wide
    // starts at 7875.
    label->Position = TCoordPoint((paper.Size.X.Value - label->Size.X.Value) / 2,
                                  (paper.Size.Y.Value - label->Size.Y.Value) / 2);
    paper.AddLabel(std::move(label));
    // Counts on the new label being the last in the paper.
    Select(paper.GetLabelCount() - 1);
    ShowCount();
    Changed();
}

void TFreePaperDlg::DeleteLabel()
{
    const int index = m_selected;
    if (index < 0)
        return;
    // The editors and the shape controls point into the label, so they are detached before it is
    // deleted. Select also resets m_selected, which is why the index was copied first.
    Select(-1);
    Free().DeleteLabel(index);
    ShowCount();
    Changed();
}

void TFreePaperDlg::PreviewLaidOut()
{
    // Handles sit at pixel positions, so they have to be placed again when the preview's layout
    // changes.
    PlaceHandles();
}

void TFreePaperDlg::PlaceHandles()
{
    const TSurfaceMapping mapping = Mapping();
    // The handles stay hidden without a selection, without a usable scale, and during a drag, when
    // the label moves under the mouse.
    if (m_selected < 0 || !mapping.Valid() || m_drag != TDrag::None) {
        ShowHandles(false);
        return;
    }
    const std::array<TPoint, 8> points =
        HandlePoints(SurfaceRect(LabelRect(Free().GetLabel(m_selected)), mapping));
    for (size_t i = 0; i < points.size(); ++i)
        m_handles[i]->PlaceAt(points[i]);
    ShowHandles(true);
}

void TFreePaperDlg::ShowHandles(bool shown)
{
    for (TGrabHandle* handle : m_handles)
        handle->setVisible(shown);
}

void TFreePaperDlg::PaintPreview(TCanvas& canvas, const TRect& box)
{
    // The base class paints first, so that the label outlines lie on top.
    TPaperEditor::PaintPreview(canvas, box);
    const TSurfaceMapping mapping = Mapping();
    if (!mapping.Valid() || HasZeroSize(Free()))
        return;
    for (int32_t i = 0; i < Free().GetLabelCount(); ++i)
        OutlineRect(canvas, SurfaceRect(LabelRect(Free().GetLabel(i)), mapping), i == m_selected ? clRed : clSilver);
    // The outline of the drag is the paint event's state, drawn over everything.
    if (m_drag != TDrag::None)
        OutlineRect(canvas, SurfaceRect(m_moving, mapping), clRed);
}

// ---- the mouse ------------------------------------------------------------------------

bool TFreePaperDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PreviewBox()) {
        // The cast comes before the type is known, but the pointer is used only in the three mouse
        // cases. Those events are consumed here, and the rest go on to the base class.
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            SurfaceDown(mouse->button(), PointOf(mouse->position().toPoint()));
            return true;
        case QEvent::MouseMove:
            SurfaceMove(PointOf(mouse->position().toPoint()));
            return true;
        case QEvent::MouseButtonRelease:
            SurfaceUp(mouse->button());
            return true;
        default:
            break;
        }
    }
    return TPaperEditor::eventFilter(watched, event);
}

void TFreePaperDlg::SurfaceDown(Qt::MouseButton button, TPoint point)
{
    const TSurfaceMapping mapping = Mapping();
    if (!mapping.Valid() || m_drag != TDrag::None)
        return;
    const int hit = HitLabel(Free(), m_selected, point, mapping);
    if (hit < 0)
        return;
    // Any button selects the label under the mouse, but only the left one goes on to drag it. A
    // press that hits no label keeps the selection.
    if (hit != m_selected)
        Select(hit);
    if (button != Qt::LeftButton)
        return;
    m_dragFrom = point;
    StartDrag(TDrag::Move);
}

void TFreePaperDlg::HandleDown(TGrabHandle* handle, Qt::MouseButton button)
{
    if (button != Qt::LeftButton || m_selected < 0 || m_drag != TDrag::None)
        return;
    m_dragHandle = handle->Index();
    StartDrag(TDrag::Resize);
}

void TFreePaperDlg::StartDrag(TDrag drag)
{
    m_drag = drag;
    // Both rectangles start at the label's own, so a release without a move writes back the place
    // it already had.
    m_start = m_moving = LabelRect(Free().GetLabel(m_selected));
    ShowHandles(false);
    PreviewBox()->update();
}

void TFreePaperDlg::SurfaceMove(TPoint point)
{
    if (m_drag == TDrag::None)
        return;
    const TSurfaceMapping mapping = Mapping();
    // A move is measured from the starting rectangle with the whole distance since the press, so
    // rounding does not add up: from x = 100, mouse positions 110 and 130 give offsets 10 and 30.
    // A resize instead works on from the latest rectangle and takes the mouse position itself.
    if (m_drag == TDrag::Move)
        m_moving = MovedLabelRect(m_start, point.X - m_dragFrom.X, point.Y - m_dragFrom.Y, mapping);
    else
        m_moving = ResizedLabelRect(m_moving, m_dragHandle, point, mapping);
    ApplyMovingRect();
}

void TFreePaperDlg::SurfaceUp(Qt::MouseButton button)
{
    if (button != Qt::LeftButton || m_drag == TDrag::None)
        return;
    // Ended before the last write, since PaintPreview and PlaceHandles both test m_drag and
    // Changed should find the drag over. The release point is not used; the last move decides the
    // rectangle.
    m_drag = TDrag::None;
    ApplyMovingRect();
}

void TFreePaperDlg::ApplyMovingRect()
{
    // Runs on each move as well as at the end, so the number editors follow the mouse.
    ApplyLabelRect(Free().GetLabel(m_selected), m_moving);
    BindLengths();
    Changed();
}
