/*
 * Shows a small modeless window with a progress bar while a long job runs on the same thread. The
 * expected order is Show, Begin with the step count, Step for each unit, then Hide. m_waitCursor
 * records whether this form has pushed an override cursor, so that each push is popped once.
 */
#include "app/ui/SetupProgressForm.h"

#include "foundation/ui/BasicForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TSetupProgressForm::TSetupProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_progressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("SetupProgressForm"));
    SetStandardFormFont(this);
    setWindowTitle(QStringLiteral("初期化しています…"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ただ今、初期設定を行っています。しばらくお待ち下さい。"), this));
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    // A range of 0 to 0 makes Qt draw a busy bar until Begin knows the count.
    m_progressBar->setRange(0, 0);
    m_progressBar->setValue(0);
    layout->addWidget(m_progressBar);
    setModal(false);
}

TSetupProgressForm::~TSetupProgressForm()
{
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

void TSetupProgressForm::Show()
{
    if (!m_waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_waitCursor = true;
    }
    show();
    QApplication::processEvents();
}

void TSetupProgressForm::Hide()
{
    hide();
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
    QApplication::processEvents();
}

void TSetupProgressForm::Begin(int maximum)
{
    // At least 1, because Begin(0) would otherwise bring the busy bar back.
    m_progressBar->setRange(0, std::max(1, maximum));
    m_progressBar->setValue(0);
    QApplication::processEvents();
}

void TSetupProgressForm::Step()
{
    m_progressBar->setValue(std::min(m_progressBar->maximum(), m_progressBar->value() + 1));
    QApplication::processEvents();
}
