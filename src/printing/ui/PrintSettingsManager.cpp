/*
 * Keeps the print tab and the bound sheet's print settings in step, and starts jobs from them.
 * BindSheet fits the settings to the sheet; after that a control event enters ControlChanged,
 * which either runs a button or writes the value into the settings, and then UpdateControls
 * redraws the panel from the settings. That redraw also corrects values that do not fit and ends
 * by computing the totals the jobs use. m_updating keeps the redraw from being taken for user
 * input. m_recordCount selects the mode: negative for numbered labels, zero or more for merge
 * records.
 */
#include "printing/ui/PrintSettingsManager.h"

#include "foundation/EnvironPreviewer.h"
#include "foundation/StartupConstants.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/MySpinEdit.h"
#include "paper/PaperType.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"
#include "platform/Rounding.h"
#include "printing/PageList.h"
#include "printing/PrintDocument.h"
#include "printing/PrintMergeSource.h"
#include "printing/PrinterControl.h"
#include "printing/PrintJobNotices.h"
#include "printing/PrintingInfo.h"
#include "printing/ui/PreViewer.h"
#include "printing/ui/PrintCheckProgress.h"
#include "printing/ui/PrintSettingsPanel.h"
#include "printing/ui/PrinterSetupDialog.h"
#include "printing/ui/PrintingDlg.h"
#include "platform/TypedTextNote.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <limits>

namespace {

QString Number(int64_t value)
{
    return QString::number(std::max<int64_t>(0, value));
}

TFloatPoint PaperSizeMM(const TSheetObject& sheet)
{
    const TPaperType* paper = sheet.GetPaperType();
    if (!paper)
        return {};
    // Sizes are held in hundredths of a millimetre: 21000 gives 210.0.
    return {paper->Size.X.Value / 100.0f, paper->Size.Y.Value / 100.0f};
}

// Names the entries of a page list that name no page of the job, and the pages there are.
AnsiString UnusablePagesMessage(const std::vector<AnsiString>& entries, int32_t lastPage)
{
    AnsiString names;
    for (const AnsiString& entry : entries)
        names += Sjis("「") + entry + Sjis("」");
    const AnsiString pages = lastPage >= 1 ? Sjis("印刷できるのは 1～") + std::to_string(lastPage) +
                                                 Sjis(" ページです（例：1-3,5）。")
                                           : Sjis("印刷できるページがありません。");
    return Sjis("ページ指定の ") + names + Sjis(" は使えません。") + "\r" + pages;
}

// Shows a check without telling anybody.
void Show(QAbstractButton* button, bool checked)
{
    // setChecked does not emit clicked, the signal Hook listens to, so ControlChanged is not
    // entered.
    button->setChecked(checked);
}

} // namespace

TPrintSettingsManager::TPrintSettingsManager(TPrintSettingsPanel& panel)
    : m_panel(panel),
      m_vertEditor(std::make_unique<TCoordEditor>(panel.TopAdjustEdit, TCoordEditorOption::AllowNegative)),
      m_horzEditor(std::make_unique<TCoordEditor>(panel.LeftAdjustEdit, TCoordEditorOption::AllowNegative))
{
    Hook();
    Unbind();
}

// Defined here, where TCoordEditor is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
TPrintSettingsManager::~TPrintSettingsManager() = default;

void TPrintSettingsManager::Hook()
{
    TPrintSettingsPanel& p = m_panel;
    // The lambdas hold this and have no context object, so they stay connected as long as the
    // buttons live: the manager has to exist whenever the panel can still send.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             p.AllPageRatio, p.SelectPageRatio, p.ContinuousCopyCheck, p.UseRemoveLabelCheck, p.FrameCheck,
             p.BitmapCheck, p.MirrorCheck, p.VertReverseCheck, p.UseStartNumberCheck, p.AllRecordRatio,
             p.SelectRecordRatio, p.PageNumberCheck, p.TomboCheck, p.FromLastCheck, p.PrnSetBtn, p.PreviewBtn,
             p.PrintBtn})
        QObject::connect(button, &QAbstractButton::clicked, [this, button] { ControlChanged(button); });
    for (TMySpinEdit* spin :
         {p.NumberCopiesSpin, p.IterationSpin, p.RemoveLabelNumSpin, p.StartNumberEdit, p.EndNumberEdit})
        spin->OnChange = [this](TMySpinEdit* sender) { ControlChanged(sender); };
    QObject::connect(p.SelectPageEdit, &QLineEdit::editingFinished, [this] { ControlChanged(m_panel.SelectPageEdit); });
    // The length entries write into the bound settings themselves.
    m_vertEditor->OnChange = [this](TCoordEditor*) { UpdateControls(); };
    m_horzEditor->OnChange = [this](TCoordEditor*) { UpdateControls(); };
}

void TPrintSettingsManager::Unbind()
{
    m_sheet = nullptr;
    m_settings = nullptr;
    m_recordCount = -1;
    m_sheetTotal = 0;
    m_labelTotal = 0;
    // The entries hold the address of a field in the old settings; null takes it from them before
    // those settings can go away.
    m_vertEditor->SetValue(nullptr);
    m_horzEditor->SetValue(nullptr);
    m_panel.PrintBtn->setEnabled(false);
    m_panel.PreviewBtn->setEnabled(false);
    m_panel.PrintLabelNumPanel->setText(Number(0));
    m_panel.PrintSheetNumPanel->setText(Number(0));
    ShowPrinterName();
}

int32_t TPrintSettingsManager::LabelsPerSheet() const
{
    const TPaperType* paper = m_sheet ? m_sheet->GetPaperType() : nullptr;
    // At least 1, since ComputeTotals divides by it.
    return paper ? std::max<int32_t>(1, paper->GetLabelCount()) : 1;
}

bool TPrintSettingsManager::OneCountPerSheet() const
{
    return m_sheet && !m_sheet->LabelsTakeSuccessiveRecords();
}

int32_t TPrintSettingsManager::DefaultCount() const
{
    // One full sheet: 12 labels to a sheet give a count of 12, but 1 where a whole sheet takes a
    // single count.
    return OneCountPerSheet() ? 1 : LabelsPerSheet();
}

int32_t TPrintSettingsManager::MergeDataCount(bool printSelection) const
{
    I_PrintMergeSource* source = PrintMergeSource();
    if (!m_sheet || !source || !source->HasMergeData(*m_sheet))
        return -1;
    return source->DataCount(*m_sheet, printSelection);
}

bool TPrintSettingsManager::BindSheet(TSheetObject* sheet)
{
    // Unbinding first means that each early return below leaves the panel empty and its buttons
    // off.
    Unbind();
    if (!sheet)
        return false;
    if (PrinterControl().GetPrinterList().Count() == 0) {
        ShowInformation(Sjis("このコンピュータにはプリンタがインストールされていません。\r"
                             "プリンタで印刷を行うには、プリンタをインストールしてから、") +
                        AppTitle + Sjis("を再起動してください。"));
        return false;
    }
    auto* settings = dynamic_cast<TPrintingInfo*>(&sheet->PrintingInfo());
    if (!settings)
        return false;
    m_sheet = sheet;
    m_settings = settings;
    m_boundLabels = LabelsPerSheet();
    if (I_PrintMergeSource* source = PrintMergeSource(); source && source->HasMergeData(*sheet))
        source->ClearPrintSelection(*sheet);
    m_recordCount = MergeDataCount(false);
    m_settings->PrepareForSheet(*sheet, m_recordCount);
    m_settings->Flag3 = false;
    m_objectOffset.Value = 200;
    FitPrinterPaper();
    PrepareCounts(LabelsPerSheet());
    if (OneCountPerSheet())
        m_settings->Iterations = 1;
    m_vertEditor->SetValue(&m_settings->VertAdjust);
    m_horzEditor->SetValue(&m_settings->HorzAdjust);
    UpdateControls();
    return true;
}

bool TPrintSettingsManager::BoundAsItIs(const TSheetObject& sheet) const
{
    return m_sheet == &sheet && m_boundLabels == LabelsPerSheet();
}

void TPrintSettingsManager::FitPrinterPaper()
{
    TCurrentPrinter* printer = CurrentPrinter();
    if (!printer || !printer->SelectMatchingPaper(PaperSizeMM(*m_sheet), m_sheet->Layout.Rotated != 0))
        return;
    try {
        PrinterControl().RestorePrinter(*printer->GetRecord().Clone());
    } catch (const std::exception&) {
        // The printer keeps its paper; the paper check before printing tells the user.
    }
}

void TPrintSettingsManager::PrepareCounts(int32_t labelsPerSheet)
{
    TPrintSettingsPanel& p = m_panel;
    m_updating = true;
    m_settings->StartLabel = std::min(m_settings->StartLabel, labelsPerSheet);
    int32_t defaultCount = DefaultCount();
    if (m_recordCount < 0) {
        if (m_settings->Count == 0)
            m_settings->Count = defaultCount;
        m_settings->NumberingStart = 0;
    } else {
        defaultCount = 0;
        Show(p.AllRecordRatio, true);
        // Chosen before the list is normalised: if normalising leaves it empty, the page choice
        // stays on and NoPagesChosen holds the job back, where the all-pages choice would print
        // everything.
        Show(m_settings->PageList.empty() ? p.AllPageRatio : p.SelectPageRatio, true);
        m_settings->StartIndex = 0;
        if (!m_settings->PageList.empty())
            m_settings->PageList = m_settings->NormalizePageList(*m_sheet, m_recordCount);
    }
    // On when the stored range differs from the default. With 12 labels to a sheet, StartIndex 0
    // and Count 12 leave it off, while Count 20 or StartIndex 3 turns it on.
    Show(p.UseStartNumberCheck, !(m_settings->StartIndex <= 0 && m_settings->Count == defaultCount));
    m_updating = false;
}

// Tries the handlers in turn; each returns false for a control that is not its own. A button ends
// the call in RunButton, which redraws by itself, and any other control is followed by one
// UpdateControls, where dependent values are corrected.
void TPrintSettingsManager::ControlChanged(QObject* control)
{
    if (m_updating)
        return;
    if (control == m_panel.PrnSetBtn && !m_settings) {
        // The printer can be set up before any design is open.
        PrinterSetup();
        ShowPrinterName();
        return;
    }
    if (!m_settings)
        return;
    if (RunButton(control))
        return;
    if (!ChangeCountControl(control) && !ChangeMergeControl(control))
        ChangeOutputControl(control);
    UpdateControls();
}

bool TPrintSettingsManager::ChangeCountControl(QObject* control)
{
    TPrintSettingsPanel& p = m_panel;
    TPrintingInfo& s = *m_settings;
    if (control == p.UseRemoveLabelCheck) {
        // StartLabel counts the positions skipped. Switching on skips one, so the spin shows 2;
        // switching off goes back to 0.
        s.StartLabel = p.UseRemoveLabelCheck->isChecked() ? 1 : 0;
    } else if (control == p.RemoveLabelNumSpin) {
        if (p.UseRemoveLabelCheck->isChecked())
            s.StartLabel = p.RemoveLabelNumSpin->Value() - 1;
    } else if (control == p.UseStartNumberCheck) {
        // Switching on changes no value; it just unlocks the two entries in UpdateNumberingRange.
        // Switching off restores the default range.
        if (!p.UseStartNumberCheck->isChecked()) {
            s.StartIndex = 0;
            s.Count = DefaultCount();
        }
    } else if (control == p.StartNumberEdit || control == p.EndNumberEdit) {
        // The entries count from 1 and include the end: 5 to 14 gives StartIndex 4 and Count 10.
        // The count is worked out in 64 bits so that it cannot overflow before ClampToInt32 limits
        // it.
        s.StartIndex = p.StartNumberEdit->Value() - 1;
        s.Count = ClampToInt32(int64_t(p.EndNumberEdit->Value()) - s.StartIndex);
    } else if (control == p.NumberCopiesSpin) {
        s.Copies = p.NumberCopiesSpin->Value();
    } else if (control == p.ContinuousCopyCheck) {
        s.Collate = p.ContinuousCopyCheck->isChecked();
    } else if (control == p.IterationSpin) {
        s.Iterations = p.IterationSpin->Value();
    } else {
        return false;
    }
    return true;
}

bool TPrintSettingsManager::ChangeMergeControl(QObject* control)
{
    TPrintSettingsPanel& p = m_panel;
    TPrintingInfo& s = *m_settings;
    if (control == p.AllRecordRatio) {
        if (I_PrintMergeSource* source = PrintMergeSource(); source && m_sheet)
            source->ClearPrintSelection(*m_sheet);
        m_recordCount = MergeDataCount(false);
    } else if (control == p.SelectRecordRatio) {
        m_recordCount = MergeDataCount(true);
    } else if (control == p.AllPageRatio || control == p.SelectPageRatio) {
        // An empty list stands for all pages, so choosing pages starts from page 1 instead of an
        // empty list.
        s.PageList = control == p.AllPageRatio ? AnsiString() : AnsiString("1");
        p.SelectPageEdit->setText(SjisToQString(s.NormalizePageList(*m_sheet, m_recordCount)));
    } else if (control == p.SelectPageEdit) {
        TakePageList(p.SelectPageEdit->text());
    } else if (control == p.PageNumberCheck) {
        s.PrintPageNumber = p.PageNumberCheck->isChecked();
    } else {
        return false;
    }
    return true;
}

void TPrintSettingsManager::TakePageList(const QString& text)
{
    TTypedTextNote note;
    const AnsiString typed = note.Take(QStringLiteral("ページ指定"), text);
    note.Announce();
    // The limit comes from the records as counted now: with 3 pages, 1-3 is accepted, while 2,9 is
    // refused because of the 9.
    const int32_t lastPage = m_settings->GetPageCount(*m_sheet, m_recordCount);
    const TPageSelection pages = ParsePageList(typed, lastPage);
    if (!pages.LeftOut.empty()) {
        // Refused whole: the rest of the list alone would print other pages than were asked for.
        m_pageListRefused = true;
        // The accepted list goes back into the entry before the message opens. setText also clears
        // the modified flag, so CommitPendingEntry does not deliver the refused text a second
        // time.
        m_panel.SelectPageEdit->setText(SjisToQString(m_settings->PageList));
        ShowError(UnusablePagesMessage(pages.LeftOut, lastPage));
        return;
    }
    m_settings->PageList = pages.Normalized;
    m_panel.SelectPageEdit->setText(SjisToQString(pages.Normalized));
}

bool TPrintSettingsManager::ChangeOutputControl(QObject* control)
{
    TPrintSettingsPanel& p = m_panel;
    TPrintingInfo& s = *m_settings;
    if (control == p.FrameCheck) {
        s.PrintFrame = p.FrameCheck->isChecked();
    } else if (control == p.BitmapCheck) {
        // Mirror and vertical reversal depend on bitmap printing: clearing the bitmap box clears
        // both, and ticking either one ticks the bitmap box. Show sends no event, so
        // CouplePrintPaths then carries all three boxes into the settings at once.
        if (!p.BitmapCheck->isChecked()) {
            Show(p.MirrorCheck, false);
            Show(p.VertReverseCheck, false);
        }
        CouplePrintPaths();
    } else if (control == p.MirrorCheck || control == p.VertReverseCheck) {
        if (static_cast<QCheckBox*>(control)->isChecked())
            Show(p.BitmapCheck, true);
        CouplePrintPaths();
    } else if (control == p.TomboCheck) {
        s.PrintTombo = p.TomboCheck->isChecked();
    } else if (control == p.FromLastCheck) {
        s.FromLastSheet = p.FromLastCheck->isChecked();
    } else {
        return false;
    }
    return true;
}

void TPrintSettingsManager::CouplePrintPaths()
{
    m_settings->SetBitmapPrinting(m_panel.BitmapCheck->isChecked());
    m_settings->SetMirrorPrinting(m_panel.MirrorCheck->isChecked());
    m_settings->VertReverse = m_panel.VertReverseCheck->isChecked();
}

// Returns true for its three buttons even when the action was refused, so that ControlChanged does
// not go on to the value handlers.
bool TPrintSettingsManager::RunButton(QObject* control)
{
    TPrintSettingsPanel& p = m_panel;
    if (control != p.PrintBtn && control != p.PreviewBtn && control != p.PrnSetBtn)
        return false;
    // A click may come while typed text is still undelivered; it is delivered first, so that the
    // job uses it. A refused page list stops here, also for the printer set-up.
    if (!CommitPendingEntry()) {
        UpdateControls();
        return true;
    }
    if (control != p.PrnSetBtn && NoPagesChosen()) {
        // An empty list would print every page.
        ShowError(Sjis("印刷するページを指定してください。"));
        UpdateControls();
        return true;
    }
    if (control == p.PrintBtn) {
        if (Print())
            Commit(true);
    } else if (control == p.PreviewBtn) {
        Preview();
    } else {
        PrinterSetup();
    }
    if (m_settings)
        UpdateControls();
    return true;
}

bool TPrintSettingsManager::CommitPendingEntry()
{
    // Cleared first, because TakePageList sets it during the deliveries below and the return value
    // reports only those.
    m_pageListRefused = false;
    // If the page entry has the focus, losing it emits editingFinished, which goes through
    // ControlChanged into TakePageList.
    m_panel.PrintLabelNumPanel->setFocus(Qt::OtherFocusReason);
    // A widget that is not shown keeps no focus: deliver its text all the same.
    if (m_settings && m_panel.SelectPageEdit->isModified()) {
        m_panel.SelectPageEdit->setModified(false);
        ControlChanged(m_panel.SelectPageEdit);
    }
    m_vertEditor->UpdateValue();
    m_horzEditor->UpdateValue();
    if (m_settings) {
        m_vertEditor->SetValue(&m_settings->VertAdjust);
        m_horzEditor->SetValue(&m_settings->HorzAdjust);
    }
    return !m_pageListRefused;
}

bool TPrintSettingsManager::MergeDataReadable()
{
    I_PrintMergeSource* source = PrintMergeSource();
    if (!source || !m_sheet)
        return true;
    const bool readable = source->Readable(*m_sheet);
    // Recounted after the reading, which may bring a new number of records, and even when it
    // failed, so that the panel shows the present state.
    FollowMergeDataCount();
    // Read again and found empty, the data leave nothing to print: no blank page goes out.
    return readable && m_labelTotal > 0 && m_sheetTotal > 0;
}

void TPrintSettingsManager::FollowMergeDataCount()
{
    if (!m_settings || m_recordCount < 0)
        return;
    const int32_t count = MergeDataCount(m_panel.SelectRecordRatio->isChecked());
    // An unchanged count ends it here, so calling this on each page turn does not prepare the
    // settings anew.
    if (count == m_recordCount)
        return;
    // Stored before UpdateControls, which works from it. If the count is now -1, UpdateControls
    // shows the numbering range in place of the merge controls.
    m_recordCount = count;
    // Only the counts follow the data: the printer chosen on the tab stays current, where
    // preparing the settings would make the design's stored one current again.
    TCurrentPrinter* printer = CurrentPrinter();
    const std::unique_ptr<TPrinterRecord> chosen = printer ? printer->GetRecord().Clone() : nullptr;
    m_settings->PrepareForSheet(*m_sheet, m_recordCount);
    if (chosen)
        PrinterControl().RestorePrinter(*chosen);
    UpdateControls();
}

void TPrintSettingsManager::Preview()
{
    if (!MergeDataReadable())
        return;
    TPrintingDlgInterface printing;
    printing.FileTitle = ModelPathToDisplay(m_sheet->GetTitle());
    // The preview opens where it was last closed, at the zoom it had.
    TEnvPreviewerExt* placement = AppEnviron ? AppEnviron->GetExtension<TEnvPreviewerExt>() : nullptr;
    // A page turn that finds the merge file changed reads it again: the counts follow.
    const auto sheetsAfterRead = [this] {
        // The lambda holds this, so the manager must live as long as the preview can call it. The
        // new total is returned because the one in TPrintDocumentSource was taken at opening.
        FollowMergeDataCount();
        return m_sheetTotal;
    };
    ShowPreview(std::make_shared<TPrintDocument>(
                    TPrintDocumentSource{m_sheet, m_settings, m_sheetTotal, m_objectOffset.Value, sheetsAfterRead}),
                printing, placement);
}

void TPrintSettingsManager::PrinterSetup()
{
    ShowPrinterSetupDialog(m_panel.window());
    if (OnPrinterSetupDone)
        OnPrinterSetupDone();
}

bool TPrintSettingsManager::Print()
{
    // What the job will leave out is told before the printer asks whether it is ready.
    if (!m_settings || !MergeDataReadable())
        return false;
    const std::optional<std::vector<AnsiString>> notices = GatherPrintNoticesWithProgress(*m_sheet, m_panel.window());
    // No value means the user stopped the check, which is not the same as an empty list: that one
    // still goes to ConfirmPrintNotices.
    if (!notices || !ConfirmPrintNotices(*notices))
        return false;
    TCurrentPrinter* printer = CurrentPrinter();
    if (!printer || !printer->ConfirmPaper(PaperSizeMM(*m_sheet), m_sheet->Layout.Rotated != 0)) {
        ShowPrinterName();
        return false;
    }
    TPrintingDlgInterface printing;
    printing.FileTitle = ModelPathToDisplay(m_sheet->GetTitle());
    printing.Execute(std::make_shared<TPrintDocument>(
        TPrintDocumentSource{m_sheet, m_settings, m_sheetTotal, m_objectOffset.Value}));
    return true;
}

void TPrintSettingsManager::Commit(bool save)
{
    if (!m_settings)
        return;
    // Dropped on both paths, saved or not, so that a selection made for this job does not carry
    // over.
    if (I_PrintMergeSource* source = PrintMergeSource(); source && m_sheet && source->HasMergeData(*m_sheet))
        source->ClearPrintSelection(*m_sheet);
    if (!save) {
        m_settings->SelectStoredPrinter();
        return;
    }
    m_settings->Used = true;
    if (TCurrentPrinter* printer = CurrentPrinter()) {
        auto record = printer->GetRecord().Clone();
        record->DriverName = printer->GetDriverName();
        m_settings->SetPrinterRecord(std::move(record));
    }
    m_settings->SaveToFile(m_sheet->FileName);
}

void TPrintSettingsManager::ShowPrinterName()
{
    // The list is checked first, so CurrentPrinter is not asked when no printer is installed. No
    // bound sheet is needed: Unbind calls this too.
    TCurrentPrinter* printer = PrinterControl().GetPrinterList().Count() > 0 ? CurrentPrinter() : nullptr;
    m_panel.PrinterNamePanel->setText(printer ? SjisToQString(printer->GetDeviceName())
                                              : QStringLiteral("プリンタがありません"));
}

bool TPrintSettingsManager::NoPagesChosen() const
{
    // An empty PageList has two readings: with all pages chosen it means everything, with single
    // pages chosen it means nothing. This tells them apart, and applies just to merge jobs.
    return m_settings && m_recordCount >= 0 && m_panel.SelectPageRatio->isChecked() && m_settings->PageList.empty();
}

bool TPrintSettingsManager::StartLabelOptionOn() const
{
    return m_panel.UseRemoveLabelCheck->isEnabled() && m_panel.UseRemoveLabelCheck->isChecked();
}

// Redraws from the settings and corrects them on the way, so the order matters: the start label
// settles first because UpdateCopies depends on its box, and the totals come last because they use
// the corrected start label, count and copies. m_updating is a plain flag, cleared at the end, so
// this must not be called while another method relies on it.
void TPrintSettingsManager::UpdateControls()
{
    if (!m_settings)
        return;
    m_updating = true;
    const int32_t labelsPerSheet = LabelsPerSheet();
    m_panel.PrnPutinPanel->setVisible(m_recordCount >= 0);
    UpdateStartLabel(labelsPerSheet);
    if (m_recordCount < 0)
        UpdateNumberingRange();
    else
        UpdateMergeControls();
    UpdateCopies();
    UpdateOptions();
    ShowPrinterName();
    ShowTotals(ComputeTotals(labelsPerSheet));
    m_updating = false;
}

void TPrintSettingsManager::UpdateStartLabel(int32_t labelsPerSheet)
{
    TPrintSettingsPanel& p = m_panel;
    TPrintingInfo& s = *m_settings;
    const bool allowed = !TPrintingInfo::IgnoresStartLabel(*m_sheet);
    p.UseRemoveLabelCheck->setEnabled(allowed);
    Show(p.UseRemoveLabelCheck, allowed && s.StartLabel >= 1);
    const bool enabled = p.UseRemoveLabelCheck->isChecked();
    TMySpinEdit* spin = p.RemoveLabelNumSpin;
    spin->setEnabled(enabled);
    SetFieldColour(spin->Edit(), enabled);
    // Position 1 skips nothing, so the option starts at 2. With 12 labels to a sheet the spin runs
    // from 2 to 12, which is StartLabel 1 to 11.
    spin->SetMinValue(enabled ? 2 : 1);
    // Cleared in the settings too, since ComputeTotals adds it without looking at the box.
    if (!enabled)
        s.StartLabel = 0;
    spin->SetMaxValue(labelsPerSheet);
    if (s.StartLabel + 1 > labelsPerSheet)
        s.StartLabel = labelsPerSheet - 1;
    spin->SetValue(s.StartLabel + 1);
}

void TPrintSettingsManager::UpdateNumberingRange()
{
    TPrintSettingsPanel& p = m_panel;
    TPrintingInfo& s = *m_settings;
    // StartIndex 4 and Count 10 show as 5 to 14. In 64 bits the additions cannot overflow near the
    // end of the int32 range.
    const int64_t first = int64_t(s.StartIndex) + 1;
    int64_t last = OneCountPerSheet() ? first : int64_t(s.StartIndex) + s.Count;
    // Where labels are numbered singly, a reversed entry such as 20 to 14 arrives as StartIndex 19
    // and Count -5, so last is 14; it becomes the single number 20.
    if (last < first) {
        last = first;
        s.Count = 1;
    }
    p.StartNumberEdit->SetValue(ClampToInt32(first));
    p.EndNumberEdit->SetMinValue(ClampToInt32(first));
    p.EndNumberEdit->SetValue(ClampToInt32(last));
    const bool ranged = p.UseStartNumberCheck->isChecked();
    p.StartNumberEdit->setEnabled(ranged);
    p.EndNumberEdit->setEnabled(ranged);
}

void TPrintSettingsManager::UpdateMergeControls()
{
    TPrintSettingsPanel& p = m_panel;
    TPrintingInfo& s = *m_settings;
    p.RecordAllCountLabel->setText(QString::number(m_recordCount) + QStringLiteral("件"));
    if (p.AllRecordRatio->isChecked()) {
        const bool listed = p.SelectPageRatio->isChecked();
        p.SelectPageEdit->setEnabled(listed);
        SetFieldColour(p.SelectPageEdit, listed);
        p.SelectPageEdit->setText(SjisToQString(s.PageList));
    }
    Show(p.PageNumberCheck, s.PrintPageNumber);
    s.Count = m_recordCount;
    p.AllPageRatio->setText(QStringLiteral("全ページを印刷（%1ページ）").arg(s.GetPageCount(*m_sheet, m_recordCount)));
}

void TPrintSettingsManager::UpdateCopies()
{
    TPrintSettingsPanel& p = m_panel;
    TPrintingInfo& s = *m_settings;
    const bool option = StartLabelOptionOn();
    // The copies are changed in the settings, not just locked on the panel: ShowTotals multiplies
    // by them.
    if (option) {
        s.Copies = 1;
        s.Collate = false;
    }
    p.NumberCopiesSpin->setEnabled(!option);
    p.NumberCopiesSpin->SetValue(s.Copies);
    p.ContinuousCopyCheck->setEnabled(s.Copies > 1 && !option);
    Show(p.ContinuousCopyCheck, s.Collate);
}

void TPrintSettingsManager::UpdateOptions()
{
    TPrintSettingsPanel& p = m_panel;
    const TPrintingInfo& s = *m_settings;
    Show(p.FrameCheck, s.PrintFrame);
    Show(p.BitmapCheck, s.ViaBitmap);
    Show(p.MirrorCheck, s.Mirror);
    Show(p.TomboCheck, s.PrintTombo);
    Show(p.FromLastCheck, s.FromLastSheet);
    Show(p.VertReverseCheck, s.VertReverse);
    p.IterationSpin->SetValue(s.Iterations);
    p.IterationSpin->setEnabled(!OneCountPerSheet());
}

TPrintSettingsManager::TTotals TPrintSettingsManager::ComputeTotals(int32_t labelsPerSheet) const
{
    const TPrintingInfo& s = *m_settings;
    const int64_t perSheet = labelsPerSheet;
    const int64_t start = s.StartLabel;
    const int64_t counted = m_recordCount < 0 ? int64_t(s.Count) * s.Iterations : int64_t(s.Iterations) * m_recordCount;
    TTotals totals;
    // One count fills a whole sheet: 3 counts on 12-label paper make 36 labels.
    totals.Labels = OneCountPerSheet() ? perSheet * counted : counted;
    // Rounded up, with the skipped positions taking room: 30 labels from StartLabel 2 at 12 to a
    // sheet give (30 + 2 + 11) / 12 = 3 sheets.
    totals.Sheets = (totals.Labels + start + perSheet - 1) / perSheet;
    if (m_recordCount < 0 || (s.PageList.empty() && !NoPagesChosen()))
        return totals;
    // Zero totals make ShowTotals switch off printing and preview.
    if (NoPagesChosen())
        return {0, 0};
    // The labels fill the positions one by one from the start label of the first sheet: a
    // listed first sheet lacks the start positions, a listed last one the unfilled rest.
    const TSelectedPages pages = s.CountSelectedPages(*m_sheet, m_recordCount);
    // Continuing the example with pages 1 and 3 listed: 24 positions, less 2 skipped on the first
    // sheet, less 36 - 30 - 2 = 4 left empty on the last, make 18 labels on 2 sheets.
    int64_t labels = perSheet * pages.Count;
    if (pages.HasFirstPage)
        labels -= start;
    if (pages.HasLastPage)
        labels -= totals.Sheets * perSheet - totals.Labels - start;
    return {labels, pages.Count};
}

void TPrintSettingsManager::ShowTotals(const TTotals& totals)
{
    // These are for one copy and feed the jobs, while the panel shows all copies: 3 sheets in 2
    // copies show as 6, with m_sheetTotal staying 3.
    m_sheetTotal = ClampToInt32(totals.Sheets);
    m_labelTotal = ClampToInt32(totals.Labels);
    // What goes through the printer: every copy.
    const int64_t copies = std::max<int32_t>(1, m_settings->Copies);
    m_panel.PrintLabelNumPanel->setText(Number(totals.Labels * copies));
    m_panel.PrintSheetNumPanel->setText(Number(totals.Sheets * copies));
    const bool printable = totals.Labels > 0 && totals.Sheets > 0;
    m_panel.PrintBtn->setEnabled(printable);
    m_panel.PreviewBtn->setEnabled(printable);
}
