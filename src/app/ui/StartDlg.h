#pragma once
// The dialog of a start without files: a new design, a design from the design file dialog,
// a recent design from a pop-up of thumbnails, or leaving the program; beside them the local
// information page. It ends only with a design open or when the user leaves.

#include <QDialog>
#include <QFrame>
#include <functional>

class I_ThumbnailGrid;
class QLabel;
class QPushButton;
class TInfoPageView;

class TStartDlg : public QDialog {
    Q_OBJECT
public:
    explicit TStartDlg(QWidget* parent = nullptr);
    ~TStartDlg() override;

    QPushButton* NewBtn() const { return m_newBtn; }
    QPushButton* OpenFileAsBtn() const { return m_openBtn; }
    QPushButton* HistoryBtn() const { return m_historyBtn; }
    QPushButton* ExitBtn() const { return m_exitBtn; }
    TInfoPageView* WebBrowser() const { return m_browser; }
    void EnableButtons();

    // The handler of the four buttons and of the recent-files pop-up (sender nullptr).
    void ActionControl(QObject* sender);

private:
    QPushButton* m_newBtn = nullptr;
    QPushButton* m_openBtn = nullptr;
    QPushButton* m_historyBtn = nullptr;
    QPushButton* m_exitBtn = nullptr;
    TInfoPageView* m_browser = nullptr;
};

// The recent designs as thumbnails, a child of the start dialog below its button; a click on
// one opens it.
class THistoryFilePopup : public QFrame {
    Q_OBJECT
public:
    THistoryFilePopup(QDialog* dialog, QWidget* button, std::function<void()> callback);
    ~THistoryFilePopup() override;
    I_ThumbnailGrid* Grid() const { return m_grid; }
    // Its top-right corner at the button's bottom-right corner.
    void PlaceBelowButton();

private:
    void ActionControl(I_ThumbnailGrid& grid);

    QWidget* m_button;
    std::function<void()> m_callback;
    I_ThumbnailGrid* m_grid = nullptr;
};

// The button states and the information page of the dialog.
void PrepareStartPage(TStartDlg& dialog);
// Shows the pop-up over the dialog, or closes the one that is open.
void ShowHistoryPopup(QDialog* dialog, QWidget* button, std::function<void()> callback);
// True when a pop-up was open (it is closed now).
bool CloseHistoryPopup();
THistoryFilePopup* CurrentHistoryPopup();
// Runs the dialog; with a design open the main window fades in. True when a design is open.
bool RunStartDialog();
