/*
 * Runs a print job behind a modal progress window. Execute settles the output file, gives the
 * dialog its commander and calls Run, which fills the labels, queues RunJob and enters the event
 * loop. RunJob works inside that loop while the commander's callbacks move the gauges. Cancelling
 * goes through the commander, and m_jobDone tells closeEvent and reject whether there is still a
 * job to ask about.
 */
#include "printing/ui/PrintingDlg.h"

#include "platform/PlatformPrinters.h"
#include "printing/PrintingInfo.h"
#include "printing/ui/PrintFileChooser.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QProgressBar* Gauge(QWidget* parent)
{
    auto* gauge = new QProgressBar(parent);
    gauge->setRange(0, 100);
    gauge->setValue(0);
    return gauge;
}

} // namespace

TPrintingDlg::TPrintingDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Text("印刷実行中"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Text("印刷中"), this), 0, 0);
    PaperPanel = new QLabel(this);
    PaperPanel->setObjectName(QStringLiteral("PaperPanel"));
    PaperPanel->setFrameShape(QFrame::Panel);
    PaperPanel->setFrameShadow(QFrame::Sunken);
    PaperPanel->setAlignment(Qt::AlignCenter);
    grid->addWidget(PaperPanel, 0, 1);
    NumberPagesLabel = new QLabel(this);
    NumberCopiesLabel = new QLabel(this);
    grid->addWidget(NumberPagesLabel, 1, 0);
    grid->addWidget(NumberCopiesLabel, 1, 1);
    grid->addWidget(new QLabel(Text("進捗率"), this), 2, 0);
    PaperGauge = Gauge(this);
    grid->addWidget(PaperGauge, 2, 1);
    BitmapLabel = new QLabel(Text("ﾋﾞｯﾄﾏｯﾌﾟ処理進捗率"), this);
    BitmapGauge = Gauge(this);
    grid->addWidget(BitmapLabel, 3, 0);
    grid->addWidget(BitmapGauge, 3, 1);
    CancelBtn = new QPushButton(Text("ｷｬﾝｾﾙ"), this);
    grid->addWidget(CancelBtn, 4, 0, 1, 2, Qt::AlignCenter);
    // Reads m_commander at each click, so the button also reaches a commander set later.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { m_commander->QueryCancel(); });
    SetCommander(std::make_unique<TPrintCommander>());
}

TPrintingDlg::~TPrintingDlg() = default;

void TPrintingDlg::SetCommander(std::unique_ptr<TPrintCommander> commander)
{
    m_commander = std::move(commander);
    m_commander->OnPageProgress = [this](TPrintCommander&, int32_t done, int32_t total) {
        ShowPageProgress(done, total);
    };
    m_commander->OnBitmapProgress = [this](TPrintCommander&, int32_t percent, int32_t) {
        BitmapGauge->setValue(percent);
    };
}

int32_t TPrintingDlg::Run(const TPrintDocumentRef& document)
{
    const TPrintingInfo& settings = document->GetPrintingInfo();
    // Either setting alone brings up the second gauge.
    const bool bitmap = settings.Mirror || settings.ViaBitmap;
    BitmapLabel->setVisible(bitmap);
    BitmapGauge->setVisible(bitmap);
    NumberPagesLabel->setText(Text("ページ数: %1").arg(document->GetPageCount()));
    NumberCopiesLabel->setText(Text("　　部数: %1").arg(settings.Copies));
    // Kept in a member because the queued RunJob takes no argument; exec cannot return while
    // RunJob runs in its loop, so the reset below does not cut into the job.
    m_document = document;
    m_jobDone = false;
    m_pacer = TProgressPacer();
    // The job starts once the window is up and its event loop runs.
    QMetaObject::invokeMethod(this, &TPrintingDlg::RunJob, Qt::QueuedConnection);
    exec();
    m_document.reset();
    return m_result;
}

void TPrintingDlg::RunJob()
{
    m_result = m_commander->RunPrintJob(m_document);
    // Set before accept, so closing no longer asks the commander.
    m_jobDone = true;
    accept();
}

void TPrintingDlg::ShowPageProgress(int32_t done, int32_t total)
{
    // A total of 0 would be a division by zero below.
    if (total <= 0)
        return;
    // The values follow every page; the window repaints them a few times a second, since a
    // repaint can take longer than a page. The job lets the events through after each page,
    // so a repaint asked for is done before the next page turns updates off again.
    const bool repaint = m_pacer.Due(done >= total);
    PaperGauge->setUpdatesEnabled(repaint);
    PaperPanel->setUpdatesEnabled(repaint);
    // After page 1 of 3 the gauge stands at 33 and the panel at "2 / 3"; after page 3 the gauge is
    // at 100 and min holds the panel at "3 / 3".
    PaperGauge->setValue(static_cast<int>(std::lround(100.0 * done / total)));
    PaperPanel->setText(QStringLiteral("%1 / %2").arg(std::min(done + 1, total)).arg(total));
}

void TPrintingDlg::closeEvent(QCloseEvent* event)
{
    // During a job the window closes only if QueryCancel answers true.
    if (m_jobDone || m_commander->QueryCancel())
        event->accept();
    else
        event->ignore();
}

void TPrintingDlg::reject()
{
    // Here the answer of QueryCancel is not used: the window stays until RunJob accepts.
    if (m_jobDone)
        QDialog::reject();
    else
        m_commander->QueryCancel();
}

int32_t TPrintingDlgInterface::Execute(const TPrintDocumentRef& document)
{
    QString file;
    if (PlatformPrinter().WritesFile()) {
        file = AskPrintFile(QApplication::activeWindow(), FileTitle);
        if (file.isEmpty())
            return 0;
    }
    TPrintingDlg dialog;
    // Comes before OutputFile is set, since SetCommander frees the old commander and its printer
    // settings with it.
    if (CommanderClass)
        dialog.SetCommander(CommanderClass());
    dialog.Commander().Printer().OutputFile = file;
    return dialog.Run(document);
}
