/*
 * Wraps the data grid and the binding pop-up in the panel interface the main window drives, and
 * offers lookups on a design's binding. Each panel stores its address in a function-local static
 * when constructed and clears it when destroyed, so the pop-up finds the grid and
 * ShowMergeBindingPopup finds the pop-up without either owning the other. BindSheet receives the
 * current design and decides whether the grid is refreshed, shown or hidden. Records count from 0
 * in the panel interface but from 1 as grid rows, so calls that cross over add or subtract one.
 */
#include "mergefields/ui/DataGridPanels.h"

#include "editor/ui/CardEditor.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"
#include "mergefields/DataGridModel.h"
#include "mergefields/ui/DataGridManager.h"
#include "mergefields/ui/PopupSetPutinForm.h"
#include "mergefields/ui/PutinItemMenus.h"
#include "mergefields/ui/PutinObjectCommands.h"
#include "platform/Exceptions.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <utility>

namespace {

// The grid of the one main window, for the pop-up made beside it.
TDataGridManager*& GridManager()
{
    static TDataGridManager* manager = nullptr;
    return manager;
}

// Owns the grid together with its commands and menus. m_grid is declared before m_commands and
// m_menus because both are constructed with access to it; this order also destroys it after them.
class TDataGridPanel : public I_MainPanel {
public:
    TDataGridPanel(const TMainPanelHost& host, QWidget* parent)
        : m_grid(host.Control, &host.CardEditor, parent),
          m_commands(host.CardEditor, [this] { return m_grid.CurrentBinding(); }), m_menus(m_grid, m_commands)
    {
        m_menus.NewObjectAction = host.StartMergeTool;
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
        // Another panel may have registered itself since, so the pointer is cleared only while it
        // still names this one.
        if (GridManager() == &m_grid)
            GridManager() = nullptr;
    }

    QWidget* Widget() override { return m_grid.Panel(); }
    // A design with a merge binding shows the grid, one without hides it. A binding made
    // elsewhere on the same design is shown from its first record.
    void BindSheet(TSheetObject* sheet) override
    {
        // Has to be compared before SetSheet below hands the new sheet to the grid.
        const bool sameSheet = sheet == m_grid.Sheet();
        m_grid.SetSheet(sheet);
        // A tab switch or another step of the main window: a changed file is read again.
        if (sheet)
            ReadAgainAfterViewStep(*sheet);
        // Noted before the refresh, which refreshes the main window and so comes back here.
        const TPutinInfo* shown = std::exchange(m_shownBinding, m_grid.CurrentBinding());
        // The nested BindSheet finds m_shownBinding already equal to the current binding, so it
        // does not ask for this full refresh again. Gaining or losing a binding counts as a change
        // too, as one of the pointers is then null.
        if (sameSheet && m_shownBinding != shown)
            m_grid.Refresh(true);
        else if (sameSheet && m_grid.ShowsEarlierRead())
            m_grid.Refresh(false);
        m_grid.SetGridVisible(m_grid.HasBinding());
    }
    void SetTarget(TDrawObject*) override {}
    void Refresh() override { m_grid.UpdateControls(); }
    void FillFieldMenu(QMenu& menu, int actionTag, bool imagesOnly) override
    {
        FillMainFieldMenu(menu, m_grid.CurrentBinding(), actionTag, imagesOnly);
    }
    bool EditFieldProcessing() override { return m_commands.EditFieldProcessing(m_grid.Panel()); }
    std::optional<TRecordNavigation> Records() override
    {
        const TPutinInfo* binding = m_grid.CurrentBinding();
        if (!binding || !binding->IsOpen())
            return std::nullopt;
        return TRecordNavigation{m_grid.Model()->rowCount(), m_grid.CurrentRow() - 1, m_grid.CanMoveRecord(-1),
                                 m_grid.CanMoveRecord(1)};
    }
    void StepRecord(int step) override
    {
        // Stepping goes through the grid's own buttons, so it runs the same handlers as a user's
        // click and stops when the button is disabled. Only the sign of step counts: -5 moves up
        // once, 0 or more moves down once.
        QPushButton* button = step < 0 ? m_grid.MoveUpButton() : m_grid.MoveDownButton();
        if (button->isEnabled())
            button->click();
    }
    void GoToRecord(int record) override
    {
        // Record 0 is grid row 1. The current column is kept but raised to at least 1, so column 0
        // is not selected; a record out of range is ignored.
        if (record >= 0 && record < m_grid.Model()->rowCount())
            m_grid.SelectCell(std::max(1, m_grid.CurrentColumn()), record + 1);
    }

private:
    TDataGridManager m_grid;
    const TPutinInfo* m_shownBinding = nullptr; // compared only, never followed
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
        // Looked up at each showing, since the grid panel can come or go while the pop-up lives;
        // the pointer may be null.
        m_form->SetGrid(GridManager());
        m_form->ShowAt(m_form->parentWidget() ? m_form->parentWidget()->mapFromGlobal(global) : global);
    }

private:
    // Turns null when the form is deleted with its parent, which the check in Popup relies on.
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

TDesignMergeInfo MergeInfoOfDesigns()
{
    // Captures nothing and is copied into the functions below, so they stay valid after this
    // function returns. Null covers both a missing extension and an extension without a binding.
    const auto binding = [](const TSheetObject& sheet) -> TPutinInfo* {
        const auto* ext = sheet.FindExtension<TSheetPutinExt>();
        return ext ? ext->PutinInfo() : nullptr;
    };
    TDesignMergeInfo info;
    info.HasBinding = [binding](const TSheetObject& sheet) { return binding(sheet) != nullptr; };
    info.LabelFacePlacement = [](const TSheetObject& sheet) {
        const auto* ext = sheet.FindExtension<TSheetPutinExt>();
        return ext && ext->LibraryPlacement != 0;
    };
    info.FieldName = [binding](const TSheetObject& sheet, int index) -> std::string {
        const TPutinInfo* putin = binding(sheet);
        if (!putin || !putin->SQLSetting)
            return {};
        const TFieldList& fields = putin->SQLSetting->GetFieldList();
        return index >= 0 && index < fields.Count() ? fields.GetFieldName(index) : std::string();
    };
    return info;
}
