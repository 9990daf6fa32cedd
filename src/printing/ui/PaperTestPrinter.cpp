/*
 * Confirms paper and prints one drawn page for the paper editors, reporting a missing printer or a
 * failed job to the user and answering false.
 */
#include "printing/ui/PaperTestPrinter.h"

#include "platform/MessageService.h"
#include "printing/JobPrinter.h"
#include "printing/PrinterControl.h"
#include "printing/ui/PrintFileChooser.h"

#include <QApplication>

bool TPaperTestPrinter::ConfirmPaper(double widthMM, double heightMM)
{
    TCurrentPrinter* printer = CurrentPrinter();
    if (!printer) {
        ShowError(Sjis("プリンタがありません"));
        return false;
    }
    return printer->ConfirmPaper(TFloatPoint{static_cast<float>(widthMM), static_cast<float>(heightMM)}, false);
}

bool TPaperTestPrinter::PrintPage(const AnsiString& title, const std::function<void(TCanvas&)>& draw)
{
    TJobPrinter job;
    job.Title = title;
    if (PlatformPrinter().WritesFile()) {
        job.OutputFile = AskPrintFile(QApplication::activeWindow(), SjisToQString(title));
        // Cancelling the file question ends here, before a job has begun.
        if (job.OutputFile.isEmpty())
            return false;
    }
    // The draw callback runs inside the try as well, so an Exception it throws is shown like one
    // from the job itself.
    try {
        job.BeginDoc();
        draw(job.Canvas());
        job.EndDoc();
    } catch (const Exception& e) {
        ShowError(e.Message());
        return false;
    }
    return true;
}

void TPaperTestPrinter::ShowSetupDialog()
{
    PrinterControl().ShowSetupDialog();
}
