/*
 * Builds the widgets of a barcode settings panel and arranges them in group boxes, one builder
 * method per group. The panel holds no barcode data and connects no signals; it publishes its
 * controls as members, which TBarcodePropertyEditor fills and listens to. The constructor runs the
 * builders, and they must all have run before Controls() is called, because most of the control
 * pointers have no initial value. Button arrays are indexed by the value that is stored in the
 * barcode record.
 */
#include "barcode/ui/BarcodePanel.h"

#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/LineKindCombo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

} // namespace

// Puts the panel's prefix before the name, so the two panels have distinct object names for the
// same control: "BC_BarLengthSpin" and "PI_BC_BarLengthSpin". m_prefix must therefore be set
// before a builder runs.
template <class W>
W* TBarcodePanel::Named(W* widget, const char* name)
{
    widget->setObjectName(m_prefix + QLatin1String(name));
    return widget;
}

// Two decimals match the hundredths of a millimetre in which the record keeps its lengths.
QDoubleSpinBox* TBarcodePanel::LengthSpin(const char* name)
{
    auto* spin = Named(new QDoubleSpinBox(this), name);
    spin->setDecimals(2);
    spin->setRange(0, 999.99);
    spin->setSingleStep(0.1);
    spin->setSuffix(QStringLiteral(" mm"));
    // Without keyboard tracking a typed length is reported once it is finished, not after each
    // digit. The editor turns every report into a change of the selected barcodes.
    spin->setKeyboardTracking(false);
    return spin;
}

// The button starts out as a child of the panel; the layout of the group that takes it in gives it
// its final parent.
QToolButton* TBarcodePanel::SpeedButton(const char* name, const QString& text, bool checkable)
{
    auto* button = Named(new QToolButton(this), name);
    button->setText(text);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    return button;
}

TBarcodePanel::TBarcodePanel(TBarcodePanelKind kind, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_prefix(kind == TBarcodePanelKind::Numbering ? "BC_" : "PI_BC_")
{
    setObjectName(kind == TBarcodePanelKind::Numbering ? "BarcodePanel" : "PutinBarcodePanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    // The merge panel skips this group, so CodeEdit, NumberingCheck and NumberingBtn stay null
    // there and must be tested before use.
    if (kind == TBarcodePanelKind::Numbering)
        column->addWidget(NewCodeGroup());
    column->addWidget(NewBarGroup());
    column->addWidget(NewCheckGroup());
    column->addWidget(NewTextGroup());
    column->addWidget(NewFrameGroup());
    // Takes up the spare height, so the groups stay together at the top.
    column->addStretch();
}

QWidget* TBarcodePanel::NewCodeGroup()
{
    auto* group = new QGroupBox(QStringLiteral("ｺｰﾄﾞ"), this);
    CodeEdit = Named(new QLineEdit(group), "CodeEdit");
    NumberingCheck = Named(new QCheckBox(QStringLiteral("ﾅﾝﾊﾞﾘﾝｸﾞ"), group), "NumberingCheck");
    NumberingBtn = Named(new QPushButton(QStringLiteral("設定..."), group), "NumberingBtn");
    LetButtonShrinkToCaption(*NumberingBtn);
    auto* column = new QVBoxLayout(group);
    column->addWidget(CodeEdit);
    column->addLayout(ControlRow({NumberingCheck, NumberingBtn}));
    return group;
}

QWidget* TBarcodePanel::NewBarGroup()
{
    auto* group = new QGroupBox(QStringLiteral("ﾊﾞｰｺｰﾄﾞ"), this);
    BarTypeCombo = Named(new QComboBox(group), "BarTypeCombo");
    WideRatioFracSpin = Named(new TFracSpinEdit(group), "WideRatioFracSpin");
    // This box holds the magnification of the whole symbol, not the ratio of wide to narrow bars,
    // which is in WideRatioSpin. With three decimals the limits 100 and 10000 stand for 0.1 and 10
    // times.
    WideRatioFracSpin->SetFraction(3);
    WideRatioFracSpin->SetMinValue(100);
    WideRatioFracSpin->SetMaxValue(10000);
    WideRatioFracSpin->SetSpinOptions({TFracSpinOption::fsBaseSpin, TFracSpinOption::fsFrac1Spin});
    WideRatioFracSpin->setMinimumSize(80, 22);
    // Applies the magnification typed beside it; the editor does not react to the box itself.
    WideRatioBtn = Named(new QPushButton(QStringLiteral("倍"), group), "WideRatioBtn");
    LetButtonShrinkToCaption(*WideRatioBtn);
    // The four default buttons are spread over the groups: 0 and 2 reset the magnification, 1 the
    // text settings and 3 the check digit settings. The index decides what the editor resets.
    DefaultBtns[0] = SpeedButton("OBJ_BarcodeDefaultBtn0", QStringLiteral("標準"), false);
    DefaultBtns[2] = SpeedButton("OBJ_BarcodeDefaultBtn2", QStringLiteral("標準"), false);
    static const char* const rotate[] = {"Rotate0Btn", "Rotate1Btn", "Rotate2Btn", "Rotate3Btn"};
    static const char* const degrees[] = {"0°", "90°", "180°", "270°"};
    // A QButtonGroup is exclusive by default, so checking one rotation releases the previous one.
    auto* rotation = new QButtonGroup(group);
    for (int i = 0; i < 4; ++i) {
        // The index is the stored rotation in quarter turns: button 3 stands for 270°.
        RotateBtns[i] = SpeedButton(rotate[i], QString::fromUtf8(degrees[i]), true);
        rotation->addButton(RotateBtns[i]);
    }
    BarLengthSpin = LengthSpin("BarLengthSpin");
    NarrowSizeSpin = LengthSpin("NarrowSizeSpin");
    NarrowRatioSpin = Named(new QSpinBox(group), "NarrowRatioSpin");
    NarrowRatioSpin->setRange(1, 99); // the wide bar divides by it
    NarrowRatioSpin->setKeyboardTracking(false);
    // The wide part of the ratio is in hundredths when the narrow part is 1, so 1 : 250 makes the
    // wide bar 2.5 times the narrow one.
    WideRatioSpin = Named(new QSpinBox(group), "WideRatioSpin");
    WideRatioSpin->setRange(1, 9999);
    WideRatioSpin->setKeyboardTracking(false);
    // Shows a result computed by the editor from the narrow width and the ratio; it takes no
    // input.
    WideBarSizeLabel = Named(new QLabel(group), "WideBarSizeLabel");
    CharGapSpin = LengthSpin("CharGapSpin");

    auto* grid = new QGridLayout(group);
    grid->addWidget(BarTypeCombo, 0, 0, 1, 2);
    grid->addLayout(ControlRow({WideRatioFracSpin, WideRatioBtn, DefaultBtns[0], DefaultBtns[2]}), 1, 0, 1, 2);
    grid->addLayout(ControlRow({RotateBtns[0], RotateBtns[1], RotateBtns[2], RotateBtns[3]}), 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("高さ"), group), 3, 0);
    grid->addWidget(BarLengthSpin, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("細ﾊﾞｰ"), group), 4, 0);
    grid->addWidget(NarrowSizeSpin, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("比率"), group), 5, 0);
    grid->addLayout(ControlRow({NarrowRatioSpin, new QLabel(QStringLiteral(":"), group), WideRatioSpin}), 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("太ﾊﾞｰ"), group), 6, 0);
    grid->addWidget(WideBarSizeLabel, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("ｷﾞｬｯﾌﾟ"), group), 7, 0);
    grid->addWidget(CharGapSpin, 7, 1);
    return group;
}

QWidget* TBarcodePanel::NewCheckGroup()
{
    auto* group = new QGroupBox(QStringLiteral("ﾁｪｯｸﾃﾞｼﾞｯﾄ"), this);
    // The check digit and letter combos stay empty here, since what they offer depends on the
    // symbology. The editor refills them whenever it shows a barcode.
    CheckDigitCombo = Named(new QComboBox(group), "CheckDigitCombo");
    CheckDigitPrint = Named(new QCheckBox(QStringLiteral("印字"), group), "CheckDigitPrint");
    StCharCombo = Named(new QComboBox(group), "StCharCombo");
    EdCharCombo = Named(new QComboBox(group), "EdCharCombo");
    for (QComboBox* combo : {StCharCombo, EdCharCombo})
        SetComboWidthInCharacters(*combo, 3);
    DrawStEdCharCheck = Named(new QCheckBox(QStringLiteral("ｽﾀｰﾄ/ｽﾄｯﾌﾟ文字を印字"), group), "DrawStEdCharCheck");
    DefaultBtns[3] = SpeedButton("OBJ_BarcodeDefaultBtn3", QStringLiteral("標準"), false);
    auto* grid = new QGridLayout(group);
    grid->addLayout(ControlRow({CheckDigitCombo, CheckDigitPrint, DefaultBtns[3]}), 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ｽﾀｰﾄ"), group), 1, 0);
    grid->addLayout(ControlRow({StCharCombo, new QLabel(QStringLiteral("ｽﾄｯﾌﾟ"), group), EdCharCombo}), 1, 1);
    grid->addWidget(DrawStEdCharCheck, 2, 0, 1, 2);
    return group;
}

QWidget* TBarcodePanel::NewTextGroup()
{
    auto* group = new QGroupBox(QStringLiteral("文字"), this);
    DrawOCRCheck = Named(new QCheckBox(QStringLiteral("文字を印字"), group), "DrawOCRCheck");
    DefaultBtns[1] = SpeedButton("OBJ_BarcodeDefaultBtn1", QStringLiteral("標準"), false);
    FontNameCombo = Named(new QComboBox(group), "FontNameCombo");
    SetComboWidthInCharacters(*FontNameCombo, 12);
    FontSizeCombo = Named(new QComboBox(group), "FontSizeCombo");
    // Editable, so a size that is not in the list can be typed.
    FontSizeCombo->setEditable(true);
    FontWidthSpin = LengthSpin("FontWidthSpin");
    FontHeightSpin = LengthSpin("FontHeightSpin");
    FontSpaceSpin = LengthSpin("FontSpaceSpin");
    static const char* const vpoint[] = {"VPoint0Btn", "VPoint1Btn", "VPoint2Btn"};
    static const char* const vtext[] = {"上", "下", "下(ｶﾞｰﾄﾞ)"};
    auto* positions = new QButtonGroup(group);
    for (int i = 0; i < 3; ++i) {
        // The index is the stored text position: above, below, or below with guard bars.
        VPointBtns[i] = SpeedButton(vpoint[i], QString::fromUtf8(vtext[i]), true);
        positions->addButton(VPointBtns[i]);
    }
    static const char* const shift[] = {"ShiftLeftBtn", "ShiftCenterBtn", "ShiftRightBtn", "IntervalBtn"};
    static const char* const stext[] = {"左", "中", "右", "均等"};
    auto* alignment = new QButtonGroup(group);
    for (int i = 0; i < 4; ++i) {
        // The index is cast to TCharShift by the editor, so the order of these names must follow
        // that enumeration.
        ShiftBtns[i] = SpeedButton(shift[i], QString::fromUtf8(stext[i]), true);
        alignment->addButton(ShiftBtns[i]);
    }
    auto* grid = new QGridLayout(group);
    grid->addLayout(ControlRow({DrawOCRCheck, DefaultBtns[1]}), 0, 0, 1, 2);
    grid->addWidget(FontNameCombo, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ｻｲｽﾞ"), group), 2, 0);
    grid->addWidget(FontSizeCombo, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("幅"), group), 3, 0);
    grid->addWidget(FontWidthSpin, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("高さ"), group), 4, 0);
    grid->addWidget(FontHeightSpin, 4, 1);
    grid->addLayout(ControlRow({VPointBtns[0], VPointBtns[1], VPointBtns[2]}), 5, 0, 1, 2);
    grid->addLayout(ControlRow({ShiftBtns[0], ShiftBtns[1], ShiftBtns[2], ShiftBtns[3]}), 6, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("間隔"), group), 7, 0);
    grid->addWidget(FontSpaceSpin, 7, 1);
    return group;
}

QWidget* TBarcodePanel::NewFrameGroup()
{
    auto* group = new QGroupBox(QStringLiteral("枠線"), this);
    LineKindCombo = Named(new QComboBox(group), "LineKindCombo");
    // The editor uses the item index directly as the pen style, so the items must stand in the
    // order of TPenStyle.
    InstallLineKindItems(*LineKindCombo);
    LineWidthSpin = LengthSpin("LineWidthSpin");
    auto* grid = new QGridLayout(group);
    grid->addWidget(LineKindCombo, 0, 0);
    grid->addWidget(LineWidthSpin, 0, 1);
    return group;
}

// A new control has to be added here as well, or it stays usable while no barcode is selected. The
// plain captions are left out.
QList<QWidget*> TBarcodePanel::Controls() const
{
    QList<QWidget*> controls;
    // The editor calls setEnabled on each entry without a test, so the null pointers of the merge
    // panel must not get into the list.
    if (CodeEdit)
        controls << CodeEdit << NumberingCheck << NumberingBtn;
    controls << BarTypeCombo << WideRatioFracSpin << WideRatioBtn << BarLengthSpin << NarrowSizeSpin
             << NarrowRatioSpin << WideRatioSpin << WideBarSizeLabel << CharGapSpin << CheckDigitCombo
             << CheckDigitPrint << StCharCombo << EdCharCombo << DrawStEdCharCheck << DrawOCRCheck << FontNameCombo
             << FontSizeCombo << FontWidthSpin << FontHeightSpin << FontSpaceSpin << LineKindCombo << LineWidthSpin;
    for (auto* b : RotateBtns)
        controls << b;
    for (auto* b : VPointBtns)
        controls << b;
    for (auto* b : ShiftBtns)
        controls << b;
    for (auto* b : DefaultBtns)
        controls << b;
    return controls;
}
