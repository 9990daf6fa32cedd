#pragma once
// The modal progress window of a print job: pages and copies, the share of pages printed, the
// band progress of one page for bitmap output, and a cancel button that reaches the job.

#include "foundation/StepProgress.h"
#include "printing/PrintCommander.h"
#include "printing/PrintingDlgInterface.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

class TPrintingDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrintingDlg(QWidget* parent = nullptr);
    ~TPrintingDlg() override;

    // Replaces the commander (the old one is freed) and takes its progress.
    void SetCommander(std::unique_ptr<TPrintCommander> commander);
    TPrintCommander& Commander() { return *m_commander; }

    // Shows the window, runs the job once it is shown, and closes it: the job's result.
    int32_t Run(const TPrintDocumentRef& document);

    QProgressBar* PaperGauge;
    QProgressBar* BitmapGauge;
    QLabel* BitmapLabel;
    QLabel* NumberPagesLabel;
    QLabel* NumberCopiesLabel;
    QLabel* PaperPanel;
    QPushButton* CancelBtn;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape asks like the cancel button.
    void reject() override;

private:
    void RunJob();
    void ShowPageProgress(int32_t done, int32_t total);

    std::unique_ptr<TPrintCommander> m_commander;
    TPrintDocumentRef m_document;
    int32_t m_result = 0;
    bool m_jobDone = false;
    TProgressPacer m_pacer;
};

class TPrintingDlgInterface : public I_PrintingDlg {
public:
    // Makes the commander of each job; none: the standard one.
    std::function<std::unique_ptr<TPrintCommander>()> CommanderClass;
    // For a printer that writes files: the name the file chooser proposes (no extension).
    QString FileTitle;

    // On a printer that writes files the user names the file first; cancelling there prints
    // nothing and answers 0.
    int32_t Execute(const TPrintDocumentRef& document) override;
};
