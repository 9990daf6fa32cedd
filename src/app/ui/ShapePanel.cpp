/*
 * Builds the two pages of shape controls and connects them with the editor in both directions.
 * Refresh picks one shape from the selection, copies its properties into the controls and then
 * lets EnableFor decide which of them are usable. In the other direction, BindControls routes user
 * changes through Apply to the editor's shape extension. The flag m_filling separates the two:
 * while Refresh runs, Apply drops everything, so showing a shape cannot edit it. A picture chosen
 * in the registered-shape grid goes to the illustration extension instead.
 */
#include "app/ui/ShapePanel.h"

#include "app/ui/TabPagePanel.h"
#include "app/ui/ThumbnailGrid.h"

#include "document/autoshape/DrawAutoShape.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEdChanges.h"
#include "editor/ui/CardEdDefaults.h"
#include "editor/ui/CardEdIllustExt.h"
#include "editor/ui/CardEdRectExt.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/FillColorShow.h"
#include "foundation/PathUtils.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/LineKindCombo.h"
#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MyColorComboBox.h"
#include "foundation/ui/MySpinEdit.h"
#include "platform/ModelPath.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression. Names are read as Latin-1 and hints as UTF-8, so a name must not contain Japanese
// text.
template <class W>
W* Named(W* widget, const char* name, const char* hint = nullptr)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (hint)
        widget->setToolTip(QString::fromUtf8(hint));
    return widget;
}

// A length in 1/100 mm shown in millimetres with two decimals.
TFracSpinEdit* LengthSpin(QWidget* parent, const char* name, int32_t maximum, const char* hint = nullptr)
{
    auto* spin = Named(new TFracSpinEdit(parent), name, hint);
    spin->SetFraction(2);
    spin->SetMinValue(0);
    // The maximum is in hundredths as well: 2000 allows 20.00 mm and 10000 allows 100.00 mm.
    spin->SetMaxValue(maximum);
    spin->SetUnitLabel(QStringLiteral("mm"));
    return spin;
}

TMyColorComboBox* ColorCombo(QWidget* parent, const char* name, bool effects)
{
    auto* combo = Named(new TMyColorComboBox(parent), name);
    combo->SetShowEffectColor(effects);
    return combo;
}

// A group's default button.
QPushButton* DefaultButton(QWidget* page, const char* name)
{
    auto* button = Named(new QPushButton(QStringLiteral("標準"), page), name, "このグループの設定を標準に戻します。");
    button->setMaximumWidth(48);
    return button;
}

// One row of the page's grid: caption, control, and the group's default button if any.
void AddRow(QGridLayout& grid, int row, const char* caption, QWidget* control, QWidget* defaultButton = nullptr)
{
    grid.addWidget(new QLabel(QString::fromUtf8(caption), grid.parentWidget()), row, 0);
    grid.addWidget(control, row, 1);
    if (defaultButton)
        grid.addWidget(defaultButton, row, 2);
}

// TFracSpinEdit has a SetEnabled of its own, which a call through QWidget would not reach. The
// cast finds those controls; every other widget gets Qt's setEnabled.
void EnableControl(QWidget* control, bool enabled)
{
    if (auto* spin = qobject_cast<TFracSpinEdit*>(control))
        spin->SetEnabled(enabled);
    else
        control->setEnabled(enabled);
}

} // namespace

TShapePanel::TShapePanel(TCardEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("ShapePanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_shapePage = Named(new QTabWidget(this), "ShapePage");
    auto* basic = new QWidget(m_shapePage);
    BuildBasicPage(basic);
    m_shapePage->addTab(basic, QStringLiteral("基本図形"));
    auto* registered = new QWidget(m_shapePage);
    BuildRegisteredPage(registered);
    m_shapePage->addTab(registered, QStringLiteral("登録図形"));
    column->addWidget(m_shapePage, 1);
    m_defaultSet = Named(new QPushButton(QStringLiteral("既定値に設定"), this), "IllustDefaultSetBtn");
    column->addWidget(m_defaultSet);
    // The order matters: BindControls and Refresh dereference controls that both pages and the
    // button above have to create first. Refresh(nullptr) then puts the panel into its disabled
    // state before a selection arrives.
    BindControls();
    Refresh(nullptr);
    PlaceOnTabPage(*this);
}

void TShapePanel::BuildBasicPage(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    m_lineKind = Named(new QComboBox(page), "ShapeLineKindCombo");
    InstallLineKindItems(*m_lineKind);
    m_lineWidth = LengthSpin(page, "ShapeLineWidthSpin", 2000, "枠線の太さを指定します。");
    m_lineColor = ColorCombo(page, "ShapeLineColorCombo", false);
    m_fill = ColorCombo(page, "ShapeFillColorCombo", true);
    // The index in m_defaults must match the groups array in BindControls: 0 is line, 1 is arrow
    // and 2 is round. The buttons are not created in that order, as 2 is made here and 1 in
    // BuildArrowRow.
    m_defaults[0] = DefaultButton(page, "OBJ_ShapeDefaultBtn0");
    AddRow(*grid, 0, "線の種類", m_lineKind, m_defaults[0]);
    AddRow(*grid, 1, "線の太さ", m_lineWidth);
    AddRow(*grid, 2, "線の色", m_lineColor);
    AddRow(*grid, 3, "塗りつぶし", m_fill);

    m_roundSame = Named(new TMyCheckBox(QStringLiteral("縦横同じ"), page), "ShapeRoundSameCheck");
    m_roundX = LengthSpin(page, "ShapeRoundXEdit", 10000);
    m_roundY = LengthSpin(page, "ShapeRoundYEdit", 10000);
    m_roundReset = Named(new QPushButton(QStringLiteral("０に戻す"), page), "ShapeRoundResetBtn");
    LetButtonShrinkToCaption(*m_roundReset);
    m_defaults[2] = DefaultButton(page, "OBJ_ShapeDefaultBtn2");
    AddRow(*grid, 4, "角の丸み 横", m_roundX, m_defaults[2]);
    AddRow(*grid, 5, "角の丸み 縦", m_roundY);
    // The check box and reset button share one cell that spans all three columns.
    grid->addLayout(ControlRow({m_roundSame, m_roundReset}), 6, 0, 1, 3);
    BuildArrowRow(*grid, 7);
    // The arrow block starts at row 7 and takes four rows, 7 to 10. The stretch belongs to the
    // empty row 11, which keeps the controls packed at the top; a further row in the block means
    // moving it.
    grid->setRowStretch(11, 1);
}

// Fills four grid rows from the given one: caption with default button, the kind buttons, head
// length and head angle. The grid must already be installed on its page, since the new widgets
// take their parent from it.
void TShapePanel::BuildArrowRow(QGridLayout& grid, int row)
{
    QWidget* page = grid.parentWidget();
    auto* kinds = new QWidget(page);
    auto* buttons = new QHBoxLayout(kinds);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_arrowKinds = new QButtonGroup(this);
    const char* captions[] = {"なし", "始点", "終点", "両端"};
    for (int kind = 0; kind < 4; ++kind) {
        auto* button = new QToolButton(kinds);
        button->setObjectName(QStringLiteral("ShapeArrowType%1").arg(kind));
        button->setText(QString::fromUtf8(captions[kind]));
        button->setCheckable(true);
        // The loop index becomes the button's id. BindControls casts that id to TArrowKind and
        // ShowArrow looks the button up by it, so the captions must stay in the order of the
        // enum's values. The group is exclusive by Qt's default, so checking one button unchecks
        // the others.
        m_arrowKinds->addButton(button, kind);
        buttons->addWidget(button);
    }
    m_arrowSize = LengthSpin(page, "ShapeArrowWidthSpin", 10000, "矢印の傘の長さをmm単位で指定します。");
    m_arrowAngle = Named(new TMySpinEdit(page), "ShapeArrowAngleSpin", "矢印の傘の開き具合を角度で指定します。");
    m_arrowAngle->SetMinValue(1);
    m_arrowAngle->SetMaxValue(90);
    m_defaults[1] = DefaultButton(page, "OBJ_ShapeDefaultBtn1");
    grid.addWidget(new QLabel(QStringLiteral("矢印"), page), row, 0);
    grid.addWidget(m_defaults[1], row, 2);
    grid.addWidget(kinds, row + 1, 0, 1, 3);
    AddRow(grid, row + 2, "傘の長さ", m_arrowSize);
    AddRow(grid, row + 3, "傘の角度", m_arrowAngle);
}

void TShapePanel::BuildRegisteredPage(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    TThumbGridSpec grid;
    grid.Kind = TThumbGridKind::RegisteredShapes;
    grid.Folder = ModelPathToDisplay(PathCombine(UserDataRoot(), Sjis("Parts/登録図形")));
    grid.Name = QStringLiteral("Shape");
    // The grid calls back with itself when a picture is chosen, and the panel asks it for the
    // selected illustration at that moment.
    m_registeredGrid = MakeThumbnailGrid(
        grid, [this](I_ThumbnailGrid& chosen) { ChooseRegisteredShape(chosen.GetSelectedIllust()); }, page);
    column->addWidget(m_registeredGrid->Widget(), 1);
    m_fill2 = ColorCombo(page, "ShapeFillColorCombo2", true);
    column->addWidget(m_fill2);
    m_aspectFree = Named(new TMyCheckBox(QStringLiteral("縦横比固定解除"), page), "ShapeAutoShapeNoSaveAspectCheck");
    column->addWidget(m_aspectFree);
}

// The single way from the property controls to the design. It looks the extension up at each call
// instead of keeping a pointer, and does nothing when the editor has none. The commands take a
// TCardEdRectExt&, so the extension found must convert to that type.
template <class F>
void TShapePanel::Apply(F command)
{
    if (m_filling)
        return;
    if (TCardEdShapeExt* ext = m_editor.FindExtension<TCardEdShapeExt>())
        command(*ext);
}

void TShapePanel::BindControls()
{
    // The activated signal comes only from a choice by the user, not from the setCurrentIndex call
    // in ShowLine. The index is passed on unchanged as the line kind.
    connect(m_lineKind, &QComboBox::activated, this,
            [this](int index) { Apply([&](TCardEdRectExt& ext) { ext.SetLineKind(index); }); });
    m_lineWidth->OnChange = [this](TFracSpinEdit* spin) {
        Apply([&](TCardEdRectExt& ext) { ext.SetLineWidth(spin->Value()); });
    };
    m_lineColor->OnChange = [this](TMyColorComboBox* combo) {
        Apply([&](TCardEdRectExt& ext) { ext.SetLineColor(combo->Color()); });
    };
    // The fill combos of both pages send the same command; only the one on the shown shape's page
    // is enabled.
    for (TMyColorComboBox* fill : {m_fill, m_fill2})
        fill->OnChange = [this](TMyColorComboBox* combo) {
            Apply([&](TCardEdRectExt& ext) { ext.SetFill(combo->Fill()); });
        };
    m_roundX->OnChange = [this](TFracSpinEdit* spin) {
        Apply([&](TCardEdRectExt& ext) { ext.SetRoundSize(TRoundSide::Horizontal, spin->Value()); });
    };
    m_roundY->OnChange = [this](TFracSpinEdit* spin) {
        Apply([&](TCardEdRectExt& ext) { ext.SetRoundSize(TRoundSide::Vertical, spin->Value()); });
    };
    m_roundSame->OnClick = [this](TMyCheckBox* box) {
        Apply([&](TCardEdRectExt& ext) { ext.SetRoundSameXY(box->Checked()); });
    };
    connect(m_roundReset, &QPushButton::clicked, this, [this] { Apply([](TCardEdRectExt& ext) { ext.ResetRound(); }); });
    // Like activated above, idClicked is not sent when ShowArrow checks a button from code.
    connect(m_arrowKinds, &QButtonGroup::idClicked, this, [this](int kind) {
        Apply([&](TCardEdRectExt& ext) { ext.SetArrowKind(static_cast<TArrowKind>(kind)); });
    });
    m_arrowSize->OnChange = [this](TFracSpinEdit* spin) {
        Apply([&](TCardEdRectExt& ext) { ext.SetArrowSize(spin->Value()); });
    };
    m_arrowAngle->OnChange = [this](TMySpinEdit* spin) {
        Apply([&](TCardEdRectExt& ext) { ext.SetArrowAngle(spin->Value()); });
    };
    m_aspectFree->OnClick = [this](TMyCheckBox* box) {
        Apply([&](TCardEdRectExt& ext) { ext.SetShapeAspectFree(box->Checked()); });
    };
    // This command works on the editor and not on the extension, so it bypasses Apply and has to
    // test m_filling itself.
    connect(m_defaultSet, &QPushButton::clicked, this, [this] {
        if (!m_filling)
            SetSelectionAsClassDefault(m_editor);
    });
    // Listed in the index order of m_defaults. Each lambda copies its group, because this array is
    // gone once the method returns.
    const TShapeResetGroup groups[3] = {TShapeResetGroup::Line, TShapeResetGroup::Arrow, TShapeResetGroup::Round};
    for (int i = 0; i < 3; ++i)
        connect(m_defaults[i], &QPushButton::clicked, this,
                [this, group = groups[i]] { Apply([&](TCardEdRectExt& ext) { ext.ResetGroup(group); }); });
}

void TShapePanel::Refresh(const TDrawObjList* selection)
{
    // Must be set before the first setter below: a control that reports the new value through
    // OnChange would otherwise write it back to the selection as an edit.
    m_filling = true;
    using Id = TDrawObjClassId;
    // Stays null without a selection or when none of the four kinds is in it. All the casts below
    // then fail, and kind remains None.
    TDrawObject* shown =
        selection ? NewestOfKinds(*selection, {Id::Rectangle, Id::Ellipse, Id::Line, Id::AutoShape}) : nullptr;
    TShown kind = TShown::None;
    if (auto* rectangle = dynamic_cast<TDrawRectangle*>(shown)) {
        kind = TShown::Rectangle;
        ShowLine(rectangle->Line());
        ShowRound(rectangle->Round());
        ShowFill(rectangle->Fill());
    } else if (auto* ellipse = dynamic_cast<TDrawEllipse*>(shown)) {
        kind = TShown::Ellipse;
        ShowLine(ellipse->Line());
        ShowFill(ellipse->Fill());
    } else if (auto* line = dynamic_cast<TDrawLine*>(shown)) {
        kind = TShown::Line;
        ShowLine(line->Line());
        ShowArrow(*line);
    } else if (auto* registered = dynamic_cast<TDrawAutoShape*>(shown)) {
        kind = TShown::AutoShape;
        ShowFill(registered->Fill());
        // The box means the opposite of the stored flag: it is checked when the aspect is not
        // kept.
        m_aspectFree->SetChecked(!registered->Illust().KeepAspect);
    }
    // Has to come after the Show calls, because EnableFor reads the line kind and arrow kind back
    // from the controls. The second argument counts the whole selection, so with two objects
    // selected the properties of one are shown but the set-default button is off.
    EnableFor(kind, selection && selection->Count() == 1);
    m_filling = false;
}

void TShapePanel::ShowLine(const TLineProperty& line)
{
    // Pen styles up to psClear serve directly as combo indexes. A higher style has no entry, so -1
    // leaves the combo blank, and EnableFor then also disables the width because the index is not
    // psSolid.
    m_lineKind->setCurrentIndex(line.PenStyle <= psClear ? line.PenStyle : -1);
    m_lineWidth->SetValue(line.Width.Value);
    m_lineColor->SetColor(line.Color);
}

void TShapePanel::ShowRound(const TRoundProperty& round)
{
    m_roundSame->SetChecked(round.SameXY);
    m_roundX->SetValue(round.Radius.X.Value);
    m_roundY->SetValue(round.Radius.Y.Value);
}

void TShapePanel::ShowFill(const TFillProperty& fill)
{
    // Both combos are filled whatever the kind, so the two pages never show different fills.
    ShowFillInColorCombo(*m_fill, fill);
    ShowFillInColorCombo(*m_fill2, fill);
}

void TShapePanel::ShowArrow(const TDrawLine& line)
{
    const TArrowProperty& arrow = line.Arrow();
    // The group returns null for an id that has no button, so an unexpected arrow kind is skipped
    // here.
    if (QAbstractButton* button = m_arrowKinds->button(static_cast<int>(arrow.ArrowKind)))
        button->setChecked(true);
    m_arrowSize->SetValue(arrow.ArrowSize.Value);
    m_arrowAngle->SetValue(arrow.ArrowAngle);
}

// Derives all enabled states from the shown kind, with registered shapes and the three basic kinds
// excluding each other. For an ellipse with a solid line, for example, the line controls and fill
// are on, while corners, arrows and the second page's controls are off.
void TShapePanel::EnableFor(TShown shown, bool oneSelected)
{
    const bool registered = shown == TShown::AutoShape;
    const bool basic = shown != TShown::None && !registered;
    const bool line = shown == TShown::Line;
    const bool rectangle = shown == TShown::Rectangle;
    const bool solid = m_lineKind->currentIndex() == psSolid;
    m_shapePage->setEnabled(shown != TShown::None);
    // The page whose controls the shown kind uses.
    if (shown != TShown::None)
        m_shapePage->setCurrentIndex(registered ? 1 : 0);
    EnableControl(m_lineKind, basic);
    // The width can be edited only for a solid line; choosing another style turns it off at the
    // next Refresh.
    EnableControl(m_lineWidth, basic && solid);
    EnableControl(m_lineColor, basic);
    for (QWidget* corner : std::initializer_list<QWidget*>{m_roundSame, m_roundX, m_roundY, m_roundReset})
        EnableControl(corner, rectangle);
    EnableControl(m_fill, basic && !line);
    for (QAbstractButton* button : m_arrowKinds->buttons())
        button->setEnabled(line);
    // The id is 0 for the button without arrowheads and -1 when none is checked, so only 1 to 3
    // enable the head's size and angle. The test of line is needed because a check from an earlier
    // line stays when another kind is shown.
    const bool head = line && m_arrowKinds->checkedId() > 0;
    EnableControl(m_arrowSize, head);
    EnableControl(m_arrowAngle, head);
    for (QPushButton* button : m_defaults)
        button->setEnabled(basic);
    for (QWidget* control : std::initializer_list<QWidget*>{m_fill2, m_aspectFree})
        control->setEnabled(registered);
    m_registeredGrid->SetEnabled(registered);
    // Depends on the count alone, so it is also enabled for a single selected object that this
    // panel does not show.
    m_defaultSet->setEnabled(oneSelected);
}

void TShapePanel::ChooseRegisteredShape(std::shared_ptr<I_Illust> picture)
{
    const TDrawObjList& selection = m_editor.GetSelection();
    TCardEdIllustExt* ext = m_editor.FindExtension<TCardEdIllustExt>();
    // The count is tested before selection[0] is read, so an empty selection is never indexed.
    if (!picture || !ext || selection.Count() != 1 || !IsDrawObjKind(*selection[0], {TDrawObjClassId::AutoShape}))
        return;
    // The picture travels through a member of the extension: it is set, used by ReplaceIllust and
    // then cleared. Without the reset the extension would go on sharing ownership of the picture
    // after the command.
    ext->PendingIllust = std::move(picture);
    ext->ReplaceIllust();
    ext->PendingIllust.reset();
}
