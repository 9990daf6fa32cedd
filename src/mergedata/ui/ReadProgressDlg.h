#pragma once
// "差込ファイルを読み込み中": a long read of merge data, shown once it has taken a moment, with
// a button that stops it. Meanwhile the program's windows paint but take no input.

#include "mergedata/ReadProgress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

class TReadProgressDlg final : public I_ReadProgressWindow {
public:
    // How long a read goes before the dialog shows.
    static constexpr int ShowAfterMs = 400;

    void BeginRead(const AnsiString& name, uint64_t total) override;
    bool ShowRead(uint64_t done) override;
    void EndRead() override;

    // The dialog while it is shown (for tests).
    QProgressDialog* Dialog() const { return m_dialog; }

private:
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_started;
    AnsiString m_name;
    uint64_t m_total = 0;
};

// The window the program installs (SetReadProgressWindow).
TReadProgressDlg& ProgramReadProgressWindow();
