#pragma once
// Runs a print job: walks the document's pages, copies and sides in the order the print
// settings ask for, asks before each change of side when wanted, reports progress and stops
// cleanly when the user cancels. It runs on the main thread; its progress calls let pending
// events through, which is how a cancel button reaches it.

#include "platform/Exceptions.h"
#include "printing/JobPrinter.h"
#include "printing/SimplePrintDocument.h"
#include "printing/PrintingStrategy.h"

#include <functional>
#include <memory>

// Ends a job without a message.
RM_DECLARE_EXCEPTION(EAbortPrint, Exception);

class TPrintCommander {
public:
    using TProgressEvent = std::function<void(TPrintCommander& sender, int32_t done, int32_t total)>;

    TPrintCommander() = default;
    virtual ~TPrintCommander() = default;
    TPrintCommander(const TPrintCommander&) = delete;
    TPrintCommander& operator=(const TPrintCommander&) = delete;

    // Prints the whole document: its page count, or 0 when the job failed (the error shown)
    // or was cancelled.
    int32_t RunPrintJob(const TPrintDocumentRef& document);
    // Asks whether to stop a running job; true when it stops (at its next progress call) or
    // none runs.
    bool QueryCancel();

    TProgressEvent OnPageProgress;
    TProgressEvent OnBitmapProgress;

    TJobPrinter& Printer() { return m_printer; }
    bool Running() const { return m_running; }
    I_PrintDocument& Document() { return *m_document; }

    // Strategies report each band and stop when this raises EAbortPrint.
    virtual void BitmapProgress(int32_t percent);

protected:
    virtual std::unique_ptr<TPrintingStrategy> CreateStrategy(TFloatPoint origin);
    virtual void SetNumCopies(int copies);
    virtual void PageProgress(int32_t done, int32_t total);

private:
    void RunCollated();
    void RunUncollated();
    void PrintSidePass(TPageSide side);
    void PrintBothSidesOfEachPage(const AnsiString& copyPrefix, bool askFirstFront);
    void PrintUncollatedPage(int32_t page);
    void PrintPage(int32_t page, TPageSide side);
    void PrintPageOnce(int32_t page, TPageSide side);
    void ConfirmSide(const AnsiString& text);
    void BeginJob();
    void EndJob();
    void AbortJob();
    void LetEventsThrough();
    void FinishJob();

    TJobPrinter m_printer;
    TPrintDocumentRef m_document;
    std::unique_ptr<TPrintingStrategy> m_strategy;
    bool m_firstPage = true;
    int32_t m_progressTotal = 0;
    int32_t m_pagesDone = 0;
    int32_t m_step = 1;
    // Times each page goes to the printer in a row: the uncollated copies of a printer that
    // makes none itself.
    int32_t m_pageRepeats = 1;
    bool m_running = false;
};
