/*
 * Shows a notice while a query runs and blocks the program's other windows by disabling them.
 * Calls to ShowQuerying and HideQuerying must pair up: the outermost pair does the work, inner
 * ones move a counter.
 */
#include "mergedata/ui/QueryingDlg.h"

#include "foundation/ui/BasicForm.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

TQueryingDlg::TQueryingDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("問合せ実行中"));
    SetStandardFormFont(this);
    auto* panel = new QLabel(QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽに対する問合せを実行中です"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMargin(12);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    setModal(false);
    setFixedSize(sizeHint());
}

void TQueryingDlg::ShowQuerying()
{
    if (m_depth++ > 0)
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Windows that are already disabled are not recorded, so HideQuerying will not enable them
        // by mistake.
        if (window == this || !window->isWindow() || !window->isEnabled())
            continue;
        window->setEnabled(false);
        m_disabled.emplace_back(window);
    }
    show();
    raise();
    // The query blocks the event loop: paint now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TQueryingDlg::HideQuerying()
{
    // A surplus call is ignored. After two shows, the first hide takes the depth from 2 to 1 and
    // leaves the notice up.
    if (m_depth == 0 || --m_depth > 0)
        return;
    for (const QPointer<QWidget>& window : m_disabled)
        if (window)
            window->setEnabled(true);
    m_disabled.clear();
    hide();
}

TQueryingDlg& GetQueryingDlg()
{
    // The pointer turns null when the dialog is deleted, so a later call makes a new one.
    static QPointer<TQueryingDlg> dialog;
    if (!dialog) {
        dialog = new TQueryingDlg;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
    }
    return *dialog;
}

I_QueryingWindow& ProgramQueryingWindow()
{
    // Forwards each call, so handing out the interface creates no widget yet.
    class TOnFirstUse final : public I_QueryingWindow {
    public:
        void ShowQuerying() override { GetQueryingDlg().ShowQuerying(); }
        void HideQuerying() override { GetQueryingDlg().HideQuerying(); }
    };
    static TOnFirstUse window;
    return window;
}
