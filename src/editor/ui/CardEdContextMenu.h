#pragma once
// The label-face editor's context menu, built from three tables of rows (tag, caption,
// shortcut text). An item's tag selects both its enabled test, run each time the menu pops
// up, and its command. The main window binds most items to its own actions so that menu,
// toolbar and keys share one command and one enabled state; "削除" keeps its own, and its
// key works whenever the editor has the focus.

#include "editor/ui/CardEdModule.h"
#include "platform/AnsiString.h"

#include <QAction>
#include <QMenu>
#include <memory>
#include <vector>

struct TMenuDef {
    int32_t Tag;
    const char* Caption;  // UTF-8
    const char* ShortCut; // empty for none
};

class TCardEdContextMenu : public TCardEdPopupMenu {
public:
    TCardEdContextMenu();
    ~TCardEdContextMenu() override;

    void SetEditor(TCardEditor* editor) override;
    QMenu* Menu() override { return m_menu.get(); }

    // The item with the tag, searched depth-first in menu order; none when absent.
    QAction* FindItem(int32_t tag) const;
    // Item tags[i] takes actions[i] (caption, state, shortcut and command then come from the
    // action); a missing item or a none action is skipped. Arrays of different lengths raise
    // ECardEditorException and bind nothing.
    void SetPopupActions(const std::vector<int32_t>& tags, const std::vector<QAction*>& actions);

    // A window whose own delete command takes the delete key while the editor has the focus
    // calls this: two commands on one key would leave the key doing nothing.
    void LeaveDeleteKeyToWindow();

    virtual bool IsItemEnabled(int32_t tag) const;
    virtual void ExecuteItem(int32_t tag);
    // The enabled tests of the items, as at each popup.
    void UpdateItems();

    static const std::vector<TMenuDef>& TopItems();
    static const std::vector<TMenuDef>& ArrangeItems();
    static const std::vector<TMenuDef>& CenteringItems();

protected:
    virtual void BuildItems();
    void AddItems(int32_t parentTag, const std::vector<TMenuDef>& rows);
    int32_t m_nextFreeTag = 100;

private:
    QAction* FindIn(const QList<QAction*>& actions, int32_t tag) const;
    void UpdateItems(const QList<QAction*>& actions);
    void ItemClicked(int32_t tag);
    // Installed on the editor: the delete key without the menu being open.
    void DeleteKeyPressed();

    std::unique_ptr<QMenu> m_menu;
    // Items taken over by actions of the main window, by tag.
    std::vector<std::pair<int32_t, QAction*>> m_bound;
    QAction* m_deleteKey = nullptr;
    bool m_deleteKeyOwned = true;
};
