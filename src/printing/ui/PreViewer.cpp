/*
 * Shows a print document page by page in one or two preview boxes and can print the page on show.
 * Open takes the document and must come before any page control is used; Close stores the zoom and
 * lets the document go. Page changes go through ShowPage, which sets the document's current page
 * before fetching its graphics. Zoom changes come either from the DPI field or from a box through
 * TakeZoom, and signals are blocked wherever the code itself sets a field, so that it does not
 * trigger its own handlers. TOnePageDoc wraps the previewed document for printing the single page.
 */
#include "printing/ui/PreViewer.h"

#include "foundation/EnvironPreviewer.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/EnvironWindowPlacement.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "printing/ui/PaperPreviewBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The values are the tab indexes, so they must keep the order in which the constructor adds the
// tabs.
enum ESideTab { BothTab = 0, FrontTab = 1, BackTab = 2 };

} // namespace

TPreViewer::TPreViewer(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Text("プレビュー"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MakeTopPanel());
    MainPanel = new QWidget(this);
    layout->addWidget(MainPanel, 1);
    for (int i = 0; i < 2; ++i) {
        Boxes[i] = new TPaperPreviewBox(MainPanel);
        Boxes[i]->OnZoomChanged = [this](int32_t dpi) { TakeZoom(dpi); };
    }
    SideTabset = new QTabBar(this);
    SideTabset->setShape(QTabBar::RoundedSouth);
    for (const char* tab : {"　両面　", "　表面　", "　裏面　"})
        SideTabset->addTab(Text(tab));
    layout->addWidget(SideTabset);
    // Connected after the tabs are in, because adding the first tab already emits currentChanged.
    connect(SideTabset, &QTabBar::currentChanged, this, [this] { LayoutBoxes(); });
    // Never so narrow that the buttons' captions are cut.
    setMinimumSize(QSize(600, 400).expandedTo(layout->minimumSize()));
}

TPreViewer::~TPreViewer() = default;

QWidget* TPreViewer::MakeTopPanel()
{
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    PageSelect = new QSpinBox(top);
    PageCount = new QLabel(top);
    const auto navigatorButton = [&](Qt::ArrowType arrow, const char* tip) {
        auto* button = new QToolButton(top);
        button->setArrowType(arrow);
        button->setToolTip(Text(tip));
        return button;
    };
    FirstBtn = navigatorButton(Qt::UpArrow, "最初のページ");
    PriorBtn = navigatorButton(Qt::LeftArrow, "前のページ");
    NextBtn = navigatorButton(Qt::RightArrow, "次のページ");
    LastBtn = navigatorButton(Qt::DownArrow, "最後のページ");
    DPI = new QSpinBox(top);
    DPI->setRange(MinZoom, MaxZoom);
    DPI->setSuffix(QStringLiteral(" dpi"));
    ZoomAllBtn = new QPushButton(Text("全体を表示"), top);
    ZoomInBtn = new QPushButton(Text("拡大"), top);
    ZoomOutBtn = new QPushButton(Text("縮小"), top);
    PrintBtn = new QPushButton(Text("このページを印刷"), top);
    OKBtn = new QPushButton(Text("閉じる"), top);
    for (QWidget* w : std::initializer_list<QWidget*>{PageSelect, PageCount, FirstBtn, PriorBtn, NextBtn, LastBtn, DPI,
                                                      ZoomAllBtn, ZoomInBtn, ZoomOutBtn, PrintBtn})
        row->addWidget(w);
    row->addStretch();
    row->addWidget(OKBtn);
    for (QPushButton* button : {ZoomAllBtn, ZoomInBtn, ZoomOutBtn, PrintBtn, OKBtn}) {
        // Without this, Enter in the dialog could press one of these buttons.
        button->setAutoDefault(false);
        LetButtonShrinkToCaption(*button);
    }

    // The signals are connected last. DPI's setRange above lifts its value from 0 to 10, and a
    // handler connected by then would reach for Boxes, which the constructor creates only after
    // this panel.
    connect(PageSelect, &QSpinBox::valueChanged, this, [this](int page) { ShowPage(page); });
    connect(FirstBtn, &QToolButton::clicked, this, [this] { ShowPage(1); });
    // Stepping past either end is harmless, as ShowPage brings the number back into range.
    connect(PriorBtn, &QToolButton::clicked, this, [this] { ShowPage(PageSelect->value() - 1); });
    connect(NextBtn, &QToolButton::clicked, this, [this] { ShowPage(PageSelect->value() + 1); });
    connect(LastBtn, &QToolButton::clicked, this, [this] { ShowPage(m_document->GetPageCount()); });
    // SetZoom does not call OnZoomChanged, so the change does not come back to this field.
    connect(DPI, &QSpinBox::valueChanged, this, [this](int dpi) {
        ForEachBox([dpi](TPaperPreviewBox& box) { box.SetZoom(dpi); });
    });
    connect(ZoomAllBtn, &QPushButton::clicked, this, [this] { ForEachBox([](TPaperPreviewBox& b) { b.ZoomToFit(); }); });
    connect(ZoomInBtn, &QPushButton::clicked, this, [this] { ForEachBox([](TPaperPreviewBox& b) { b.ZoomIn(); }); });
    connect(ZoomOutBtn, &QPushButton::clicked, this, [this] { ForEachBox([](TPaperPreviewBox& b) { b.ZoomOut(); }); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintThisPage(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    return top;
}

// False without a document, which lets LayoutBoxes run before Open and after Close, for example on
// a resize.
bool TPreViewer::BothSides() const
{
    return m_document && m_document->GetPrintingInfo().PrintSides == TPrintSides::Both;
}

void TPreViewer::Execute(const TPrintDocumentRef& document, I_PrintingDlg& printing, TEnvPreviewerExt* settings)
{
    Open(document, printing, settings);
    exec();
    Close();
}

// The document must not be null, while settings may be: then the zoom starts at 100, the page is
// fitted and Close stores nothing. m_document is set first because BothSides reads it.
void TPreViewer::Open(const TPrintDocumentRef& document, I_PrintingDlg& printing, TEnvPreviewerExt* settings)
{
    m_document = document;
    m_printing = &printing;
    m_settings = settings;
    SideTabset->setVisible(BothSides());
    Boxes[1]->setVisible(BothSides());
    if (m_settings)
        ApplyToForm(*m_settings, *this);
    const int stored = m_settings ? m_settings->PreviewDPI : 0;
    {
        // The boxes get their zoom explicitly below, which also works when the field already holds
        // the value and would emit nothing.
        const QSignalBlocker quiet(DPI);
        DPI->setValue(stored == 0 ? 100 : stored);
    }
    ForEachBox([&](TPaperPreviewBox& box) { box.SetZoom(DPI->value()); });
    ShowPageCount();
    {
        const QSignalBlocker quiet(PageSelect);
        PageSelect->setValue(1);
    }
    // The document counts pages from 0, the field from 1.
    m_document->SetCurrentPage(0);
    ShowPageGraphics();
    UpdateNavigator();
    LayoutBoxes();
    // Fitting needs the real size of the view, so a window not yet visible leaves it to showEvent.
    m_fitPending = stored == 0;
    if (isVisible())
        FitPending();
}

void TPreViewer::FitPending()
{
    if (!m_fitPending)
        return;
    // Cleared so that the fit happens once per Open; showing the window again keeps the zoom the
    // user has chosen since.
    m_fitPending = false;
    ForEachBox([](TPaperPreviewBox& box) { box.ZoomToFit(); });
}

void TPreViewer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The boxes get their geometry first, as ZoomToFit measures their viewports.
    LayoutBoxes();
    FitPending();
}

void TPreViewer::Close()
{
    if (m_settings) {
        // A fitted zoom has reached this field through TakeZoom, so it is stored too, and the next
        // Open with these settings starts at it instead of fitting.
        m_settings->PreviewDPI = DPI->value();
        StoreFromForm(*m_settings, *this);
    }
    m_document.reset();
    m_printing = nullptr;
}

void TPreViewer::ForEachBox(const std::function<void(TPaperPreviewBox&)>& apply)
{
    apply(*Boxes[0]);
    if (BothSides())
        apply(*Boxes[1]);
}

// Checks the source first, since reading it again may change the number of pages, and only then
// limits the page. With 3 pages left, 5 becomes 3; an empty document gives page 1, index 0.
void TPreViewer::ShowPage(int page)
{
    if (m_document->ReadSourceAgainIfChanged())
        ShowPageCount();
    const int32_t pages = m_document->GetPageCount();
    page = std::clamp(page, 1, std::max(1, pages));
    if (PageSelect->value() != page) {
        // Keeps setValue from calling ShowPage again through valueChanged.
        const QSignalBlocker quiet(PageSelect);
        PageSelect->setValue(page);
    }
    m_document->SetCurrentPage(page - 1);
    ShowPageGraphics();
    UpdateNavigator();
}

void TPreViewer::ShowPageCount()
{
    const int32_t pages = m_document->GetPageCount();
    PageCount->setText(QStringLiteral("/") + QString::number(pages));
    // A smaller range can lower the field's value, which would otherwise call ShowPage in the
    // middle of the update. Callers must therefore show the page themselves.
    const QSignalBlocker quiet(PageSelect);
    PageSelect->setRange(1, std::max(1, pages));
}

void TPreViewer::ShowPageGraphics()
{
    const TFloatPoint size = m_document->GetPageSize();
    // Printing only backs uses the first box for the back, as the second one is shown only for
    // double-sided printing.
    const bool backOnly = m_document->GetPrintingInfo().PrintSides == TPrintSides::Back;
    Boxes[0]->SetPage(m_document->GetPageGraphic(backOnly ? TPageSide::Back : TPageSide::Front), size);
    if (BothSides())
        Boxes[1]->SetPage(m_document->GetPageGraphic(TPageSide::Back), size);
}

void TPreViewer::UpdateNavigator()
{
    const int32_t pages = m_document->GetPageCount();
    const int page = PageSelect->value();
    const bool several = pages > 1;
    FirstBtn->setEnabled(several && page > 1);
    PriorBtn->setEnabled(several && page > 1);
    NextBtn->setEnabled(several && page < pages);
    LastBtn->setEnabled(several && page < pages);
}

void TPreViewer::TakeZoom(int dpi)
{
    {
        // The boxes are set directly below. The one that reported the zoom already has it, and its
        // SetZoom returns at once without scrolling home.
        const QSignalBlocker quiet(DPI);
        DPI->setValue(dpi);
    }
    ForEachBox([dpi](TPaperPreviewBox& box) { box.SetZoom(dpi); });
}

void TPreViewer::LayoutBoxes()
{
    const QRect area = MainPanel->rect();
    if (BothSides() && SideTabset->currentIndex() == BothTab) {
        const int half = area.width() / 2;
        Boxes[0]->setGeometry(0, 0, half, area.height());
        // The second box takes the remainder, so an odd width leaves no gap: 801 splits into 400
        // and 401.
        Boxes[1]->setGeometry(half, 0, area.width() - half, area.height());
        Boxes[0]->show();
        Boxes[1]->show();
        return;
    }
    // The selected tab counts only for double-sided documents. The tab bar may still stand on the
    // back from an earlier document, and a single-sided one has its page in box 0.
    const int shown = BothSides() && SideTabset->currentIndex() == BackTab ? 1 : 0;
    Boxes[shown]->setGeometry(area);
    Boxes[shown]->show();
    Boxes[1 - shown]->hide();
}

void TPreViewer::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutBoxes();
}

// Keys arrive here only when the focused control leaves them unhandled. Enter in the two number
// fields moves the focus on instead of going to QDialog, which would look for a default button to
// press.
void TPreViewer::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_PageUp) {
        focusNextPrevChild(false);
    } else if (event->key() == Qt::Key_PageDown) {
        focusNextPrevChild(true);
    } else if (enter && (PageSelect->hasFocus() || DPI->hasFocus())) {
        focusNextPrevChild(true);
    } else {
        QDialog::keyPressEvent(event);
    }
}

void TPreViewer::PrintThisPage()
{
    // The page printed is the one on show, of the file as it is now.
    if (m_document->ReadSourceAgainIfChanged()) {
        ShowPageCount();
        // ShowPageCount may have lowered the page number silently, so the page is shown again to
        // bring the document and the boxes into line with it.
        ShowPage(PageSelect->value());
    }
    TCurrentPrinter* printer = CurrentPrinter();
    // Without a printer, or when the paper is not confirmed, nothing is printed.
    if (!printer || !printer->ConfirmPaper(m_document->GetPageSize(), false))
        return;
    m_printing->Execute(std::make_shared<TOnePageDoc>(m_document));
}

void ShowPreview(const TPrintDocumentRef& document, I_PrintingDlg& printing, TEnvPreviewerExt* settings)
{
    TPreViewer preview;
    preview.Execute(document, printing, settings);
}

// --- TOnePageDoc

TOnePageDoc::TOnePageDoc(TPrintDocumentRef previewed) : TOnePageDoc(previewed, PrInfoManager().Create())
{
}

// The base class needs the settings before any member exists, so they come in as a parameter.
// Bases are built before members, so both parameters are still whole when the base reads them;
// moving the pointer afterwards leaves the settings object at the same address.
TOnePageDoc::TOnePageDoc(TPrintDocumentRef previewed, std::unique_ptr<TPrintingInfo> settings)
    : TSimplePrintDocument(*settings, previewed->GetPageSize(), 1),
      m_previewed(std::move(previewed)),
      m_ownSettings(std::move(settings))
{
    m_ownSettings->Assign(m_previewed->GetPrintingInfo());
    // Follows Assign, which would otherwise bring back the copy count of the previewed document.
    m_ownSettings->Copies = 1;
}

TOnePageDoc::~TOnePageDoc() = default;

std::shared_ptr<TGraphicsRecorder> TOnePageDoc::GetPageGraphic(TPageSide side)
{
    // No page number is kept here: the graphic comes from the page the previewed document has
    // current, so that page must stay current until printing has fetched it.
    return m_previewed->GetPageGraphic(side);
}
