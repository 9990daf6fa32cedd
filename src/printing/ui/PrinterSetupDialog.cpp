/*
 * Lets the user choose a printer and its page settings in a modal dialog. ShowPrinterSetupDialog
 * builds the form and then the director, which wraps the form's controls in adapters; Start
 * connects and fills them, exec runs the dialog and Finish ends the work. Choosing a printer
 * replaces the working record together with the paper and bin lists built on it, and Refresh
 * refills the controls from all three. Later edits go into that record and are reported through
 * OnChange. Between Start and Finish the printer control can also call in through the listener
 * when the system's printers change.
 */
#include "printing/ui/PrinterSetupDialog.h"

#include "foundation/CanvasHelpers.h"
#include "foundation/ui/ButtonTrigger.h"
#include "foundation/ui/ComboBoxStringsSelection.h"
#include "foundation/ui/CtrlCaption.h"
#include "platform/MessageService.h"
#include "printing/PrinterControl.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString SjisText(const AnsiString& sjis)
{
    return SjisToQString(sjis);
}

// A sheet of paper with a large "A" on it, upright or on its side.
QPixmap OrientationPicture(bool landscape)
{
    const QSize page = landscape ? QSize(44, 32) : QSize(32, 44);
    QPixmap picture(48, 48);
    // A new pixmap has undefined contents; the transparent fill lets the dialog's background show
    // around the sheet.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Centres the sheet in the 48 pixel square: on its side it is 44 by 32 and starts at (2, 8),
    // upright it starts at (8, 2).
    const QRect sheet(QPoint((48 - page.width()) / 2, (48 - page.height()) / 2), page);
    painter.fillRect(sheet, Qt::white);
    painter.setPen(Qt::black);
    // drawRect with a one pixel pen reaches one pixel past the given width and height, so the
    // rectangle is made smaller by one to keep the outline on the white area.
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(sheet, Qt::AlignCenter, QStringLiteral("A"));
    return picture;
}

QLabel* PictureLabel(bool landscape, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(OrientationPicture(landscape));
    label->setFixedSize(48, 48);
    return label;
}

QString MessageWithPrinter(const char* format, const TPrinterRecord& record)
{
    // Both arguments go into one arg call, which replaces %1 and %2 in a single pass; a device
    // name that itself contains "%2" is therefore left as it is.
    return QString::fromUtf8(format).arg(SjisText(record.DeviceName), SjisText(record.PortName));
}

// Passes the printer control's notice on to the director. It holds the director by reference, so
// it has to be taken off the control before the director is gone, which StopListening does.
class TMyAdapter : public TPrinterListenerAdapter {
public:
    explicit TMyAdapter(TPrinterSetupDialogDirector& director) : m_director(director) {}
    void PrinterListChanged() override { m_director.PrinterListChanged(); }

private:
    TPrinterSetupDialogDirector& m_director;
};

} // namespace

// --- the form

TPrinterSetupDialog::TPrinterSetupDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ﾌﾟﾘﾝﾀの設定"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakePrinterGroup());
    auto* lower = new QHBoxLayout;
    lower->addWidget(MakePaperGroup(), 1);
    lower->addWidget(MakeOrientationGroup());
    layout->addLayout(lower);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // The buttons only end exec() with a result; the working record is applied afterwards, in
    // Finish.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TPrinterSetupDialog::~TPrinterSetupDialog() = default;

QWidget* TPrinterSetupDialog::MakePrinterGroup()
{
    auto* group = new QGroupBox(QStringLiteral("ﾌﾟﾘﾝﾀ"), this);
    auto* grid = new QGridLayout(group);
    PrinterSelector = new QComboBox(group);
    PrinterSelector->setMinimumWidth(240);
    auto* nameLabel = new QLabel(QStringLiteral("名前(&N)："), group);
    // The buddy makes the caption's Alt+N shortcut move the focus to the selector.
    nameLabel->setBuddy(PrinterSelector);
    PropertyBtn = new QPushButton(QStringLiteral("ﾌﾟﾛﾊﾟﾃｨ(&P)..."), group);
    StateLabel = new QLabel(group);
    DriverLabel = new QLabel(group);
    PortLabel = new QLabel(group);
    commentLabel = new QLabel(group);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(PrinterSelector, 0, 1);
    grid->addWidget(PropertyBtn, 0, 2);
    const std::pair<const char*, QLabel*> rows[] = {
        {"状態：", StateLabel}, {"種類：", DriverLabel}, {"場所：", PortLabel}, {"ｺﾒﾝﾄ：", commentLabel}};
    // Row 0 holds the selector. The increment comes with the second addWidget, so a caption and
    // its value share a row: the state is on row 1 and the comment on row 4.
    int row = 1;
    for (const auto& [caption, label] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), group), row, 0);
        grid->addWidget(label, row++, 1, 1, 2);
    }
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget* TPrinterSetupDialog::MakePaperGroup()
{
    auto* group = new QGroupBox(QStringLiteral("用紙"), this);
    auto* grid = new QGridLayout(group);
    PaperSelector = new QComboBox(group);
    BinSelector = new QComboBox(group);
    auto* paperLabel = new QLabel(QStringLiteral("ｻｲｽﾞ(&Z)："), group);
    paperLabel->setBuddy(PaperSelector);
    auto* binLabel = new QLabel(QStringLiteral("給紙方法(&S)"), group);
    binLabel->setBuddy(BinSelector);
    grid->addWidget(paperLabel, 0, 0);
    grid->addWidget(PaperSelector, 0, 1);
    grid->addWidget(binLabel, 1, 0);
    grid->addWidget(BinSelector, 1, 1);
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget* TPrinterSetupDialog::MakeOrientationGroup()
{
    auto* group = new QGroupBox(QStringLiteral("印刷の向き"), this);
    auto* grid = new QGridLayout(group);
    PortraitImage = PictureLabel(false, group);
    landscapeImage = PictureLabel(true, group);
    PortraitBtn = new QRadioButton(QStringLiteral("縦(&O)"), group);
    LandscapeBtn = new QRadioButton(QStringLiteral("横(&A)"), group);
    // Both pictures share one place; only the chosen one shows.
    grid->addWidget(PortraitImage, 0, 0, 2, 1);
    grid->addWidget(landscapeImage, 0, 0, 2, 1);
    grid->addWidget(PortraitBtn, 0, 1);
    grid->addWidget(LandscapeBtn, 1, 1);
    return group;
}

// --- the orientation switch

TOrientationSwitch::TOrientationSwitch(QAbstractButton* portrait, QAbstractButton* landscape,
                                       QWidget* portraitImage, QWidget* landscapeImage)
    : TGroupBoxSwitch(portrait, landscape), m_portraitImage(portraitImage), m_landscapeImage(landscapeImage)
{
    // The user's click changes the picture as well.
    if (portrait)
        Hook(QObject::connect(portrait, &QAbstractButton::toggled, [this] { ShowPicture(); }));
    // Sets the first picture, as no toggle has happened yet. Until this runs neither picture has
    // been hidden, and they lie on top of each other.
    ShowPicture();
}

void TOrientationSwitch::SetEnabled(bool enabled)
{
    // The base class goes first because ShowPicture reads the new state back through GetEnabled;
    // the other way round the picture would lag one change behind.
    TGroupBoxSwitch::SetEnabled(enabled);
    ShowPicture();
}

void TOrientationSwitch::SetSwitch(bool on)
{
    // The picture is then set directly, so it is right even when the buttons' state does not
    // change and no toggled signal comes.
    TGroupBoxSwitch::SetSwitch(on);
    ShowPicture();
}

void TOrientationSwitch::ShowPicture()
{
    const bool enabled = GetEnabled();
    const bool landscape = GetSwitch();
    // The pointers are QPointers, which turn null when the picture is deleted, so the test also
    // covers a form that is being taken down.
    if (m_portraitImage)
        m_portraitImage->setVisible(enabled && !landscape);
    if (m_landscapeImage)
        m_landscapeImage->setVisible(enabled && landscape);
}

// --- the director

TPrinterSetupDialogDirector::TPrinterSetupDialogDirector(TPrinterSetupDialog& form)
    : m_form(form),
      m_listener(std::make_shared<TMyAdapter>(*this)),
      m_printerList(std::make_shared<TComboBoxStringsSelection>(form.PrinterSelector)),
      m_propertyBtn(std::make_shared<TButtonTrigger>(form.PropertyBtn)),
      m_paperList(std::make_shared<TComboBoxStringsSelection>(form.PaperSelector)),
      m_binList(std::make_shared<TComboBoxStringsSelection>(form.BinSelector)),
      m_stateLabel(std::make_shared<TCtrlCaption>(form.StateLabel)),
      m_driverLabel(std::make_shared<TCtrlCaption>(form.DriverLabel)),
      m_portLabel(std::make_shared<TCtrlCaption>(form.PortLabel)),
      m_commentLabel(std::make_shared<TCtrlCaption>(form.commentLabel)),
      m_orientation(std::make_shared<TOrientationSwitch>(form.PortraitBtn, form.LandscapeBtn, form.PortraitImage,
                                                         form.landscapeImage)),
      m_okBtn(std::make_shared<TButtonTrigger>(form.OKBtn)),
      m_cancelBtn(std::make_shared<TButtonTrigger>(form.CancelBtn))
{
}

TPrinterSetupDialogDirector::~TPrinterSetupDialogDirector()
{
    // Covers a director that was started but never finished; after Finish the flag is already off
    // and this does nothing.
    StopListening();
}

void TPrinterSetupDialogDirector::StopListening()
{
    if (m_listening)
        PrinterControl().RemoveListener(m_listener.get());
    m_listening = false;
}

void TPrinterSetupDialogDirector::Start()
{
    TPrinterControl& control = PrinterControl();
    control.AddListener(m_listener);
    m_listening = true;
    m_printerList->SetOnChange([this](I_CtrlInterf&) { PrinterChanged(true); });
    m_propertyBtn->SetOnChange([this](I_CtrlInterf&) { PropertiesClicked(); });
    m_paperList->SetOnChange([this](I_CtrlInterf&) { PaperChanged(); });
    m_binList->SetOnChange([this](I_CtrlInterf&) { BinChanged(); });
    m_orientation->SetOnChange([this](I_CtrlInterf&) { OrientationChanged(); });
    FillPrinterList();
    // FillPrinterList has just cleared the selector, so the selection has to be set after it.
    // PrinterChanged then reads the index back from the selector to build the record.
    m_printerList->SetItemIndex(control.GetSelectedIndex());
    // Passes false so that the first fill is not reported through OnChange.
    PrinterChanged(false);
    // The zero timer fires only once exec() runs the event loop. With the form as its context the
    // call is dropped if the form is destroyed first.
    if (!m_record)
        QTimer::singleShot(0, &m_form, [] { ShowInformation(Sjis("プリンタがありません")); });
}

void TPrinterSetupDialogDirector::Finish(bool accepted)
{
    // Stops listening before the record is applied, so a list change raised by that cannot reach
    // PrinterListChanged and replace the record in use.
    StopListening();
    if (!accepted || !m_record)
        return;
    // A failure is shown to the user and goes no further: Run still returns true, since its result
    // tells only that OK was pressed.
    try {
        PrinterControl().RestorePrinter(*m_record);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

bool TPrinterSetupDialogDirector::Run()
{
    Start();
    const bool accepted = m_form.exec() == QDialog::Accepted;
    Finish(accepted);
    return accepted;
}

void TPrinterSetupDialogDirector::FillPrinterList()
{
    const TPrinterList& list = PrinterControl().GetPrinterList();
    m_printerList->Clear();
    // PrinterChanged uses the selector's index directly as an index into the printer list, so the
    // items have to be added in list order and without gaps.
    for (int i = 0; i < list.Count(); ++i)
        m_printerList->AddObject(SjisText(list.GetDeviceName(i)), i);
    m_printerList->SetEnabled(list.Count() > 0);
}

void TPrinterSetupDialogDirector::PrinterChanged(bool byUser)
{
    TWaitCursorGuard wait;
    // The paper and bin lists are built on the record, so they are freed before it. If no printer
    // is selected, all three stay null and Refresh disables what depends on them.
    m_papers.reset();
    m_bins.reset();
    m_record.reset();
    TPrinterControl& control = PrinterControl();
    const int index = m_printerList->GetItemIndex();
    if (index >= 0) {
        const TPrinterList& list = control.GetPrinterList();
        TCurrentPrinter* current = control.GetCurrentPrinter();
        // The printer that the control has selected starts from a copy of its current settings,
        // any other from a new record. Going from printer 0 to 1 and back to 0 therefore copies
        // the control's settings again, and edits made before the switch are lost.
        if (index == control.GetSelectedIndex() && current) {
            m_record = current->GetRecord().Clone();
            // Takes the driver name as the list has it, because PrinterListChanged later looks the
            // record up in the list by this name.
            m_record->DriverName = list.GetDriverName(index);
        } else {
            m_record = std::make_unique<TPrinterRecord>(list.GetDeviceName(index), list.GetDriverName(index),
                                                        list.GetPortName(index), true);
        }
        m_papers = std::make_unique<TPrinterPapers>(*m_record);
        m_bins = std::make_unique<TPrinterBins>(*m_record);
    }
    Refresh();
    if (byUser)
        FireChange();
}

bool TPrinterSetupDialogDirector::BinsShown() const
{
    // PrinterChanged creates the bin list along with the record, so callers use m_bins without a
    // null test of its own once this is true.
    return m_record && m_record->GetCapabilities().Has(TDeviceCapability::DefaultSource);
}

void TPrinterSetupDialogDirector::Refresh()
{
    TWaitCursorGuard wait;
    m_propertyBtn->SetEnabled(m_record != nullptr);
    m_okBtn->SetEnabled(m_record != nullptr);
    const int index = m_printerList->GetItemIndex();
    const TPrinterList& list = PrinterControl().GetPrinterList();
    // The index is negative without a selection, and the list may have become shorter, so it is
    // checked before the attributes and the comment are read.
    const bool listed = index >= 0 && index < list.Count();
    const bool isDefault = listed && list.GetAttributes(index).test(static_cast<size_t>(TPrinterAttribute::Default));
    m_stateLabel->SetCaption(isDefault ? QStringLiteral("通常使うﾌﾟﾘﾝﾀ") : QString());
    m_driverLabel->SetCaption(m_record ? SjisText(m_record->DriverName) : QString());
    m_portLabel->SetCaption(m_record ? SjisText(m_record->PortName) : QString());
    m_commentLabel->SetCaption(listed ? SjisText(list.GetComment(index)) : QString());

    // Emptied and disabled first, so a printer that reports no papers does not keep the previous
    // printer's entries. The bins below follow the same pattern.
    m_paperList->Clear();
    m_paperList->SetEnabled(false);
    if (m_papers && m_papers->Count() > 0) {
        for (int i = 0; i < m_papers->Count(); ++i)
            m_paperList->AddObject(SjisText(m_papers->GetName(i)), i);
        m_paperList->SetEnabled(true);
    }
    m_binList->Clear();
    m_binList->SetEnabled(false);
    if (BinsShown() && m_bins->Count() > 0) {
        for (int i = 0; i < m_bins->Count(); ++i)
            m_binList->AddObject(SjisText(m_bins->GetName(i)), i);
        m_binList->SetEnabled(true);
    }
    // Has to come before RefreshSelections, which sets the orientation only if the switch is
    // enabled.
    m_orientation->SetEnabled(m_record && m_record->GetCapabilities().Has(TDeviceCapability::Orientation));
    RefreshSelections();
}

void TPrinterSetupDialogDirector::RefreshSelections()
{
    if (!m_record)
        return;
    // Only moves the selections to what the record holds; the lists themselves are not refilled,
    // so they must already belong to this record.
    m_paperList->SetItemIndex(m_papers->GetSelectedIndex());
    if (BinsShown())
        m_binList->SetItemIndex(m_bins->GetSelectedIndex());
    if (m_orientation->GetEnabled())
        m_orientation->SetSwitch(m_record->GetOrientation());
}

void TPrinterSetupDialogDirector::PropertiesClicked()
{
    // When EditProperties gives false, the controls stay as they are and no change is reported.
    // Otherwise the driver's dialog may have altered paper, bin and orientation, so all the
    // selections are read again.
    if (!m_record || !m_record->EditProperties())
        return;
    RefreshSelections();
    FireChange();
}

void TPrinterSetupDialogDirector::PaperChanged()
{
    const int index = m_paperList->GetItemIndex();
    // A negative index means that nothing is selected, as in an emptied list. A valid one fits
    // m_papers directly, because Refresh adds the papers in their own order.
    if (!m_papers || index < 0)
        return;
    m_papers->SelectPaper(index);
    FireChange();
}

void TPrinterSetupDialogDirector::BinChanged()
{
    const int index = m_binList->GetItemIndex();
    if (!m_bins || index < 0)
        return;
    m_bins->SelectBin(index);
    FireChange();
}

void TPrinterSetupDialogDirector::OrientationChanged()
{
    if (!m_record)
        return;
    // The switch and the record use the same boolean: choosing landscape stores true, and
    // RefreshSelections hands that value back to the switch.
    m_record->SetOrientation(m_orientation->GetSwitch());
    FireChange();
}

void TPrinterSetupDialogDirector::FireChange()
{
    // Calling an empty std::function throws, so a dialog without a handler has to skip the call.
    if (OnChange)
        OnChange();
}

void TPrinterSetupDialogDirector::PrinterListChanged()
{
    TPrinterControl& control = PrinterControl();
    const TPrinterList& list = control.GetPrinterList();
    int found = -1;
    if (m_record) {
        // Searched by name, driver and port because positions shift: if printer 0 is removed, the
        // one that was at 2 is now found at 1.
        found = list.IndexOf(m_record->DeviceName, m_record->DriverName, m_record->PortName);
        if (found < 0) {
            ShowInformation(QStringToSjis(MessageWithPrinter("設定中のプリンタ(%1 %2)が削除されました", *m_record)));
        } else if (m_record->IsSameDriver()) {
            // Same printer and driver, so the record and the user's edits are kept. Only the list
            // and the index are renewed, and OnChange is not called.
            FillPrinterList();
            m_printerList->SetItemIndex(found);
            Refresh();
            return;
        } else {
            ShowInformation(
                QStringToSjis(MessageWithPrinter("設定中のプリンタ(%1 %2)のドライバが変更されました", *m_record)));
        }
    }
    FillPrinterList();
    // A printer whose driver changed stays selected at its found index; a removed one gives way to
    // the control's selection. The same applies if there was no record, so a printer added to an
    // empty system can be picked up.
    m_printerList->SetItemIndex(found >= 0 ? found : control.GetSelectedIndex());
    // Builds a new record and drops the edits made so far; true has OnChange told of it.
    PrinterChanged(true);
}

bool ShowPrinterSetupDialog(QWidget* parent)
{
    TPrinterSetupDialog form(parent ? parent : QApplication::activeWindow());
    // Declared after the form, so it is destroyed first and its reference to the form stays valid
    // throughout.
    TPrinterSetupDialogDirector director(form);
    return director.Run();
}
