#pragma once
// "問合せ実行中": shown while a composed query runs; the program's other windows take no
// input meanwhile.

#include "mergedata/QueryingWindow.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class TQueryingDlg : public QDialog, public I_QueryingWindow {
    Q_OBJECT
public:
    explicit TQueryingDlg(QWidget* parent = nullptr);

    // Disables every other enabled window, remembering which, shows itself without being
    // modal and lets it paint. Nested calls only count.
    void ShowQuerying() override;
    // Re-enables the windows it disabled, and no others, then closes.
    void HideQuerying() override;

private:
    std::vector<QPointer<QWidget>> m_disabled;
    int m_depth = 0;
};

// The program's one querying window, made on first use.
TQueryingDlg& GetQueryingDlg();
// The window the program installs (SetQueryingWindow): it makes the dialog when first shown.
I_QueryingWindow& ProgramQueryingWindow();
