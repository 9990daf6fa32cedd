/*
 * Builds the tabbed pages of text settings, sends what the user changes to the editor's extensions
 * and shows the settings of the selected text object. The constructor builds the pages first,
 * since the selectors and Connect use the widgets stored in m_c, and then fills them for no
 * object. User input goes through Apply or ApplyFrame, which look up the extension at that moment
 * and report its exceptions. In the other direction Fill sets the controls from the object, with
 * m_filling holding back commands meanwhile. Lengths pass both ways in 1/100 mm, while the edits
 * show mm.
 */
#include "editor/ui/CharacterControls.h"

#include "document/character/DrawCharacter.h"
#include "document/character/DrawFanShapedChar.h"
#include "editor/ui/CardEdCharExt.h"
#include "editor/ui/CardEdDefaults.h"
#include "editor/ui/CardEdRectExt.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/FillColorShow.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/FontNameSelector.h"
#include "foundation/ui/FontSizeSelector.h"
#include "foundation/ui/LineKindCombo.h"
#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MyColorComboBox.h"
#include "foundation/ui/MySpinButton.h"
#include "foundation/ui/PanelScrollArea.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

// Plain pointers without ownership: the button groups and the column belong to their Qt parents.
// They are kept because filling addresses the buttons by group id and AddAboveFont needs the
// column.
struct TCharacterControls::TGroups {
    QButtonGroup* Shift = nullptr;
    QButtonGroup* VShift = nullptr;
    QButtonGroup* FrameMode = nullptr;
    QButtonGroup* Direction = nullptr;
    QButtonGroup* Rotate = nullptr;
    QVBoxLayout* FontPage = nullptr;
};

namespace {

// Gives back the pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <class W>
W* Named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QToolButton* SpeedButton(QWidget* parent, const QString& name, const QString& text, const QString& hint = {})
{
    auto* button = Named(new QToolButton(parent), name);
    button->setText(text);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

// The same look as a speed button, but it does not stay down: for actions rather than states.
QToolButton* PlainButton(QWidget* parent, const QString& name, const QString& text, const QString& hint = {})
{
    QToolButton* button = SpeedButton(parent, name, text, hint);
    button->setCheckable(false);
    return button;
}

// One of a group of buttons where at most one is down.
template <size_t N>
QButtonGroup* ExclusiveGroup(QWidget* parent, const std::array<QToolButton*, N>& buttons)
{
    auto* group = new QButtonGroup(parent);
    // The ids follow the array order from 0. SetDown compares them with property values, so
    // reordering an array of buttons changes which value each one stands for.
    int id = 0;
    for (QToolButton* b : buttons)
        group->addButton(b, id++);
    return group;
}

// A length in mm with two places; the value is in 1/100 mm.
QDoubleSpinBox* LengthEdit(QWidget* parent, const QString& name, double minimum, const QString& hint = {})
{
    auto* edit = Named(new QDoubleSpinBox(parent), name);
    edit->setDecimals(2);
    edit->setRange(minimum, 999.99);
    edit->setSingleStep(0.1);
    edit->setSuffix(QStringLiteral(" mm"));
    // A typed number is reported when the entry is finished, not at each key; otherwise typing
    // 12.5 would already send a command for 1.
    edit->setKeyboardTracking(false);
    edit->setToolTip(hint);
    return edit;
}

int32_t LengthOf(const QDoubleSpinBox* edit)
{
    // Rounded, not cut off: 0.29 is held as slightly less than 0.29, so times 100 it lies just
    // under 29, and truncation would give 28.
    return ClampToInt32(Round(static_cast<long double>(edit->value()) * 100));
}

void ShowLength(QDoubleSpinBox* edit, int32_t value)
{
    // Showing a value must not look like an entry by the user, so valueChanged is blocked. A
    // stored 1234 shows as 12.34; a value outside the edit's range shows as the nearest limit.
    const QSignalBlocker quiet(edit);
    edit->setValue(value / 100.0);
}

void SetChecked(QAbstractButton* button, bool checked)
{
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}

// The button of index down, every other up; an index outside the group puts them all up.
void SetDown(QButtonGroup* group, int index)
{
    const QSignalBlocker quiet(group);
    // An exclusive group does not let its checked button be released, so with index -1 the old
    // button would stay down. Exclusiveness is therefore off while the states are set.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        SetChecked(b, group->id(b) == index);
    group->setExclusive(true);
}

// A page of the controls, its groups one under the other in column.
QWidget* NewPage(QVBoxLayout*& column)
{
    // Made without a parent; the constructor passes the page on to a scroll area. The layout is
    // handed back through column, so that the caller can add its groups.
    auto* page = new QWidget;
    column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    return page;
}

void AddLabelled(QGridLayout* grid, int row, const QString& caption, QWidget* control)
{
    // The label gets the same parent as its control, so both sit in the group box whose grid this
    // is.
    grid->addWidget(new QLabel(caption, control->parentWidget()), row, 0);
    grid->addWidget(control, row, 1);
}

} // namespace

// Half the factor of PointSizeHeight: the width in 1/100 mm is taken as half the height. If a
// point measured 0.35 mm, size 10 would give 175 here and 350 there. Each is rounded on its own,
// so the two can differ from exactly one half by the rounding.
int32_t TCharacterControls::PointSizeWidth(int32_t fontSize)
{
    return ClampToInt32(Round(fontSize * TDrawCharacter_Template::MillimetersPerFontPoint * 50));
}

// Points times mm per point gives mm, and the factor 100 turns that into the 1/100 mm used by the
// length edits.
int32_t TCharacterControls::PointSizeHeight(int32_t fontSize)
{
    return ClampToInt32(Round(fontSize * TDrawCharacter_Template::MillimetersPerFontPoint * 100));
}

TCharacterControls::TCharacterControls(TCardEditor& editor, TEnviron& environ, const QString& prefix,
                                       QWidget* parent)
    : QWidget(parent), m_editor(editor), m_prefix(prefix),
      m_groups(std::make_unique<TGroups>())
{
    setObjectName(QStringLiteral("CharacterControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = Named(new QTabWidget(this), Name("CharPageControl"));
    // A page taller than the tab scrolls down rather than squeezing its rows.
    m_pages->addTab(new TPanelScrollArea(BuildFontPage(), m_pages), QStringLiteral("文字"));
    m_pages->addTab(new TPanelScrollArea(BuildLayoutPage(), m_pages), QStringLiteral("配置"));
    m_pages->addTab(new TPanelScrollArea(BuildFramePage(), m_pages), QStringLiteral("枠"));
    column->addWidget(m_pages, 1);
    m_c.CharDefaultSetBtn = Named(new QPushButton(QStringLiteral("既定値に設定"), this), Name("CharDefaultSetBtn"));
    column->addWidget(m_c.CharDefaultSetBtn);
    // The selectors work on combos and spin buttons that BuildFontPage has created, so they cannot
    // be made before the pages.
    m_fontName = std::make_unique<TFontNameSelector>(m_c.FontNameCombo, environ);
    m_fontSize = std::make_unique<TFontSizeSelectorEx>(m_c.FontSizeCombo, m_c.FontSizeUpDown, m_c.FontSizeUpDown2, true);
    Connect();
    // Starts with everything disabled, as if nothing were selected, until an object is shown.
    Fill(nullptr, 0);
}

// Defined here, where TGroups is a complete type, because the unique_ptr has to delete it.
TCharacterControls::~TCharacterControls() = default;

// The prefix keeps the object names of two sets of these controls apart when they are built with
// different prefixes.
QString TCharacterControls::Name(const char* name) const
{
    return m_prefix + QString::fromLatin1(name);
}

// With the prefix "X" and group 2 the name becomes "OBJ_XCharDefaultBtn2". The number matches the
// button's index in DefaultBtns.
QToolButton* TCharacterControls::DefaultButton(QWidget* parent, int group) const
{
    return PlainButton(parent, QStringLiteral("OBJ_") + Name("CharDefaultBtn") + QString::number(group),
                       QStringLiteral("標準"), QStringLiteral("このグループの設定を標準に戻します。"));
}

void TCharacterControls::AddAboveFont(QWidget* widget)
{
    // Inserted at the top, so a later widget lands above an earlier one. Its stretch factor of 1
    // gives it the spare height, because the stretch that closes the column has factor 0.
    m_groups->FontPage->insertWidget(0, widget, 1);
}

void TCharacterControls::ShowFontPage()
{
    // Index 0 is the font page, as the constructor adds it first.
    m_pages->setCurrentIndex(0);
}

QWidget* TCharacterControls::BuildFontPage()
{
    TCharacterControlSet& c = m_c;
    QVBoxLayout* column = nullptr;
    QWidget* page = NewPage(column);
    // Kept for AddAboveFont, which inserts into this page after it has been built.
    m_groups->FontPage = column;

    auto* font = new QGroupBox(QStringLiteral("フォント"), page);
    c.FontNameCombo = Named(new QComboBox(font), Name("FontNameCombo"));
    c.FontSizeCombo = Named(new QComboBox(font), Name("FontSizeCombo"));
    c.FontSizeUpDown = Named(new TMySpinButton(font), Name("FontSizeUpDown"));
    c.FontSizeUpDown2 = Named(new TMySpinButton(font), Name("FontSizeUpDown2"));
    c.BoldBtn = SpeedButton(font, Name("BoldBtn"), QStringLiteral("B"), QStringLiteral("文字を太字にします。"));
    c.ItalicBtn = SpeedButton(font, Name("ItalicBtn"), QStringLiteral("I"), QStringLiteral("文字を斜体にします。"));
    c.UnderlineBtn = SpeedButton(font, Name("UnderlineBtn"), QStringLiteral("U"), QStringLiteral("文字に下線を引きます。"));
    c.FontColorCombo = Named(new TMyColorComboBox(font), Name("FontColorCombo"));
    c.FontColorCombo->SetShowTransparent(false);
    c.FixedFrameBtn = SpeedButton(font, Name("FixedFrameBtn"), QStringLiteral("枠内"));
    c.FixedFrameAutoSizeBtn = SpeedButton(font, Name("FixedFrameAutoSizeBtn"), QStringLiteral("自動"));
    c.FreeFrameBtn = SpeedButton(font, Name("FreeFrameBtn"), QStringLiteral("指定"));
    // This order makes the ids 0 for the fixed frame, 1 for the fixed frame with automatic size
    // and 2 for the free frame, the numbers FillSettings computes.
    m_groups->FrameMode = ExclusiveGroup(font, std::array{c.FixedFrameBtn, c.FixedFrameAutoSizeBtn, c.FreeFrameBtn});
    c.CharHBtn = SpeedButton(font, Name("CharHBtn"), QStringLiteral("横書き"));
    c.CharVBtn = SpeedButton(font, Name("CharVBtn"), QStringLiteral("縦書き"));
    // Id 0 is horizontal and 1 vertical, as FillSettings derives them from the Vertical flag.
    m_groups->Direction = ExclusiveGroup(font, std::array{c.CharHBtn, c.CharVBtn});
    c.DefaultBtns[0] = DefaultButton(font, 0);
    auto* grid = new QVBoxLayout(font);
    grid->addWidget(c.FontNameCombo);
    grid->addLayout(ControlRow({c.FontSizeCombo, c.FontSizeUpDown, c.FontSizeUpDown2, c.BoldBtn, c.ItalicBtn, c.UnderlineBtn}));
    grid->addLayout(ControlRow({c.FontColorCombo}));
    grid->addLayout(ControlRow({c.FixedFrameBtn, c.FixedFrameAutoSizeBtn, c.FreeFrameBtn}));
    grid->addLayout(ControlRow({c.CharHBtn, c.CharVBtn, c.DefaultBtns[0]}));
    column->addWidget(font);
    column->addStretch();
    return page;
}

QWidget* TCharacterControls::BuildLayoutPage()
{
    TCharacterControlSet& c = m_c;
    QVBoxLayout* column = nullptr;
    QWidget* page = NewPage(column);

    auto* layout = new QGroupBox(QStringLiteral("配置"), page);
    // The position of a button is both the CharShift value it shows and the index of its command
    // in ConnectButtons; the three orders have to agree.
    c.CharShiftBtns = {SpeedButton(layout, Name("CharLeftBtn"), QStringLiteral("左"), QStringLiteral("文字を左詰にします。")),
                       SpeedButton(layout, Name("CharCenterBtn"), QStringLiteral("中"), QStringLiteral("文字を中央で揃えます。")),
                       SpeedButton(layout, Name("CharRightBtn"), QStringLiteral("右"), QStringLiteral("文字を右詰にします。")),
                       SpeedButton(layout, Name("CharIntervalBtn"), QStringLiteral("均"), QStringLiteral("文字を均等に配置します。"))};
    m_groups->Shift = ExclusiveGroup(layout, c.CharShiftBtns);
    // The same rule as for the horizontal buttons: position, CharVShift value and the command's
    // index in ConnectButtons go together.
    c.CharVShiftBtns = {
        SpeedButton(layout, Name("CharVTopBtn"), QStringLiteral("上"), QStringLiteral("文字を枠の上辺で揃えます。")),
        SpeedButton(layout, Name("CharVMiddleBtn"), QStringLiteral("中"), QStringLiteral("文字を枠の上下中央に揃えます。")),
        SpeedButton(layout, Name("CharVBottomBtn"), QStringLiteral("下"), QStringLiteral("文字を枠の下辺で揃えます。"))};
    m_groups->VShift = ExclusiveGroup(layout, c.CharVShiftBtns);
    // The intervals accept negative values, unlike the sizes and margins, whose edits start at 0.
    c.CharHIntervalEdit = LengthEdit(layout, Name("CharHIntervalEdit"), -999.99, QStringLiteral("文字と文字の間隔をmm単位で指定します。"));
    c.CharVIntervalEdit = LengthEdit(layout, Name("CharVIntervalEdit"), -999.99, QStringLiteral("行の間隔をmm単位で指定します。"));
    c.DefaultBtns[1] = DefaultButton(layout, 1);
    auto* grid = new QGridLayout(layout);
    const auto& s = c.CharShiftBtns;
    grid->addLayout(ControlRow({s[0], s[1], s[2], s[3], c.DefaultBtns[1]}), 0, 0, 1, 2);
    grid->addLayout(ControlRow({c.CharVShiftBtns[0], c.CharVShiftBtns[1], c.CharVShiftBtns[2]}), 1, 0, 1, 2);
    AddLabelled(grid, 2, QStringLiteral("字間"), c.CharHIntervalEdit);
    AddLabelled(grid, 3, QStringLiteral("行間"), c.CharVIntervalEdit);
    column->addWidget(layout);

    c.CharRotateGroupBox = Named(new QGroupBox(QStringLiteral("回転"), page), Name("CharRotateGroupBox"));
    const char* const degrees[] = {"0°", "90°", "180°", "270°"};
    // The index serves as name suffix, group id and argument of SetRotation, and counts quarter
    // turns: 2 is captioned 180°.
    for (int i = 0; i < 4; ++i)
        c.CharRotateBtns[static_cast<size_t>(i)] =
            SpeedButton(c.CharRotateGroupBox, Name("CharRotate") + QString::number(i), QString::fromUtf8(degrees[i]));
    m_groups->Rotate = ExclusiveGroup(c.CharRotateGroupBox, c.CharRotateBtns);
    c.DefaultBtns[2] = DefaultButton(c.CharRotateGroupBox, 2);
    auto* rotation = new QVBoxLayout(c.CharRotateGroupBox);
    const auto& r = c.CharRotateBtns;
    rotation->addLayout(ControlRow({r[0], r[1], r[2], r[3], c.DefaultBtns[2]}));
    column->addWidget(c.CharRotateGroupBox);

    auto* size = new QGroupBox(QStringLiteral("文字サイズ"), page);
    const QString sizeHint = QStringLiteral("１文字の幅をmm単位で指定します。");
    c.CharWidth = LengthEdit(size, Name("CharWidth"), 0, sizeHint);
    c.CharHeight = LengthEdit(size, Name("CharHeight"), 0, sizeHint);
    c.NoWrapMode = Named(new TMyCheckBox(QStringLiteral("折り返し禁止"), size), Name("NoWrapMode"));
    c.CharAutoReductionCheck = Named(new TMyCheckBox(QStringLiteral("自動縮小"), size), Name("CharAutoReductionCheck"));
    c.ForceRatio = Named(new TMyCheckBox(QStringLiteral("長体・平体禁止"), size), Name("ForceRatio"));
    c.CharVertInHorzCheck = Named(new TMyCheckBox(QStringLiteral("半角数字の縦挿入"), size), Name("CharVertInHorzCheck"));
    c.DefaultBtns[3] = DefaultButton(size, 3);
    auto* sizes = new QGridLayout(size);
    AddLabelled(sizes, 0, QStringLiteral("幅"), c.CharWidth);
    AddLabelled(sizes, 1, QStringLiteral("高さ"), c.CharHeight);
    // The check boxes follow the two length rows and take rows 2 to 5, each across both columns.
    // That leaves row at 6 for the default button.
    int row = 2;
    for (QWidget* check : {c.NoWrapMode, c.CharAutoReductionCheck, c.ForceRatio, c.CharVertInHorzCheck})
        sizes->addWidget(check, row++, 0, 1, 2);
    sizes->addWidget(c.DefaultBtns[3], row, 1, Qt::AlignRight);
    column->addWidget(size);
    column->addStretch();
    return page;
}

QWidget* TCharacterControls::BuildFramePage()
{
    TCharacterControlSet& c = m_c;
    QVBoxLayout* column = nullptr;
    QWidget* page = NewPage(column);

    auto* margins = new QGroupBox(QStringLiteral("余白"), page);
    // Left, top, right, bottom: the index is the side number given to SetMargin and GetMargin, and
    // the captions below are listed in the same order.
    c.MarginEdits = {LengthEdit(margins, Name("LeftMarginEdit"), 0), LengthEdit(margins, Name("TopMarginEdit"), 0),
                     LengthEdit(margins, Name("RightMarginEdit"), 0), LengthEdit(margins, Name("BottomMarginEdit"), 0)};
    auto* grid = new QGridLayout(margins);
    const char* const sides[] = {"左", "上", "右", "下"};
    for (int i = 0; i < 4; ++i)
        AddLabelled(grid, i, QString::fromUtf8(sides[i]), c.MarginEdits[static_cast<size_t>(i)]);
    column->addWidget(margins);

    auto* frame = new QGroupBox(QStringLiteral("枠線・塗り"), page);
    c.CharLineKindCombo = Named(new QComboBox(frame), Name("CharLineKindCombo"));
    // The item index is used directly as the line kind, both when the user picks one and when
    // FillFrame selects the object's PenStyle, so the items have to stand in that order.
    InstallLineKindItems(*c.CharLineKindCombo);
    c.CharLineWidth = LengthEdit(frame, Name("CharLineWidth"), 0);
    c.FrameLineColorCombo = Named(new TMyColorComboBox(frame), Name("FrameLineColorCombo"));
    c.FrameFillColorCombo = Named(new TMyColorComboBox(frame), Name("FrameFillColorCombo"));
    c.FrameFillColorCombo->SetShowEffectColor(true);
    c.RoundSameCheck = Named(new TMyCheckBox(QStringLiteral("縦横同じ"), frame), Name("RoundSameCheck"));
    c.RoundXEdit = LengthEdit(frame, Name("RoundXEdit"), 0);
    c.RoundYEdit = LengthEdit(frame, Name("RoundYEdit"), 0);
    c.CharRoundResetBtn = PlainButton(frame, Name("CharRoundResetBtn"), QStringLiteral("０に戻す"));
    // This default button belongs to the frame commands. ConnectFrame wires it, whereas the loop
    // in ConnectButtons covers just the first four.
    c.DefaultBtns[4] = DefaultButton(frame, 4);
    auto* rows = new QGridLayout(frame);
    AddLabelled(rows, 0, QStringLiteral("線種"), c.CharLineKindCombo);
    AddLabelled(rows, 1, QStringLiteral("太さ"), c.CharLineWidth);
    AddLabelled(rows, 2, QStringLiteral("線色"), c.FrameLineColorCombo);
    AddLabelled(rows, 3, QStringLiteral("塗り"), c.FrameFillColorCombo);
    AddLabelled(rows, 4, QStringLiteral("角丸 横"), c.RoundXEdit);
    AddLabelled(rows, 5, QStringLiteral("角丸 縦"), c.RoundYEdit);
    rows->addLayout(ControlRow({c.RoundSameCheck, c.CharRoundResetBtn}), 6, 0, 1, 2);
    rows->addWidget(c.DefaultBtns[4], 7, 1, Qt::AlignRight);
    column->addWidget(frame);
    column->addStretch();
    return page;
}

// The common way of the commands to an extension. It does nothing while the controls are being
// filled, or when the editor has no extension of the type. The lookup is repeated for every
// command, so no pointer to an extension is kept between them.
template <class Ext>
void TCharacterControls::ApplyWith(const std::function<void(Ext&)>& command)
{
    if (m_filling)
        return;
    Ext* ext = m_editor.FindExtension<Ext>();
    if (!ext)
        return;
    // The commands run inside signal handlers and control callbacks, so an Exception is shown to
    // the user here instead of passing out through Qt's event handling.
    try {
        command(*ext);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TCharacterControls::Apply(const std::function<void(TCardEdCharExt&)>& command)
{
    ApplyWith<TCardEdCharExt>(command);
}

// The text-mode frame commands are registered first; the shape panel's never reach texts.
void TCharacterControls::ApplyFrame(const std::function<void(TCardEdRectExt&)>& command)
{
    // If the lookup returns an extension of another mode, the command is dropped rather than
    // applied to a shape.
    ApplyWith<TCardEdRectExt>([&](TCardEdRectExt& e) {
        if (e.Mode() == TRectExtMode::Text)
            command(e);
    });
}

void TCharacterControls::Connect()
{
    // The selectors and custom boxes report through a single OnChange or OnClick callback instead
    // of Qt signals, so assigning another one later would replace this one.
    m_fontName->OnChange = [this](TFontNameSelector* s) {
        // The extension takes the font name in Shift-JIS while the control holds Unicode;
        // FillSettings converts the other way.
        Apply([&](TCardEdCharExt& e) { e.SetFontName(QStringToSjis(s->GetFontName())); });
    };
    m_fontSize->OnChange = [this](TFontSizeSelector* s) { Apply([&](TCardEdCharExt& e) { e.SetFontSize(s->FontSize()); }); };
    ConnectButtons();
    ConnectLengths();
    // The member pointer is captured by value, because the callback runs long after this function
    // and its locals are gone. The box's state is read at the click, not when connecting.
    const auto onCheck = [this](TMyCheckBox* box, void (TCardEdCharExt::*command)(bool)) {
        box->OnClick = [this, command](TMyCheckBox* sender) {
            Apply([&](TCardEdCharExt& e) { (e.*command)(sender->Checked()); });
        };
    };
    onCheck(m_c.CharAutoReductionCheck, &TCardEdCharExt::SetAutoReduction);
    onCheck(m_c.CharVertInHorzCheck, &TCardEdCharExt::SetVertInHorz);
    onCheck(m_c.ForceRatio, &TCardEdCharExt::SetForceRatio);
    onCheck(m_c.NoWrapMode, &TCardEdCharExt::SetNoWrapMode);
    m_c.FontColorCombo->OnChange = [this](TMyColorComboBox* sender) {
        Apply([&](TCardEdCharExt& e) { e.SetFontColor(sender->Color()); });
    };
    connect(m_c.CharDefaultSetBtn, &QPushButton::clicked, this, [this] { SetSelectionAsClassDefault(m_editor); });
    ConnectFrame();
}

void TCharacterControls::ConnectButtons()
{
    TCharacterControlSet& c = m_c;
    // The clicked signal comes from the user's clicks and not from setChecked, so filling the
    // buttons sends nothing. A checkable button has already changed when it is emitted, so
    // isChecked gives the new state: clicking a raised bold button passes true.
    const auto onClick = [this](QAbstractButton* button, std::function<void(TCardEdCharExt&, bool)> command) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button, command] { Apply([&](TCardEdCharExt& e) { command(e, button->isChecked()); }); });
    };
    // Listed in the order of CharShiftBtns, since the loop pairs button and command by index.
    void (TCardEdCharExt::*const shift[])() = {&TCardEdCharExt::AlignLeft, &TCardEdCharExt::AlignCenter,
                                               &TCardEdCharExt::AlignRight, &TCardEdCharExt::AlignDistribute};
    // Each lambda copies its own member pointer; the array is a local and does not outlive this
    // function.
    for (size_t i = 0; i < c.CharShiftBtns.size(); ++i)
        onClick(c.CharShiftBtns[i], [f = shift[i]](TCardEdCharExt& e, bool) { (e.*f)(); });
    void (TCardEdCharExt::*const vshift[])() = {&TCardEdCharExt::VAlignTop, &TCardEdCharExt::VAlignMiddle,
                                                &TCardEdCharExt::VAlignBottom};
    for (size_t i = 0; i < c.CharVShiftBtns.size(); ++i)
        onClick(c.CharVShiftBtns[i], [f = vshift[i]](TCardEdCharExt& e, bool) { (e.*f)(); });
    for (int i = 0; i < 4; ++i)
        onClick(c.CharRotateBtns[static_cast<size_t>(i)], [i](TCardEdCharExt& e, bool) { e.SetRotation(i); });
    // The three style buttons are independent toggles and pass their state on, so a second click
    // switches the style off. The alignment and rotation commands above ignore the state and just
    // apply their own value.
    onClick(c.BoldBtn, [](TCardEdCharExt& e, bool down) { e.SetBold(down); });
    onClick(c.ItalicBtn, [](TCardEdCharExt& e, bool down) { e.SetItalic(down); });
    onClick(c.UnderlineBtn, [](TCardEdCharExt& e, bool down) { e.SetUnderline(down); });
    // The two directions share an exclusive group, so the button clicked ends up down and its
    // command receives true.
    onClick(c.CharHBtn, [](TCardEdCharExt& e, bool down) { e.SetHorizontal(down); });
    onClick(c.CharVBtn, [](TCardEdCharExt& e, bool down) { e.SetVertical(down); });
    // "枠内", "自動" and "指定": the button pressed goes down.
    onClick(c.FixedFrameBtn, [](TCardEdCharExt& e, bool) { e.SetFixedFrame(true); });
    onClick(c.FixedFrameAutoSizeBtn, [](TCardEdCharExt& e, bool) { e.SetFixedFrameAutoSize(true); });
    onClick(c.FreeFrameBtn, [](TCardEdCharExt& e, bool) { e.SetFreeFrame(true); });
    // The button's index is the number of the settings group to reset.
    for (int i = 0; i < 4; ++i)
        onClick(c.DefaultBtns[static_cast<size_t>(i)], [i](TCardEdCharExt& e, bool) { e.ResetGroup(i); });
}

void TCharacterControls::ConnectLengths()
{
    TCharacterControlSet& c = m_c;
    // The value is read from the edit when the signal arrives and converted to 1/100 mm: an entry
    // of 2.50 calls the command with 250. ShowLength blocks this signal, so displaying an object
    // does not write its sizes back.
    const auto onLength = [this](QDoubleSpinBox* edit, std::function<void(TCardEdCharExt&, int32_t)> command) {
        connect(edit, &QDoubleSpinBox::valueChanged, this,
                [this, edit, command] { Apply([&](TCardEdCharExt& e) { command(e, LengthOf(edit)); }); });
    };
    onLength(c.CharHIntervalEdit, [](TCardEdCharExt& e, int32_t v) { e.SetCharInterval(v); });
    onLength(c.CharVIntervalEdit, [](TCardEdCharExt& e, int32_t v) { e.SetLineInterval(v); });
    // Width and height share one command and are told apart by the side passed with the value.
    onLength(c.CharWidth, [](TCardEdCharExt& e, int32_t v) { e.SetCharSize(static_cast<int>(TCharSizeSide::Width), v); });
    onLength(c.CharHeight, [](TCardEdCharExt& e, int32_t v) { e.SetCharSize(static_cast<int>(TCharSizeSide::Height), v); });
    for (int i = 0; i < 4; ++i)
        onLength(c.MarginEdits[static_cast<size_t>(i)], [i](TCardEdCharExt& e, int32_t v) { e.SetMargin(i, v); });
}

// The frame line, fill and corners through the text-mode frame commands.
void TCharacterControls::ConnectFrame()
{
    TCharacterControlSet& c = m_c;
    using TFrame = TCardEdRectExt;
    // Copied into each handler below. It holds nothing but the this pointer, so the copies stay
    // usable after this function returns.
    const auto apply = [this](std::function<void(TFrame&)> command) { ApplyFrame(command); };
    // The activated signal is sent for a choice by the user, not for setCurrentIndex in FillFrame.
    connect(c.CharLineKindCombo, &QComboBox::activated, this,
            [apply](int index) { apply([index](TFrame& e) { e.SetLineKind(index); }); });
    connect(c.CharLineWidth, &QDoubleSpinBox::valueChanged, this,
            [apply, edit = c.CharLineWidth] { apply([&](TFrame& e) { e.SetLineWidth(LengthOf(edit)); }); });
    c.FrameLineColorCombo->OnChange = [apply](TMyColorComboBox* sender) {
        apply([&](TFrame& e) { e.SetLineColor(sender->Color()); });
    };
    c.FrameFillColorCombo->OnChange = [apply](TMyColorComboBox* sender) {
        apply([&](TFrame& e) { e.SetFill(sender->Fill()); });
    };
    c.RoundSameCheck->OnClick = [apply](TMyCheckBox* sender) {
        apply([&](TFrame& e) { e.SetRoundSameXY(sender->Checked()); });
    };
    // Both radius edits get the same handler with their own side. The init-captures copy the edit
    // and the side out of the structured binding, whose names last just for one pass of the loop.
    for (auto [edit, side] : {std::pair{c.RoundXEdit, TRoundSide::Horizontal}, std::pair{c.RoundYEdit, TRoundSide::Vertical}})
        connect(edit, &QDoubleSpinBox::valueChanged, this,
                [apply, edit = edit, side = side] { apply([&](TFrame& e) { e.SetRoundSize(side, LengthOf(edit)); }); });
    connect(c.CharRoundResetBtn, &QAbstractButton::clicked, this, [apply] { apply([](TFrame& e) { e.ResetRound(); }); });
    connect(c.DefaultBtns[4], &QAbstractButton::clicked, this,
            [apply] { apply([](TFrame& e) { e.ResetGroup(TShapeResetGroup::FillLineRound); }); });
}

// Without an object the pages themselves are off too, so that nothing of the set answers.
void TCharacterControls::EnableAll(bool enabled)
{
    m_pages->setEnabled(enabled);
    // Every widget below the page is set on its own, at any depth. This also brings back the
    // controls that were turned off singly for the object shown before.
    for (int i = 0; i < m_pages->count(); ++i)
        for (QWidget* control : m_pages->widget(i)->findChildren<QWidget*>())
            control->setEnabled(enabled);
    m_fontSize->SetEnabled(enabled);
    // This button sits below the tabs, outside the pages, so the loop above does not reach it.
    m_c.CharDefaultSetBtn->setEnabled(enabled);
}

// The order matters: everything is enabled first, then the fill functions set the values and turn
// off what does not apply to the object.
void TCharacterControls::Fill(const TDrawCharacter_Template* object, int selected)
{
    m_filling = true;
    EnableAll(object != nullptr);
    if (object) {
        FillSettings(*object);
        FillSizes(*object);
        FillFrame(*object);
        // A fan-shaped text goes through the common filling as well. Its own settings come last,
        // because they replace values shown above and turn off further controls.
        if (const auto* arc = dynamic_cast<const TDrawFanShapedChar_Template*>(object))
            FillArcSettings(arc->FanShapedChar());
        // A class default can be taken from exactly one object; with two or more selected the
        // button is off.
        m_c.CharDefaultSetBtn->setEnabled(selected == 1);
    } else {
        // With no object neither direction is shown. The other controls keep the last values,
        // greyed out.
        SetDown(m_groups->Direction, -1);
    }
    m_filling = false;
}

void TCharacterControls::FillSettings(const TDrawCharacter_Template& object)
{
    TCharacterControlSet& c = m_c;
    const TCharProperty& p = object.Char();
    m_fontName->SetFontName(SjisToQString(p.FontName));
    m_fontSize->SetFontSize(p.FontSize);
    // In a fixed frame the point size cannot be chosen; FillSizes locks the character width and
    // height on the same condition.
    m_fontSize->SetEnabled(!p.FixedFrame);
    SetDown(m_groups->Shift, p.CharShift);
    SetDown(m_groups->VShift, p.CharVShift);
    // Vertical alignment is off just for a fixed frame without automatic size. A free frame and a
    // fixed one with automatic size both leave it on.
    for (QToolButton* b : c.CharVShiftBtns)
        b->setEnabled(!p.FixedFrame || p.FixedFrameAutoSize);
    ShowLength(c.CharVIntervalEdit, p.LineInterval.Value);
    ShowLength(c.CharHIntervalEdit, p.CharInterval.Value);
    SetChecked(c.BoldBtn, p.Bold);
    SetChecked(c.ItalicBtn, p.Italic);
    SetChecked(c.UnderlineBtn, p.Underline);
    // FixedFrame is tested first, so a free frame gives 2 even if its automatic size flag is set.
    // With a fixed frame the flag decides between 1 and 0.
    SetDown(m_groups->FrameMode, !p.FixedFrame ? 2 : p.FixedFrameAutoSize ? 1 : 0);
    SetDown(m_groups->Direction, p.Vertical ? 1 : 0);
    c.CharAutoReductionCheck->SetChecked(p.AutoReduction);
    // Automatic reduction can be chosen just for a free frame whose text does not wrap. The check
    // mark still shows the stored value when the box is off.
    c.CharAutoReductionCheck->setEnabled(!p.FixedFrame && !p.WrapMode);
    c.CharVertInHorzCheck->SetChecked(p.VertInHorz);
    c.CharVertInHorzCheck->setEnabled(p.Vertical);
    // The stored flag counts for display only with a fixed frame: a free frame shows the box
    // unchecked and off even if the flag is set.
    c.ForceRatio->SetChecked(p.ForceRatio && p.FixedFrame);
    c.ForceRatio->setEnabled(p.FixedFrame);
    // The box states the opposite of WrapMode. A fixed frame shows it checked and locked whatever
    // is stored: WrapMode true with FixedFrame true gives a checked, disabled box.
    c.NoWrapMode->SetChecked(!p.WrapMode || p.FixedFrame);
    c.NoWrapMode->setEnabled(!p.FixedFrame);
    SetDown(m_groups->Rotate, p.Rotation);
    c.FontColorCombo->SetColor(p.FontColor);
}

// Reads the separate property record of a fan-shaped text and overwrites what the common filling
// showed from Char(). It expects to run after FillSettings, FillSizes and FillFrame, whose enabled
// states it corrects.
void TCharacterControls::FillArcSettings(const TFanShapedCharProperty& p)
{
    TCharacterControlSet& c = m_c;
    m_fontName->SetFontName(SjisToQString(p.FontName));
    m_fontSize->SetFontSize(p.FontSize);
    // FillSettings may have turned this off for a fixed frame, a setting that is not used for
    // fan-shaped text here.
    m_fontSize->SetEnabled(true);
    SetDown(m_groups->Shift, p.CharShift);
    ShowLength(c.CharVIntervalEdit, p.LineInterval.Value);
    ShowLength(c.CharHIntervalEdit, p.CharInterval.Value);
    SetChecked(c.BoldBtn, p.Bold);
    SetChecked(c.ItalicBtn, p.Italic);
    c.FontColorCombo->SetColor(p.FontColor);
    // The same rule as in FillSizes: from 1 point up the size is calculated from the points, below
    // that the stored width and height are shown.
    ShowLength(c.CharWidth, p.FontSize >= 1 ? PointSizeWidth(p.FontSize) : p.CharWidth.Value);
    ShowLength(c.CharHeight, p.FontSize >= 1 ? PointSizeHeight(p.FontSize) : p.CharHeight.Value);
    c.CharWidth->setEnabled(true);
    c.CharHeight->setEnabled(true);
    // The controls without a counterpart among the settings read above. They keep the values from
    // the common filling and are just disabled; turning off the rotation box takes its buttons
    // with it.
    std::vector<QWidget*> unused{c.UnderlineBtn,    c.FixedFrameBtn,          c.FixedFrameAutoSizeBtn,
                                 c.FreeFrameBtn,    c.CharHBtn,               c.CharVBtn,
                                 c.CharAutoReductionCheck, c.CharVertInHorzCheck, c.ForceRatio,
                                 c.NoWrapMode,      c.CharRotateGroupBox};
    unused.insert(unused.end(), c.CharVShiftBtns.begin(), c.CharVShiftBtns.end());
    unused.insert(unused.end(), c.MarginEdits.begin(), c.MarginEdits.end());
    for (QWidget* control : unused)
        control->setEnabled(false);
}

void TCharacterControls::FillSizes(const TDrawCharacter_Template& object)
{
    const TCharProperty& p = object.Char();
    // A point size of 1 or more determines both lengths, and the stored CharWidth and CharHeight
    // are then not shown.
    if (p.FontSize >= 1) {
        ShowLength(m_c.CharWidth, PointSizeWidth(p.FontSize));
        ShowLength(m_c.CharHeight, PointSizeHeight(p.FontSize));
    } else {
        // Without a point size the object's own sizes, never those of the object shown before.
        ShowLength(m_c.CharWidth, p.CharWidth.Value);
        ShowLength(m_c.CharHeight, p.CharHeight.Value);
    }
    m_c.CharWidth->setEnabled(!p.FixedFrame);
    m_c.CharHeight->setEnabled(!p.FixedFrame);
}

void TCharacterControls::FillFrame(const TDrawCharacter_Template& object)
{
    TCharacterControlSet& c = m_c;
    const TMarginProperty& margins = object.Margin();
    // The side numbers run in the order of MarginEdits: left, top, right, bottom.
    for (int side = 0; side < 4; ++side)
        ShowLength(c.MarginEdits[static_cast<size_t>(side)], margins.GetMargin(side).Value);
    c.RoundSameCheck->SetChecked(object.Round().SameXY);
    ShowLength(c.RoundYEdit, object.Round().Radius.Y.Value);
    ShowLength(c.RoundXEdit, object.Round().Radius.X.Value);
    const TLineProperty& line = object.Line();
    {
        // The inner block limits the blocking to this one change; the combo's signals work again
        // right after it.
        const QSignalBlocker quiet(c.CharLineKindCombo);
        c.CharLineKindCombo->setCurrentIndex(line.PenStyle);
    }
    ShowLength(c.CharLineWidth, line.Width.Value);
    // Width applies to a solid line only; for any other pen style the edit still shows the stored
    // value but is off.
    c.CharLineWidth->setEnabled(line.PenStyle == psSolid);
    c.FrameLineColorCombo->SetColor(line.Color);
    // The colour follows the width edit, so a pen style other than solid turns both off.
    c.FrameLineColorCombo->setEnabled(c.CharLineWidth->isEnabled());
    ShowFillInColorCombo(*c.FrameFillColorCombo, object.Fill());
}
