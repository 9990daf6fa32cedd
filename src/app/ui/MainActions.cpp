/*
 * Builds the main window's commands, menu bar and standard tool bar from two constant tables. The
 * first table becomes QAction objects, owned by the window and entered in a map by name; the
 * second is walked once from top to bottom to nest the menus and place those actions in them. The
 * actions must exist before the menus, since the menus, the tool bar and the checkable setting
 * fetch them through the same lookup, which throws on a name not in the map. A menu entry and a
 * tool bar button of one name are the same QAction, so they share its enabled and checked state.
 */
#include "app/ui/MainActions.h"

#include "platform/Exceptions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

namespace {

// Keys are written out rather than taken from the desktop's standard keys, so that they
// are the same on every desktop and match the face editor's context menu.
struct TActionRow {
    // Serves both as the QAction's object name and as its key in m_actions, so it must be unique:
    // a second row of the same name would replace the first in the map while both actions stayed
    // children of the window. Keep it ASCII, as it is read as Latin-1.
    const char* Name;
    // UTF-8 text; the letter after & becomes the entry's mnemonic.
    const char* Caption;
    // Null means no shortcut. Qt acts on a shortcut only once its action sits on a widget, so a
    // row with a key also needs a place in a menu, a tool bar or another widget.
    const char* Key = nullptr;
};

// Every action the window's code binds by name. The insert actions' order follows the tools
// of the face editor; a name absent from the menus below is reached by its buttons.
const TActionRow ActionRows[] = {
    {"ActionNew", "新規作成(&N)...", "Ctrl+N"},
    {"ActionNewFile", "新規作成"},
    {"ActionOpenFile", "開く(&O)...", "Ctrl+O"},
    {"ActionOpenTemplateFile", "テンプレートを開く(&T)..."},
    {"ActionCloseFile", "閉じる(&C)", "Ctrl+W"},
    {"ActionCloseAllFile", "すべて閉じる(&L)"},
    {"ActionSaveFile", "上書き保存(&S)", "Ctrl+S"},
    {"ActionSaveAsFile", "名前を付けて保存(&A)...", "Ctrl+Shift+S"},
    {"ActionSaveAllFile", "すべて保存(&V)"},
    {"ActionDuplicateFile", "複製(&D)"},
    {"ActionOneCard", "画像出力(&G)..."},
    {"ActionPaperSet", "用紙設定(&U)..."},
    {"ActionPrint", "印刷(&P)...", "Ctrl+P"},
    {"ActionEnvironSet", "環境設定(&E)..."},
    {"ActionExit", "終了(&X)", "Ctrl+Q"},
    {"ActionUndo", "元に戻す(&U)", "Ctrl+Z"},
    {"ActionRedo", "やり直し(&R)", "Ctrl+Y"},
    {"ActionCut", "切り取り(&T)", "Ctrl+X"},
    {"ActionCopy", "コピー(&C)", "Ctrl+C"},
    {"ActionPaste", "貼り付け(&P)", "Ctrl+V"},
    {"ActionPasteSpecial", "形式を選択して貼り付け(&S)..."},
    {"ActionClear", "クリア(&D)", "Del"},
    {"ActionSelectAll", "すべて選択(&A)", "Ctrl+A"},
    {"ActionChar", "文字(&T)"},
    {"ActionLine", "直線(&L)"},
    {"ActionRectangle", "四角形(&R)"},
    {"ActionEllipse", "楕円(&E)"},
    {"ActionAutoShape", "登録図形(&S)"},
    {"ActionImage", "画像(&I)"},
    {"ActionNumbering", "ナンバリング(&N)"},
    {"ActionPutinChar", "差込文字"},
    {"ActionPutinBarcode", "差込バーコード"},
    {"ActionBarcode", "バーコード(&B)"},
    {"ActionPutinIllust", "差込画像"},
    {"ActionFrameLine", "表枠"},
    {"ActionEffectChar", "扇状文字"},
    {"ActionOLE", "OLE"},
    {"ActionPutin", "差込項目を挿入"},
    {"ActionConvPutin", "差込項目に変換"},
    {"ActionConvPutinChar", "差込文字に変換"},
    {"ActionConvPutinBarcode", "差込バーコードに変換"},
    {"ActionConvPutinIllust", "差込画像に変換"},
    {"ActionObjConv", "オブジェクトの変換(&C)..."},
    // The face editor's context menu shows these captions and keys for its items.
    {"ActionUp", "前面に移動", "Ctrl+F"},
    {"ActionDown", "背面に移動", "Ctrl+B"},
    {"ActionMustUp", "最前面に移動", "Ctrl+Shift+F"},
    {"ActionMustDown", "最背面に移動", "Ctrl+Shift+B"},
    {"ActionGroup", "グループ化(&G)"},
    {"ActionUngroup", "グループ解除(&U)"},
    {"ActionLock", "ロック"},
    {"ActionUnLock", "ロック解除"},
    {"ActionShiftLeft", "左揃え"},
    {"ActionShiftRight", "右揃え"},
    {"ActionShiftTop", "上揃え"},
    {"ActionShiftBottom", "下揃え"},
    {"ActionHorizontal", "水平等間隔"},
    {"ActionVertical", "垂直等間隔"},
    {"ActionVerArrange", "上下中央"},
    {"ActionHorArrange", "左右中央"},
    {"ActionVerCenter", "上下中央"},
    {"ActionHorCenter", "左右中央"},
    {"ActionVerHorCenter", "上下左右"},
    {"ActionDesignMode", "ラベル編集(&D)"},
    {"ActionSheetMode", "シート全体(&W)"},
    {"ActionGridVisible", "グリッド表示(&G)"},
    {"ActionGridSnap", "グリッドに合わせる(&S)"},
    {"ActionGridSet", "グリッド設定..."},
    {"ActionGuideSnap", "ガイドに合わせる"},
    {"ActionGuideSet", "ガイド設定..."},
    {"ActionVisibleCharFrame", "文字枠を表示(&F)"},
    {"ActionBackSet", "背景設定(&B)..."},
    {"ActionIntersectSelect", "触れたオブジェクトを選択"},
    {"ActionIncludedSelect", "囲んだオブジェクトを選択"},
    {"ActionCardViewerPaste", "貼り付け"},
    {"ActionCardViewerPasteOne", "ここに貼り付け"},
    {"ActionCardViewerPasteAll", "全てのラベル面に貼り付け"},
    {"ActionCardViewerPasteVert", "縦１列に貼り付け"},
    {"ActionCardViewerPasteHorz", "横１列に貼り付け"},
    {"ActionCardViewerClear", "クリア"},
    {"ActionCardViewerClearOne", "このラベル面をクリア"},
    {"ActionCardViewerClearAll", "全てのラベル面をクリア"},
    {"ActionCardViewerClearVert", "縦１列をクリア"},
    {"ActionCardViewerClearHorz", "横１列をクリア"},
    {"ActionZoomIn", "拡大(&I)", "Ctrl++"},
    {"ActionZoomOut", "縮小(&O)", "Ctrl+-"},
    {"ActionMag100", "100%"},
    {"ActionMagNarrow", "全体表示"},
    {"ActionMagWidth", "幅に合わせる"},
    {"ActionMagHeight", "高さに合わせる"},
    {"ActionHelp", "ヘルプ(&H)", "F1"},
    {"ActionAbout", "バージョン情報(&A)..."},
    {"ActionSiteLinkRM", "株式会社アールアンドエムのサイトへ(&B)"},
    {"ActionSiteLinkVarnek", "ヴァルネク株式会社のサイトへ(&K)"},
    {"ActionSiteLinkTopics", "最新情報(&T)"},
    {"ActionSiteLinkUpdate", "アップデート情報(&U)"},
    {"ActionSupport", "サポート情報(&S)"},
};

// Only Menu opens a new level; the other two are leaves put into a menu that is already open.
enum class TMenuRowKind { Menu, Action, Separator };

// One entry of the menu bar: a menu (its caption; the rows below it one level deeper belong
// to it), a named action or a separator.
struct TMenuRow {
    // 0 is the menu bar itself. An action or separator needs at least 1, because it goes into an
    // open menu, and a menu may be at most at 2, because MakeMenus keeps three slots for open
    // menus.
    int Depth;
    TMenuRowKind Kind;
    // Read by kind: the UTF-8 caption of a menu, or the name of a row in ActionRows for an action.
    // A separator leaves it unused.
    const char* Text = "";
    // Read for menu rows only. MakeMenus looks up FileMenu, RecentFilesMenu and WindowMenu by this
    // name afterwards, so renaming one of them means changing both places.
    const char* ObjectName = nullptr;
};

constexpr TMenuRowKind Menu = TMenuRowKind::Menu;
constexpr TMenuRowKind Act = TMenuRowKind::Action;
constexpr TMenuRowKind Sep = TMenuRowKind::Separator;

// The whole menu bar, in order. The merge entries get their menus from the merge tab, the
// recent files and the designs' entries are filled while the program runs.
const TMenuRow MenuRows[] = {
    {0, Menu, "ファイル(&F)", "FileMenu"},
    {1, Act, "ActionNew"},
    {1, Act, "ActionOpenFile"},
    {1, Act, "ActionOpenTemplateFile"},
    {1, Sep},
    {1, Act, "ActionCloseFile"},
    {1, Act, "ActionCloseAllFile"},
    {1, Sep},
    {1, Act, "ActionSaveFile"},
    {1, Act, "ActionSaveAsFile"},
    {1, Act, "ActionSaveAllFile"},
    {1, Act, "ActionDuplicateFile"},
    {1, Sep},
    {1, Act, "ActionPaperSet"},
    {1, Act, "ActionPrint"},
    {1, Act, "ActionOneCard"},
    {1, Sep},
    {1, Menu, "最近使ったファイル(&R)", "RecentFilesMenu"},
    {1, Sep},
    {1, Act, "ActionEnvironSet"},
    {1, Sep},
    {1, Act, "ActionExit"},
    {0, Menu, "編集(&E)", "EditMenu"},
    {1, Act, "ActionUndo"},
    {1, Act, "ActionRedo"},
    {1, Sep},
    {1, Act, "ActionCut"},
    {1, Act, "ActionCopy"},
    {1, Act, "ActionPaste"},
    {1, Act, "ActionPasteSpecial"},
    {1, Act, "ActionClear"},
    {1, Sep},
    {1, Act, "ActionSelectAll"},
    {0, Menu, "オブジェクト(&O)", "ObjectMenu"},
    {1, Act, "ActionChar"},
    {1, Act, "ActionLine"},
    {1, Act, "ActionRectangle"},
    {1, Act, "ActionEllipse"},
    {1, Act, "ActionAutoShape"},
    {1, Act, "ActionImage"},
    {1, Act, "ActionNumbering"},
    {1, Act, "ActionBarcode"},
    {1, Act, "ActionPutin"},
    {1, Act, "ActionConvPutin"},
    {1, Act, "ActionFrameLine"},
    {1, Act, "ActionEffectChar"},
    {1, Act, "ActionOLE"},
    {1, Sep},
    {1, Act, "ActionObjConv"},
    {1, Sep},
    {1, Act, "ActionUp"},
    {1, Act, "ActionDown"},
    {1, Act, "ActionMustUp"},
    {1, Act, "ActionMustDown"},
    {1, Sep},
    {1, Act, "ActionGroup"},
    {1, Act, "ActionUngroup"},
    {1, Act, "ActionLock"},
    {1, Act, "ActionUnLock"},
    {1, Sep},
    {1, Menu, "整列(&A)", "ArrangeMenu"},
    {2, Act, "ActionShiftLeft"},
    {2, Act, "ActionShiftRight"},
    {2, Act, "ActionShiftTop"},
    {2, Act, "ActionShiftBottom"},
    {2, Act, "ActionHorizontal"},
    {2, Act, "ActionVertical"},
    {2, Act, "ActionVerArrange"},
    {2, Act, "ActionHorArrange"},
    {1, Menu, "位置合わせ(&P)", "CenteringMenu"},
    {2, Act, "ActionVerCenter"},
    {2, Act, "ActionHorCenter"},
    {2, Act, "ActionVerHorCenter"},
    {0, Menu, "表示(&V)", "ViewMenu"},
    {1, Act, "ActionDesignMode"},
    {1, Act, "ActionSheetMode"},
    {1, Sep},
    {1, Act, "ActionGridVisible"},
    {1, Act, "ActionGridSnap"},
    {1, Act, "ActionGridSet"},
    {1, Act, "ActionGuideSnap"},
    {1, Act, "ActionGuideSet"},
    {1, Act, "ActionVisibleCharFrame"},
    {1, Act, "ActionBackSet"},
    {1, Sep},
    {1, Act, "ActionIntersectSelect"},
    {1, Act, "ActionIncludedSelect"},
    {1, Sep},
    {1, Act, "ActionZoomIn"},
    {1, Act, "ActionZoomOut"},
    {1, Act, "ActionMag100"},
    {1, Act, "ActionMagNarrow"},
    {1, Act, "ActionMagWidth"},
    {1, Act, "ActionMagHeight"},
    {0, Menu, "ウィンドウ(&W)", "WindowMenu"},
    {0, Menu, "ヘルプ(&H)", "HelpMenu"},
    {1, Act, "ActionHelp"},
    {1, Sep},
    {1, Act, "ActionSiteLinkTopics"},
    {1, Act, "ActionSiteLinkUpdate"},
    {1, Act, "ActionSupport"},
    {1, Sep},
    {1, Act, "ActionSiteLinkRM"},
    {1, Act, "ActionSiteLinkVarnek"},
    {1, Sep},
    {1, Act, "ActionAbout"},
};

} // namespace

// The order matters: MakeMenus looks up actions that MakeActions has entered. A misspelt action
// name in the menu table or the name lists throws out of this constructor, so it shows as soon as
// the window is built.
TMainActions::TMainActions(QMainWindow& window)
{
    MakeActions(window);
    MakeMenus(window);
}

// Turns each row into an action and its map entry first, and only then marks the checkable ones,
// since that second step finds them through the map.
void TMainActions::MakeActions(QMainWindow& window)
{
    for (const TActionRow& row : ActionRows) {
        // The window is the parent and deletes the action; m_actions holds plain pointers that are
        // valid only as long as the window's children are.
        auto* action = new QAction(QString::fromUtf8(row.Caption), &window);
        const QString name = QString::fromLatin1(row.Name);
        action->setObjectName(name);
        // PortableText reads "Ctrl+Shift+S" alike in every language setting, where the native
        // format would expect localized key names. "Ctrl++" is Ctrl with the plus key.
        if (row.Key)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.Key), QKeySequence::PortableText));
        m_actions[name] = action;
    }
    // These show an on/off state. No QActionGroup is made here, so checking ActionMag100 does not
    // by itself uncheck ActionMagWidth; whoever sets the state has to keep such sets consistent. A
    // new name must also have a row in ActionRows, or the lookup throws.
    for (const char* name : {"ActionGridVisible", "ActionGridSnap", "ActionGuideSnap", "ActionVisibleCharFrame",
                             "ActionIntersectSelect", "ActionIncludedSelect", "ActionLock", "ActionUnLock",
                             "ActionDesignMode", "ActionSheetMode", "ActionMag100", "ActionMagNarrow", "ActionMagWidth",
                             "ActionMagHeight"})
        Action(QString::fromLatin1(name))->setCheckable(true);
}

// Exact, case-sensitive lookup. It throws instead of returning null, so callers can use the result
// without a check; the message carries the name that was asked for.
QAction* TMainActions::Action(const QString& name) const
{
    const auto found = m_actions.find(name);
    if (found == m_actions.end())
        throw Exception(AnsiString("TMainActions ") + name.toStdString());
    return found->second;
}

// Needs a single pass because a menu's row stands before the rows inside it: each menu is
// remembered at its depth and later rows find their parent there.
void TMainActions::MakeMenus(QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    // The menu open at each depth; a row goes into the menu one level above it.
    QMenu* open[3] = {};
    for (const TMenuRow& row : MenuRows) {
        // For example, FileMenu at depth 0 goes on the bar and into open[0]; ActionNew at depth 1
        // then lands in open[0]. ArrangeMenu at depth 1 is added to ObjectMenu and stored in
        // open[1], where ActionShiftLeft at depth 2 finds it.
        QMenu* parent = row.Depth > 0 ? open[row.Depth - 1] : nullptr;
        switch (row.Kind) {
        case TMenuRowKind::Menu: {
            const QString caption = QString::fromUtf8(row.Text);
            QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(QString::fromLatin1(row.ObjectName));
            // Replaces the former menu of this depth but leaves deeper slots as they were. A depth
            // 2 row must therefore follow its own depth 1 menu, or it would land in the last
            // submenu of an earlier menu.
            open[row.Depth] = menu;
            break;
        }
        case TMenuRowKind::Action:
            // Adds the existing action, not a copy, so changing its caption or enabled state later
            // also changes the menu entry.
            parent->addAction(Action(QString::fromLatin1(row.Text)));
            break;
        case TMenuRowKind::Separator:
            parent->addSeparator();
            break;
        }
    }
    // findChild searches all levels, which is how RecentFilesMenu is found although it is a child
    // of FileMenu and not of the bar. A name without a match gives nullptr, which the getters
    // would then return.
    m_fileMenu = bar->findChild<QMenu*>(QStringLiteral("FileMenu"));
    m_recentMenu = bar->findChild<QMenu*>(QStringLiteral("RecentFilesMenu"));
    m_windowMenu = bar->findChild<QMenu*>(QStringLiteral("WindowMenu"));

    m_toolBar = window.addToolBar(QStringLiteral("標準"));
    // QMainWindow::saveState and restoreState recognize tool bars by object name, so renaming this
    // one would make a layout saved earlier miss it.
    m_toolBar->setObjectName(QStringLiteral("MainToolBar"));
    // Button order from left to right; "-" stands for a separator and is not looked up as an
    // action.
    for (const char* name : {"ActionNew", "ActionOpenFile", "ActionSaveFile", "-", "ActionUndo", "ActionRedo", "-",
                             "ActionChar", "ActionRectangle", "ActionEllipse", "ActionLine"}) {
        // Wrapped in QByteArray to compare the characters; comparing the two char pointers would
        // compare addresses.
        if (QByteArray(name) == "-")
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(Action(QString::fromLatin1(name)));
    }
}
