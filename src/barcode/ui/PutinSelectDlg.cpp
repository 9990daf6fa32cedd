/*
 * Builds a dialog with one page per merge kind and edits the caller's properties directly. Each
 * page has its own TPutinPropEditor, but all of them work on the same m_putin, so SelectKind
 * clears the binding before it attaches the editor of the page shown. The barcode page also
 * follows the wizard and the field's data to keep its type current. OK takes the wizard's type,
 * stores the barcode settings, validates the shown page and only then sets the class that
 * ExecutePutinSelectDlg returns.
 */
#include "barcode/ui/PutinSelectDlg.h"

#include "barcode/BarcodeProperty.h"
#include "barcode/BarcodeTables.h"
#include "barcode/BarcodeTypeOffer.h"
#include "barcode/DrawPutinBarcode.h"
#include "barcode/ui/BarcodeGuidePictures.h"
#include "barcode/ui/BarcodeSizeWidgets.h"
#include "document/character/FanShapedCharProperty.h"
#include "document/ui/FanAngleDial.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/GroupButton.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyRadioGroup.h"
#include "mergedata/PutinInfo.h"
#include "mergefields/DrawPutinFanShapedChar.h"
#include "mergefields/PutinIllustCreator.h"
#include "mergefields/PutinPlugins.h"
#include "mergefields/PutinProperty.h"
#include "mergefields/ui/PutinPropEditor.h"
#include "mergefields/ui/wizard/OnPanelMacroWizard.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Indexed by TPutinKind, so the order must follow that enum.
const QString kKindCaptions[PutinKindCount] = {QStringLiteral("文    字"), QStringLiteral("ﾊﾞｰｺｰﾄﾞ"),
                                               QStringLiteral("画    像"), QStringLiteral("扇形文字")};

TMyRadioGroup* NewModeSelector(QWidget* parent, const QString& name)
{
    auto* selector = new TMyRadioGroup(parent);
    selector->setObjectName(name);
    selector->SetItems({QStringLiteral("ﾌｨｰﾙﾄﾞ差込"), QStringLiteral("マクロ指定")});
    selector->SetColumns(2);
    selector->setMinimumHeight(28);
    return selector;
}

// Decides which field categories the binding accepts: the image kind takes ImageCategories, while
// text, barcode and arc text share TextCategories.
uint8_t AcceptedCategoriesOf(TPutinKind kind)
{
    return kind == TPutinKind::Image ? TPutinProperty::ImageCategories : TPutinProperty::TextCategories;
}

} // namespace

// Construction order matters: the pages create the controls, the editors then take pointers to
// them, and the signals are connected before SelectKind attaches the first editor.
TPutinSelectDlg::TPutinSelectDlg(TPutinProperty& putin, TBarcodeProperty& barcode, TFanShapedCharProperty& arcText,
                                 TCardObject& card, QWidget* parent)
    : QDialog(parent), m_putin(putin), m_barcode(barcode), m_arcText(arcText), m_card(card)
{
    setWindowTitle(QStringLiteral("差込項目選択"));
    SetStandardFormFont(this);
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName("PageControl");
    const TBindingPage text = NewBindingPage(QStringLiteral("Char"));
    CharSelector = text.Selector;
    CharFieldList = text.Fields;
    Char_MacroWizMemo = text.Memo;
    Char_MacroWizPanel = text.WizardPanel;
    Char_MacroWizCombo = text.WizardCombo;
    Char_MacroWizTab = text.WizardTab;
    // Pages are added in the order of TPutinKind, because SelectKind and Kind use the enum value
    // as the page index.
    PageControl->addWidget(text.Page);
    PageControl->addWidget(NewBarcodePage());
    PageControl->addWidget(NewImagePage());
    PageControl->addWidget(NewArcTextPage());

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelBtn->setObjectName("CancelBtn");
    connect(OKBtn, &QPushButton::clicked, this, &TPutinSelectDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* all = new QVBoxLayout(this);
    all->addWidget(NewKindGroup());
    all->addWidget(PageControl, 1);
    all->addLayout(buttons);

    // Editors sit at the index of their kind too: 0 text, 1 barcode, 2 image, 3 arc text.
    m_editors[0] = std::make_unique<TPutinPropEditor>(text.Controls());
    m_editors[1] = std::make_unique<TPutinPropEditor>(m_barPage.Controls());
    TPutinPropControls image;
    // The image page has a field list and nothing else, so the other controls keep their defaults
    // and the page offers no macro.
    image.Fields = ImageFieldList;
    m_editors[2] = std::make_unique<TPutinPropEditor>(image);
    m_editors[3] = std::make_unique<TPutinPropEditor>(m_arcPage.Controls());

    // The combo index doubles as the BarType number that StoreBarcode writes, so the names must
    // stay in type order.
    for (const AnsiString& name : BarcodeTypeNames())
        BarTypeCombo->addItem(SjisToQString(name));
    BarTypeCombo->setCurrentIndex(0);
    WideRatioFracSpin->SetValue(InitialMagnification);
    // Connected after the list is filled, so filling it does not turn the guide; the direct call
    // below sets the first guide page.
    connect(BarTypeCombo, &QComboBox::currentIndexChanged, this, &TPutinSelectDlg::BarTypeChange);
    BarTypeChange();
    // The type shown follows the field's data and the barcode wizard as they are chosen.
    connect(BarFieldList, &QListWidget::itemSelectionChanged, this, &TPutinSelectDlg::ProposeTypeOfField);
    connect(Bar_MacroWizMemo, &QPlainTextEdit::textChanged, this, &TPutinSelectDlg::TakeWizardBarcodeType);
    PutinKind->OnClick = [this](TMyRadioGroup*) { SelectKind(static_cast<TPutinKind>(PutinKind->ItemIndex())); };
    SelectKind(TPutinKind::Text);
}

TPutinSelectDlg::~TPutinSelectDlg()
{
    // The radio group is a child widget and is deleted by the base class after this class's
    // members are gone; without the reset a late click callback could reach the destroyed editors.
    PutinKind->OnClick = nullptr;
}

QWidget* TPutinSelectDlg::NewKindGroup()
{
    auto* group = new QGroupBox(QStringLiteral("差込種類"), this);
    PutinKind = new TMyRadioGroup(group);
    PutinKind->setObjectName("PutinKind");
    PutinKind->SetItems({kKindCaptions[0], kKindCaptions[1], kKindCaptions[2], kKindCaptions[3]});
    PutinKind->SetColumns(PutinKindCount);
    PutinKind->setMinimumHeight(28);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(PutinKind);
    return group;
}

TPutinPropControls TPutinSelectDlg::TBindingPage::Controls() const
{
    // Positional: the values must stand in the member order of TPutinPropControls.
    return {Selector, Memo, WizardPanel, WizardCombo, WizardTab, Fields, Notebook};
}

// Builds the part that the text, barcode and arc text pages share. The prefix goes into the object
// names, so Bar gives BarSelector, BarFieldList and Bar_MacroWizMemo. The page is returned by
// value, but the widgets belong to their Qt parents, so copies of the struct only hold pointers.
TPutinSelectDlg::TBindingPage TPutinSelectDlg::NewBindingPage(const QString& prefix)
{
    TBindingPage page{};
    page.Page = new QWidget(PageControl);
    page.Selector = NewModeSelector(page.Page, prefix + QStringLiteral("Selector"));
    page.Notebook = new QStackedWidget(page.Page);
    page.Notebook->setObjectName(prefix + QStringLiteral("Notebook"));
    page.Fields = new QListWidget(page.Notebook);
    page.Fields->setObjectName(prefix + QStringLiteral("FieldList"));
    // Fields first and macro second, the same order as the two items of the mode selector.
    page.Notebook->addWidget(page.Fields);
    page.Notebook->addWidget(NewMacroPage(page, prefix));
    auto* layout = new QVBoxLayout(page.Page);
    layout->addWidget(page.Selector);
    layout->addWidget(page.Notebook, 1);
    return page;
}

// Fills the wizard and memo members of page, so it must run before page is copied or returned.
QWidget* TPutinSelectDlg::NewMacroPage(TBindingPage& page, const QString& prefix)
{
    auto* macro = new QWidget(page.Notebook);
    page.WizardTab = new QTabBar(macro);
    page.WizardTab->setObjectName(prefix + QStringLiteral("_MacroWizTab"));
    page.WizardTab->setExpanding(false);
    auto* body = new QFrame(macro);
    body->setFrameShape(QFrame::StyledPanel);
    page.WizardCombo = new QComboBox(body);
    page.WizardCombo->setObjectName(prefix + QStringLiteral("_MacroWizCombo"));
    page.WizardPanel = new QWidget(body);
    page.WizardPanel->setObjectName(prefix + QStringLiteral("_MacroWizPanel"));
    auto* inside = new QVBoxLayout(body);
    inside->addWidget(page.WizardCombo);
    inside->addWidget(page.WizardPanel, 1);
    // Shows what the wizard wrote; the pages are where the macro is made.
    page.Memo = new QPlainTextEdit(macro);
    page.Memo->setObjectName(prefix + QStringLiteral("_MacroWizMemo"));
    page.Memo->setReadOnly(true);
    page.Memo->setMaximumHeight(page.Memo->fontMetrics().lineSpacing() * 4);
    auto* layout = new QVBoxLayout(macro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(page.WizardTab);
    layout->addWidget(body, 1);
    layout->addSpacing(6);
    layout->addWidget(page.Memo);
    return macro;
}

QWidget* TPutinSelectDlg::NewBarcodePage()
{
    // Kept in a member because the constructor asks it for Controls once all pages exist.
    m_barPage = NewBindingPage(QStringLiteral("Bar"));
    const TBindingPage& binding = m_barPage;
    BarSelector = binding.Selector;
    BarFieldList = binding.Fields;
    Bar_MacroWizMemo = binding.Memo;
    Bar_MacroWizPanel = binding.WizardPanel;
    Bar_MacroWizCombo = binding.WizardCombo;
    Bar_MacroWizTab = binding.WizardTab;
    auto* typeGroup = new QGroupBox(QStringLiteral("ﾊﾞｰｺｰﾄﾞ種類"), binding.Page);
    BarTypeCombo = new QComboBox(typeGroup);
    BarTypeCombo->setObjectName("BarTypeCombo");
    (new QVBoxLayout(typeGroup))->addWidget(BarTypeCombo);
    BarSizeGuideNoteBook = NewBarcodeGuideBook(binding.Page);
    auto* settings = new QVBoxLayout;
    settings->addWidget(typeGroup);
    settings->addWidget(NewBarcodeMagnificationGroup(binding.Page, WideRatioFracSpin));
    settings->addStretch();
    auto* lower = new QHBoxLayout;
    lower->addLayout(settings);
    lower->addWidget(BarSizeGuideNoteBook, 1);
    // NewBindingPage gives its page a QVBoxLayout, so the cast holds.
    static_cast<QVBoxLayout*>(binding.Page->layout())->addLayout(lower);
    return binding.Page;
}

QWidget* TPutinSelectDlg::NewImagePage()
{
    auto* page = new QWidget(PageControl);
    ImageFieldList = new QListWidget(page);
    ImageFieldList->setObjectName("ImageFieldList");
    (new QVBoxLayout(page))->addWidget(ImageFieldList);
    return page;
}

QWidget* TPutinSelectDlg::NewArcTextPage()
{
    m_arcPage = NewBindingPage(QStringLiteral("FanShapedChar"));
    const TBindingPage& binding = m_arcPage;
    FanShapedCharSelector = binding.Selector;
    FanShapedCharFieldList = binding.Fields;
    FanShapedChar_MacroWizMemo = binding.Memo;
    // Each change of the angle goes straight into the caller's property, without waiting for OK.
    const TFanAngleControls angle =
        NewFanAngleControls(binding.Page, [this](int32_t value) { m_arcText.BaseAngle = value; });
    BaseAngleSpin = angle.BaseAngleSpin;
    PaintBox = angle.PaintBox;
    BaseAngleSpin->SetValue(m_arcText.BaseAngle);
    // The dial is set from the spin's value, so both start at the same angle.
    PaintBox->SetAngle(BaseAngleSpin->Value());
    auto* spinRow = new QHBoxLayout;
    spinRow->addWidget(angle.Caption, 0, Qt::AlignVCenter);
    spinRow->addWidget(BaseAngleSpin, 0, Qt::AlignVCenter);
    auto* row = new QHBoxLayout;
    row->addLayout(spinRow);
    row->addStretch();
    row->addWidget(PaintBox);
    static_cast<QVBoxLayout*>(binding.Page->layout())->addLayout(row);
    return binding.Page;
}

// Makes the kind's page the current one and resets the macro side of the shared binding. FieldName
// is not cleared here, so a preset field is still there for the first page shown.
void TPutinSelectDlg::SelectKind(TPutinKind kind)
{
    const int index = static_cast<int>(kind);
    PutinKind->SetItemIndex(index);
    PageControl->setCurrentIndex(index);
    // No macro or format items carry over from another kind's page.
    m_putin.Macro = false;
    m_putin.MacroLines.clear();
    m_putin.WizardParams.clear();
    m_putin.FormatItems.clear();
    // The cleared binding and its categories must be in place before Attach hands m_putin to the
    // page's editor.
    m_putin.AcceptedCategories = AcceptedCategoriesOf(kind);
    m_editors[static_cast<size_t>(index)]->Attach(&m_putin, &m_card, this);
}

TPutinKind TPutinSelectDlg::Kind() const
{
    return static_cast<TPutinKind>(PageControl->currentIndex());
}

void TPutinSelectDlg::BarTypeChange()
{
    // A combo without a current item has index -1; type 0 is used then.
    BarSizeGuideNoteBook->setCurrentIndex(BarcodeGuidePage(std::max(0, BarTypeCombo->currentIndex())));
}

// Runs on each change of the macro memo and once more on OK. It does nothing for another kind, for
// a plain field binding or while there is no wizard panel.
void TPutinSelectDlg::TakeWizardBarcodeType()
{
    TOnPanelMacroWizard* wizards = m_editors[static_cast<size_t>(TPutinKind::Barcode)]->WizardPanel();
    if (Kind() != TPutinKind::Barcode || !m_putin.Macro || !wizards)
        return;
    // Wizards without a type of their own leave the one chosen; the hidden OK works only
    // while the wizard's macro is sound.
    wizards->SetBarcodeType(static_cast<uint8_t>(std::max(0, BarTypeCombo->currentIndex())));
    wizards->OkButton()->click();
    // A new index also reaches BarTypeChange, which turns the guide page.
    BarTypeCombo->setCurrentIndex(wizards->BarcodeType());
}

// Acts only while a JAN type is chosen, so it can swap JAN-8 and JAN-13 but does not override
// another type. It also needs a plain field binding, open data and a selected field.
void TPutinSelectDlg::ProposeTypeOfField()
{
    const int type = BarTypeCombo->currentIndex();
    const bool jan = type == static_cast<int>(TBarcodeType::Jan8) || type == static_cast<int>(TBarcodeType::Jan13);
    TPutinInfo* binding = m_editors[static_cast<size_t>(TPutinKind::Barcode)]->Binding();
    const QList<QListWidgetItem*> selected = BarFieldList->selectedItems();
    if (!jan || m_putin.Macro || !binding || !binding->IsOpen() || selected.isEmpty())
        return;
    TStrings lines;
    try {
        if (!binding->GetFieldValue(QStringToSjis(selected.front()->text()), lines) || lines.empty())
            return;
    } catch (const Exception&) {
        return; // a value that cannot be read proposes nothing
    }
    const AnsiString& value = lines.front();
    // An empty line passes this test but has neither length below, so it proposes nothing.
    if (!std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    // Thirteen digits choose JAN-13 and eight JAN-8; twelve, for example, leave the type alone.
    // The check digit is not examined.
    if (value.size() == 13)
        BarTypeCombo->setCurrentIndex(static_cast<int>(TBarcodeType::Jan13));
    else if (value.size() == 8)
        BarTypeCombo->setCurrentIndex(static_cast<int>(TBarcodeType::Jan8));
}

// Order matters: SetTypeDefaults needs the new BarType, and the magnification goes in last so that
// neither the defaults nor InLineWithType replaces it.
void TPutinSelectDlg::StoreBarcode()
{
    TBarcodeRecord& record = m_barcode.BarcodeRecord;
    record.BarType = static_cast<uint8_t>(std::max(0, BarTypeCombo->currentIndex()));
    // The new type's start and stop letters, check method and text position, not the old one's.
    record.SetTypeDefaults();
    record = InLineWithType(record);
    record.SetMagnification(WideRatioFracSpin->Value());
}

void TPutinSelectDlg::OKBtnClick()
{
    // Comes before StoreBarcode, which reads the type from the combo.
    TakeWizardBarcodeType();
    StoreBarcode();
    const TPutinKind kind = Kind();
    // A failed check leaves the dialog open with no class chosen, though the barcode settings are
    // already written.
    if (!m_editors[static_cast<size_t>(kind)]->Validate())
        return;
    switch (kind) {
    case TPutinKind::Text:
        m_chosen = DrawPutinPlugins().PutinClass;
        break;
    case TPutinKind::Barcode:
        m_chosen = &TDrawPutinBarcode::StaticClass();
        break;
    case TPutinKind::Image:
        m_chosen = DrawPutinIllustPlugins().IllustClass;
        break;
    case TPutinKind::ArcText:
        m_chosen = &TDrawPutinFanShapedChar::StaticClass();
        break;
    }
    accept();
}

const TDrawObjClass* ExecutePutinSelectDlg(TPutinProperty& putin, TBarcodeProperty& barcode,
                                           TFanShapedCharProperty* arcText, TCardObject& card)
{
    // Gives the dialog an arc text property to edit when the caller has none; its angle is lost on
    // return.
    TFanShapedCharProperty unused;
    TPutinSelectDlg dialog(putin, barcode, arcText ? *arcText : unused, card, QApplication::activeWindow());
    if (ExecuteModal(dialog) != QDialog::Accepted)
        return nullptr;
    return dialog.ChosenClass();
}
