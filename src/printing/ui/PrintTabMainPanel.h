#pragma once
// The print tab as the main window hosts it (app/ui/MainPanels.h): the program registers
// CreatePrintTabPanel for the print tab's place.

#include "app/ui/MainPanels.h"

class TPrintSettingsPanel;

class TPrintTabMainPanel : public I_MainPanel {
public:
    // The tab is a child of parent; after the printer set-up the sheet view is repainted.
    TPrintTabMainPanel(TMainControl& control, QWidget* parent);

    QWidget* Widget() override;
    void BindSheet(TSheetObject* sheet) override;
    // The print settings refuse a design while no printer is installed.
    bool BindBeforeShowing(TSheetObject* sheet) override;
    void SetTarget(TDrawObject*) override {}
    void Refresh() override {}

private:
    TPrintSettingsPanel* m_panel;
};

std::unique_ptr<I_MainPanel> CreatePrintTabPanel(const TMainPanelHost& host, QWidget* parent);
