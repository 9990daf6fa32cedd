/*
 * Wraps one set of shared character controls in a plain widget and adapts that widget to the panel
 * interface of the main window. The host names the target through SetTarget, which merely stores
 * it; Refresh then passes the stored target and the current selection count down to the controls.
 */
#include "mergefields/ui/PutinTextPanel.h"

#include "editor/ui/CardEditor.h"
#include "editor/ui/CharacterControls.h"
#include "foundation/Environ.h"
#include "mergefields/DrawPutin.h"

#include <QVBoxLayout>

TPutinTextPanel::TPutinTextPanel(TCardEditor& editor, TEnviron& environ, QWidget* parent)
    : QWidget(parent), m_controls(new TCharacterControls(editor, environ, QStringLiteral("PI_"), this))
{
    setObjectName("PutinTextPanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->addWidget(m_controls);
}

TPutinTextPanel::~TPutinTextPanel() = default;

void TPutinTextPanel::Fill(const TDrawPutin* object, int selected)
{
    m_controls->Fill(object, selected);
}

bool TPutinTextPanel::Filling() const
{
    return m_controls->Filling();
}

const TCharacterControlSet& TPutinTextPanel::Controls() const
{
    return m_controls->Controls();
}

namespace {

class TPutinTextMainPanel : public I_MainPanel {
public:
    TPutinTextMainPanel(const TMainPanelHost& host, QWidget* parent)
        : m_editor(host.CardEditor), m_panel(new TPutinTextPanel(host.CardEditor, *AppEnviron, parent))
    {
    }

    // Its pages scroll themselves.
    QWidget* Widget() override { return m_panel; }
    // Nothing here depends on the sheet, so a change of sheet needs no work.
    void BindSheet(TSheetObject*) override {}
    // A target of another kind casts to nullptr, which Refresh hands on as "nothing to show", so
    // the controls go empty and disabled.
    void SetTarget(TDrawObject* target) override { m_target = dynamic_cast<TDrawPutin*>(target); }
    void Refresh() override { m_panel->Fill(m_target, m_editor.GetSelection().Count()); }

    TPutinTextPanel* Panel() const { return m_panel; }

private:
    TCardEditor& m_editor;
    TPutinTextPanel* m_panel; // owned by the parent page
    TDrawPutin* m_target = nullptr;
};

} // namespace

std::unique_ptr<I_MainPanel> MakePutinTextPanel(const TMainPanelHost& host, QWidget* parent)
{
    return std::make_unique<TPutinTextMainPanel>(host, parent);
}
