#pragma once
// The main window: the main control's host. It shows the window services the main control
// asks for (fading in from transparent, file drops, wheel steps, the close query, the status
// bar with the mouse position) and leaves the editors' area to the window's full build.

#include "app/MainControl.h"

#include <QMainWindow>

class QLabel;

class TLPMainForm : public QMainWindow, public TMainControl {
    Q_OBJECT
public:
    explicit TLPMainForm(QWidget* parent = nullptr);
    ~TLPMainForm() override;

    // The status bar's three panels; panel 1 shows the mouse position.
    QLabel* StatusPanel(int index) const;

    // --- TMainControl
    void EnterCardEditorState() override {}
    void EnterSheetEditorState() override {}
    void UpdateMainWindow(int flag) override;
    void CurrentSheetChanged(TSheetObject*) override {}
    void CloseMainWindow() override;
    void BringMainWindowToFront() override;
    void RestoreMainWindow() override;
    void SetMainWindowOpaque() override;
    bool IsModalDialogUp() const override;
    void ActivateModalDialog() override;
    void PostToMainWindow(std::function<void()> step) override;
    void AcceptFileDrops() override;
    void FocusCardEditorKeepingScroll() override {}
    void ScrollCardEditor(int32_t) override {}
    void StoreWindowPlacement() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class TPanelText;

    QLabel* m_panels[3] = {};
    std::unique_ptr<TPanelText> m_mousePanel;
};
