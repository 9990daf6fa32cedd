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
    if (edge == TPositionEdge::Left)
        return larger ? TGeometryEdit::MoveRight : TGeometryEdit::MoveLeft;
    return larger ? TGeometryEdit::MoveDown : TGeometryEdit::MoveUp;
}

// The far edge of a size: right for the width, bottom for the height.
TPositionEdge FarEdgeOf(TSizeSide side)
{
    return side == TSizeSide::Width ? TPositionEdge::Right : TPositionEdge::Bottom;
}

TPositionEdge NearEdgeOf(TSizeSide side)
{
    return side == TSizeSide::Width ? TPositionEdge::Left : TPositionEdge::Top;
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
        const int tag = static_cast<int>(edge);
        TFracSpinEdit* edit = NewEdit(group, names[tag], -PositionLimit, PositionLimit, hints[tag]);
        edit->move(EditLeft, row);
        edit->OnChange = [this, edge](TFracSpinEdit*) { PositionChange(edge); };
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
    m_size[0]->OnChange = [this](TFracSpinEdit*) { SizeChange(TSizeSide::Width); };
    NewLabel(&panel, "高さ", 12, top + 28);
    m_size[1] = NewEdit(&panel, "SIZ_HeightEdit", 0, SizeLimit, "オブジェクトの高さをmm単位で指定します。");
    m_size[1]->move(EditLeft + 4, top + 26);
    m_size[1]->OnChange = [this](TFracSpinEdit*) { SizeChange(TSizeSide::Height); };
}

TFracSpinEdit* TPopupPositionEditForm::NewEdit(QWidget* parent, const char* name, int32_t min, int32_t max,
                                               const char* hint)
{
    auto* edit = new TFracSpinEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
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
    const QPoint sideLeft = host ? sidePanel.mapTo(host, QPoint(0, 0)) : sidePanel.pos();
    const QPoint buttonBottom =
        host ? button.mapTo(host, QPoint(0, button.height())) : button.pos() + QPoint(0, button.height());
    move(sideLeft.x() - width() - 3, buttonBottom.y() - height() + 8);
    show();
    raise();
    UpdateFromSelection();
}

void TPopupPositionEditForm::UpdateFromSelection()
{
    const bool enabled = !m_editor.GetSelection().Empty() &&
                         m_editor.GetSelectionLockState() == TSelectionLockState::NoneLocked;
    m_topLeftGroup->setEnabled(enabled);
    m_bottomRightGroup->setEnabled(enabled);
    for (TFracSpinEdit* edit : m_position)
        edit->SetEnabled(enabled);
    for (TFracSpinEdit* edit : m_size)
        edit->SetEnabled(enabled);
    FindBox();
    for (int tag = 0; tag < 4; ++tag)
        m_position[tag]->SetValue(EdgeOf(m_box, static_cast<TPositionEdge>(tag)));
    SetLimits();
    m_topLeftGroup->setTitle(m_line ? QStringLiteral("開始位置") : QStringLiteral("左上位置"));
    m_bottomRightGroup->setTitle(m_line ? QStringLiteral("終了位置") : QStringLiteral("右下位置"));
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
        if (object->Flags().Locked)
            continue;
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

// A typed top-left moves a rectangle whole and a typed bottom-right or size moves its far
// edge, so the limits keep the far edges within the area and past the near ones. A line's
// ends may lie either way.
void TPopupPositionEditForm::SetLimits()
{
    const auto limit = [](TFracSpinEdit* edit, int32_t low, int32_t high) {
        const int32_t shown = edit->Value();
        edit->SetMinValue(low);
        edit->SetMaxValue(high);
        edit->SetValue(shown);
    };
    if (m_line) {
        for (TFracSpinEdit* edit : m_position)
            limit(edit, -PositionLimit, PositionLimit);
        for (TFracSpinEdit* edit : m_size)
            limit(edit, 0, SizeLimit);
        return;
    }
    const int64_t width = m_box.Width();
    const int64_t height = m_box.Height();
    limit(PositionEdit(TPositionEdge::Left), -PositionLimit, static_cast<int32_t>(PositionLimit - width));
    limit(PositionEdit(TPositionEdge::Top), -PositionLimit, static_cast<int32_t>(PositionLimit - height));
    limit(PositionEdit(TPositionEdge::Right), m_box.Left, PositionLimit);
    limit(PositionEdit(TPositionEdge::Bottom), m_box.Top, PositionLimit);
    limit(SizeEdit(TSizeSide::Width), 0, static_cast<int32_t>(int64_t(PositionLimit) - m_box.Left));
    limit(SizeEdit(TSizeSide::Height), 0, static_cast<int32_t>(int64_t(PositionLimit) - m_box.Top));
}

void TPopupPositionEditForm::SendGeometry(TGeometryEdit kind, int64_t amount)
{
    if (auto* ext = m_editor.FindExtension<TCardEdRectExt>())
        ext->EditSelectionGeometry(kind, static_cast<int32_t>(amount));
    UpdateFromSelection();
}

// A line's ends are typed point by point; a rectangle's top-left moves it with its size.
void TPopupPositionEditForm::PositionChange(TPositionEdge edge)
{
    const int64_t d = int64_t(PositionEdit(edge)->Value()) - EdgeOf(m_box, edge);
    const bool moves = !m_line && (edge == TPositionEdge::Left || edge == TPositionEdge::Top);
    SendGeometry(moves ? MoveEditFor(edge, d >= 0) : EdgeEditFor(edge, d >= 0), std::llabs(d));
}

// The near edge (a line's start) stays; the far one moves to give the typed size, a line
// keeping its direction.
void TPopupPositionEditForm::SizeChange(TSizeSide side)
{
    const int64_t nearEdge = EdgeOf(m_box, NearEdgeOf(side));
    const int64_t farEdge = EdgeOf(m_box, FarEdgeOf(side));
    const int64_t direction = farEdge < nearEdge ? -1 : 1;
    const int64_t d = nearEdge + direction * std::abs(SizeEdit(side)->Value()) - farEdge;
    SendGeometry(EdgeEditFor(FarEdgeOf(side), d >= 0), std::llabs(d));
}

void TPopupPositionEditForm::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::gray);
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(0, 0, 0, height() - 1);
}
