#include "app/ui/LPMainForm.h"

#include "foundation/EnvironPreviewer.h"
#include "foundation/LBLEnviron.h"
#include "foundation/StartupConstants.h"
#include "foundation/ui/EnvironWindowPlacement.h"
#include "paper/EnvPaperExt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <QWheelEvent>

class TLPMainForm::TPanelText : public I_StatusPanel {
public:
    explicit TPanelText(QLabel* label) : m_label(label) {}
    void SetText(const AnsiString& text) override { m_label->setText(SjisToQString(text)); }

private:
    QLabel* m_label;
};

TLPMainForm::TLPMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("LPMainForm"));
    // The window appears from transparent once the command line has been handled.
    setWindowOpacity(0.0);
    setWindowTitle(SjisToQString(AppTitle));
    setCentralWidget(new QWidget(this));
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        statusBar()->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    m_panels[1]->setFixedWidth(200);
    m_mousePanel = std::make_unique<TPanelText>(m_panels[1]);
    MousePosition()->SetPanel(m_mousePanel.get());
    AppEnviron = std::make_unique<TLBLEnviron>();
    AppEnviron->AddExtension(std::make_unique<TEnvPreviewerExt>());
    AppEnviron->AddExtension(std::make_unique<TEnvPaperExt>());
    AppEnviron->Load();
    ApplyToForm(AppEnviron->MainSetting(), *this);

    SetWindowProcedure(std::make_unique<TV3WindowProcedure>());
    const TPoint minimum = WindowProcedure()->MinimumTrackSize();
    setMinimumSize(minimum.X, minimum.Y);
    // The drop hook comes last, once everything it reaches is there.
    SetAppMessage(std::make_unique<TV3AppMessage>());
}

TLPMainForm::~TLPMainForm()
{
    MousePosition()->SetPanel(nullptr);
}

QLabel* TLPMainForm::StatusPanel(int index) const
{
    return index >= 0 && index < 3 ? m_panels[index] : nullptr;
}

void TLPMainForm::UpdateMainWindow(int)
{
    const TSheetObject* sheet = GetCurrentSheet();
    const QString app = SjisToQString(AppName);
    setWindowTitle(sheet ? SjisToQString(sheet->GetTitle()) + QStringLiteral(" - ") + app : app);
}

void TLPMainForm::CloseMainWindow()
{
    close();
}

void TLPMainForm::BringMainWindowToFront()
{
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void TLPMainForm::RestoreMainWindow()
{
    if (isMinimized())
        showNormal();
    else if (!isVisible())
        show();
}

void TLPMainForm::SetMainWindowOpaque()
{
    setWindowOpacity(1.0);
}

bool TLPMainForm::IsModalDialogUp() const
{
    return QApplication::activeModalWidget() != nullptr;
}

void TLPMainForm::ActivateModalDialog()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void TLPMainForm::PostToMainWindow(std::function<void()> step)
{
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

void TLPMainForm::AcceptFileDrops()
{
    setAcceptDrops(true);
}

void TLPMainForm::StoreWindowPlacement()
{
    if (AppEnviron)
        StoreFromForm(AppEnviron->MainSetting(), *this);
}

void TLPMainForm::closeEvent(QCloseEvent* event)
{
    if (CloseQuery())
        event->accept();
    else
        event->ignore();
}

void TLPMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && WindowProcedure())
        WindowProcedure()->RetryPendingCommandLine();
}

void TLPMainForm::wheelEvent(QWheelEvent* event)
{
    if (WindowProcedure() && WindowProcedure()->HandleWheel(event->angleDelta().y()))
        event->accept();
    else
        QMainWindow::wheelEvent(event);
}

void TLPMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (AppMessage() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TLPMainForm::dropEvent(QDropEvent* event)
{
    if (!AppMessage())
        return;
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    event->acceptProposedAction();
    // Messages about the files come after the drop has finished.
    const QPoint point = event->position().toPoint();
    PostToMainWindow([this, files, point] {
        if (AppMessage())
            AppMessage()->HandleDropFiles(files, TDropTarget::MainWindow, {point.x(), point.y()});
    });
}
