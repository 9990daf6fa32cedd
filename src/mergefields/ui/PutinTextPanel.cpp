#include "mergefields/ui/PutinTextPanel.h"

#include "document/shape/ShapeProperties.h"
#include "editor/ui/CardEdCharExt.h"
#include "editor/ui/CardEdDefaults.h"
#include "editor/ui/CardEdRectExt.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/FillColorShow.h"
#include "foundation/Environ.h"
#include "foundation/ui/FontNameSelector.h"
#include "foundation/ui/FontSizeSelector.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/LineKindCombo.h"
#include "foundation/ui/MyColorComboBox.h"
#include "mergefields/DrawPutin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A point size as the boxes show it: width half the em height, 1/100 mm.
int32_t PointsToLength(int32_t points, int percent)
{
    return static_cast<int32_t>(std::lround(points * TDrawCharacter_Template::MillimetersPerFontPoint * percent));
}

template <size_t N>
void CheckOne(const std::array<QToolButton*, N>& buttons, int index)
{
    for (size_t i = 0; i < N; ++i)
        buttons[i]->setChecked(static_cast<int>(i) == index);
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

} // namespace

TPutinTextPanel::TPutinTextPanel(TCardEditor& editor, TEnviron& environ, QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    setObjectName("PutinTextPanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    for (QWidget* group : {NewFontGroup(), NewLayoutGroup(), NewFrameModeGroup(), NewRotationGroup(),
                           NewMarginGroup(), NewFrameGroup()})
        column->addWidget(group);
    PI_CharDefaultSetBtn = new QPushButton(QStringLiteral("既定値に設定"), this);
    PI_CharDefaultSetBtn->setObjectName("PI_CharDefaultSetBtn");
    column->addWidget(PI_CharDefaultSetBtn);
    column->addStretch();
    m_fontNames = std::make_unique<TFontNameSelector>(PI_FontNameCombo, environ);
    m_fontSizes = std::make_unique<TFontSizeSelector>(PI_FontSizeCombo);
    ConnectCharacterControls();
    ConnectLayoutControls();
    ConnectFrameControls();
    Fill(nullptr, 0);
}

TPutinTextPanel::~TPutinTextPanel() = default;

QToolButton* TPutinTextPanel::SpeedButton(QWidget* parent, const char* name, const QString& text, bool checkable)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    return button;
}

TFracSpinEdit* TPutinTextPanel::LengthEdit(QWidget* parent, const char* name)
{
    auto* edit = new TFracSpinEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetFraction(2);
    edit->SetMinValue(0);
    edit->SetMaxValue(99999);
    edit->SetSpinOptions({TFracSpinOption::fsBaseSpin, TFracSpinOption::fsFrac1Spin});
    edit->setMinimumSize(70, 22);
    return edit;
}

QWidget* TPutinTextPanel::NewFontGroup()
{
    auto* group = new QGroupBox(QStringLiteral("フォント"), this);
    PI_FontNameCombo = new QComboBox(group);
    PI_FontNameCombo->setObjectName("PI_FontNameCombo");
    PI_FontSizeCombo = new QComboBox(group);
    PI_FontSizeCombo->setObjectName("PI_FontSizeCombo");
    PI_FontSizeCombo->setEditable(true);
    PI_BoldBtn = SpeedButton(group, "PI_BoldBtn", QStringLiteral("B"));
    PI_ItalicBtn = SpeedButton(group, "PI_ItalicBtn", QStringLiteral("I"));
    PI_UnderlineBtn = SpeedButton(group, "PI_UnderlineBtn", QStringLiteral("U"));
    PI_FontColorCombo = new TMyColorComboBox(group);
    PI_FontColorCombo->setObjectName("PI_FontColorCombo");
    OBJ_PI_CharDefaultBtns[0] = SpeedButton(group, "OBJ_PI_CharDefaultBtn0", QStringLiteral("標準"), false);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(PI_FontNameCombo);
    layout->addLayout(Row({PI_FontSizeCombo, PI_BoldBtn, PI_ItalicBtn, PI_UnderlineBtn}));
    layout->addLayout(Row({PI_FontColorCombo, OBJ_PI_CharDefaultBtns[0]}));
    return group;
}

QWidget* TPutinTextPanel::NewLayoutGroup()
{
    auto* group = new QGroupBox(QStringLiteral("文字配置"), this);
    const char* shiftNames[] = {"PI_CharLeftBtn", "PI_CharCenterBtn", "PI_CharRightBtn", "PI_CharIntervalBtn"};
    const QString shiftTexts[] = {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右"), QStringLiteral("均")};
    for (size_t i = 0; i < PI_CharShiftBtns.size(); ++i)
        PI_CharShiftBtns[i] = SpeedButton(group, shiftNames[i], shiftTexts[i]);
    const char* vShiftNames[] = {"PI_CharVTopBtn", "PI_CharVMiddleBtn", "PI_CharVBottomBtn"};
    const QString vShiftTexts[] = {QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")};
    for (size_t i = 0; i < PI_CharVShiftBtns.size(); ++i)
        PI_CharVShiftBtns[i] = SpeedButton(group, vShiftNames[i], vShiftTexts[i]);
    PI_CharHIntervalEdit = LengthEdit(group, "PI_CharHIntervalEdit");
    PI_CharVIntervalEdit = LengthEdit(group, "PI_CharVIntervalEdit");
    OBJ_PI_CharDefaultBtns[1] = SpeedButton(group, "OBJ_PI_CharDefaultBtn1", QStringLiteral("標準"), false);
    auto* layout = new QGridLayout(group);
    layout->addLayout(Row({PI_CharShiftBtns[0], PI_CharShiftBtns[1], PI_CharShiftBtns[2], PI_CharShiftBtns[3]}), 0, 0, 1, 2);
    layout->addLayout(Row({PI_CharVShiftBtns[0], PI_CharVShiftBtns[1], PI_CharVShiftBtns[2], OBJ_PI_CharDefaultBtns[1]}), 1, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("字間"), group), 2, 0);
    layout->addWidget(PI_CharHIntervalEdit, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("行間"), group), 3, 0);
    layout->addWidget(PI_CharVIntervalEdit, 3, 1);
    return group;
}

QWidget* TPutinTextPanel::NewFrameModeGroup()
{
    auto* group = new QGroupBox(QStringLiteral("文字サイズ"), this);
    PI_FixedFrameBtn = SpeedButton(group, "PI_FixedFrameBtn", QStringLiteral("枠内"));
    PI_FixedFrameAutoSizeBtn = SpeedButton(group, "PI_FixedFrameAutoSizeBtn", QStringLiteral("自動"));
    PI_FreeFrameBtn = SpeedButton(group, "PI_FreeFrameBtn", QStringLiteral("指定"));
    PI_CharHBtn = SpeedButton(group, "PI_CharHBtn", QStringLiteral("横"));
    PI_CharVBtn = SpeedButton(group, "PI_CharVBtn", QStringLiteral("縦"));
    PI_CharWidth = LengthEdit(group, "PI_CharWidth");
    PI_CharHeight = LengthEdit(group, "PI_CharHeight");
    PI_ForceRatio = new QCheckBox(QStringLiteral("縦横比固定"), group);
    PI_ForceRatio->setObjectName("PI_ForceRatio");
    PI_NoWrapMode = new QCheckBox(QStringLiteral("折り返し禁止"), group);
    PI_NoWrapMode->setObjectName("PI_NoWrapMode");
    PI_CharAutoReductionCheck = new QCheckBox(QStringLiteral("自動縮小"), group);
    PI_CharAutoReductionCheck->setObjectName("PI_CharAutoReductionCheck");
    PI_CharVertInHorzCheck = new QCheckBox(QStringLiteral("縦中横"), group);
    PI_CharVertInHorzCheck->setObjectName("PI_CharVertInHorzCheck");
    OBJ_PI_CharDefaultBtns[3] = SpeedButton(group, "OBJ_PI_CharDefaultBtn3", QStringLiteral("標準"), false);
    auto* layout = new QGridLayout(group);
    layout->addLayout(Row({PI_FixedFrameBtn, PI_FixedFrameAutoSizeBtn, PI_FreeFrameBtn, PI_CharHBtn, PI_CharVBtn}), 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("幅"), group), 1, 0);
    layout->addWidget(PI_CharWidth, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("高さ"), group), 2, 0);
    layout->addWidget(PI_CharHeight, 2, 1);
    layout->addWidget(PI_ForceRatio, 3, 0, 1, 2);
    layout->addWidget(PI_NoWrapMode, 4, 0, 1, 2);
    layout->addWidget(PI_CharAutoReductionCheck, 5, 0, 1, 2);
    layout->addLayout(Row({PI_CharVertInHorzCheck, OBJ_PI_CharDefaultBtns[3]}), 6, 0, 1, 2);
    return group;
}

QWidget* TPutinTextPanel::NewRotationGroup()
{
    auto* group = new QGroupBox(QStringLiteral("回転"), this);
    const char* names[] = {"PI_CharRotate0", "PI_CharRotate1", "PI_CharRotate2", "PI_CharRotate3"};
    const char* degrees[] = {"0°", "90°", "180°", "270°"};
    for (size_t i = 0; i < PI_CharRotateBtns.size(); ++i)
        PI_CharRotateBtns[i] = SpeedButton(group, names[i], QString::fromUtf8(degrees[i]));
    OBJ_PI_CharDefaultBtns[2] = SpeedButton(group, "OBJ_PI_CharDefaultBtn2", QStringLiteral("標準"), false);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(Row({PI_CharRotateBtns[0], PI_CharRotateBtns[1], PI_CharRotateBtns[2], PI_CharRotateBtns[3],
                           OBJ_PI_CharDefaultBtns[2]}));
    return group;
}

QWidget* TPutinTextPanel::NewMarginGroup()
{
    auto* group = new QGroupBox(QStringLiteral("余白"), this);
    const char* names[] = {"PI_LeftMarginEdit", "PI_TopMarginEdit", "PI_RightMarginEdit", "PI_BottomMarginEdit"};
    const QString captions[] = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"), QStringLiteral("下")};
    auto* layout = new QGridLayout(group);
    for (size_t i = 0; i < PI_MarginEdits.size(); ++i) {
        PI_MarginEdits[i] = LengthEdit(group, names[i]);
        const int row = static_cast<int>(i % 2), col = static_cast<int>(i / 2) * 2;
        layout->addWidget(new QLabel(captions[i], group), row, col);
        layout->addWidget(PI_MarginEdits[i], row, col + 1);
    }
    return group;
}

QWidget* TPutinTextPanel::NewFrameGroup()
{
    auto* group = new QGroupBox(QStringLiteral("枠"), this);
    PI_RoundSameCheck = new QCheckBox(QStringLiteral("縦横同じ"), group);
    PI_RoundSameCheck->setObjectName("PI_RoundSameCheck");
    PI_RoundYEdit = LengthEdit(group, "PI_RoundYEdit");
    PI_RoundXEdit = LengthEdit(group, "PI_RoundXEdit");
    PI_CharRoundResetBtn = new QPushButton(QStringLiteral("０に戻す"), group);
    PI_CharRoundResetBtn->setObjectName("PI_CharRoundResetBtn");
    PI_CharLineKindCombo = new QComboBox(group);
    PI_CharLineKindCombo->setObjectName("PI_CharLineKindCombo");
    InstallLineKindItems(*PI_CharLineKindCombo);
    PI_CharLineWidth = LengthEdit(group, "PI_CharLineWidth");
    PI_FrameLineColorCombo = new TMyColorComboBox(group);
    PI_FrameLineColorCombo->setObjectName("PI_FrameLineColorCombo");
    PI_FrameFillColorCombo = new TMyColorComboBox(group);
    PI_FrameFillColorCombo->setObjectName("PI_FrameFillColorCombo");
    PI_FrameFillColorCombo->SetShowEffectColor(true);
    OBJ_PI_CharDefaultBtns[4] = SpeedButton(group, "OBJ_PI_CharDefaultBtn4", QStringLiteral("標準"), false);
    auto* layout = new QGridLayout(group);
    layout->addWidget(new QLabel(QStringLiteral("角丸 縦"), group), 0, 0);
    layout->addWidget(PI_RoundYEdit, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("角丸 横"), group), 1, 0);
    layout->addWidget(PI_RoundXEdit, 1, 1);
    layout->addLayout(Row({PI_RoundSameCheck, PI_CharRoundResetBtn}), 2, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("線種"), group), 3, 0);
    layout->addWidget(PI_CharLineKindCombo, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("線幅"), group), 4, 0);
    layout->addWidget(PI_CharLineWidth, 4, 1);
    layout->addWidget(new QLabel(QStringLiteral("線色"), group), 5, 0);
    layout->addWidget(PI_FrameLineColorCombo, 5, 1);
    layout->addWidget(new QLabel(QStringLiteral("塗り"), group), 6, 0);
    layout->addWidget(PI_FrameFillColorCombo, 6, 1);
    layout->addWidget(OBJ_PI_CharDefaultBtns[4], 7, 1, Qt::AlignRight);
    return group;
}

QList<QWidget*> TPutinTextPanel::Controls() const
{
    QList<QWidget*> controls{PI_FontNameCombo, PI_FontSizeCombo, PI_CharVIntervalEdit, PI_CharHIntervalEdit,
                             PI_BoldBtn, PI_ItalicBtn, PI_UnderlineBtn, PI_FixedFrameBtn, PI_FixedFrameAutoSizeBtn,
                             PI_FreeFrameBtn, PI_CharHBtn, PI_CharVBtn, PI_CharAutoReductionCheck,
                             PI_CharVertInHorzCheck, PI_CharWidth, PI_CharHeight, PI_ForceRatio, PI_NoWrapMode,
                             PI_FontColorCombo, PI_RoundSameCheck, PI_RoundYEdit, PI_RoundXEdit,
                             PI_CharRoundResetBtn, PI_CharLineKindCombo, PI_CharLineWidth, PI_FrameLineColorCombo,
                             PI_FrameFillColorCombo, PI_CharDefaultSetBtn};
    for (const auto& buttons : {PI_CharShiftBtns, PI_CharRotateBtns})
        for (QToolButton* button : buttons)
            controls << button;
    for (QToolButton* button : PI_CharVShiftBtns)
        controls << button;
    for (TFracSpinEdit* edit : PI_MarginEdits)
        controls << edit;
    for (QToolButton* button : OBJ_PI_CharDefaultBtns)
        controls << button;
    return controls;
}

void TPutinTextPanel::Fill(const TDrawPutin* object, int selected)
{
    m_filling = true;
    for (QWidget* control : Controls())
        control->setEnabled(object != nullptr);
    if (object) {
        ShowCharacters(*object);
        ShowFrameMode(*object);
        ShowBoxes(*object);
        ShowFill(*object);
        PI_CharDefaultSetBtn->setEnabled(selected == 1);
    } else {
        PI_CharHBtn->setChecked(false);
        PI_CharVBtn->setChecked(false);
    }
    m_filling = false;
}

void TPutinTextPanel::ShowCharacters(const TDrawPutin& object)
{
    const TCharProperty& c = object.Char();
    m_fontNames->SetFontName(SjisToQString(c.FontName));
    m_fontSizes->SetFontSize(c.FontSize);
    CheckOne(PI_CharShiftBtns, static_cast<int>(c.CharShift));
    CheckOne(PI_CharVShiftBtns, static_cast<int>(c.CharVShift));
    PI_CharVIntervalEdit->SetValue(c.LineInterval.Value);
    PI_CharHIntervalEdit->SetValue(c.CharInterval.Value);
    PI_BoldBtn->setChecked(c.Bold);
    PI_ItalicBtn->setChecked(c.Italic);
    PI_UnderlineBtn->setChecked(c.Underline);
    CheckOne(PI_CharRotateBtns, c.Rotation);
    PI_FontColorCombo->SetColor(c.FontColor);
}

void TPutinTextPanel::ShowFrameMode(const TDrawPutin& object)
{
    const TCharProperty& c = object.Char();
    const bool fixed = c.FixedFrame;
    PI_FontSizeCombo->setEnabled(!fixed);
    for (QToolButton* button : PI_CharVShiftBtns)
        button->setEnabled(!fixed || c.FixedFrameAutoSize);
    PI_FixedFrameBtn->setChecked(fixed && !c.FixedFrameAutoSize);
    PI_FixedFrameAutoSizeBtn->setChecked(fixed && c.FixedFrameAutoSize);
    PI_FreeFrameBtn->setChecked(!fixed);
    PI_CharHBtn->setChecked(!c.Vertical);
    PI_CharVBtn->setChecked(c.Vertical);
    PI_CharAutoReductionCheck->setChecked(c.AutoReduction);
    PI_CharAutoReductionCheck->setEnabled(!fixed && !c.WrapMode);
    PI_CharVertInHorzCheck->setChecked(c.VertInHorz);
    PI_CharVertInHorzCheck->setEnabled(c.Vertical);
    // Below one point the boxes keep what they showed: the stored lengths are no point size.
    if (c.FontSize >= TCharProperty::MinFontSize) {
        PI_CharWidth->SetValue(PointsToLength(c.FontSize, 50));
        PI_CharHeight->SetValue(PointsToLength(c.FontSize, 100));
    }
    PI_CharWidth->setEnabled(!fixed);
    PI_CharHeight->setEnabled(!fixed);
    PI_ForceRatio->setChecked(c.ForceRatio && fixed);
    PI_ForceRatio->setEnabled(fixed);
    PI_NoWrapMode->setChecked(!c.WrapMode || fixed);
    PI_NoWrapMode->setEnabled(!fixed);
}

void TPutinTextPanel::ShowBoxes(const TDrawPutin& object)
{
    for (size_t side = 0; side < PI_MarginEdits.size(); ++side)
        PI_MarginEdits[side]->SetValue(object.Margin().GetMargin(static_cast<int>(side)).Value);
    if (const auto* round = GetProperty<TRoundProperty>(object)) {
        PI_RoundSameCheck->setChecked(round->SameXY);
        PI_RoundYEdit->SetValue(round->Radius.Y.Value);
        PI_RoundXEdit->SetValue(round->Radius.X.Value);
    }
    if (const auto* line = GetProperty<TLineProperty>(object)) {
        PI_CharLineKindCombo->setCurrentIndex(static_cast<int>(line->PenStyle));
        PI_CharLineWidth->SetValue(line->Width.Value);
        PI_CharLineWidth->setEnabled(line->PenStyle == psSolid);
        PI_FrameLineColorCombo->SetColor(line->Color);
        PI_FrameLineColorCombo->setEnabled(PI_CharLineWidth->isEnabled());
    }
}

void TPutinTextPanel::ShowFill(const TDrawPutin& object)
{
    if (const auto* fill = GetProperty<TFillProperty>(object))
        ShowFillInColorCombo(*PI_FrameFillColorCombo, *fill);
}

void TPutinTextPanel::CharCommand(const std::function<void(TCardEdCharExt&)>& command)
{
    if (m_filling)
        return;
    if (auto* ext = m_editor.FindExtension<TCardEdCharExt>())
        command(*ext);
}

void TPutinTextPanel::RectCommand(const std::function<void(TCardEdRectExt&)>& command)
{
    if (m_filling)
        return;
    if (auto* ext = m_editor.FindExtension<TCardEdRectExt>())
        command(*ext);
}

void TPutinTextPanel::ConnectCharacterControls()
{
    m_fontNames->OnChange = [this](TFontNameSelector* names) {
        CharCommand([&](TCardEdCharExt& ext) { ext.SetFontName(QStringToSjis(names->GetFontName())); });
    };
    m_fontSizes->OnChange = [this](TFontSizeSelector* sizes) {
        CharCommand([&](TCardEdCharExt& ext) { ext.SetFontSize(sizes->FontSize()); });
    };
    const std::pair<QToolButton*, void (TCardEdCharExt::*)(bool)> styles[] = {
        {PI_BoldBtn, &TCardEdCharExt::SetBold},
        {PI_ItalicBtn, &TCardEdCharExt::SetItalic},
        {PI_UnderlineBtn, &TCardEdCharExt::SetUnderline},
        {PI_FixedFrameBtn, &TCardEdCharExt::SetFixedFrame},
        {PI_FixedFrameAutoSizeBtn, &TCardEdCharExt::SetFixedFrameAutoSize},
        {PI_FreeFrameBtn, &TCardEdCharExt::SetFreeFrame},
        {PI_CharHBtn, &TCardEdCharExt::SetHorizontal},
        {PI_CharVBtn, &TCardEdCharExt::SetVertical},
    };
    for (const auto& [button, command] : styles)
        connect(button, &QToolButton::clicked, this,
                [this, command = command](bool down) { CharCommand([&](TCardEdCharExt& ext) { (ext.*command)(down); }); });
    const std::pair<QCheckBox*, void (TCardEdCharExt::*)(bool)> checks[] = {
        {PI_CharAutoReductionCheck, &TCardEdCharExt::SetAutoReduction},
        {PI_CharVertInHorzCheck, &TCardEdCharExt::SetVertInHorz},
        {PI_ForceRatio, &TCardEdCharExt::SetForceRatio},
        {PI_NoWrapMode, &TCardEdCharExt::SetNoWrapMode},
    };
    for (const auto& [check, command] : checks)
        connect(check, &QCheckBox::clicked, this,
                [this, command = command](bool on) { CharCommand([&](TCardEdCharExt& ext) { (ext.*command)(on); }); });
    PI_FontColorCombo->OnChange = [this](TMyColorComboBox* combo) {
        CharCommand([&](TCardEdCharExt& ext) { ext.SetFontColor(combo->Color()); });
    };
    connect(PI_CharDefaultSetBtn, &QPushButton::clicked, this, [this] { SetSelectionAsClassDefault(m_editor); });
}

void TPutinTextPanel::ConnectLayoutControls()
{
    void (TCardEdCharExt::*const shifts[])() = {&TCardEdCharExt::AlignLeft, &TCardEdCharExt::AlignCenter,
                                                &TCardEdCharExt::AlignRight, &TCardEdCharExt::AlignDistribute};
    for (size_t i = 0; i < PI_CharShiftBtns.size(); ++i)
        connect(PI_CharShiftBtns[i], &QToolButton::clicked, this,
                [this, command = shifts[i]] { CharCommand([&](TCardEdCharExt& ext) { (ext.*command)(); }); });
    void (TCardEdCharExt::*const vShifts[])() = {&TCardEdCharExt::VAlignTop, &TCardEdCharExt::VAlignMiddle,
                                                 &TCardEdCharExt::VAlignBottom};
    for (size_t i = 0; i < PI_CharVShiftBtns.size(); ++i)
        connect(PI_CharVShiftBtns[i], &QToolButton::clicked, this,
                [this, command = vShifts[i]] { CharCommand([&](TCardEdCharExt& ext) { (ext.*command)(); }); });
    for (size_t i = 0; i < PI_CharRotateBtns.size(); ++i)
        connect(PI_CharRotateBtns[i], &QToolButton::clicked, this,
                [this, tag = static_cast<int>(i)] { CharCommand([&](TCardEdCharExt& ext) { ext.SetRotation(tag); }); });
    const auto onValue = [this](TFracSpinEdit* edit, std::function<void(TCardEdCharExt&, int32_t)> command) {
        edit->OnChange = [this, command](TFracSpinEdit* sender) {
            CharCommand([&](TCardEdCharExt& ext) { command(ext, sender->Value()); });
        };
    };
    onValue(PI_CharHIntervalEdit, [](TCardEdCharExt& ext, int32_t v) { ext.SetCharInterval(v); });
    onValue(PI_CharVIntervalEdit, [](TCardEdCharExt& ext, int32_t v) { ext.SetLineInterval(v); });
    onValue(PI_CharWidth, [](TCardEdCharExt& ext, int32_t v) { ext.SetCharSize(static_cast<int>(TCharSizeSide::Width), v); });
    onValue(PI_CharHeight, [](TCardEdCharExt& ext, int32_t v) { ext.SetCharSize(static_cast<int>(TCharSizeSide::Height), v); });
    for (size_t side = 0; side < PI_MarginEdits.size(); ++side)
        onValue(PI_MarginEdits[side], [tag = static_cast<int>(side)](TCardEdCharExt& ext, int32_t v) { ext.SetMargin(tag, v); });
    for (int group = 0; group < 4; ++group)
        connect(OBJ_PI_CharDefaultBtns[static_cast<size_t>(group)], &QToolButton::clicked, this,
                [this, group] { CharCommand([&](TCardEdCharExt& ext) { ext.ResetGroup(group); }); });
}

void TPutinTextPanel::ConnectFrameControls()
{
    connect(PI_RoundSameCheck, &QCheckBox::clicked, this,
            [this](bool on) { RectCommand([&](TCardEdRectExt& ext) { ext.SetRoundSameXY(on); }); });
    PI_RoundYEdit->OnChange = [this](TFracSpinEdit* edit) {
        RectCommand([&](TCardEdRectExt& ext) { ext.SetRoundSize(TRoundSide::Vertical, edit->Value()); });
    };
    PI_RoundXEdit->OnChange = [this](TFracSpinEdit* edit) {
        RectCommand([&](TCardEdRectExt& ext) { ext.SetRoundSize(TRoundSide::Horizontal, edit->Value()); });
    };
    connect(PI_CharRoundResetBtn, &QPushButton::clicked, this,
            [this] { RectCommand([](TCardEdRectExt& ext) { ext.ResetRound(); }); });
    connect(PI_CharLineKindCombo, &QComboBox::activated, this,
            [this](int index) { RectCommand([&](TCardEdRectExt& ext) { ext.SetLineKind(index); }); });
    PI_CharLineWidth->OnChange = [this](TFracSpinEdit* edit) {
        RectCommand([&](TCardEdRectExt& ext) { ext.SetLineWidth(edit->Value()); });
    };
    PI_FrameLineColorCombo->OnChange = [this](TMyColorComboBox* combo) {
        RectCommand([&](TCardEdRectExt& ext) { ext.SetLineColor(combo->Color()); });
    };
    PI_FrameFillColorCombo->OnChange = [this](TMyColorComboBox* combo) {
        RectCommand([&](TCardEdRectExt& ext) { ext.SetFill(combo->Fill()); });
    };
    connect(OBJ_PI_CharDefaultBtns[4], &QToolButton::clicked, this,
            [this] { RectCommand([](TCardEdRectExt& ext) { ext.ResetGroup(TShapeResetGroup::FillLineRound); }); });
}

namespace {

class TPutinTextMainPanel : public I_MainPanel {
public:
    TPutinTextMainPanel(const TMainPanelHost& host, QWidget* parent)
        : m_editor(host.CardEditor), m_scroll(new QScrollArea(parent)),
          m_panel(new TPutinTextPanel(host.CardEditor, *AppEnviron))
    {
        m_scroll->setWidget(m_panel);
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
    }

    QWidget* Widget() override { return m_scroll; }
    void BindSheet(TSheetObject*) override {}
    void SetTarget(TDrawObject* target) override { m_target = dynamic_cast<TDrawPutin*>(target); }
    void Refresh() override { m_panel->Fill(m_target, m_editor.GetSelection().Count()); }

    TPutinTextPanel* Panel() const { return m_panel; }

private:
    TCardEditor& m_editor;
    QScrollArea* m_scroll; // owned by the parent page
    TPutinTextPanel* m_panel; // owned by the scroll area
    TDrawPutin* m_target = nullptr;
};

} // namespace

std::unique_ptr<I_MainPanel> MakePutinTextPanel(const TMainPanelHost& host, QWidget* parent)
{
    return std::make_unique<TPutinTextMainPanel>(host, parent);
}
