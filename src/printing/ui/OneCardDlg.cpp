/*
 * Runs the dialog that outputs one card face, either to an image file or to the printer. Two
 * models hold the settings: the control handlers write into them, and their OnChange calls bring
 * the controls and previews back in line through the refresh methods. Output waits for TakeFace,
 * which gives both models the face. The output button then exports under a name the user is asked
 * for, or prints through the printing dialog. The last export folder and the JPEG quality dialog
 * are shared by all instances.
 */
#include "printing/ui/OneCardDlg.h"

#include "editor/EditingUnit.h"
#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/MySpinEdit.h"
#include "paper/PaperType.h"
#include "platform/Canvas.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"
#include "printing/PrinterControl.h"
#include "printing/ui/PrintFileChooser.h"
#include "printing/ui/PrinterSetupDialog.h"
#include "printing/ui/PrintingDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int32_t MaxNumber = 99999999;
constexpr QSize SmallestWindow{400, 300};
constexpr double MillimetresPerInch = 25.3999;

// Kept outside the dialog object, so that it lasts from one opening of the dialog to the next
// while the program runs.
QString& LastExportFolder()
{
    static QString folder;
    return folder;
}

// Empty until SetJpegQualityDialog fills it; while it is empty, RefreshFileTab keeps the quality
// button disabled.
std::function<bool(const QImage&, QWidget*)>& QualityDialog()
{
    static std::function<bool(const QImage&, QWidget*)> dialog;
    return dialog;
}

TMySpinEdit* NumberEdit(QWidget* parent)
{
    auto* edit = new TMySpinEdit(parent);
    edit->SetMinValue(1);
    edit->SetMaxValue(MaxNumber);
    return edit;
}

float ScreenResolution()
{
    // Without a primary screen 96 dpi is assumed; the result is the file model's starting
    // resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<float>(screen->logicalDotsPerInch()) : 96.0f;
}

QString AskSaveFileName(QWidget* parent, const QString& folder, const QString& filter)
{
    // The dialog asks about an existing file itself.
    return QFileDialog::getSaveFileName(parent, QString(), folder, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

} // namespace

void TOutputPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (Paint)
        Paint(painter);
}

TOneCardDlg::TOneCardDlg(QWidget* parent)
    : QDialog(parent),
      m_fileModel(std::make_unique<TFileOutputModel>(ScreenResolution())),
      m_printerModel(std::make_unique<TPrinterOutputModel>()),
      m_margin(m_printerModel->Margin())
{
    setWindowTitle(QStringLiteral("画像出力"));
    setMinimumSize(SmallestWindow);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    OutputNotebook = new QTabWidget(this);
    // The page order matters: TabSwitched, PaintFitted and OutputClicked take index 1 to be the
    // printer page.
    OutputNotebook->addTab(MakeFilePage(), QStringLiteral("ﾌｧｲﾙへ出力"));
    OutputNotebook->addTab(MakePrinterPage(), QStringLiteral("ﾌﾟﾘﾝﾀへ出力"));
    left->addWidget(OutputNotebook);
    CardSizeLabel = new QLabel(this);
    left->addWidget(CardSizeLabel);
    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("出力"), this);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    left->addLayout(buttons);
    layout->addLayout(left);
    layout->addWidget(MakePreview(), 1);
    AskFileName = [this](const QString& folder, const QString& filter) { return AskSaveFileName(this, folder, filter); };
    // Must follow the building of both pages and the preview, because it reaches straight into
    // their controls.
    HookControls();
    RefreshFileTab();
}

TOneCardDlg::~TOneCardDlg() = default;

QWidget* TOneCardDlg::MakeFilePage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    FileKindGroup = new QGroupBox(QStringLiteral("出力ﾌｧｲﾙ形式"), page);
    auto* kinds = new QHBoxLayout(FileKindGroup);
    // The order must match TOutputFileKind: HookControls turns a button's index into a kind, and
    // RefreshFileTab turns the kind back into an index.
    const char* names[] = {"BMP", "JPG", "EMF"};
    for (int i = 0; i < 3; ++i) {
        KindButtons[i] = new QRadioButton(QString::fromLatin1(names[i]), FileKindGroup);
        kinds->addWidget(KindButtons[i]);
    }
    layout->addWidget(FileKindGroup);

    SizeGroup = new QGroupBox(QStringLiteral("出力ｻｲｽﾞ"), page);
    auto* size = new QGridLayout(SizeGroup);
    DPIEdit = NumberEdit(SizeGroup);
    PixelWidthEdit = NumberEdit(SizeGroup);
    PixelHeightEdit = NumberEdit(SizeGroup);
    const std::pair<const char*, TMySpinEdit*> rows[] = {
        {"解像度 (dpi)", DPIEdit}, {"幅 (ﾋﾟｸｾﾙ)", PixelWidthEdit}, {"高さ (ﾋﾟｸｾﾙ)", PixelHeightEdit}};
    int row = 0;
    for (const auto& [caption, edit] : rows) {
        size->addWidget(new QLabel(QString::fromUtf8(caption), SizeGroup), row, 0);
        size->addWidget(edit, row++, 1);
    }
    layout->addWidget(SizeGroup);

    QualityGroup = new QGroupBox(QStringLiteral("Jpeg圧縮品質"), page);
    auto* quality = new QHBoxLayout(QualityGroup);
    JpegQualityLabel = new QLabel(QualityGroup);
    JpegQualityBtn = new QPushButton(QStringLiteral("品質ﾌﾟﾚﾋﾞｭｰ"), QualityGroup);
    quality->addWidget(JpegQualityLabel, 1);
    quality->addWidget(JpegQualityBtn);
    layout->addWidget(QualityGroup);
    layout->addStretch();
    return page;
}

QWidget* TOneCardDlg::MakePrinterPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    CopiesEdit = NumberEdit(page);
    FrameCheck = new QCheckBox(QStringLiteral("カード枠印刷"), page);
    TomboCheck = new QCheckBox(QStringLiteral("トンボ印刷"), page);
    TomboCheck->setChecked(true);
    MarginEditLabel = new QLabel(QStringLiteral("ｶｰﾄﾞ柄ﾏｰｼﾞﾝ"), page);
    MarginEditPanel = new QWidget(page);
    MarginEditPanel->setFixedSize(110, 22);
    m_marginEditor = std::make_unique<TCoordEditor>(MarginEditPanel);
    SelectedPrinter = new QLabel(page);
    SelectedPaper = new QLabel(page);
    PrSetupBtn = new QPushButton(QStringLiteral("ﾌﾟﾘﾝﾀ設定"), page);
    grid->addWidget(new QLabel(QStringLiteral("印刷枚数"), page), 0, 0);
    grid->addWidget(CopiesEdit, 0, 1);
    grid->addWidget(FrameCheck, 1, 0, 1, 2);
    grid->addWidget(TomboCheck, 2, 0, 1, 2);
    grid->addWidget(MarginEditLabel, 3, 0);
    grid->addWidget(MarginEditPanel, 3, 1);
    grid->addWidget(SelectedPrinter, 4, 0, 1, 2);
    grid->addWidget(SelectedPaper, 5, 0, 1, 2);
    grid->addWidget(PrSetupBtn, 6, 1);
    grid->setRowStretch(7, 1);
    return page;
}

QWidget* TOneCardDlg::MakePreview()
{
    PreviewNote = new QTabWidget(this);
    RealScroll = new QScrollArea(PreviewNote);
    // Made without a parent, since setWidget below passes it to the scroll area, which then owns
    // it.
    RealPaintBox = new TOutputPaintBox;
    RealPaintBox->Paint = [this](QPainter& painter) { PaintRealSize(painter); };
    RealScroll->setWidget(RealPaintBox);
    ImagePaintBox = new TOutputPaintBox(PreviewNote);
    ImagePaintBox->Paint = [this](QPainter& painter) { PaintFitted(painter, ImagePaintBox->size()); };
    // TabSwitched picks these tabs by number, real size as 0 and fitted as 1, so their order must
    // stay.
    PreviewNote->addTab(RealScroll, QStringLiteral("実ピクセルサイズ表示"));
    PreviewNote->addTab(ImagePaintBox, QStringLiteral("出力イメージ表示"));
    // Both tabs' captions whole, however narrow the dialog is made.
    PreviewNote->setMinimumSize(std::max(200, PreviewNote->tabBar()->sizeHint().width() + 4), 150);
    return PreviewNote;
}

void TOneCardDlg::HookControls()
{
    // The edit handlers below write to the models; the controls take the resulting values back
    // through these two calls.
    m_fileModel->OnChange = [this] { RefreshFileTab(); };
    m_printerModel->OnChange = [this] { RefreshPrinterTab(); };
    // Connected to clicked, which setChecked does not emit, so the refresh methods can set the
    // buttons without starting the handlers again. A change of kind also runs TabSwitched, since a
    // kind without a pixel size needs the fitted preview.
    for (int i = 0; i < 3; ++i)
        connect(KindButtons[i], &QRadioButton::clicked, this,
                [this, i] { m_fileModel->SetFileKind(static_cast<TOutputFileKind>(i)); TabSwitched(); });
    DPIEdit->OnChange = [this](TMySpinEdit* edit) { m_fileModel->SetResolution(static_cast<float>(edit->Value())); };
    PixelWidthEdit->OnChange = [this](TMySpinEdit* edit) { m_fileModel->SetPixelWidth(edit->Value()); };
    PixelHeightEdit->OnChange = [this](TMySpinEdit* edit) { m_fileModel->SetPixelHeight(edit->Value()); };
    CopiesEdit->OnChange = [this](TMySpinEdit* edit) { m_printerModel->SetCopies(edit->Value()); };
    connect(FrameCheck, &QCheckBox::clicked, this, [this](bool on) { m_printerModel->SetPrintFrame(on); });
    connect(TomboCheck, &QCheckBox::clicked, this, [this](bool on) { m_printerModel->SetPrintTombo(on); });
    // RefreshPrinterTab gives the editor the address of m_margin, so the value is taken from that
    // member and not from the editor.
    m_marginEditor->OnChange = [this](TCoordEditor*) { m_printerModel->SetMargin(m_margin); };
    connect(PrSetupBtn, &QPushButton::clicked, this, [this] { PrinterSetup(); });
    connect(OutputNotebook, &QTabWidget::currentChanged, this, [this] { TabSwitched(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OutputClicked(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget* field : {static_cast<QWidget*>(DPIEdit->Edit()), static_cast<QWidget*>(PixelWidthEdit->Edit()),
                           static_cast<QWidget*>(PixelHeightEdit->Edit()), static_cast<QWidget*>(CopiesEdit->Edit()),
                           static_cast<QWidget*>(m_marginEditor->Edit())})
        field->installEventFilter(this);
    connect(JpegQualityBtn, &QPushButton::clicked, this, [this] {
        // Rendering the face can throw, and Qt does not support an exception leaving a slot, so it
        // ends here as a message. The quality is taken over only when the dialog returns true.
        try {
            if (QualityDialog() && QualityDialog()(m_fileModel->RenderImage(), this))
                m_fileModel->SetJpegQuality(GetJpegQuality());
        } catch (const Exception& e) {
            ShowError(e.Message());
        }
    });
}

bool TOneCardDlg::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // The window's own minimum keeps the layout from setting one: without this, the groups a
    // kind shows (the JPEG quality) would squeeze the size fields to slivers.
    if (event->type() == QEvent::LayoutRequest && layout())
        setMinimumSize(SmallestWindow.expandedTo(layout()->totalMinimumSize()));
    return handled;
}

bool TOneCardDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in one of the filtered fields moves on to the next control. Returning true stops
        // the key here; otherwise the dialog could press its default button and start the output.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TOneCardDlg::TakeFace(TCardObject& face, TDrawingContext& context)
{
    // Only the address is kept, so the face must outlive the dialog's use of it.
    m_face = &face;
    const TLabelGeometry geometry = face.GetGeometry();
    // The geometry is in hundredths of a millimetre: a width of 9100 is shown as 91.00.
    CardSizeLabel->setText(QString::asprintf("ｶｰﾄﾞｻｲｽﾞ:  %.2f * %.2f mm", geometry.Width / 100.0, geometry.Height / 100.0));
    m_fileModel->SetFace(face, context);
    m_printerModel->SetFace(face, context);
    ShowPrinterInfo();
    const auto* sheet = dynamic_cast<const TSheetObject*>(face.Owner());
    // A face whose owner is no sheet counts as not being on one paper, so its margin stays
    // editable.
    const bool onePaper = sheet && dynamic_cast<const TOnePaperType*>(sheet->GetPaperType());
    MarginEditLabel->setEnabled(!onePaper);
    m_marginEditor->SetEnabled(!onePaper);
    TabSwitched();
    // TabSwitched refreshes only the visible page, so the printer page is filled here in case the
    // file page is in front.
    RefreshPrinterTab();
}

// Blocks until the dialog closes. True means that it was closed by an output, false that the user
// cancelled.
bool TOneCardDlg::Run(TCardObject& face, TDrawingContext& context)
{
    TakeFace(face, context);
    return exec() == QDialog::Accepted;
}

void TOneCardDlg::ShowPrinterInfo()
{
    TCurrentPrinter* printer = PrinterControl().GetPrinterList().Count() > 0 ? CurrentPrinter() : nullptr;
    if (!printer) {
        SelectedPrinter->setText(QStringLiteral("プリンタがありません"));
        SelectedPaper->setText(QStringLiteral("プリンタがありません"));
        return;
    }
    SelectedPrinter->setText(SjisToQString(printer->GetDeviceName() + " [" + printer->GetPortName() + "]"));
    const int paper = printer->GetPapers().GetSelectedIndex();
    SelectedPaper->setText(paper >= 0 ? SjisToQString(printer->GetPapers().GetName(paper)) : QString());
}

void TOneCardDlg::TabSwitched()
{
    const bool printerTab = OutputNotebook->currentIndex() == 1;
    // The real-size preview suits only file output with a pixel size; the printer page and kinds
    // without such a size get the fitted one.
    PreviewNote->setCurrentIndex(printerTab || !m_fileModel->HasPixelSize() ? 1 : 0);
    if (printerTab)
        RefreshPrinterTab();
    else
        RefreshFileTab();
}

void TOneCardDlg::RefreshFileTab()
{
    const TFileOutputModel& model = *m_fileModel;
    KindButtons[static_cast<int>(model.FileKind())]->setChecked(true);
    SizeGroup->setVisible(model.HasPixelSize());
    QualityGroup->setVisible(model.FileKind() == TOutputFileKind::Jpeg);
    JpegQualityBtn->setEnabled(QualityDialog() != nullptr);
    DPIEdit->SetValue(static_cast<int32_t>(std::lround(model.Resolution())));
    PixelWidthEdit->SetValue(model.PixelWidth());
    PixelHeightEdit->SetValue(model.PixelHeight());
    JpegQualityLabel->setText(QStringLiteral("圧縮品質: %1").arg(model.JpegQuality()));
    if (model.HasPixelSize()) {
        // Only what the screen can show is painted; the box itself may be far larger.
        RealPaintBox->resize(std::clamp(model.PixelWidth(), 1, 32767), std::clamp(model.PixelHeight(), 1, 32767));
    }
    RealPaintBox->update();
    ImagePaintBox->update();
}

void TOneCardDlg::RefreshPrinterTab()
{
    FrameCheck->setChecked(m_printerModel->PrintFrame());
    TomboCheck->setChecked(m_printerModel->PrintTombo());
    CopiesEdit->SetValue(m_printerModel->Copies());
    m_margin.Assign(m_printerModel->Margin());
    m_marginEditor->SetValue(&m_margin);
    ImagePaintBox->update();
}

void TOneCardDlg::PaintRealSize(QPainter& painter) const
{
    painter.fillRect(RealPaintBox->rect(), Qt::white);
    TCanvas canvas(&painter);
    // Replaying at the output resolution makes one pixel of the box stand for one pixel of the
    // file.
    const float dpi = m_fileModel->Resolution();
    m_fileModel->Recording()->ReplayAll(canvas, {dpi, dpi}, {0, 0});
}

void TOneCardDlg::PaintFitted(QPainter& painter, const QSize& box) const
{
    const TCardOutputModel& model = OutputNotebook->currentIndex() == 1
                                        ? static_cast<const TCardOutputModel&>(*m_printerModel)
                                        : static_cast<const TCardOutputModel&>(*m_fileModel);
    const TFloatPoint page = model.PageSize();
    const int width = box.width() - 10, height = box.height() - 10;
    if (page.X <= 0 || page.Y <= 0 || width <= 0 || height <= 0)
        return;
    // The direction with fewer pixels per millimetre sets the scale, so the whole page fits. A
    // page of 91 by 55 mm in a box of 465 by 410 has 455 by 400 to fill: 5 pixels a millimetre
    // across against about 7.3 down, so the width limits and the picture becomes 455 by 275.
    const bool widthLimits = width / double(page.X) <= height / double(page.Y);
    const double fitted = widthLimits ? width : height;
    // The scale in dots per inch, as ReplayAll takes it: 5 pixels a millimetre come to about 127.
    const double f = fitted * MillimetresPerInch / (widthLimits ? page.X : page.Y);
    const QSize size(qRound(page.X * f / MillimetresPerInch), qRound(page.Y * f / MillimetresPerInch));
    const QRect rect(QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size);
    painter.fillRect(rect, Qt::white);
    TCanvas canvas(&painter);
    const float scale = static_cast<float>(f);
    // The offset is in millimetres, so the rectangle's corner is converted back from pixels: at 5
    // pixels a millimetre, a left edge of 5 becomes 1 mm.
    model.Recording()->ReplayAll(canvas, {scale, scale},
                                 {float(rect.left() * MillimetresPerInch / f), float(rect.top() * MillimetresPerInch / f)});
}

void TOneCardDlg::OutputClicked()
{
    if (!m_face)
        return;
    // Printing closes the dialog whatever came of it, as PrintFace reports nothing. An export that
    // was cancelled, refused or failed leaves it open, so the user can try again.
    if (OutputNotebook->currentIndex() == 1) {
        PrintFace();
        accept();
    } else if (ExportFile()) {
        accept();
    }
}

void TOneCardDlg::SetInitialFolder(const QString& folder)
{
    // Applies only until a folder is known, so it does not override the one the user last exported
    // to.
    if (LastExportFolder().isEmpty())
        LastExportFolder() = folder;
}

QString TOneCardDlg::WithDefaultExtension(const QString& path, const char* extension)
{
    // An empty path stays empty, so that ExportFile can recognise a cancelled prompt. With the
    // extension "bmp", "card" becomes "card.bmp", while "card.png" is kept.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + QString::fromLatin1(extension);
}

bool TOneCardDlg::ExportFile()
{
    const char* extension = m_fileModel->Extension();
    const QString chosen = WithDefaultExtension(AskFileName(LastExportFolder(), OutputFileFilter(extension)), extension);
    if (chosen.isEmpty())
        return false;
    // Remembered before the overwrite question, so the folder is kept even when the export is then
    // refused or fails.
    LastExportFolder() = QFileInfo(chosen).absolutePath();
    // Asked once the extension has been added, so the question concerns the file that will really
    // be written; the file prompt's own question is switched off.
    if (!ConfirmReplacingFile(chosen))
        return false;
    try {
        m_fileModel->Export(PathToModel(chosen));
    } catch (const Exception& e) {
        ShowError(e.Message());
        return false;
    }
    return true;
}

void TOneCardDlg::PrintFace()
{
    TPrintingDlgInterface printing;
    if (const auto* sheet = dynamic_cast<const TSheetObject*>(m_face->Owner()))
        printing.FileTitle = ModelPathToDisplay(sheet->GetTitle());
    printing.Execute(std::make_shared<TOneCardPrintDocument>(*m_printerModel));
}

void TOneCardDlg::PrinterSetup()
{
    ShowPrinterSetupDialog(this);
    // The printer may have changed in the setup dialog, so the model is rebuilt before the page
    // and the labels are refreshed.
    m_printerModel->Rebuild();
    RefreshPrinterTab();
    ShowPrinterInfo();
}

void ShowOneCardDialog(TEditingUnit& unit, QWidget* parent)
{
    TCardObject* face = unit.GetCard();
    if (!face)
        return;
    TOneCardDlg dialog(parent ? parent : QApplication::activeWindow());
    dialog.Run(*face, unit.GetDrawingContext());
}

// Passing an empty function disables the quality button again at the next refresh of the file
// page.
void SetJpegQualityDialog(std::function<bool(const QImage& face, QWidget* parent)> dialog)
{
    QualityDialog() = std::move(dialog);
}
