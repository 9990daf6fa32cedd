/*
 * Turns a typed position or size into one geometry edit of the selection and shows the box that
 * results. An edit's OnChange calls Typed, which asks HeldFor what must stay, lets SolveAxis find
 * what moves and by how much, and passes that to SendGeometry. UpdateFromSelection then reads the
 * box back, so the next value is measured from the object and not from the text. m_typed remembers
 * the typing order per axis, and m_sending tells the form's own edits from outside changes, which
 * clear that memory.
 */
#include "editor/ui/PopupPositionEditForm.h"

#include "document/DrawGroup.h"
#include "document/line/LineProperties.h"
#include "editor/ui/CardEdRectExt.h"
#include "editor/ui/CardEditor.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/PM3SGroupBoxPanel.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <cstdlib>

namespace {

constexpr int32_t PositionLimit = 50000; // 500 mm either way, 1/100 mm
constexpr int32_t SizeLimit = 100000;    // 1000 mm
constexpr int EditLeft = 50;
constexpr int EditWidth = 92;
constexpr int EditHeight = 20;

QLabel* NewLabel(QWidget* parent, const char* text, int x, int y)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->move(x, y);
    return label;
}

// For a line, Left and Top hold its start and Right and Bottom its end, so Left may be greater
// than Right.
int32_t EdgeOf(const TRect& box, TPositionEdge edge)
{
    switch (edge) {
    case TPositionEdge::Left:
        return box.Left;
    case TPositionEdge::Top:
        return box.Top;
    case TPositionEdge::Right:
        return box.Right;
    case TPositionEdge::Bottom:
        return box.Bottom;
    }
    return 0;
}

// The edit that moves one edge (a line's end) by a typed difference: towards larger or
// smaller coordinates.
TGeometryEdit EdgeEditFor(TPositionEdge edge, bool larger)
{
    // In and Out are seen from the box, so the same direction has opposite names on opposite
    // edges: moving the left edge from 1000 to 1200 is LeftIn, while moving the right edge up by
    // 200 is RightOut.
    switch (edge) {
    case TPositionEdge::Left:
        return larger ? TGeometryEdit::LeftIn : TGeometryEdit::LeftOut;
    case TPositionEdge::Top:
        return larger ? TGeometryEdit::TopIn : TGeometryEdit::TopOut;
    case TPositionEdge::Right:
        return larger ? TGeometryEdit::RightOut : TGeometryEdit::RightIn;
    case TPositionEdge::Bottom:
        return larger ? TGeometryEdit::BottomOut : TGeometryEdit::BottomIn;
    }
    return TGeometryEdit::LeftIn;
}

// The edit that moves the whole object along the axis of a left or top edge.
TGeometryEdit MoveEditFor(TPositionEdge edge, bool larger)
{
    // Anything but Left counts as vertical, so callers must pass a near edge, Left or Top.
    if (edge == TPositionEdge::Left)
        return larger ? TGeometryEdit::MoveRight : TGeometryEdit::MoveLeft;
    return larger ? TGeometryEdit::MoveDown : TGeometryEdit::MoveUp;
}

TPositionEdge NearEdgeOf(int axis)
{
    return axis == 0 ? TPositionEdge::Left : TPositionEdge::Top;
}

TPositionEdge FarEdgeOf(int axis)
{
    return axis == 0 ? TPositionEdge::Right : TPositionEdge::Bottom;
}

// What one typed value does to its axis: one edge or the whole object moves by Delta.
struct TAxisMove {
    enum TKind : uint8_t { NearEdge, FarEdge, Whole } Kind = Whole;
    // Signed, positive towards larger coordinates, and 64 bits wide so that the difference of two
    // 32-bit coordinates cannot overflow.
    int64_t Delta = 0;
};

// The typed field takes its value and the held one keeps its own; a line's size keeps its
// direction.
TAxisMove SolveAxis(int64_t nearEdge, int64_t farEdge, TAxisField typed, int64_t value, TAxisField held)
{
    // Only a line can run backwards. With its start at 5000 and its end at 2000, a typed size of
    // 1000 with the start held puts the end at 4000, a Delta of +2000. Equal edges count as
    // forward, so a line without extent grows towards larger coordinates.
    const int64_t direction = farEdge < nearEdge ? -1 : 1;
    switch (typed) {
    case TAxisField::Near:
        // For a box from 1000 to 4000 and a typed 1500, a held far edge moves the near edge alone
        // and leaves a width of 2500; otherwise the whole box moves by 500 to 1500..4500.
        return {held == TAxisField::Far ? TAxisMove::NearEdge : TAxisMove::Whole, value - nearEdge};
    case TAxisField::Far:
        // The mirror case, except that only a held size moves the whole object; in all other cases
        // the far edge moves alone.
        return {held == TAxisField::Size ? TAxisMove::Whole : TAxisMove::FarEdge, value - farEdge};
    case TAxisField::Size:
        // The size is laid off from whichever edge is held. For a box from 1000 to 4000 and a
        // typed 2000, a held far edge moves the near one to 2000; otherwise the far edge comes
        // back to 3000.
        if (held == TAxisField::Far)
            return {TAxisMove::NearEdge, farEdge - direction * value - nearEdge};
        return {TAxisMove::FarEdge, nearEdge + direction * value - farEdge};
    case TAxisField::None:
        break;
    }
    // Without a typed field the result is a whole move by zero.
    return {};
}

} // namespace

TPopupPositionEditForm::TPopupPositionEditForm(TCardEditor& editor, QWidget* mainWindow)
    : QFrame(mainWindow), m_editor(editor)
{
    setObjectName(QStringLiteral("PopupPositionEditForm"));
    SetStandardFormFont(this);
    setFixedSize(FormWidth, FormHeight);
    setAutoFillBackground(true);

    auto* position = new TPM3SGroupBoxPanel(this);
    position->setObjectName(QStringLiteral("POS_GroupPanel"));
    position->SetCaption(QStringLiteral("位置"));
    position->setGeometry(4, 4, FormWidth - 8, 154);
    BuildPositionPanel(*position);

    auto* size = new TPM3SGroupBoxPanel(this);
    size->setObjectName(QStringLiteral("SIZ_GroupPanel"));
    size->SetCaption(QStringLiteral("サイズ"));
    size->setGeometry(4, 162, FormWidth - 8, 82);
    BuildSizePanel(*size);

    m_closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    m_closeButton->setObjectName(QStringLiteral("CloseBtn"));
    m_closeButton->setGeometry((FormWidth - 80) / 2, 256, 80, 26);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
    // Qt shows children together with their parent unless they were hidden explicitly, so without
    // this the pop-up would appear with the main window.
    hide();
}

void TPopupPositionEditForm::BuildPositionPanel(TPM3SGroupBoxPanel& panel)
{
    m_topLeftGroup = NewCornerGroup(&panel, "POS_TopLeftGroup", TPositionEdge::Left, TPositionEdge::Top);
    m_topLeftGroup->move(4, panel.HeaderHeight() + 2);
    m_bottomRightGroup =
        NewCornerGroup(&panel, "POS_BottomRightGroup", TPositionEdge::Right, TPositionEdge::Bottom);
    m_bottomRightGroup->move(4, panel.HeaderHeight() + 70);
}

QGroupBox* TPopupPositionEditForm::NewCornerGroup(QWidget* parent, const char* name, TPositionEdge x,
                                                  TPositionEdge y)
{
    static const char* const hints[] = {"オブジェクト左位置をmm単位で指定します。",
                                        "オブジェクト上位置をmm単位で指定します。",
                                        "オブジェクト右位置をmm単位で指定します。",
                                        "オブジェクト下位置をmm単位で指定します。"};
    static const char* const names[] = {"POS_TopLeftXEdit", "POS_TopLeftYEdit", "POS_BottomRightXEdit",
                                        "POS_BottomRightYEdit"};
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    group->resize(parent->width() - 8, 64);
    for (TPositionEdge edge : {x, y}) {
        const int row = edge == x ? 18 : 40;
        NewLabel(group, edge == x ? "左から" : "上から", 6, row + 2);
        // The tag indexes hints, names and m_position, so these must keep the order of
        // TPositionEdge. Its parity gives the axis and its half the field: Bottom is 3, hence axis
        // 1 and Far.
        const int tag = static_cast<int>(edge);
        TFracSpinEdit* edit = NewEdit(group, names[tag], -PositionLimit, PositionLimit, hints[tag]);
        edit->move(EditLeft, row);
        const int axis = tag % 2;
        const TAxisField field = tag < 2 ? TAxisField::Near : TAxisField::Far;
        edit->OnChange = [this, axis, field](TFracSpinEdit* self) { Typed(axis, field, self->Value()); };
        m_position[tag] = edit;
    }
    return group;
}

void TPopupPositionEditForm::BuildSizePanel(TPM3SGroupBoxPanel& panel)
{
    const int top = panel.HeaderHeight() + 8;
    NewLabel(&panel, "幅", 12, top + 2);
    m_size[0] = NewEdit(&panel, "SIZ_WidthEdit", 0, SizeLimit, "オブジェクトの幅をmm単位で指定します。");
    m_size[0]->move(EditLeft + 4, top);
    // The size goes on without a sign; SolveAxis puts a line's direction back.
    m_size[0]->OnChange = [this](TFracSpinEdit* self) { Typed(0, TAxisField::Size, std::abs(self->Value())); };
    NewLabel(&panel, "高さ", 12, top + 28);
    m_size[1] = NewEdit(&panel, "SIZ_HeightEdit", 0, SizeLimit, "オブジェクトの高さをmm単位で指定します。");
    m_size[1]->move(EditLeft + 4, top + 26);
    m_size[1]->OnChange = [this](TFracSpinEdit* self) { Typed(1, TAxisField::Size, std::abs(self->Value())); };
}

TFracSpinEdit* TPopupPositionEditForm::NewEdit(QWidget* parent, const char* name, int32_t min, int32_t max,
                                               const char* hint)
{
    auto* edit = new TFracSpinEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Values are counted in 1/100 mm, hence two fraction digits: 1234 stands for 12.34 mm.
    edit->SetFraction(2);
    edit->SetSpinOptions({TFracSpinOption::fsBaseSpin, TFracSpinOption::fsFrac1Spin});
    edit->SetMinValue(min);
    edit->SetMaxValue(max);
    edit->setToolTip(QString::fromUtf8(hint));
    edit->resize(EditWidth, EditHeight);
    return edit;
}

void TPopupPositionEditForm::ShowBy(const QWidget& sidePanel, const QWidget& button)
{
    QWidget* host = parentWidget();
    // move works in the parent's coordinates, so both reference points are converted to them.
    // mapTo needs the host to be an ancestor of the side panel and the button.
    const QPoint sideLeft = host ? sidePanel.mapTo(host, QPoint(0, 0)) : sidePanel.pos();
    const QPoint buttonBottom =
        host ? button.mapTo(host, QPoint(0, button.height())) : button.pos() + QPoint(0, button.height());
    // With the panel's left at 1000 and the button's bottom at 600, the 169 x 295 form goes to
    // 828, 313, which leaves a gap of 3 pixels and puts its bottom at 608.
    move(sideLeft.x() - width() - 3, buttonBottom.y() - height() + 8);
    // The refresh below would keep the typing order if neither selection nor box had changed since
    // the last showing, so each opening clears it here.
    ForgetTyped();
    show();
    raise();
    UpdateFromSelection();
}

void TPopupPositionEditForm::UpdateFromSelection()
{
    // One locked object is enough to disable all the edits; the box is still worked out and shown.
    const bool enabled = !m_editor.GetSelection().Empty() &&
                         m_editor.GetSelectionLockState() == TSelectionLockState::NoneLocked;
    m_topLeftGroup->setEnabled(enabled);
    m_bottomRightGroup->setEnabled(enabled);
    for (TFracSpinEdit* edit : m_position)
        edit->SetEnabled(enabled);
    for (TFracSpinEdit* edit : m_size)
        edit->SetEnabled(enabled);
    // Copied before FindBox overwrites it, to notice a box changed from outside.
    const TRect before = m_box;
    FindBox();
    // The remembered pointers are only compared with the new ones and never followed, so they may
    // outlive their objects.
    std::vector<const TDrawObject*> selection(m_editor.GetSelection().begin(), m_editor.GetSelection().end());
    // While the form's own edit is under way a changed box is the expected result, and the typing
    // order must survive it. Otherwise a second typed value could not hold the first.
    if (!m_sending && (m_box != before || selection != m_shownSelection))
        ForgetTyped();
    m_shownSelection = std::move(selection);
    for (int tag = 0; tag < 4; ++tag)
        m_position[tag]->SetValue(EdgeOf(m_box, static_cast<TPositionEdge>(tag)));
    SetLimits();
    m_topLeftGroup->setTitle(m_line ? QStringLiteral("開始位置") : QStringLiteral("左上位置"));
    m_bottomRightGroup->setTitle(m_line ? QStringLiteral("終了位置") : QStringLiteral("右下位置"));
    // A line running right to left or upwards has a negative extent, and the size edits accept
    // nothing below 0.
    m_size[0]->SetValue(std::abs(m_box.Width()));
    m_size[1]->SetValue(std::abs(m_box.Height()));
}

// Visited from the last selected to the first, so the first of the list that has a box wins;
// a line anywhere among them keeps the line titles.
void TPopupPositionEditForm::FindBox()
{
    m_box = TRect{};
    m_line = false;
    const TDrawObjList& selection = m_editor.GetSelection();
    for (int i = selection.Count() - 1; i >= 0; --i) {
        const TDrawObject* object = selection[i];
        // A locked object gives no box, so a selection of locked objects alone leaves the empty
        // one.
        if (object->Flags().Locked)
            continue;
        // A rectangle property is preferred to line ends, and a group falls back on its coordinate
        // box. An object with none of these leaves the box found so far.
        if (const auto* rect = GetProperty<TRectProperty>(*object)) {
            m_box = rect->Rect.AsRect();
        } else if (const auto* ends = GetProperty<TStEdProperty>(*object)) {
            m_box = {ends->Start.X.Value, ends->Start.Y.Value, ends->End.X.Value, ends->End.Y.Value};
            m_line = true;
        } else if (dynamic_cast<const TDrawGroup*>(object)) {
            m_box = object->GetCoordBox();
        }
    }
}

// A rectangle's edges stay within the area and do not pass an edge the user typed; a line's
// ends may lie either way.
void TPopupPositionEditForm::SetLimits()
{
    // The value is read first and set again once both limits are in place, so that the outcome
    // does not hang on the order in which they change.
    const auto limit = [](TFracSpinEdit* edit, int64_t low, int64_t high) {
        const int32_t shown = edit->Value();
        edit->SetMinValue(static_cast<int32_t>(low));
        edit->SetMaxValue(static_cast<int32_t>(high));
        edit->SetValue(shown);
    };
    for (int axis = 0; axis < 2; ++axis) {
        TFracSpinEdit* nearEdit = PositionEdit(NearEdgeOf(axis));
        TFracSpinEdit* farEdit = PositionEdit(FarEdgeOf(axis));
        if (m_line) {
            limit(nearEdit, -PositionLimit, PositionLimit);
            limit(farEdit, -PositionLimit, PositionLimit);
            limit(m_size[axis], 0, SizeLimit);
            continue;
        }
        const int64_t nearEdge = EdgeOf(m_box, NearEdgeOf(axis));
        const int64_t farEdge = EdgeOf(m_box, FarEdgeOf(axis));
        const int64_t extent = farEdge - nearEdge;
        // HeldFor also answers Near when nothing was typed. Only a near edge the user really typed
        // may stop the far edit; an untyped one gives way, as Typed arranges.
        const bool nearStays = HeldFor(axis, TAxisField::Far) == TAxisField::Near && WasTyped(axis, TAxisField::Near);
        // For a box from 1000 to 4000 the near edit ends at 4000 when the far edge is held.
        // Otherwise the object may move until its far edge meets the limit, so the near edit ends
        // at 50000 - 3000 = 47000.
        limit(nearEdit, -PositionLimit,
              HeldFor(axis, TAxisField::Near) == TAxisField::Far ? farEdge : PositionLimit - extent);
        // In the same box a typed near edge stops the far edit at 1000; otherwise the object can
        // move down to a far edge of -47000, where its near edge is at -50000.
        limit(farEdit, nearStays ? nearEdge : -PositionLimit + extent, PositionLimit);
        // The size may grow from the held edge to the opposite limit: 54000 with the far edge held
        // at 4000, 49000 with the near edge at 1000.
        limit(m_size[axis], 0,
              HeldFor(axis, TAxisField::Size) == TAxisField::Far ? farEdge + PositionLimit : PositionLimit - nearEdge);
    }
}

void TPopupPositionEditForm::ForgetTyped()
{
    for (std::array<TAxisField, 2>& typed : m_typed)
        typed.fill(TAxisField::None);
}

TAxisField TPopupPositionEditForm::HeldFor(int axis, TAxisField field) const
{
    // Takes the latest typed field other than the one asked about. With Size typed last and Far
    // before it, typing Size again holds Far, while typing Near holds Size.
    const std::array<TAxisField, 2>& typed = m_typed[axis];
    const TAxisField latest = typed[0] != field ? typed[0] : typed[1];
    if (latest != TAxisField::None)
        return latest;
    // Nothing else was typed on this axis, so a default applies: a near value moves a rectangle
    // with its size but only one end of a line, and a far or size value leaves the near edge in
    // place.
    if (field == TAxisField::Near)
        return m_line ? TAxisField::Far : TAxisField::Size;
    return TAxisField::Near;
}

bool TPopupPositionEditForm::WasTyped(int axis, TAxisField field) const
{
    // Tells a typed field from one that HeldFor merely assumes. None would match any free slot, so
    // it is no useful question here.
    return m_typed[axis][0] == field || m_typed[axis][1] == field;
}

void TPopupPositionEditForm::Typed(int axis, TAxisField field, int64_t value)
{
    const int64_t nearEdge = EdgeOf(m_box, NearEdgeOf(axis));
    const int64_t farEdge = EdgeOf(m_box, FarEdgeOf(axis));
    TAxisField held = HeldFor(axis, field);
    // A far edge typed before the near one an untyped near edge does not stop: the object
    // moves there with its size.
    if (!m_line && field == TAxisField::Far && held == TAxisField::Near && !WasTyped(axis, TAxisField::Near) &&
        value < nearEdge)
        held = TAxisField::Size;
    // With a box from 1000 to 4000 and nothing typed before, a far value of 500 has switched held
    // to Size, so the whole box moves by -3500 to -2500..500.
    const TAxisMove move = SolveAxis(nearEdge, farEdge, field, value, held);
    std::array<TAxisField, 2>& typed = m_typed[axis];
    // Typing the same field again keeps the other entry. A new field pushes out the older one:
    // Near then Size becomes Far then Near. This is done before sending, because the refresh
    // computes its limits from m_typed.
    if (typed[0] != field)
        typed = {field, typed[0]};
    const bool larger = move.Delta >= 0;
    const TGeometryEdit kind = move.Kind == TAxisMove::Whole      ? MoveEditFor(NearEdgeOf(axis), larger)
                               : move.Kind == TAxisMove::NearEdge ? EdgeEditFor(NearEdgeOf(axis), larger)
                                                                  : EdgeEditFor(FarEdgeOf(axis), larger);
    // The direction is already in the kind, so only the amount goes on; an unchanged value is sent
    // as an amount of 0.
    SendGeometry(kind, std::llabs(move.Delta));
}

void TPopupPositionEditForm::SendGeometry(TGeometryEdit kind, int64_t amount)
{
    // The refreshes on the way show the typed value's result; they start no new session.
    const bool nested = m_sending;
    // The earlier value is restored at the end instead of false, so that an inner call does not
    // end the outer one's protection of the typing order.
    m_sending = true;
    if (auto* ext = m_editor.FindExtension<TCardEdRectExt>())
        ext->EditSelectionGeometry(kind, static_cast<int32_t>(amount));
    // Must run while m_sending is set, or the new box would pass for an outside change. It runs
    // without the extension too, which brings back the values of the unchanged box.
    UpdateFromSelection();
    m_sending = nested;
}

void TPopupPositionEditForm::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Lines go along the top, bottom and left only; the right side, towards the side panel, stays
    // open.
    painter.setPen(Qt::gray);
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(0, 0, 0, height() - 1);
}
