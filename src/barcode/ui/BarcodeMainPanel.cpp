#include "barcode/ui/BarcodeMainPanel.h"

#include "barcode/ui/BarcodePropertyEditor.h"
#include "foundation/Environ.h"
#include "foundation/ui/PanelScrollArea.h"

namespace {

class TBarcodeMainPanel : public I_MainPanel {
public:
    TBarcodeMainPanel(TBarcodePanelKind kind, const TMainPanelHost& host, QWidget* parent)
        : m_panel(new TBarcodePanel(kind)), m_scroll(new TPanelScrollArea(m_panel, parent)),
          m_controller(&host.CardEditor, *m_panel, *AppEnviron)
    {
    }

    QWidget* Widget() override { return m_scroll; }
    void BindSheet(TSheetObject*) override {}
    void SetTarget(TDrawObject* target) override { m_controller.SetTarget(target); }
    // After an undo or a change elsewhere the target shows its settings again.
    void Refresh() override { m_controller.FillPanel(); }

private:
    TBarcodePanel* m_panel; // owned by the scroll area
    TPanelScrollArea* m_scroll; // owned by the parent page
    TBarcodePropertyEditor m_controller;
};

} // namespace

TMainPanelFactory BarcodeMainPanelFactory(TBarcodePanelKind kind)
{
    return [kind](const TMainPanelHost& host, QWidget* parent) -> std::unique_ptr<I_MainPanel> {
        return std::make_unique<TBarcodeMainPanel>(kind, host, parent);
    };
}
