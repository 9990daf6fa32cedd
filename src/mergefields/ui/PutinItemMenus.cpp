/*
 * Builds the menus that add or insert parts of merge objects, and runs the entry chosen. Each
 * action carries an integer tag as its data, and the tag alone tells the handlers what was picked.
 * The item menus are built and connected once, while their field entries and the separate field
 * menu are refilled whenever the grid reports changed fields. A button press checks the selection
 * and remembers the button before a menu opens, because one field menu serves two buttons.
 */
#include "mergefields/ui/PutinItemMenus.h"

#include "mergefields/PutinProperty.h"

#include "foundation/Environ.h"
#include "foundation/ui/HintDlg.h"
#include "mergedata/PutinInfo.h"
#include "mergefields/PutinProperty.h"
#include "mergefields/ui/DataGridManager.h"
#include "mergefields/ui/PutinObjectCommands.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A row's position is part of its menu tag, so inserting or reordering rows changes the tags after
// it. The flags name the menus that show the row: "b" for insert before, "a" for insert after,
// "ba" for both.
constexpr std::array<TPutinItemRow, 22> kItemRows{{
    {1, "ba", "　（全角の空白）"}, {1, "ba", "（半角の空白）"}, {2, "b", "〒"},      {2, "b", "\\（半角）"},
    {2, "b", "￥（全角）"},         {2, "b", "$（半角）"},       {2, "b", "＄（全角）"}, {2, "b", "No."},
    {2, "b", "ID"},                 {2, "b", "℡"},               {2, "b", "Tel"},        {2, "b", "Fax"},
    {2, "b", "E-Mail"},             {2, "b", "－"},              {2, "b", "＋"},         {2, "a", "様"},
    {2, "a", "殿"},                 {2, "a", "御中"},            {2, "a", "先生"},       {2, "a", "君"},
    {2, "a", "円"},                 {2, "a", "－"},
}};

struct TItemEntry {
    const char* After;
    const char* Before;
    int Tag;
    int Group; // the rows' group under the entry; 0 for none
};
// The field entry has to stay first, as FieldEntryOf finds it by taking the menu's first action.
constexpr TItemEntry kItemEntries[] = {
    {"フィールドを追加する", "フィールドを挿入する", kAddFieldTag, 0},
    {"空白を追加する", "空白を挿入する", kAddBlankTag, 1},
    {"記号や文字を追加する", "記号や文字を挿入する", kAddSignTag, 2},
    {"任意の文字を追加する", "任意の文字を挿入する", kAddInputTag, 0},
    {"改行を追加する", "改行を挿入する", kAddLineBreakTag, 0},
};

QAction* AddEntry(QMenu& menu, const QString& caption, int tag)
{
    QAction* action = menu.addAction(caption);
    action->setData(tag);
    return action;
}

// The entry's own sub-menu; an entry with sub-entries does not react to clicks itself.
QMenu* AddSubMenu(QMenu& menu, const QString& caption, int tag)
{
    auto* sub = new QMenu(caption, &menu);
    QAction* action = menu.addMenu(sub);
    action->setData(tag);
    return sub;
}

// The entries with their tag in data, sub-menu entries included.
void ForEachTaggedEntry(const QMenu& menu, const std::function<void(QAction&)>& visit)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        // An entry with a sub-menu is passed over itself and only its sub-entries are visited, so
        // its own tag never reaches a handler.
        if (action->menu())
            ForEachTaggedEntry(*action->menu(), visit);
        else
            visit(*action);
    }
}

// A field's name as its caption, "&" doubled so that it shows as itself.
QString FieldEntryCaption(const AnsiString& name)
{
    return SjisToDisplayText(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// One entry per field: caption the name, data tagBase + index.
void AddFieldEntries(QMenu& menu, const std::vector<TFieldMenuEntry>& fields, int tagBase)
{
    for (const TFieldMenuEntry& field : fields)
        AddEntry(menu, FieldEntryCaption(field.Name), tagBase + field.Index);
}

} // namespace

std::span<const TPutinItemRow> PutinItemRows()
{
    return kItemRows;
}

void BuildPutinItemMenu(QMenu& menu, TInsertSide side)
{
    const char* flag = side == TInsertSide::After ? "a" : "b";
    for (const TItemEntry& entry : kItemEntries) {
        const QString caption = QString::fromUtf8(side == TInsertSide::After ? entry.After : entry.Before);
        // Left empty here because the fields depend on the current binding; Refill supplies them
        // later.
        if (entry.Tag == kAddFieldTag) {
            AddSubMenu(menu, caption, entry.Tag)->setObjectName(QStringLiteral("FieldEntryMenu"));
            continue;
        }
        if (entry.Group == 0) {
            AddEntry(menu, caption, entry.Tag);
            continue;
        }
        QMenu* sub = AddSubMenu(menu, caption, entry.Tag);
        for (size_t i = 0; i < kItemRows.size(); ++i) {
            const TPutinItemRow& row = kItemRows[i];
            // The tag joins group and row: the row 様 is in group 2 at index 15, giving 1000 + 200
            // + 15 = 1215. Counting i over the whole table, not within the group, lets the row be
            // found again from the last two digits.
            if (row.Group == entry.Group && std::strstr(row.Flags, flag))
                AddEntry(*sub, QString::fromUtf8(row.Caption), 1000 + 100 * row.Group + static_cast<int>(i));
        }
    }
}

QAction* FieldEntryOf(const QMenu& itemMenu)
{
    const QList<QAction*> actions = itemMenu.actions();
    return actions.isEmpty() ? nullptr : actions.front();
}

void AddRecordSelectEntries(QMenu& menu)
{
    const char* captions[] = {"全レコードのチェックをOFFにする", "全レコードのチェックをONにする", "ON/OFFを反転する"};
    // The tags 0, 1 and 2 follow the order of the captions, so the two must be changed together.
    for (int tag = 0; tag < 3; ++tag)
        AddEntry(menu, QString::fromUtf8(captions[tag]), tag);
}

std::vector<TFieldMenuEntry> FieldMenuEntries(const TPutinInfo* binding, bool imagesOnly)
{
    std::vector<TFieldMenuEntry> entries;
    if (!binding || !binding->SQLSetting)
        return entries;
    const TFieldList& fields = binding->SQLSetting->GetFieldList();
    // The limit applies to the field's position, not to the entries collected, so with imagesOnly
    // a picture field beyond it is left out even if the menu is short.
    for (int i = 0; i < fields.Count() && i < MaxFieldMenuEntries; ++i) {
        const AnsiString& name = fields.GetFieldName(i);
        if (!imagesOnly || IsPictureField(*binding, i))
            entries.push_back({i, name});
    }
    return entries;
}

void FillMainFieldMenu(QMenu& menu, const TPutinInfo* binding, int actionTag, bool imagesOnly)
{
    menu.clear();
    if (!binding)
        return;
    // The thousands hold the action and the rest the field: action 3 with field 12 gives 3012.
    // Nothing is connected here, so the caller has to handle the menu's actions.
    AddFieldEntries(menu, FieldMenuEntries(binding, imagesOnly), actionTag * 1000);
    if (imagesOnly)
        return;
    menu.addSeparator();
    AddEntry(menu, QStringLiteral("項目の加工..."), actionTag * 1000 + kFieldProcessingIndex);
}

// --- the object buttons

TPutinItemMenus::TPutinItemMenus(TDataGridManager& grid, TPutinObjectCommands& commands)
    : m_grid(grid), m_commands(commands), m_fieldMenu(NewMenu("FieldMenu")),
      m_afterMenu(NewMenu("InsertAfterMenu")), m_beforeMenu(NewMenu("InsertBeforeMenu"))
{
    // Building comes before connecting, since Connect reaches only the actions present at the
    // time. The field sub-menus are still empty then, and Refill connects their entries.
    BuildPutinItemMenu(*m_afterMenu, TInsertSide::After);
    BuildPutinItemMenu(*m_beforeMenu, TInsertSide::Before);
    ConnectItemMenu(*m_afterMenu, TInsertSide::After);
    ConnectItemMenu(*m_beforeMenu, TInsertSide::Before);
    for (QPushButton* button : {grid.NewObjectButton(), grid.SetFieldButton(), grid.InsertAfterButton(),
                                grid.InsertBeforeButton()})
        connect(button, &QPushButton::clicked, this, [this, button] { Press(button); });
    connect(grid.FieldSettingsButton(), &QPushButton::clicked, this,
            [this] { m_commands.EditFieldProcessing(m_grid.Panel()); });
    connect(&grid, &TDataGridManager::FieldsChanged, this, &TPutinItemMenus::Refill);
    grid.NewObjectButton()->setToolTip(QStringLiteral("新たに差込オブジェクトを作成します。"));
    Refill();
}

// The grid's panel owns the menu. The constructor's initialisers call this, so m_grid must be
// initialised before the menu members.
QMenu* TPutinItemMenus::NewMenu(const char* name)
{
    auto* menu = new QMenu(m_grid.Panel());
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

void TPutinItemMenus::Connect(QMenu& menu, const std::function<void(int tag)>& run)
{
    ForEachTaggedEntry(menu, [this, &run](QAction& action) {
        // run is copied into each connection because the caller's function is often a temporary
        // that ends with this call. The tag is read now, so data changed later would have no
        // effect.
        connect(&action, &QAction::triggered, this, [run, tag = action.data().toInt()] { run(tag); });
    });
}

void TPutinItemMenus::ConnectItemMenu(QMenu& menu, TInsertSide side)
{
    Connect(menu, [this, side](int tag) { m_commands.Insert(side, tag); });
}

// Clearing a menu deletes its actions and their connections with them, so repeated refills don't
// make one click run twice. Only the field sub-menu is connected again; doing so for the whole
// item menu would double its fixed entries.
void TPutinItemMenus::Refill()
{
    const std::vector<TFieldMenuEntry> fields = FieldMenuEntries(m_grid.CurrentBinding(), false);
    m_fieldMenu->clear();
    AddFieldEntries(*m_fieldMenu, fields, kFieldEntryTag);
    Connect(*m_fieldMenu, [this](int tag) { FieldChosen(tag); });
    for (const auto& [itemMenu, side] :
         {std::pair{m_afterMenu, TInsertSide::After}, std::pair{m_beforeMenu, TInsertSide::Before}}) {
        QMenu* sub = FieldEntryOf(*itemMenu)->menu();
        sub->clear();
        AddFieldEntries(*sub, fields, kFieldEntryTag);
        ConnectItemMenu(*sub, side);
        FieldEntryOf(*itemMenu)->setEnabled(!fields.empty());
    }
}

void TPutinItemMenus::Press(QPushButton* button)
{
    const bool objectButton = button == m_grid.SetFieldButton() || button == m_grid.InsertAfterButton() ||
                              button == m_grid.InsertBeforeButton();
    // These three buttons work on the selected object, so a hint from the commands stops them
    // before a menu opens. The new-object button needs no selection and skips the check.
    if (objectButton) {
        const AnsiString hint = m_commands.SelectionHint();
        if (!hint.empty()) {
            if (AppEnviron)
                ShowHintOnce(*AppEnviron, hint, m_grid.Panel());
            return;
        }
    }
    // popup returns at once and the choice arrives later in FieldChosen, which needs the button to
    // tell creating an object from setting a field.
    m_pressed = button;
    QMenu* menu = button == m_grid.InsertAfterButton()    ? m_afterMenu
                  : button == m_grid.InsertBeforeButton() ? m_beforeMenu
                                                          : m_fieldMenu;
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TPutinItemMenus::FieldChosen(int tag)
{
    // Accepts a block of 1000 tags; kFieldEntryTag + 4 means field 4, and a tag outside the block
    // is ignored.
    if (tag < kFieldEntryTag || tag >= kFieldEntryTag + 1000)
        return;
    const int index = tag - kFieldEntryTag;
    if (m_pressed != m_grid.NewObjectButton()) {
        m_commands.SetField(index);
        return;
    }
    // The name is looked up when the entry is chosen, and an empty one creates no object.
    const AnsiString field = m_commands.FieldName(index);
    if (NewObjectAction && !field.empty())
        NewObjectAction(field);
}
