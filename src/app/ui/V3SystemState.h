#pragma once
// The product's system state: the settings command runs "環境設定" over the program's
// settings and the about command shows バージョン情報. The main window installs it with its own refresh; the thumbnail grids follow a
// changed template or image-library folder through the hooks.

#include "app/MainExtension.h"
#include "foundation/ui/EnvironDlg.h"

class QWidget;

class TV3SystemState : public TSystemState {
    RM_OBJECT_EXTENSION(TV3SystemState)
public:
    // window: the dialog's parent.
    explicit TV3SystemState(QWidget* window) : m_window(window) {}

    void ShowSettings() override;
    void ShowAbout() override;

    TEnvironDlgHooks& Hooks() { return m_hooks; }

private:
    QWidget* m_window;
    TEnvironDlgHooks m_hooks;
};
