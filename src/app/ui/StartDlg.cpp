/*
 * Runs the start dialog and the pop-up of recent files that belongs to it. RunStartDialog enables
 * the buttons, prepares the information page and then blocks until the dialog ends. Clicks on the
 * buttons, and the pop-up through its callback, all arrive in TStartDlg::ActionControl, which ends
 * the dialog once a design is open or the user leaves. The open pop-up is held in one shared
 * pointer behind PopupRef, so the free functions can close it from anywhere.
 */
#include "app/ui/StartDlg.h"

#include "app/MainControl.h"
#include "app/ui/AboutBox.h"
#include "app/ui/InfoPageView.h"
#include "app/ui/ThumbnailGrid.h"
#include "foundation/CanvasHelpers.h"
#include "foundation/FileHistory.h"
#include "foundation/PathUtils.h"
#include "foundation/ui/ModalDialog.h"
#include "paper/WebLinkManager.h"
#include "platform/ModelPath.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The one pop-up there is at a time.
QPointer<THistoryFilePopup>& PopupRef()
{
    // A QPointer turns null by itself if the pop-up is destroyed together with its dialog.
    static QPointer<THistoryFilePopup> popup;
    return popup;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setEnabled(false);  // until the dialog is filled
    return button;
}

// Brings the information folder up to date from the maker's server, when one is set. A
// failure is logged and the page shown as it is: the start must not end on it.
void RefreshInfoFolder(const QString& folder)
{
    try {
        TWebLinkManager manager;
        if (manager.PrepareHttpClient())
            manager.UpdateInfoFolder(PathToModel(folder));
    } catch (const std::exception& e) {
        qWarning().noquote() << "the information page was not brought up to date:" << QString::fromUtf8(e.what());
    }
}

// Each link is tested in turn, so this can be asked before the main control or its sheet list
// exists.
bool AnyDesignOpen()
{
    return TheMainControl && TheMainControl->OpenSheetList() && TheMainControl->OpenSheetList()->Count() > 0;
}

// 15 steps of 20 from transparent, opaque from the eighth on.
void FadeInMainWindow()
{
    TWaitCursorGuard wait;
    int value = 0;
    for (int step = 0; step < 15; ++step) {
        value += 20;
        // The seventh step sets 140; the eighth reaches 160, which is above 155 and becomes 255.
        // Without the jump, value would run on to 300, beyond the largest alpha.
        TheMainControl->SetMainWindowAlpha(value > 155 ? 255 : value);
    }
    TheMainControl->SetMainWindowOpaque();
    QApplication::processEvents();
}

} // namespace

// --- TStartDlg

TStartDlg::TStartDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StartDlg"));
    setWindowTitle(QStringLiteral("ペルマロ３"));
    auto* row = new QHBoxLayout(this);
    auto* page = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("お知らせ"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    page->addWidget(caption);
    m_browser = new TInfoPageView(this);
    m_browser->setObjectName(QStringLiteral("WebBrowser"));
    m_browser->setMinimumSize(420, 360);
    page->addWidget(m_browser, 1);
    auto* version = new QLabel(ProgramVersionText(), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    page->addWidget(version);
    row->addLayout(page, 1);

    auto* buttons = new QVBoxLayout;
    m_newBtn = Button(this, "NewBtn", "新規作成");
    m_openBtn = Button(this, "OpenFileAsBtn", "開く");
    m_historyBtn = Button(this, "HistoryBtn", "最近使ったファイル");
    m_exitBtn = Button(this, "ExitBtn", "終　了");
    for (QPushButton* button : {m_newBtn, m_openBtn, m_historyBtn}) {
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, button] { ActionControl(button); });
    }
    buttons->addStretch();
    buttons->addWidget(m_exitBtn);
    connect(m_exitBtn, &QPushButton::clicked, this, [this] { ActionControl(m_exitBtn); });
    row->addLayout(buttons);
}

TStartDlg::~TStartDlg()
{
    // The parent test leaves a pop-up alone that belongs to another dialog.
    if (CurrentHistoryPopup() && CurrentHistoryPopup()->parent() == this)
        CloseHistoryPopup();
}

void TStartDlg::EnableButtons()
{
    for (QPushButton* button : {m_newBtn, m_openBtn, m_historyBtn, m_exitBtn})
        button->setEnabled(true);
}

void TStartDlg::ActionControl(QObject* sender)
{
    // Any action closes the pop-up first. The result is remembered so that a click on the history
    // button while the pop-up is open only closes it and does not open it again.
    const bool popupWasOpen = CloseHistoryPopup();
    int result = QDialog::Accepted;
    if (sender == m_newBtn && TheMainControl)
        TheMainControl->NewSheet();
    else if (sender == m_openBtn && TheMainControl)
        TheMainControl->OpenDesignFile();
    else if (sender == m_exitBtn)
        result = QDialog::Rejected;
    else if (sender == m_historyBtn && !popupWasOpen)
        ShowHistoryPopup(this, m_historyBtn, [this] { ActionControl(nullptr); });
    // Judges by whether a design is open, not by what the commands return, so a cancelled file
    // dialog keeps this dialog up. The pop-up's callback passes nullptr, which matches no button,
    // and so comes straight to this test.
    if (result != QDialog::Rejected && !AnyDesignOpen())
        return;  // stays open until a design is there
    done(result);
}

// --- THistoryFilePopup

THistoryFilePopup::THistoryFilePopup(QDialog* dialog, QWidget* button, std::function<void()> callback)
    : QFrame(dialog), m_button(button), m_callback(std::move(callback))
{
    setObjectName(QStringLiteral("HistoryFilePopup"));
    setWindowTitle(QStringLiteral("最近使ったファイルを開く"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(new QLabel(windowTitle(), this));
    TThumbGridSpec spec;
    spec.Kind = TThumbGridKind::RecentDesigns;
    spec.Folder = QString::fromLatin1(FileHistoriesFolder);
    spec.Name = QStringLiteral("File");
    m_grid = MakeThumbnailGrid(spec, [this](I_ThumbnailGrid& grid) { ActionControl(grid); }, this);
    m_grid->SetSingleClickSelect(true);
    column->addWidget(m_grid->Widget(), 1);
    resize(340, 300);
}

THistoryFilePopup::~THistoryFilePopup() = default;

void THistoryFilePopup::PlaceBelowButton()
{
    // Right edges are aligned: with the button's right edge at 400 and a width of 340, the pop-up
    // starts at x 60. The button must lie inside the parent dialog, as mapTo requires an ancestor.
    const QPoint corner = m_button->mapTo(parentWidget(), QPoint(m_button->width(), m_button->height()));
    move(corner.x() - width(), corner.y());
}

void THistoryFilePopup::ActionControl(I_ThumbnailGrid& grid)
{
    // File name and callback are copied into locals before the pop-up is closed, so nothing after
    // that relies on its members.
    const QString file = grid.GetSelectedFileName();
    const std::function<void()> callback = m_callback;
    CloseHistoryPopup();
    if (!file.isEmpty() && TheMainControl) {
        TWaitCursorGuard wait;
        TheMainControl->OpenSheetFile(PathToModel(file));
        TheMainControl->UpdateMainWindow(0);
    }
    // Called even when no file was chosen or opening failed; the dialog decides for itself whether
    // to end.
    if (callback)
        callback();
}

// --- functions

void PrepareStartPage(TStartDlg& dialog)
{
    // Has to run after EnableButtons, which would switch this button on again even with an empty
    // history.
    dialog.HistoryBtn()->setEnabled(!LoadFileHistory().empty());
    const QString folder = ModelPathToQString(PathCombine(UserDataRoot(), "vrinfo"));
    const QString page = folder + QStringLiteral("/index.html");
    TInfoPageView* view = dialog.WebBrowser();
    const bool present = QFileInfo(page).isFile();
    view->setEnabled(present);
    // Without a local index.html the view stays disabled and no update is tried. Otherwise the
    // folder is refreshed before the page is loaded, so that new content is shown at once.
    if (present) {
        RefreshInfoFolder(folder);
        view->SetFolder(folder);
        view->ShowPage(page);
    }
}

void ShowHistoryPopup(QDialog* dialog, QWidget* button, std::function<void()> callback)
{
    // Acts as a toggle: if a pop-up is open, this call only closes it and its own callback is
    // dropped.
    if (CloseHistoryPopup())
        return;
    auto* popup = new THistoryFilePopup(dialog, button, std::move(callback));
    PopupRef() = popup;
    popup->PlaceBelowButton();
    popup->show();
    popup->raise();
    dialog->setFocus();
}

bool CloseHistoryPopup()
{
    THistoryFilePopup* popup = PopupRef();
    if (!popup)
        return false;
    // Cleared by hand because deleteLater keeps the object alive for a while, and the QPointer
    // would still point to it. A second call in that time now returns false.
    PopupRef() = nullptr;
    popup->hide();
    // It may be closing from inside its own grid's handler.
    popup->deleteLater();
    return true;
}

THistoryFilePopup* CurrentHistoryPopup()
{
    return PopupRef();
}

bool RunStartDialog()
{
    TStartDlg dialog;
    dialog.EnableButtons();
    PrepareStartPage(dialog);
    dialog.NewBtn()->setFocus();
    const bool opened = ExecuteModal(dialog) == QDialog::Accepted;
    // Covers endings that do not pass through ActionControl, such as the Escape key.
    CloseHistoryPopup();
    // FadeInMainWindow uses TheMainControl without a test of its own, so the check belongs here.
    if (opened && TheMainControl)
        FadeInMainWindow();
    return opened;
}
