/*
 * Drives one print job from start to end on a printer object it owns. RunPrintJob picks a
 * strategy, then a collated or an uncollated loop settles the order of copies, pages and sides;
 * both end in PrintPageOnce, which gets one recorded side from the document and hands it to the
 * strategy. Each page reports progress and lets pending events through, and a cancel noticed there
 * travels up as EAbortPrint. The loops share the first-page flag and the page counters, so
 * BeginJob has to come before the first page.
 */
#include "printing/PrintCommander.h"

#include "foundation/StartupConstants.h"
#include "platform/MessageService.h"
#include "printing/PrintingInfo.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

AnsiString Formatted(const char* format, const AnsiString& prefix, int32_t n)
{
    // Formats of a few bytes with one %s (Shift-JIS) and one %d.
    char buffer[256];
    // Longer text is cut at 255 bytes and still ends in a null byte.
    std::snprintf(buffer, sizeof buffer, format, prefix.c_str(), n);
    return buffer;
}

// Opens a question with the copy it is about: empty for a single copy, while copy 2 of 3 puts the
// 2 in place of %d.
AnsiString CopyPrefix(int32_t copies, int32_t copy)
{
    if (copies == 1)
        return {};
    return Formatted(Sjis("%s部%dの").c_str(), {}, copy);
}

} // namespace

int32_t TPrintCommander::RunPrintJob(const TPrintDocumentRef& document)
{
    m_document = document;
    TPrintingInfo& settings = m_document->GetPrintingInfo();
    // Read up front, because FinishJob lets go of the document before the result is returned.
    int32_t result = m_document->GetPageCount();
    try {
        // The adjustments are kept in hundredths: a value of 250 moves the origin by 2.5.
        m_strategy = CreateStrategy({settings.HorzAdjust.Value / 100.0f, settings.VertAdjust.Value / 100.0f});
        m_firstPage = true;
        // Counts printed sides over all copies, with a copy count below 1 taken as 1: 3 pages in 2
        // copies on both sides give 3 * 2 * 2 = 12.
        m_progressTotal = m_document->GetPageCount() * std::max<int32_t>(1, settings.Copies);
        if (settings.PrintSides == TPrintSides::Both)
            m_progressTotal *= 2;
        m_pagesDone = 0;
        m_printer.Title = AppTitle;
        if (settings.Collate)
            RunCollated();
        else
            RunUncollated();
    } catch (const Exception& e) {
        // Dropped before the message box opens, so that no half-done spooler document waits for
        // the user's answer.
        AbortJob();
        if (!dynamic_cast<const EAbortPrint*>(&e))
            MessageService().Show(e.Message(), TMsgIcon::None, TMsgButtons::Ok);
        // Failure and cancel both give 0; only the message tells them apart.
        result = 0;
    } catch (...) {
        // Anything that is not an Exception belongs to the caller, but the document and the
        // strategy are released first.
        FinishJob();
        throw;
    }
    FinishJob();
    return result;
}

void TPrintCommander::FinishJob()
{
    // The loops end their spooler documents; one still open here was left by an error that
    // is passing on, and is dropped rather than sent half done.
    AbortJob();
    m_strategy.reset();
    m_document.reset();
    // The copies an uncollated job gave the driver must not carry over to the next job.
    SetNumCopies(1);
}

std::unique_ptr<TPrintingStrategy> TPrintCommander::CreateStrategy(TFloatPoint origin)
{
    const TPrintingInfo& settings = m_document->GetPrintingInfo();
    // Turning the page upside down is done by the bitmap strategies, so VertReverse leads there
    // even when ViaBitmap is off. Mirroring wins over the plain bitmap when both are set.
    if (!settings.Mirror && !settings.ViaBitmap && !settings.VertReverse)
        return std::make_unique<TNormalPrintingStrategy>(*this, origin);
    std::unique_ptr<TBitmapPrintingStrategy> strategy;
    if (settings.Mirror)
        strategy = std::make_unique<TMirrorPrintingStrategy>(*this, origin, m_document->GetPageSize());
    else
        strategy = std::make_unique<TBitmapPrintingStrategy>(*this, origin, m_document->GetPageSize());
    strategy->UpsideDown = settings.VertReverse;
    return strategy;
}

void TPrintCommander::SetNumCopies(int copies)
{
    m_printer.Copies = copies;
    // The driver never collates: RunCollated walks the whole document once for each copy, and an
    // uncollated job wants its equal pages together.
    m_printer.Collate = false;
}

// Makes the copies itself, one full walk of the pages after another, so the driver is told 1 copy
// and each page is sent once per walk.
void TPrintCommander::RunCollated()
{
    const TPrintingInfo& settings = m_document->GetPrintingInfo();
    const int32_t copies = std::max<int32_t>(1, settings.Copies);
    SetNumCopies(1);
    m_step = 1;
    m_pageRepeats = 1;
    BeginJob();
    for (int32_t c = 1; c <= copies; ++c) {
        const AnsiString prefix = CopyPrefix(copies, c);
        const bool ask = settings.ConfirmSides;
        if (settings.PrintSides == TPrintSides::Back) {
            PrintSidePass(TPageSide::Back);
        } else if (settings.PrintSides != TPrintSides::Both) {
            PrintSidePass(TPageSide::Front);
        } else if (settings.SidesInPasses) {
            // The very first front needs no question, as the job has just been started; from the
            // second copy on, the paper has to be changed back from the backs.
            if (c > 1 && ask)
                ConfirmSide(prefix + Sjis("オモテ面"));
            PrintSidePass(TPageSide::Front);
            if (ask)
                ConfirmSide(prefix + Sjis("ウラ面"));
            PrintSidePass(TPageSide::Back);
        } else {
            PrintBothSidesOfEachPage(prefix, c > 1 && ask);
        }
    }
    EndJob();
}

// Fronts and backs page by page, always forward.
void TPrintCommander::PrintBothSidesOfEachPage(const AnsiString& copyPrefix, bool askFirstFront)
{
    const bool ask = m_document->GetPrintingInfo().ConfirmSides;
    if (askFirstFront)
        ConfirmSide(Formatted(Sjis("%sページ1 オモテ面").c_str(), copyPrefix, 1));
    const int32_t n = m_document->GetPageCount();
    for (int32_t p = 1; p <= n; ++p) {
        if (p > 1 && ask)
            ConfirmSide(Formatted(Sjis("%sページ%d オモテ面").c_str(), copyPrefix, p));
        PrintPage(p, TPageSide::Front);
        if (ask)
            ConfirmSide(Formatted(Sjis("%sページ%d ウラ面").c_str(), copyPrefix, p));
        PrintPage(p, TPageSide::Back);
    }
}

// Keeps the copies of a page together. Where the driver makes no copies, the pages are repeated
// here: 3 copies of 2 pages go out as 1, 1, 1, 2, 2, 2.
void TPrintCommander::RunUncollated()
{
    const TPrintingInfo& settings = m_document->GetPrintingInfo();
    const int32_t copies = std::max<int32_t>(1, settings.Copies);
    const bool driverCopies = m_printer.MakesCopies();
    SetNumCopies(driverCopies ? copies : 1);
    m_step = 1;
    // Either the driver multiplies the pages or this count does; setting both to 3 would print 9
    // copies.
    m_pageRepeats = driverCopies ? 1 : copies;
    BeginJob();
    const int32_t n = m_document->GetPageCount();
    if (settings.PrintSides == TPrintSides::Both && settings.SidesInPasses) {
        // From the last sheet the whole order turns round: backs from the last page to the first,
        // then fronts in the same descending order.
        const bool reverse = settings.FromLastSheet;
        PrintSidePass(reverse ? TPageSide::Back : TPageSide::Front);
        if (settings.ConfirmSides)
            ConfirmSide(Sjis(reverse ? "オモテ面" : "ウラ面"));
        PrintSidePass(reverse ? TPageSide::Front : TPageSide::Back);
    } else if (settings.FromLastSheet) {
        for (int32_t p = n; p >= 1; --p)
            PrintUncollatedPage(p);
    } else {
        for (int32_t p = 1; p <= n; ++p)
            PrintUncollatedPage(p);
    }
    EndJob();
}

// Prints the side or sides of one page, with all its repeats. With both sides, a question comes
// before each side except the first one of the job. From the last sheet with 2 pages the order is
// back 2, front 2, back 1, front 1, and only back 2 goes unasked.
void TPrintCommander::PrintUncollatedPage(int32_t p)
{
    const TPrintingInfo& settings = m_document->GetPrintingInfo();
    const int32_t n = m_document->GetPageCount();
    if (settings.PrintSides == TPrintSides::Back) {
        PrintPage(p, TPageSide::Back);
        return;
    }
    if (settings.PrintSides != TPrintSides::Both) {
        PrintPage(p, TPageSide::Front);
        return;
    }
    // A single-page document is asked about by side alone, without a page number.
    const AnsiString prefix = n == 1 ? AnsiString() : Formatted(Sjis("%sページ%d ").c_str(), {}, p);
    const bool ask = settings.ConfirmSides;
    if (!settings.FromLastSheet) {
        if (p > 1 && ask)
            ConfirmSide(prefix + Sjis("オモテ面"));
        PrintPage(p, TPageSide::Front);
        if (ask)
            ConfirmSide(prefix + Sjis("ウラ面"));
        PrintPage(p, TPageSide::Back);
    } else {
        // Page n is the first one printed in this direction, so its back is the side that needs no
        // question.
        if (p < n && ask)
            ConfirmSide(prefix + Sjis("ウラ面"));
        PrintPage(p, TPageSide::Back);
        if (ask)
            ConfirmSide(prefix + Sjis("オモテ面"));
        PrintPage(p, TPageSide::Front);
    }
}

void TPrintCommander::PrintSidePass(TPageSide side)
{
    const int32_t n = m_document->GetPageCount();
    if (m_document->GetPrintingInfo().FromLastSheet) {
        for (int32_t p = n; p >= 1; --p)
            PrintPage(p, side);
    } else {
        for (int32_t p = 1; p <= n; ++p)
            PrintPage(p, side);
    }
}

// All repeats of one side come before its other side, so a question between sides covers the whole
// stack of copies.
void TPrintCommander::PrintPage(int32_t page, TPageSide side)
{
    for (int32_t r = 0; r < m_pageRepeats; ++r)
        PrintPageOnce(page, side);
}

void TPrintCommander::PrintPageOnce(int32_t page, TPageSide side)
{
    // Remembered before the flag is cleared, since the strategy has to know whether this page
    // opens a spooler document. BeginDoc already provides the first page; NewPage is for those
    // after it.
    const bool first = m_firstPage;
    if (!m_firstPage)
        m_printer.NewPage();
    m_firstPage = false;
    // Reported before the page is recorded as well as after it is printed, so a cancel can take
    // effect before the work on a page begins.
    PageProgress(m_pagesDone, m_progressTotal);
    // Pages count from 1 in the loops and from 0 in the document and the strategy: page 1 is index
    // 0.
    m_document->SetCurrentPage(page - 1);
    const std::shared_ptr<TGraphicsRecorder> graphic = m_document->GetPageGraphic(side);
    // A page recorded while its merge file was written could hold records of both files.
    if (!m_document->SourceAsRead())
        throw Exception(Sjis("印刷中に差込ファイルが書き換えられたため、印刷を中止しました。\r"
                             "もう一度印刷してください。"));
    m_strategy->PrintPage(*graphic, page - 1, first);
    m_pagesDone += m_step;
    PageProgress(m_pagesDone, m_progressTotal);
}

// Each confirmed side becomes a spooler document of its own. A job into a file stays one file
// (a second document would write over the first): the question still comes between the sides,
// and a cancel keeps the sides printed before it, as the spooler keeps theirs.
void TPrintCommander::ConfirmSide(const AnsiString& text)
{
    const bool oneFile = m_printer.ToFile();
    // Ended before the question, so the sides already printed go out while the user turns the
    // paper.
    if (!oneFile)
        EndJob();
    const TMsgResult answer =
        AskConfirmation(text + "\r" + Sjis("を印刷します。よろしいですか？"), TMsgButtons::OkCancel);
    if (answer != TMsgResult::Ok) {
        if (oneFile)
            EndJob();
        throw EAbortPrint(Sjis("印刷を中止しました"));
    }
    if (!oneFile) {
        BeginJob();
        // The new spooler document brings its own first page; without this, NewPage would put an
        // empty one before it.
        m_firstPage = true;
    }
}

void TPrintCommander::BeginJob()
{
    // Opens a document only when none is open, and marks the job as running, which
    // LetEventsThrough needs in order not to stop it.
    if (!m_printer.Printing())
        m_printer.BeginDoc();
    m_running = true;
}

void TPrintCommander::EndJob()
{
    m_printer.EndDoc();
}

void TPrintCommander::AbortJob()
{
    m_printer.Abort();
}

void TPrintCommander::LetEventsThrough()
{
    // A click on cancel is handled inside this call and may clear m_running through QueryCancel,
    // so the flag is tested only afterwards.
    QCoreApplication::processEvents();
    if (!m_running)
        throw EAbortPrint(Sjis("印刷を中止しました"));
}

void TPrintCommander::PageProgress(int32_t done, int32_t total)
{
    if (OnPageProgress)
        OnPageProgress(*this, done, total);
    LetEventsThrough();
}

// Called by the strategies while they draw a page, with the total fixed at 100; a cancel leaves
// through the strategy as EAbortPrint.
void TPrintCommander::BitmapProgress(int32_t percent)
{
    if (OnBitmapProgress)
        OnBitmapProgress(*this, percent, 100);
    LetEventsThrough();
}

bool TPrintCommander::QueryCancel()
{
    if (!m_printer.Printing() || !m_running)
        return true;
    if (AskConfirmation(Sjis("印刷を中止しますか?"), TMsgButtons::YesNo) == TMsgResult::No)
        return false;
    // Only the flag is cleared here, as this runs inside an event handler; the exception is raised
    // by the job's own next progress call. Any answer but No counts as a stop.
    m_running = false;
    return true;
}
