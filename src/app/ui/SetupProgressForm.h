#pragma once
// The window shown while the first start copies the user's data folders.

#include "app/DataTreeCopy.h"

#include <QDialog>

class QProgressBar;

class TSetupProgressForm : public QDialog, public I_SetupProgress {
    Q_OBJECT
public:
    explicit TSetupProgressForm(QWidget* parent = nullptr);
    ~TSetupProgressForm() override;

    // Shown modeless with the hour-glass cursor; pending events are let through after each
    // step so that the window stays drawn.
    void Show() override;
    void Hide() override;
    void Begin(int maximum) override;
    void Step() override;

    QProgressBar* ProgressBar() const { return m_progressBar; }

private:
    QProgressBar* m_progressBar;
    bool m_waitCursor = false;
};
