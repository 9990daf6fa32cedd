/*
 * Passes the main window's sheet on to the print settings panel and has the sheet view redrawn
 * after the printer set-up.
 */
#include "printing/ui/PrintTabMainPanel.h"

#include "app/MainControl.h"
#include "printing/ui/PrintSettingsManager.h"
#include "printing/ui/PrintSettingsPanel.h"

TPrintTabMainPanel::TPrintTabMainPanel(TMainControl& control, QWidget* parent)
    : m_panel(new TPrintSettingsPanel(parent))
{
    m_panel->Manager().OnPrinterSetupDone = [&control] {
        if (I_SheetEditor* sheetView = control.GetSheetEditor())
            sheetView->Invalidate();
    };
}

QWidget* TPrintTabMainPanel::Widget()
{
    return m_panel;
}

void TPrintTabMainPanel::BindSheet(TSheetObject* sheet)
{
    m_panel->SetSheet(sheet);
}

bool TPrintTabMainPanel::BindBeforeShowing(TSheetObject* sheet)
{
    m_panel->SetSheet(sheet);
    // BindSheet runs only if SetSheet left the sheet unbound, as it does while the tab is hidden.
    // A null sheet gives false.
    return sheet && (m_panel->Manager().BoundAsItIs(*sheet) || m_panel->Manager().BindSheet(sheet));
}

std::unique_ptr<I_MainPanel> CreatePrintTabPanel(const TMainPanelHost& host, QWidget* parent)
{
    return std::make_unique<TPrintTabMainPanel>(host.Control, parent);
}
