/*
 * Lets the user pick a macro wizard by category tab and combo box, and shows that wizard's page in
 * the panel. Refresh stores the binding and callbacks, gives back the page on show, and rebuilds
 * the tabs; from there, as after a tab or combo change, control ends in AttachSelected, which
 * borrows the page and hands the wizard its host data. The wizards belong to the registry and may
 * be borrowed by another panel meanwhile, so a page is given back only while it still sits in this
 * one. The m_filling flag keeps changes made by the code itself from being taken for the user's.
 */
#include "mergefields/ui/wizard/OnPanelMacroWizard.h"

#include "mergefields/ui/wizard/MacroWizardForm.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

TOnPanelMacroWizard::TOnPanelMacroWizard(QTabBar* tab, TStrings* params, QPlainTextEdit* memo, QWidget* panel,
                                         QComboBox* combo, TMacroWizardForm* registry)
    : m_tab(tab), m_combo(combo), m_panel(panel), m_memo(memo), m_params(params),
      m_registry(registry ? *registry : GetMacroWizardForm()), m_okButton(std::make_unique<QPushButton>())
{
    m_okButton->setObjectName(QStringLiteral("MacroWizOkButton"));
    // The tab bar and combo box are the connections' contexts and may outlive this object, while
    // the lambdas hold this; so the connections are kept for the destructor to cut.
    if (m_tab)
        m_connections.push_back(
            QObject::connect(m_tab, &QTabBar::currentChanged, m_tab, [this](int) { ControlChanged(m_tab); }));
    if (m_combo)
        m_connections.push_back(QObject::connect(m_combo, &QComboBox::currentIndexChanged, m_combo,
                                                 [this](int) { ControlChanged(m_combo); }));
    // AttachSelected adds pages through the panel's layout, so one must exist; a layout the panel
    // already has is kept.
    if (m_panel && !m_panel->layout())
        (new QVBoxLayout(m_panel))->setContentsMargins(0, 0, 0, 0);
}

TOnPanelMacroWizard::~TOnPanelMacroWizard()
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    ReleaseCurrentPage();
}

void TOnPanelMacroWizard::Refresh(TPutinInfo* binding, bool barcode, std::function<void(QObject* sender)> changed,
                                  uint8_t barcodeType)
{
    m_binding = binding;
    m_changed = std::move(changed);
    m_barcodeType = barcodeType;
    m_offered = barcode ? &m_registry.BarcodeList() : &m_registry.GeneralList();
    ReleaseCurrentPage();
    // Cleared because the rebuild below may end without attaching any wizard, for instance when
    // there is no tab bar.
    m_current = nullptr;
    if (m_tab)
        ShowTabs();
}

void TOnPanelMacroWizard::ShowTabs()
{
    m_filling = true;
    while (m_tab->count() > 0)
        m_tab->removeTab(0);
    // The first parameter line is the id of the wizard that saved the settings; empty parameters
    // match no wizard.
    const AnsiString savedId = m_params && !m_params->empty() ? m_params->front() : AnsiString();
    int shownTab = -1;
    int shownIndex = 0;
    int guideTab = -1;
    for (size_t c = 0; c < MacroWizardCategoryCount; ++c) {
        const auto category = static_cast<TMacroWizardCategory>(c);
        std::vector<TMacroWizard*>& wizards = m_categories[c];
        wizards.clear();
        for (TMacroWizard* wizard : *m_offered) {
            if (wizard->Category() == category)
                wizards.push_back(wizard);
        }
        if (wizards.empty())
            continue;
        const int tab = m_tab->count();
        // A later wizard of the same id wins (both JAN pages save one id).
        for (size_t i = 0; i < wizards.size(); ++i) {
            if (!savedId.empty() && wizards[i]->Id() == savedId) {
                shownTab = tab;
                shownIndex = static_cast<int>(i);
            }
        }
        if (category == TMacroWizardCategory::MacroEdit)
            guideTab = tab;
        m_tab->addTab(SjisToQString(MacroWizardCategoryName(category)));
        // Categories without wizards get no tab, so a tab's position need not equal its category
        // number; the number is stored with the tab and read back by SelectedCategory.
        m_tab->setTabData(tab, static_cast<int>(c));
    }
    // With no wizard matching the saved id, the first wizard of the macro-editing category is
    // shown.
    if (shownTab < 0) {
        shownTab = guideTab;
        shownIndex = 0;
    }
    m_tab->setCurrentIndex(shownTab);
    // A tab bar on a hidden page does not tell its layout that it has grown.
    m_tab->updateGeometry();
    m_filling = false;
    TMacroWizardCategory category;
    if (!SelectedCategory(category))
        return;
    // The signals of the rebuild were ignored, so the combo box is filled and the wizard attached
    // here explicitly, once and with the saved index.
    FillCombo(category, shownIndex);
    AttachSelected();
}

bool TOnPanelMacroWizard::SelectedCategory(TMacroWizardCategory& category) const
{
    if (!m_tab || m_tab->currentIndex() < 0)
        return false;
    category = static_cast<TMacroWizardCategory>(m_tab->tabData(m_tab->currentIndex()).toInt());
    return true;
}

void TOnPanelMacroWizard::FillCombo(TMacroWizardCategory category, int index)
{
    if (!m_combo)
        return;
    // Clearing, adding and selecting can each signal a new index. They are muted, and the caller
    // attaches the wizard once the list is complete.
    m_filling = true;
    m_combo->clear();
    for (const TMacroWizard* wizard : m_categories[static_cast<size_t>(category)])
        m_combo->addItem(SjisToQString(wizard->Title()));
    m_combo->setCurrentIndex(index);
    m_filling = false;
}

void TOnPanelMacroWizard::ControlChanged(QObject* sender)
{
    if (m_filling)
        return;
    if (sender == m_tab)
        TabChanged();
    else if (sender == m_combo)
        AttachSelected();
}

void TOnPanelMacroWizard::TabChanged()
{
    TMacroWizardCategory category;
    if (!SelectedCategory(category))
        return;
    FillCombo(category, 0);
    AttachSelected();
}

void TOnPanelMacroWizard::AttachSelected()
{
    TMacroWizardCategory category;
    if (!SelectedCategory(category))
        return;
    const std::vector<TMacroWizard*>& wizards = m_categories[static_cast<size_t>(category)];
    // Without a combo box the first wizard of the category is used. An index outside the list
    // leaves the page on show as it is.
    const int index = m_combo ? m_combo->currentIndex() : 0;
    if (index < 0 || index >= static_cast<int>(wizards.size()))
        return;
    TMacroWizard* wizard = wizards[static_cast<size_t>(index)];
    // The old page goes back before the new one is added, so the panel's layout doesn't hold two.
    ReleaseCurrentPage();
    if (m_panel) {
        m_panel->layout()->addWidget(wizard->Page());
        wizard->Page()->show();
    }
    // Attach sets the page's controls, and their change signals would otherwise rewrite the memo;
    // Loading makes the wizard's Change ignore them.
    wizard->Loading = true;
    wizard->Attach({m_binding, m_memo, &m_barcodeType, m_okButton.get(), m_params, m_changed});
    wizard->Loading = false;
    m_current = wizard;
}

// Leaves m_current set; Refresh clears it and AttachSelected replaces it afterwards.
void TOnPanelMacroWizard::ReleaseCurrentPage()
{
    // The page may have gone to another panel since; it is that panel's now.
    if (m_current && m_panel && m_current->Page() && m_current->Page()->parentWidget() == m_panel)
        m_current->Detach();
}
