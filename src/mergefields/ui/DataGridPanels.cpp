#include "mergefields/ui/DataGridPanels.h"

#include "editor/ui/CardEditor.h"
#include "mergefields/ui/DataGridManager.h"
#include "mergefields/ui/PopupSetPutinForm.h"
#include "mergefields/ui/PutinItemMenus.h"
#include "mergefields/ui/PutinObjectCommands.h"
#include "platform/Exceptions.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace {

// The grid of the one main window, for the pop-up made beside it.
TDataGridManager*& GridManager()
{
    static TDataGridManager* manager = nullptr;
    return manager;
}

class TDataGridPanel : public I_MainPanel {
public:
    TDataGridPanel(const TMainPanelHost& host, QWidget* parent)
        : m_grid(host.Control, &host.CardEditor, parent),
          m_commands(host.CardEditor, [this] { return m_grid.CurrentBinding(); }), m_menus(m_grid, m_commands)
    {
        m_menus.NewObjectAction = [action = host.Action] {
            try {
                action(QStringLiteral("ActionPutin"))->trigger();
            } catch (const Exception&) {
                // a window without the merge menu only binds
            }
        };
        std::vector<QAction*> actions;
        for (const char* name : {"ActionCopy", "ActionCut", "ActionPaste", "ActionClear", "ActionSelectAll"}) {
            try {
                actions.push_back(host.Action(QString::fromLatin1(name)));
            } catch (const Exception&) {
                // a window without the action has nothing to turn off
            }
        }
        m_grid.SetClipboardActions(std::move(actions));
        GridManager() = &m_grid;
    }
    ~TDataGridPanel() override
    {
        if (GridManager() == &m_grid)
            GridManager() = nullptr;
    }

    QWidget* Widget() override { return m_grid.Panel(); }
    // A design with a merge binding shows the grid, one without hides it.
    void BindSheet(TSheetObject* sheet) override
    {
        m_grid.SetSheet(sheet);
        m_grid.SetGridVisible(m_grid.HasBinding());
    }
    void SetTarget(TDrawObject*) override {}
    void Refresh() override { m_grid.UpdateControls(); }
    void FillFieldMenu(QMenu& menu, int actionTag, bool imagesOnly) override
    {
        FillMainFieldMenu(menu, m_grid.CurrentBinding(), actionTag, imagesOnly);
    }
    bool EditFieldProcessing() override { return m_commands.EditFieldProcessing(m_grid.Panel()); }

private:
    TDataGridManager m_grid;
    TPutinObjectCommands m_commands;
    TPutinItemMenus m_menus;
};

class TMergePopupPanel;

// The pop-up of the one main window, for the buttons of other panels that show it.
TMergePopupPanel*& PopupPanel()
{
    static TMergePopupPanel* panel = nullptr;
    return panel;
}

class TMergePopupPanel : public I_MainPanel {
public:
    TMergePopupPanel(const TMainPanelHost& host, QWidget* parent)
        : m_form(new TPopupSetPutinForm(host.Control, nullptr, &host.CardEditor, parent))
    {
        PopupPanel() = this;
    }
    ~TMergePopupPanel() override
    {
        if (PopupPanel() == this)
            PopupPanel() = nullptr;
    }

    QWidget* Widget() override { return m_form; }
    void BindSheet(TSheetObject*) override {}
    void SetTarget(TDrawObject*) override {}
    void Refresh() override {}
    void Popup(const QPoint& global) override
    {
        if (!m_form)
            return;
        m_form->SetGrid(GridManager());
        m_form->ShowAt(m_form->parentWidget() ? m_form->parentWidget()->mapFromGlobal(global) : global);
    }

private:
    QPointer<TPopupSetPutinForm> m_form; // the main window owns it
};

} // namespace

std::unique_ptr<I_MainPanel> MakeDataGridPanel(const TMainPanelHost& host, QWidget* parent)
{
    return std::make_unique<TDataGridPanel>(host, parent);
}

std::unique_ptr<I_MainPanel> MakeMergePopupPanel(const TMainPanelHost& host, QWidget* parent)
{
    return std::make_unique<TMergePopupPanel>(host, parent);
}

bool ShowMergeBindingPopup(const QPoint& global)
{
    if (!PopupPanel())
        return false;
    PopupPanel()->Popup(global);
    return true;
}
