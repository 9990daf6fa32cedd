#include "app/ui/CharacterPanel.h"

#include "document/character/DrawCharacter.h"
#include "editor/ui/CardEdCharExt.h"
#include "editor/ui/CardEdDefaults.h"
#include "editor/ui/CardEdRectExt.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/FillColorShow.h"
#include "foundation/ui/FontNameSelector.h"
#include "foundation/ui/FontSizeSelector.h"
#include "foundation/ui/LineKindCombo.h"
#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MyColorComboBox.h"
#include "foundation/ui/MySpinButton.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

struct TCharacterPanel::TControls {
    QComboBox* FontNameCombo = nullptr;
    QComboBox* FontSizeCombo = nullptr;
    TMySpinButton* FontSizeSpin = nullptr;
    TMySpinButton* FontSizeFineSpin = nullptr;
    std::array<QToolButton*, 4> Align{};  // by CharShift
    std::array<QToolButton*, 3> VAlign{}; // by CharVShift
    QDoubleSpinBox* CharVIntervalEdit = nullptr;
    QDoubleSpinBox* CharHIntervalEdit = nullptr;
    QToolButton* BoldBtn = nullptr;
    QToolButton* ItalicBtn = nullptr;
    QToolButton* UnderlineBtn = nullptr;
    QToolButton* FixedFrameBtn = nullptr;
    QToolButton* FixedFrameAutoSizeBtn = nullptr;
    QToolButton* FreeFrameBtn = nullptr;
    QToolButton* CharHBtn = nullptr;
    QToolButton* CharVBtn = nullptr;
    TMyCheckBox* CharAutoReductionCheck = nullptr;
    TMyCheckBox* CharVertInHorzCheck = nullptr;
    QDoubleSpinBox* CharWidth = nullptr;
    QDoubleSpinBox* CharHeight = nullptr;
    TMyCheckBox* ForceRatio = nullptr;
    TMyCheckBox* NoWrapMode = nullptr;
    QGroupBox* CharRotateGroupBox = nullptr;
    std::array<QToolButton*, 4> Rotate{};
    TMyColorComboBox* FontColorCombo = nullptr;
    std::array<QDoubleSpinBox*, 4> Margins{}; // by side: left, top, right, bottom
    TMyCheckBox* RoundSameCheck = nullptr;
    QDoubleSpinBox* RoundYEdit = nullptr;
    QDoubleSpinBox* RoundXEdit = nullptr;
    QToolButton* CharRoundResetBtn = nullptr;
    QComboBox* CharLineKindCombo = nullptr;
    QDoubleSpinBox* CharLineWidth = nullptr;
    TMyColorComboBox* FrameLineColorCombo = nullptr;
    TMyColorComboBox* FrameFillColorCombo = nullptr;
    QPushButton* CharDefaultSetBtn = nullptr;
    std::array<QToolButton*, 5> DefaultBtns{};
    QButtonGroup* AlignGroup = nullptr;
    QButtonGroup* VAlignGroup = nullptr;
    QButtonGroup* FrameModeGroup = nullptr;
    QButtonGroup* DirectionGroup = nullptr;
    QButtonGroup* RotateGroup = nullptr;
};

namespace {

template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& text, const QString& hint = {})
{
    auto* button = Named(new QToolButton(parent), name);
    button->setText(text);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

QToolButton* DefaultButton(QWidget* parent, const char* name)
{
    auto* button = SpeedButton(parent, name, QStringLiteral("標準"), QStringLiteral("このグループの設定を標準に戻します。"));
    button->setCheckable(false);
    return button;
}

// One of a group of buttons where at most one is down.
QButtonGroup* ExclusiveGroup(QWidget* parent, std::initializer_list<QToolButton*> buttons)
{
    auto* group = new QButtonGroup(parent);
    int id = 0;
    for (QToolButton* b : buttons)
        group->addButton(b, id++);
    return group;
}

// A length in mm with two places; the value is in 1/100 mm.
QDoubleSpinBox* LengthEdit(QWidget* parent, const char* name, double minimum, const QString& hint = {})
{
    auto* edit = Named(new QDoubleSpinBox(parent), name);
    edit->setDecimals(2);
    edit->setRange(minimum, 999.99);
    edit->setSingleStep(0.1);
    edit->setSuffix(QStringLiteral(" mm"));
    edit->setKeyboardTracking(false);
    edit->setToolTip(hint);
    return edit;
}

int32_t LengthOf(const QDoubleSpinBox* edit)
{
    return ClampToInt32(Round(static_cast<long double>(edit->value()) * 100));
}

void ShowLength(QDoubleSpinBox* edit, int32_t value)
{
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
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        SetChecked(b, group->id(b) == index);
    group->setExclusive(true);
}

// A page of the panel, its groups one under the other in column.
QWidget* NewPage(QVBoxLayout*& column)
{
    auto* page = new QWidget;
    column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    return page;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch();
    return row;
}

// The newest text object of the selection (its first entry), none without one.
const TDrawCharacter* NewestText(const TDrawObjList* selection)
{
    if (!selection)
        return nullptr;
    for (const TDrawObject* object : *selection)
        if (const auto* text = dynamic_cast<const TDrawCharacter*>(object))
            return text;
    return nullptr;
}

} // namespace

int32_t TCharacterPanel::PointSizeWidth(int32_t fontSize)
{
    return ClampToInt32(Round(fontSize * TDrawCharacter_Template::MillimetersPerFontPoint * 50));
}

int32_t TCharacterPanel::PointSizeHeight(int32_t fontSize)
{
    return ClampToInt32(Round(fontSize * TDrawCharacter_Template::MillimetersPerFontPoint * 100));
}

TCharacterPanel::TCharacterPanel(TCardEditor& editor, TEnviron& environ, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_c(std::make_unique<TControls>())
{
    setObjectName(QStringLiteral("CharacterPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = Named(new QTabWidget(this), "CharPageControl");
    m_pages->addTab(BuildTextPage(), QStringLiteral("文字"));
    m_pages->addTab(BuildLayoutPage(), QStringLiteral("配置"));
    m_pages->addTab(BuildFramePage(), QStringLiteral("枠"));
    column->addWidget(m_pages, 1);
    m_c->CharDefaultSetBtn = Named(new QPushButton(QStringLiteral("既定値に設定"), this), "CharDefaultSetBtn");
    column->addWidget(m_c->CharDefaultSetBtn);
    m_fontName = std::make_unique<TFontNameSelector>(m_c->FontNameCombo, environ);
    m_fontSize = std::make_unique<TFontSizeSelectorEx>(m_c->FontSizeCombo, m_c->FontSizeSpin, m_c->FontSizeFineSpin, true);
    Connect();
    Empty();
}

TCharacterPanel::~TCharacterPanel() = default;

QWidget* TCharacterPanel::BuildTextPage()
{
    TControls& c = *m_c;
    QVBoxLayout* column = nullptr;
    QWidget* page = NewPage(column);
    m_richEdit = Named(new QPlainTextEdit(page), "RichEdit");
    column->addWidget(m_richEdit, 1);

    auto* font = new QGroupBox(QStringLiteral("フォント"), page);
    c.FontNameCombo = Named(new QComboBox(font), "FontNameCombo");
    c.FontSizeCombo = Named(new QComboBox(font), "FontSizeCombo");
    c.FontSizeSpin = Named(new TMySpinButton(font), "FontSizeUpDown");
    c.FontSizeFineSpin = Named(new TMySpinButton(font), "FontSizeUpDown2");
    c.BoldBtn = SpeedButton(font, "BoldBtn", QStringLiteral("B"), QStringLiteral("文字を太字にします。"));
    c.ItalicBtn = SpeedButton(font, "ItalicBtn", QStringLiteral("I"), QStringLiteral("文字を斜体にします。"));
    c.UnderlineBtn = SpeedButton(font, "UnderlineBtn", QStringLiteral("U"), QStringLiteral("文字に下線を引きます。"));
    c.FontColorCombo = Named(new TMyColorComboBox(font), "FontColorCombo");
    c.FontColorCombo->SetShowTransparent(false);
    c.FixedFrameBtn = SpeedButton(font, "FixedFrameBtn", QStringLiteral("枠内"));
    c.FixedFrameAutoSizeBtn = SpeedButton(font, "FixedFrameAutoSizeBtn", QStringLiteral("自動"));
    c.FreeFrameBtn = SpeedButton(font, "FreeFrameBtn", QStringLiteral("指定"));
    c.FrameModeGroup = ExclusiveGroup(font, {c.FixedFrameBtn, c.FixedFrameAutoSizeBtn, c.FreeFrameBtn});
    c.CharHBtn = SpeedButton(font, "CharHBtn", QStringLiteral("横書き"));
    c.CharVBtn = SpeedButton(font, "CharVBtn", QStringLiteral("縦書き"));
    c.DirectionGroup = ExclusiveGroup(font, {c.CharHBtn, c.CharVBtn});
    c.DefaultBtns[0] = DefaultButton(font, "OBJ_CharDefaultBtn0");
    auto* grid = new QVBoxLayout(font);
    grid->addWidget(c.FontNameCombo);
    grid->addLayout(Row({c.FontSizeCombo, c.FontSizeSpin, c.FontSizeFineSpin, c.BoldBtn, c.ItalicBtn, c.UnderlineBtn}));
    grid->addLayout(Row({c.FontColorCombo}));
    grid->addLayout(Row({c.FixedFrameBtn, c.FixedFrameAutoSizeBtn, c.FreeFrameBtn}));
    grid->addLayout(Row({c.CharHBtn, c.CharVBtn, c.DefaultBtns[0]}));
    column->addWidget(font);
    return page;
}

QWidget* TCharacterPanel::BuildLayoutPage()
{
    TControls& c = *m_c;
    QVBoxLayout* column = nullptr;
    QWidget* page = NewPage(column);

    auto* layout = new QGroupBox(QStringLiteral("配置"), page);
    c.Align = {SpeedButton(layout, "CharLeftBtn", QStringLiteral("左"), QStringLiteral("文字を左詰にします。")),
               SpeedButton(layout, "CharCenterBtn", QStringLiteral("中"), QStringLiteral("文字を中央で揃えます。")),
               SpeedButton(layout, "CharRightBtn", QStringLiteral("右"), QStringLiteral("文字を右詰にします。")),
               SpeedButton(layout, "CharIntervalBtn", QStringLiteral("均"), QStringLiteral("文字を均等に配置します。"))};
    c.AlignGroup = ExclusiveGroup(layout, {c.Align[0], c.Align[1], c.Align[2], c.Align[3]});
    c.VAlign = {SpeedButton(layout, "CharVTopBtn", QStringLiteral("上"), QStringLiteral("文字を枠の上辺で揃えます。")),
                SpeedButton(layout, "CharVMiddleBtn", QStringLiteral("中"),
                            QStringLiteral("文字を枠の上下中央に揃えます。")),
                SpeedButton(layout, "CharVBottomBtn", QStringLiteral("下"), QStringLiteral("文字を枠の下辺で揃えます。"))};
    c.VAlignGroup = ExclusiveGroup(layout, {c.VAlign[0], c.VAlign[1], c.VAlign[2]});
    c.CharHIntervalEdit = LengthEdit(layout, "CharHIntervalEdit", -999.99, QStringLiteral("文字と文字の間隔をmm単位で指定します。"));
    c.CharVIntervalEdit = LengthEdit(layout, "CharVIntervalEdit", -999.99, QStringLiteral("行の間隔をmm単位で指定します。"));
    c.DefaultBtns[1] = DefaultButton(layout, "OBJ_CharDefaultBtn1");
    auto* grid = new QGridLayout(layout);
    grid->addLayout(Row({c.Align[0], c.Align[1], c.Align[2], c.Align[3], c.DefaultBtns[1]}), 0, 0, 1, 2);
    grid->addLayout(Row({c.VAlign[0], c.VAlign[1], c.VAlign[2]}), 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("字間"), layout), 2, 0);
    grid->addWidget(c.CharHIntervalEdit, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("行間"), layout), 3, 0);
    grid->addWidget(c.CharVIntervalEdit, 3, 1);
    column->addWidget(layout);

    c.CharRotateGroupBox = Named(new QGroupBox(QStringLiteral("回転"), page), "CharRotateGroupBox");
    const char* const rotate[] = {"CharRotate0", "CharRotate1", "CharRotate2", "CharRotate3"};
    const char* const degrees[] = {"0°", "90°", "180°", "270°"};
    for (int i = 0; i < 4; ++i)
        c.Rotate[static_cast<size_t>(i)] = SpeedButton(c.CharRotateGroupBox, rotate[i], QString::fromUtf8(degrees[i]));
    c.RotateGroup = ExclusiveGroup(c.CharRotateGroupBox, {c.Rotate[0], c.Rotate[1], c.Rotate[2], c.Rotate[3]});
    c.DefaultBtns[2] = DefaultButton(c.CharRotateGroupBox, "OBJ_CharDefaultBtn2");
    auto* rotation = new QVBoxLayout(c.CharRotateGroupBox);
    rotation->addLayout(Row({c.Rotate[0], c.Rotate[1], c.Rotate[2], c.Rotate[3], c.DefaultBtns[2]}));
    column->addWidget(c.CharRotateGroupBox);

    auto* size = new QGroupBox(QStringLiteral("文字サイズ"), page);
    const QString sizeHint = QStringLiteral("１文字の幅をmm単位で指定します。");
    c.CharWidth = LengthEdit(size, "CharWidth", 0, sizeHint);
    c.CharHeight = LengthEdit(size, "CharHeight", 0, sizeHint);
    c.NoWrapMode = Named(new TMyCheckBox(QStringLiteral("折り返し禁止"), size), "NoWrapMode");
    c.CharAutoReductionCheck = Named(new TMyCheckBox(QStringLiteral("自動縮小"), size), "CharAutoReductionCheck");
    c.ForceRatio = Named(new TMyCheckBox(QStringLiteral("長体・平体禁止"), size), "ForceRatio");
    c.CharVertInHorzCheck = Named(new TMyCheckBox(QStringLiteral("半角数字の縦挿入"), size), "CharVertInHorzCheck");
    c.DefaultBtns[3] = DefaultButton(size, "OBJ_CharDefaultBtn3");
    auto* sizes = new QGridLayout(size);
    sizes->addWidget(new QLabel(QStringLiteral("幅"), size), 0, 0);
    sizes->addWidget(c.CharWidth, 0, 1);
    sizes->addWidget(new QLabel(QStringLiteral("高さ"), size), 1, 0);
    sizes->addWidget(c.CharHeight, 1, 1);
    sizes->addWidget(c.NoWrapMode, 2, 0, 1, 2);
    sizes->addWidget(c.CharAutoReductionCheck, 3, 0, 1, 2);
    sizes->addWidget(c.ForceRatio, 4, 0, 1, 2);
    sizes->addWidget(c.CharVertInHorzCheck, 5, 0, 1, 2);
    sizes->addWidget(c.DefaultBtns[3], 6, 1, Qt::AlignRight);
    column->addWidget(size);
    column->addStretch();
    return page;
}

QWidget* TCharacterPanel::BuildFramePage()
{
    TControls& c = *m_c;
    QVBoxLayout* column = nullptr;
    QWidget* page = NewPage(column);

    auto* margins = new QGroupBox(QStringLiteral("余白"), page);
    c.Margins = {LengthEdit(margins, "LeftMarginEdit", 0), LengthEdit(margins, "TopMarginEdit", 0),
                 LengthEdit(margins, "RightMarginEdit", 0), LengthEdit(margins, "BottomMarginEdit", 0)};
    auto* grid = new QGridLayout(margins);
    const char* const sides[] = {"左", "上", "右", "下"};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(sides[i]), margins), i, 0);
        grid->addWidget(c.Margins[static_cast<size_t>(i)], i, 1);
    }
    column->addWidget(margins);

    auto* frame = new QGroupBox(QStringLiteral("枠線・塗り"), page);
    c.CharLineKindCombo = Named(new QComboBox(frame), "CharLineKindCombo");
    InstallLineKindItems(*c.CharLineKindCombo);
    c.CharLineWidth = LengthEdit(frame, "CharLineWidth", 0);
    c.FrameLineColorCombo = Named(new TMyColorComboBox(frame), "FrameLineColorCombo");
    c.FrameFillColorCombo = Named(new TMyColorComboBox(frame), "FrameFillColorCombo");
    c.FrameFillColorCombo->SetShowEffectColor(true);
    c.RoundSameCheck = Named(new TMyCheckBox(QStringLiteral("縦横同じ"), frame), "RoundSameCheck");
    c.RoundXEdit = LengthEdit(frame, "RoundXEdit", 0);
    c.RoundYEdit = LengthEdit(frame, "RoundYEdit", 0);
    c.CharRoundResetBtn = SpeedButton(frame, "CharRoundResetBtn", QStringLiteral("０に戻す"));
    c.CharRoundResetBtn->setCheckable(false);
    c.DefaultBtns[4] = DefaultButton(frame, "OBJ_CharDefaultBtn4");
    auto* rows = new QGridLayout(frame);
    rows->addWidget(new QLabel(QStringLiteral("線種"), frame), 0, 0);
    rows->addWidget(c.CharLineKindCombo, 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("太さ"), frame), 1, 0);
    rows->addWidget(c.CharLineWidth, 1, 1);
    rows->addWidget(new QLabel(QStringLiteral("線色"), frame), 2, 0);
    rows->addWidget(c.FrameLineColorCombo, 2, 1);
    rows->addWidget(new QLabel(QStringLiteral("塗り"), frame), 3, 0);
    rows->addWidget(c.FrameFillColorCombo, 3, 1);
    rows->addWidget(new QLabel(QStringLiteral("角丸 横"), frame), 4, 0);
    rows->addWidget(c.RoundXEdit, 4, 1);
    rows->addWidget(new QLabel(QStringLiteral("角丸 縦"), frame), 5, 0);
    rows->addWidget(c.RoundYEdit, 5, 1);
    rows->addLayout(Row({c.RoundSameCheck, c.CharRoundResetBtn}), 6, 0, 1, 2);
    rows->addWidget(c.DefaultBtns[4], 7, 1, Qt::AlignRight);
    column->addWidget(frame);
    column->addStretch();
    return page;
}

template <class Ext>
void TCharacterPanel::Apply(const std::function<void(Ext&)>& command)
{
    if (m_filling)
        return;
    Ext* ext = m_editor.FindExtension<Ext>();
    if (!ext)
        return;
    try {
        command(*ext);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

// The frame line, fill and corners through the text-mode frame commands.
void TCharacterPanel::ConnectFrame()
{
    TControls& c = *m_c;
    using TFrame = TCardEdRectExt;
    const auto apply = [this](std::function<void(TFrame&)> command) { ApplyFrame(command); };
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
    for (auto [edit, side] : {std::pair{c.RoundXEdit, TRoundSide::Horizontal}, std::pair{c.RoundYEdit, TRoundSide::Vertical}})
        connect(edit, &QDoubleSpinBox::valueChanged, this,
                [apply, edit, side] { apply([&](TFrame& e) { e.SetRoundSize(side, LengthOf(edit)); }); });
    connect(c.CharRoundResetBtn, &QAbstractButton::clicked, this, [apply] { apply([](TFrame& e) { e.ResetRound(); }); });
    connect(c.DefaultBtns[4], &QAbstractButton::clicked, this,
            [apply] { apply([](TFrame& e) { e.ResetGroup(TShapeResetGroup::FillLineRound); }); });
}

// The text-mode frame commands are registered first; the shape panel's never reach texts.
void TCharacterPanel::ApplyFrame(const std::function<void(TCardEdRectExt&)>& command)
{
    Apply<TCardEdRectExt>([&](TCardEdRectExt& e) {
        if (e.Mode() == TRectExtMode::Text)
            command(e);
    });
}

void TCharacterPanel::Apply(const std::function<void(TCardEdCharExt&)>& command)
{
    Apply<TCardEdCharExt>(command);
}

void TCharacterPanel::Connect()
{
    TControls& c = *m_c;
    m_fontName->OnChange = [this](TFontNameSelector* s) {
        Apply([&](TCardEdCharExt& e) { e.SetFontName(QStringToSjis(s->GetFontName())); });
    };
    m_fontSize->OnChange = [this](TFontSizeSelector* s) { Apply([&](TCardEdCharExt& e) { e.SetFontSize(s->FontSize()); }); };
    const auto onClick = [this](QAbstractButton* button, std::function<void(TCardEdCharExt&, bool)> command) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button, command] { Apply([&](TCardEdCharExt& e) { command(e, button->isChecked()); }); });
    };
    void (TCardEdCharExt::*const align[])() = {&TCardEdCharExt::AlignLeft, &TCardEdCharExt::AlignCenter,
                                               &TCardEdCharExt::AlignRight, &TCardEdCharExt::AlignDistribute};
    for (size_t i = 0; i < c.Align.size(); ++i)
        onClick(c.Align[i], [f = align[i]](TCardEdCharExt& e, bool) { (e.*f)(); });
    void (TCardEdCharExt::*const valign[])() = {&TCardEdCharExt::VAlignTop, &TCardEdCharExt::VAlignMiddle,
                                                &TCardEdCharExt::VAlignBottom};
    for (size_t i = 0; i < c.VAlign.size(); ++i)
        onClick(c.VAlign[i], [f = valign[i]](TCardEdCharExt& e, bool) { (e.*f)(); });
    for (int i = 0; i < 4; ++i)
        onClick(c.Rotate[static_cast<size_t>(i)], [i](TCardEdCharExt& e, bool) { e.SetRotation(i); });
    onClick(c.BoldBtn, [](TCardEdCharExt& e, bool down) { e.SetBold(down); });
    onClick(c.ItalicBtn, [](TCardEdCharExt& e, bool down) { e.SetItalic(down); });
    onClick(c.UnderlineBtn, [](TCardEdCharExt& e, bool down) { e.SetUnderline(down); });
    onClick(c.CharHBtn, [](TCardEdCharExt& e, bool down) { e.SetHorizontal(down); });
    onClick(c.CharVBtn, [](TCardEdCharExt& e, bool down) { e.SetVertical(down); });
    ConnectFrameModes();
    for (int i = 0; i < 4; ++i)
        onClick(c.DefaultBtns[static_cast<size_t>(i)], [i](TCardEdCharExt& e, bool) { e.ResetGroup(i); });

    const auto onCheck = [this](TMyCheckBox* box, void (TCardEdCharExt::*command)(bool)) {
        box->OnClick = [this, command](TMyCheckBox* sender) {
            Apply([&](TCardEdCharExt& e) { (e.*command)(sender->Checked()); });
        };
    };
    onCheck(c.CharAutoReductionCheck, &TCardEdCharExt::SetAutoReduction);
    onCheck(c.CharVertInHorzCheck, &TCardEdCharExt::SetVertInHorz);
    onCheck(c.ForceRatio, &TCardEdCharExt::SetForceRatio);
    onCheck(c.NoWrapMode, &TCardEdCharExt::SetNoWrapMode);

    const auto onLength = [this](QDoubleSpinBox* edit, std::function<void(TCardEdCharExt&, int32_t)> command) {
        connect(edit, &QDoubleSpinBox::valueChanged, this,
                [this, edit, command] { Apply([&](TCardEdCharExt& e) { command(e, LengthOf(edit)); }); });
    };
    onLength(c.CharHIntervalEdit, [](TCardEdCharExt& e, int32_t v) { e.SetCharInterval(v); });
    onLength(c.CharVIntervalEdit, [](TCardEdCharExt& e, int32_t v) { e.SetLineInterval(v); });
    onLength(c.CharWidth, [](TCardEdCharExt& e, int32_t v) { e.SetCharSize(0, v); });
    onLength(c.CharHeight, [](TCardEdCharExt& e, int32_t v) { e.SetCharSize(1, v); });
    for (int i = 0; i < 4; ++i)
        onLength(c.Margins[static_cast<size_t>(i)], [i](TCardEdCharExt& e, int32_t v) { e.SetMargin(i, v); });

    c.FontColorCombo->OnChange = [this](TMyColorComboBox* sender) {
        Apply([&](TCardEdCharExt& e) { e.SetFontColor(sender->Color()); });
    };
    connect(m_richEdit, &QPlainTextEdit::textChanged, this, [this] { ApplyTypedText(); });
    connect(c.CharDefaultSetBtn, &QPushButton::clicked, this, [this] { SetSelectionAsClassDefault(m_editor); });
    ConnectFrame();
}

// "枠内", "自動" and "指定": the button pressed goes down.
void TCharacterPanel::ConnectFrameModes()
{
    TControls& c = *m_c;
    connect(c.FixedFrameBtn, &QAbstractButton::clicked, this,
            [this] { Apply([](TCardEdCharExt& e) { e.SetFixedFrame(true); }); });
    connect(c.FixedFrameAutoSizeBtn, &QAbstractButton::clicked, this,
            [this] { Apply([](TCardEdCharExt& e) { e.SetFixedFrameAutoSize(true); }); });
    connect(c.FreeFrameBtn, &QAbstractButton::clicked, this,
            [this] { Apply([](TCardEdCharExt& e) { e.SetFreeFrame(true); }); });
}

void TCharacterPanel::ApplyTypedText()
{
    TStrings lines;
    const QString typed = m_richEdit->toPlainText();
    if (!typed.isEmpty())
        for (const QString& line : typed.split(QLatin1Char('\n'))) {
            if (!IsSjisRepresentable(ToCp932Forms(line)))
                return; // the box keeps what cannot be stored until it is mended
            lines.push_back(TypedTextToSjis(line));
        }
    Apply([&](TCardEdCharExt& e) { e.SetText(lines); });
}

void TCharacterPanel::Refresh(const TDrawObjList* selection)
{
    const TCardEdCharExt* ext = m_editor.FindExtension<TCardEdCharExt>();
    if (ext && ext->SettingText())
        return;
    m_filling = true;
    const TDrawCharacter* text = NewestText(selection);
    if (text)
        Fill(*text, selection->Count());
    else
        Empty();
    m_filling = false;
}

void TCharacterPanel::ShowTextPage()
{
    m_pages->setCurrentIndex(0);
    m_richEdit->setFocus();
}

void TCharacterPanel::EnableAll(bool enabled)
{
    for (QWidget* page : {m_pages->widget(0), m_pages->widget(1), m_pages->widget(2)})
        for (QWidget* control : page->findChildren<QWidget*>())
            control->setEnabled(enabled);
    m_fontSize->SetEnabled(enabled);
    m_c->CharDefaultSetBtn->setEnabled(enabled);
}

void TCharacterPanel::Empty()
{
    EnableAll(false);
    SetDown(m_c->DirectionGroup, -1);
    FillText(nullptr);
}

void TCharacterPanel::Fill(const TDrawCharacter& text, int selected)
{
    EnableAll(true);
    FillSettings(text);
    FillFrame(text);
    FillText(&text);
    m_c->CharDefaultSetBtn->setEnabled(selected == 1);
}

void TCharacterPanel::FillSettings(const TDrawCharacter& text)
{
    TControls& c = *m_c;
    const TCharProperty& p = text.Char();
    m_fontName->SetFontName(SjisToQString(p.FontName));
    m_fontSize->SetFontSize(p.FontSize);
    m_fontSize->SetEnabled(!p.FixedFrame);
    SetDown(c.AlignGroup, p.CharShift);
    SetDown(c.VAlignGroup, p.CharVShift);
    for (QToolButton* b : c.VAlign)
        b->setEnabled(!p.FixedFrame || p.FixedFrameAutoSize);
    ShowLength(c.CharVIntervalEdit, p.LineInterval.Value);
    ShowLength(c.CharHIntervalEdit, p.CharInterval.Value);
    SetChecked(c.BoldBtn, p.Bold);
    SetChecked(c.ItalicBtn, p.Italic);
    SetChecked(c.UnderlineBtn, p.Underline);
    SetDown(c.FrameModeGroup, !p.FixedFrame ? 2 : p.FixedFrameAutoSize ? 1 : 0);
    SetDown(c.DirectionGroup, p.Vertical ? 1 : 0);
    c.CharAutoReductionCheck->SetChecked(p.AutoReduction);
    c.CharAutoReductionCheck->setEnabled(!p.FixedFrame && !p.WrapMode);
    c.CharVertInHorzCheck->SetChecked(p.VertInHorz);
    c.CharVertInHorzCheck->setEnabled(p.Vertical);
    const bool points = p.FontSize >= 1;
    ShowLength(c.CharWidth, points ? PointSizeWidth(p.FontSize) : p.CharWidth.Value);
    ShowLength(c.CharHeight, points ? PointSizeHeight(p.FontSize) : p.CharHeight.Value);
    c.CharWidth->setEnabled(!p.FixedFrame);
    c.CharHeight->setEnabled(!p.FixedFrame);
    c.ForceRatio->SetChecked(p.ForceRatio && p.FixedFrame);
    c.ForceRatio->setEnabled(p.FixedFrame);
    c.NoWrapMode->SetChecked(!p.WrapMode || p.FixedFrame);
    c.NoWrapMode->setEnabled(!p.FixedFrame);
    SetDown(c.RotateGroup, p.Rotation);
    c.FontColorCombo->SetColor(p.FontColor);
}

void TCharacterPanel::FillFrame(const TDrawCharacter& text)
{
    TControls& c = *m_c;
    const TMarginProperty& margins = text.Margin();
    for (int side = 0; side < 4; ++side)
        ShowLength(c.Margins[static_cast<size_t>(side)], margins.GetMargin(side).Value);
    c.RoundSameCheck->SetChecked(text.Round().SameXY);
    ShowLength(c.RoundYEdit, text.Round().Radius.Y.Value);
    ShowLength(c.RoundXEdit, text.Round().Radius.X.Value);
    const TLineProperty& line = text.Line();
    {
        const QSignalBlocker quiet(c.CharLineKindCombo);
        c.CharLineKindCombo->setCurrentIndex(line.PenStyle);
    }
    ShowLength(c.CharLineWidth, line.Width.Value);
    c.CharLineWidth->setEnabled(line.PenStyle == psSolid);
    c.FrameLineColorCombo->SetColor(line.Color);
    c.FrameLineColorCombo->setEnabled(c.CharLineWidth->isEnabled());
    ShowFillInColorCombo(*c.FrameFillColorCombo, text.Fill());
}

// The text box's change event stays detached while its text is set: showing is no edit.
void TCharacterPanel::FillText(const TDrawCharacter* text)
{
    QStringList lines;
    if (text)
        for (const AnsiString& line : text->Text().Lines)
            lines << SjisToQString(line);
    const QString shown = lines.join(QLatin1Char('\n'));
    m_richEdit->setEnabled(text != nullptr);
    if (m_richEdit->toPlainText() == shown)
        return;
    const QSignalBlocker quiet(m_richEdit);
    m_richEdit->setPlainText(shown);
}
