#pragma once
// The wizard panel of a merge-field page: a tab per wizard category, a combo box of the
// category's wizards and a panel showing the chosen wizard's page, which writes into the
// page's macro memo. The pages are the registry's; the panel borrows the one it shows.

#include "mergefields/MacroWizardSupport.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QWidget;
class TMacroWizard;
class TMacroWizardForm;
class TPutinInfo;

class TOnPanelMacroWizard {
public:
    // Without a tab bar the panel offers nothing. params: the page's working wizard
    // parameters, read when a wizard is attached and written by it.
    TOnPanelMacroWizard(QTabBar* tab, TStrings* params, QPlainTextEdit* memo, QWidget* panel, QComboBox* combo,
                        TMacroWizardForm* registry = nullptr);
    // Gives the page shown back to the registry.
    ~TOnPanelMacroWizard();
    TOnPanelMacroWizard(const TOnPanelMacroWizard&) = delete;
    TOnPanelMacroWizard& operator=(const TOnPanelMacroWizard&) = delete;

    // Offers the barcode wizards (barcode) or all, and shows the wizard whose id the
    // parameters begin with, else the free-editing page. changed is told of every macro a
    // wizard writes; barcodeType is what the wizards' OK may change.
    void Refresh(TPutinInfo* binding, bool barcode, std::function<void(QObject* sender)> changed,
                 uint8_t barcodeType);

    TMacroWizard* CurrentWizard() const { return m_current; }
    // Stands in for OK: the wizards enable it while their macro is sound.
    QPushButton* OkButton() const { return m_okButton.get(); }
    uint8_t BarcodeType() const { return m_barcodeType; }
    // The type the wizards' OK starts from: the host's choice of the moment.
    void SetBarcodeType(uint8_t type) { m_barcodeType = type; }

private:
    using TCategoryLists = std::array<std::vector<TMacroWizard*>, MacroWizardCategoryCount>;

    void ControlChanged(QObject* sender);
    void ShowTabs();
    void TabChanged();
    // The category of the selected tab; false without one.
    bool SelectedCategory(TMacroWizardCategory& category) const;
    void FillCombo(TMacroWizardCategory category, int index);
    // Puts the combo's wizard into the panel and attaches it.
    void AttachSelected();
    void ReleaseCurrentPage();

    QTabBar* m_tab;
    QComboBox* m_combo;
    QWidget* m_panel;
    uint8_t m_barcodeType = 0;
    QPlainTextEdit* m_memo;
    TStrings* m_params;
    TMacroWizardForm& m_registry;
    const std::vector<TMacroWizard*>* m_offered = nullptr;
    TCategoryLists m_categories;
    TMacroWizard* m_current = nullptr;
    std::function<void(QObject* sender)> m_changed;
    TPutinInfo* m_binding = nullptr;
    std::unique_ptr<QPushButton> m_okButton;
    // Tabs and entries being filled are no choice of the user.
    bool m_filling = false;
    std::vector<QMetaObject::Connection> m_connections;
};
