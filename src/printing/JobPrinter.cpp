/*
 * Runs one print job at a time: BeginDoc starts it and makes the canvas over its painter, NewPage
 * goes on to the next page, and EndDoc or Abort closes it. The job pointer tells whether one is
 * running.
 */
#include "printing/JobPrinter.h"

#include "platform/Exceptions.h"

TJobPrinter::~TJobPrinter()
{
    Abort();
}

void TJobPrinter::BeginDoc()
{
    TPrintJobRequest request;
    request.Title = SjisToQString(Title);
    request.Copies = Copies;
    request.Collate = Collate;
    request.OutputFile = OutputFile;
    TPlatformPrinter& printer = PlatformPrinter();
    const QString name = printer.Name();
    // A printer without a name leaves the job null and so ends in the same exception as a refused
    // start.
    if (!name.isEmpty())
        m_job = PrinterBackend().StartJob(name, printer.Settings(), request);
    if (!m_job)
        throw Exception(Sjis("印刷を開始できません"));
    m_canvas = std::make_unique<TCanvas>(&m_job->Painter());
    // Barcodes and the like draw for the paper, not for the screen.
    m_canvas->SetOutputCanvas(true);
}

void TJobPrinter::NewPage()
{
    if (m_job && !m_job->NewPage())
        throw Exception(Sjis("印刷を続けられません"));
}

void TJobPrinter::EndDoc()
{
    if (!m_job)
        return;
    // The canvas draws through the job's painter, so it must go first.
    m_canvas.reset();
    const bool sent = m_job->Finish();
    const AnsiString why = sent ? AnsiString() : m_job->FailureReason();
    // The reason is fetched before this, and the job is dropped before the throw, so Printing() is
    // false afterwards.
    m_job.reset();
    if (!sent)
        throw Exception(Sjis("印刷データを送れませんでした") + (why.empty() ? AnsiString() : Sjis("（") + why + Sjis("）")));
}

void TJobPrinter::Abort()
{
    if (!m_job)
        return;
    m_canvas.reset();
    m_job->Abort();
    m_job.reset();
}

bool TJobPrinter::MakesCopies() const
{
    return PlatformPrinter().MakesCopies();
}

TPaperOrientation TJobPrinter::Orientation() const
{
    return PlatformPrinter().Orientation();
}
