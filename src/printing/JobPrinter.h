#pragma once
// The printer a job prints on: the process's printer with its settings, one spooler document
// at a time, drawn through an output canvas.

#include "platform/AnsiString.h"
#include "platform/Canvas.h"
#include "platform/PlatformPrinters.h"

#include <memory>

class TJobPrinter {
public:
    TJobPrinter() = default;
    ~TJobPrinter();
    TJobPrinter(const TJobPrinter&) = delete;
    TJobPrinter& operator=(const TJobPrinter&) = delete;

    // Take effect at the next BeginDoc.
    AnsiString Title;
    int Copies = 1;
    bool Collate = false;
    // Where a printer that writes files puts the job.
    QString OutputFile;
    // The job goes into one file, however many documents its sides make.
    bool ToFile() const { return !OutputFile.isEmpty(); }
    // Whether the printer makes the copies asked for with Copies.
    bool MakesCopies() const;

    // Raises Exception "印刷を開始できません" when the printer takes no job.
    void BeginDoc();
    // Raises Exception "印刷を続けられません" when the device refuses another page.
    void NewPage();
    // Sends the document; raises Exception "印刷データを送れませんでした" when it could not be,
    // with the system's reason after it in brackets when there is one.
    void EndDoc();
    void Abort();
    bool Printing() const { return m_job != nullptr; }

    // While printing: device pixels, (0, 0) at the printable area's corner.
    TCanvas& Canvas() { return *m_canvas; }
    int Resolution() const { return m_job ? m_job->Resolution() : 0; }
    TPaperOrientation Orientation() const;

private:
    std::unique_ptr<I_PrintJob> m_job;
    std::unique_ptr<TCanvas> m_canvas;
};
