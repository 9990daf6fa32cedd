#include "mergedata/ui/ReadProgressDlg.h"

#include "foundation/ui/BasicForm.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

constexpr int kSteps = 1000;

} // namespace

void TReadProgressDlg::BeginRead(const AnsiString& name, uint64_t total)
{
    m_name = name;
    m_total = total;
    m_started.start();
}

bool TReadProgressDlg::ShowRead(uint64_t done)
{
    if (!m_dialog && m_started.elapsed() >= ShowAfterMs) {
        m_dialog = new QProgressDialog(QStringLiteral("「%1」を読み込んでいます").arg(SjisToQString(m_name)),
                                       QStringLiteral("中止"), 0, kSteps, QApplication::activeWindow());
        SetStandardFormFont(m_dialog);
        m_dialog->setWindowTitle(QStringLiteral("差込ファイルを読み込み中"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoReset(false);
        m_dialog->show();
    }
    if (!m_dialog) {
        // The read holds the event loop: the windows paint meanwhile, input waits.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    }
    if (m_total == 0)
        m_dialog->setRange(0, 0); // how far it is is not known: the bar only moves
    else
        m_dialog->setValue(static_cast<int>(std::min(done, m_total) * kSteps / m_total));
    // The dialog is modal: only its button takes input.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

void TReadProgressDlg::EndRead()
{
    delete m_dialog;
}

TReadProgressDlg& ProgramReadProgressWindow()
{
    static TReadProgressDlg window;
    return window;
}
