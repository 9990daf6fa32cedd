/*
 * Builds the context menu from tables and routes each item by the integer tag stored in its
 * action. Opening the menu runs UpdateItems(), which asks IsItemEnabled() about the tagged items;
 * choosing one goes through ItemClicked() to ExecuteItem(), which calls the editor.
 * SetPopupActions() can replace items with outside actions, which m_bound then remembers by tag. A
 * separate action on the editor serves the delete key and ends in the same ItemClicked().
 */
#include "editor/ui/CardEdContextMenu.h"

#include "document/DrawObject.h"
#include "editor/ui/CardEditor.h"
#include "platform/MessageService.h"

namespace {

// The first two tags name the rows of TopItems() that carry submenus, so they must agree with that
// table.
constexpr int32_t ArrangeTag = 11;
constexpr int32_t CenteringTag = 12;
constexpr int32_t DeleteTag = 26;

// An action without data gives -1, which UpdateItems() skips, so its enabled state is left to
// whoever owns it.
int32_t TagOf(const QAction* action)
{
    return action->data().isValid() ? action->data().toInt() : -1;
}

} // namespace

const std::vector<TMenuDef>& TCardEdContextMenu::TopItems()
{
    // The order of the rows is the order in the menu; the tags alone decide what an item does, so
    // rows can be moved without touching the switches below.
    static const std::vector<TMenuDef> rows{
        {1, "既定値に設定", ""},         {3, "コピー", "CTRL+C"},          {4, "貼り付け", "CTRL+V"},
        {2, "切り取り", "CTRL+X"},       {26, "削除", "DEL"},              {5, "グループ化", ""},
        {6, "グループ解除 ", ""},        {7, "ロック", ""},                {8, "ロック解除", ""},
        {9, "前面に移動", "CTRL+F"},     {10, "背面に移動", "CTRL+B"},     {24, "最前面に移動", "CTRL+SHIFT+F"},
        {25, "再背面に移動", "CTRL+SHIFT+B"}, {11, "整列", ""},            {12, "位置合わせ", ""},
    };
    return rows;
}

const std::vector<TMenuDef>& TCardEdContextMenu::ArrangeItems()
{
    // These tags must stay consecutive and in the order of the arrange kinds, because
    // ExecuteItem() computes the kind from the tag.
    static const std::vector<TMenuDef> rows{
        {13, "左揃え", ""},      {14, "右揃え", ""},      {15, "上揃え", ""},   {16, "下揃え", ""},
        {17, "水平等間隔 ", ""}, {18, "垂直等間隔 ", ""}, {19, "上下中央", ""}, {20, "左右中央", ""},
    };
    return rows;
}

const std::vector<TMenuDef>& TCardEdContextMenu::CenteringItems()
{
    static const std::vector<TMenuDef> rows{{21, "上下中央", ""}, {22, "左右中央", ""}, {23, "上下左右", ""}};
    return rows;
}

TCardEdContextMenu::TCardEdContextMenu() : m_menu(std::make_unique<QMenu>())
{
    QObject::connect(m_menu.get(), &QMenu::aboutToShow, m_menu.get(), [this] { UpdateItems(); });
    // A virtual call in a constructor reaches this class's own BuildItems(), so an override in a
    // derived class does not run here.
    BuildItems();
}

TCardEdContextMenu::~TCardEdContextMenu()
{
    // Removes the delete-key action from the editor, since its handler captures this object.
    SetEditor(nullptr);
}

void TCardEdContextMenu::BuildItems()
{
    // The top rows must come first: the other two calls look up their parent item by tag and add
    // nothing if it is missing.
    AddItems(-1, TopItems());
    AddItems(ArrangeTag, ArrangeItems());
    AddItems(CenteringTag, CenteringItems());
}

void TCardEdContextMenu::AddItems(int32_t parentTag, const std::vector<TMenuDef>& rows)
{
    QMenu* parent = m_menu.get();
    if (parentTag >= 0) {
        QAction* item = FindItem(parentTag);
        if (!item)
            return;
        if (!item->menu()) {
            // QAction::setMenu() does not take ownership, so the submenu is parented to the main
            // menu, which destroys it.
            auto* sub = new QMenu(item->text(), m_menu.get());
            item->setMenu(sub);
        }
        parent = item->menu();
    }
    for (const TMenuDef& row : rows) {
        QAction* item = parent->addAction(QString::fromUtf8(row.Caption));
        item->setData(row.Tag);
        if (*row.ShortCut)
            item->setShortcut(QKeySequence(QString::fromLatin1(row.ShortCut), QKeySequence::PortableText));
        const int32_t tag = row.Tag;
        QObject::connect(item, &QAction::triggered, m_menu.get(), [this, tag] { ItemClicked(tag); });
    }
}

QAction* TCardEdContextMenu::FindIn(const QList<QAction*>& actions, int32_t tag) const
{
    for (QAction* action : actions) {
        if (TagOf(action) == tag)
            return action;
        if (action->menu())
            if (QAction* inner = FindIn(action->menu()->actions(), tag))
                return inner;
    }
    return nullptr;
}

QAction* TCardEdContextMenu::FindItem(int32_t tag) const
{
    // Bound actions are searched first because an action from outside need not carry the tag as
    // its data.
    for (const auto& [boundTag, action] : m_bound)
        if (boundTag == tag)
            return action;
    return FindIn(m_menu->actions(), tag);
}

void TCardEdContextMenu::SetPopupActions(const std::vector<int32_t>& tags, const std::vector<QAction*>& actions)
{
    if (tags.size() != actions.size())
        throw ECardEditorException(Sjis("SetPopupActions. TagsとActionsの配列数が異なります。"));
    for (size_t i = 0; i < tags.size(); ++i) {
        QAction* item = FindItem(tags[i]);
        // An action that already holds the place is skipped too; inserting it before itself and
        // then removing it would lose the item.
        if (!item || !actions[i] || item == actions[i])
            continue;
        QMenu* menu = m_menu.get();
        // Finds the menu that directly holds the item, looking one level down, which is as deep as
        // the tables go.
        for (QAction* top : m_menu->actions())
            if (top->menu() && top->menu()->actions().contains(item))
                menu = top->menu();
        // The submenu moves to the new action, so binding tag 11 or 12 keeps the rows beneath it
        // reachable.
        if (item->menu())
            actions[i]->setMenu(item->menu());
        // The old item marks the position, so the new action goes in before the old one is taken
        // out.
        menu->insertAction(item, actions[i]);
        menu->removeAction(item);
        // Drops an earlier binding of the tag, so that FindItem() returns the newest action.
        std::erase_if(m_bound, [&](const auto& b) { return b.first == tags[i]; });
        m_bound.emplace_back(tags[i], actions[i]);
    }
}

bool TCardEdContextMenu::IsItemEnabled(int32_t tag) const
{
    const TCardEditor* e = Editor();
    if (!e)
        return false;
    switch (tag) {
    case 1:
        return e->GetSelection().Count() == 1;
    case 2:
    case DeleteTag:
        return e->CanCut();
    case 3:
        return e->CanCopy();
    case 4:
        return e->CanPaste();
    case 5:
        return e->CanGrouping();
    case 6:
        return e->CanUnGrouping();
    case 7:
        return e->CanLock();
    case 8:
        return e->CanUnlock();
    case 9:
        return e->CanUpObject();
    case 10:
        return e->CanDownObject();
    case 24:
        return e->CanMustUpObject();
    case 25:
        return e->CanMustDownObject();
    case ArrangeTag:
    case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 20:
        return e->CanArrange();
    case CenteringTag:
    case 21: case 22: case 23:
        return e->CanCentering();
    default:
        return true;
    }
}

void TCardEdContextMenu::ExecuteItem(int32_t tag)
{
    TCardEditor* e = Editor();
    if (!e)
        return;
    if (tag >= 13 && tag <= 20) {
        // Tag 13 becomes kind 0 and tag 20 becomes kind 7, the whole range that
        // TCardEdCommands::Arrange() accepts.
        e->Arrange(tag - 13);
        return;
    }
    switch (tag) {
    case 1:
        // Repeats the enabled test, since ExecuteItem() can be called without the menu having been
        // opened. A class without a default object is passed over silently.
        if (e->GetSelection().Count() == 1)
            if (TDrawObject* defaults = DrawObjManager().GetDefaultObject(e->GetSelection()[0]->ClassType()))
                defaults->Assign(*e->GetSelection()[0], true);
        return;
    case 2: e->Cut(); return;
    case 3: e->Copy(); return;
    case 4: e->Paste(); return;
    case 5: e->Grouping(); return;
    case 6: e->UnGrouping(); return;
    case 7: e->Lock(); return;
    case 8: e->Unlock(); return;
    case 9: e->UpObject(); return;
    case 10: e->DownObject(); return;
    case 21: e->VerCenter(); return;
    case 22: e->HorCenter(); return;
    case 23: e->VerHorCenter(); return;
    case 24: e->MustUpObject(); return;
    case 25: e->MustDownObject(); return;
    case DeleteTag: e->Clear(); return;
    default: return;
    }
}

void TCardEdContextMenu::UpdateItems(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        const int32_t tag = TagOf(action);
        if (tag < 0)
            continue;
        action->setEnabled(IsItemEnabled(tag));
        // A disabled item's submenu cannot be opened, so its rows are left as they are until the
        // item is enabled again.
        if (action->isEnabled() && action->menu())
            UpdateItems(action->menu()->actions());
    }
}

void TCardEdContextMenu::UpdateItems()
{
    UpdateItems(m_menu->actions());
}

void TCardEdContextMenu::ItemClicked(int32_t tag)
{
    // Commands refuse by throwing; the message is shown here so that the exception does not travel
    // on into Qt's signal delivery.
    try {
        ExecuteItem(tag);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TCardEdContextMenu::DeleteKeyPressed()
{
    // The key bypasses the menu and its enabled states, so the test that tag 26 uses is made here.
    // With nothing to delete, the key does nothing and shows no error.
    if (Editor() && Editor()->CanCut())
        ItemClicked(DeleteTag);
}

void TCardEdContextMenu::LeaveDeleteKeyToWindow()
{
    // The flag outlasts the action: a later SetEditor() sees it and installs no new key.
    m_deleteKeyOwned = false;
    delete m_deleteKey;
    m_deleteKey = nullptr;
}

void TCardEdContextMenu::SetEditor(TCardEditor* editor)
{
    // The old key belongs to the previous editor, so it goes before the base class switches to the
    // new one.
    if (m_deleteKey) {
        delete m_deleteKey;
        m_deleteKey = nullptr;
    }
    TCardEdPopupMenu::SetEditor(editor);
    if (!editor || !m_deleteKeyOwned)
        return;
    // A menu item's key works only while the menu is open; this one serves the editor.
    m_deleteKey = new QAction(editor);
    m_deleteKey->setShortcut(QKeySequence(Qt::Key_Delete));
    m_deleteKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(m_deleteKey, &QAction::triggered, m_deleteKey, [this] { DeleteKeyPressed(); });
    // The shortcut works only once the action is on a widget; with the context set above, it then
    // answers only while the editor or one of its children has the focus.
    editor->addAction(m_deleteKey);
}
