// The main window's menu bar and the face editor's context menu as a user meets them: every
// caption, key, separator and sub-menu in order, and the designs' entries of the window menu.

#include "CataloguePaper.h"

#include "app/ui/LPMainForm.h"
#include "editor/ui/CardEdContextMenu.h"
#include "document/CardObject.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "platform/MessageService.h"
#include "platform/TempConfigHome.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One line per entry the user sees: two blanks per level, "---" for a separator, the key in
// brackets, "+" behind a caption that opens a sub-menu.
void AddTree(const QList<QAction*>& actions, int depth, QStringList& lines)
{
    // Walks the actions in menu order. A hidden entry is left out together with its whole
    // sub-menu.
    for (const QAction* action : actions) {
        if (!action->isVisible())
            continue;
        QString line(depth * 2, QLatin1Char(' '));
        if (action->isSeparator()) {
            lines << line + QStringLiteral("---");
            continue;
        }
        line += action->text();
        // The portable form gives the same key names on every platform and in every language, so
        // the expected text can be fixed.
        if (!action->shortcut().isEmpty())
            line += QStringLiteral(" [") + action->shortcut().toString(QKeySequence::PortableText) + QLatin1Char(']');
        if (action->menu())
            line += QStringLiteral(" +");
        lines << line;
        // The entries of a sub-menu follow directly under its caption, one level deeper. An empty
        // sub-menu leaves just the caption with its plus sign.
        if (action->menu())
            AddTree(action->menu()->actions(), depth + 1, lines);
    }
}

// The lines are joined without a final line break, so the expected texts must end right after
// their last entry.
QString Tree(const QList<QAction*>& actions)
{
    QStringList lines;
    AddTree(actions, 0, lines);
    return lines.join(QLatin1Char('\n'));
}

// Builds a whole main window on a temporary settings home, with new designs made without asking
// the user for a paper.
class MainMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the window, so that messages raised while it is built are recorded as well.
        SetMessageService(std::make_unique<TRecordingMessageService>());
        window = std::make_unique<TLPMainForm>();
        // Answers the question for a new sheet, so triggering ActionNew gives a design at once.
        DocumentDialogs().NewSheet = [] { return NewSheetOnCataloguePaper(); };
    }
    void TearDown() override
    {
        // The window goes first, while the dialogs, the message service and the settings it works
        // with are still there.
        window.reset();
        DocumentDialogs() = {};
        SetMessageService(nullptr);
        AppEnviron.reset();
    }
    // Found by object name, so the menu's caption and place do not matter.
    QMenu* WindowMenu() const { return window->menuBar()->findChild<QMenu*>(QStringLiteral("WindowMenu")); }

    TempConfigHome config;
    std::unique_ptr<TLPMainForm> window;
};

TEST_F(MainMenusTest, TheMenuBarHoldsEveryCommandInItsPlace)
{
    // No design is open and the settings are fresh, so the menus for windows and recent files have
    // captions but no entries. The same goes for the sub-menus of merge fields. The text begins
    // right behind the opening bracket because a line break there would count.
    const char* expected = R"(ファイル(&F) +
  新規作成(&N)... [Ctrl+N]
  開く(&O)... [Ctrl+O]
  テンプレートを開く(&T)...
  ---
  閉じる(&C) [Ctrl+W]
  すべて閉じる(&L)
  ---
  上書き保存(&S) [Ctrl+S]
  名前を付けて保存(&A)... [Ctrl+Shift+S]
  すべて保存(&V)
  複製(&D)
  ---
  用紙設定(&U)...
  印刷(&P)... [Ctrl+P]
  画像出力(&G)...
  ---
  最近使ったファイル(&R) +
  ---
  環境設定(&E)...
  ---
  終了(&X) [Ctrl+Q]
編集(&E) +
  元に戻す(&U) [Ctrl+Z]
  やり直し(&R) [Ctrl+Y]
  ---
  切り取り(&T) [Ctrl+X]
  コピー(&C) [Ctrl+C]
  貼り付け(&P) [Ctrl+V]
  形式を選択して貼り付け(&S)...
  クリア(&D) [Del]
  ---
  すべて選択(&A) [Ctrl+A]
オブジェクト(&O) +
  文字(&T)
  直線(&L)
  四角形(&R)
  楕円(&E)
  登録図形(&S)
  画像(&I)
  ナンバリング(&N)
  バーコード(&B)
  差込項目を挿入 +
    差込文字 +
    差込バーコード +
    差込画像 +
  差込項目に変換 +
    差込文字に変換 +
    差込バーコードに変換 +
    差込画像に変換 +
  ---
  オブジェクトの変換(&C)...
  ---
  前面に移動 [Ctrl+F]
  背面に移動 [Ctrl+B]
  最前面に移動 [Ctrl+Shift+F]
  最背面に移動 [Ctrl+Shift+B]
  ---
  グループ化(&G)
  グループ解除(&U)
  ロック
  ロック解除
  ---
  整列(&A) +
    左揃え
    右揃え
    上揃え
    下揃え
    水平等間隔
    垂直等間隔
    上下中央
    左右中央
  位置合わせ(&P) +
    上下中央
    左右中央
    上下左右
表示(&V) +
  ラベル編集(&D)
  シート全体(&W)
  ---
  グリッド表示(&G)
  グリッドに合わせる(&S)
  グリッド設定...
  ガイドに合わせる
  ガイド設定...
  文字枠を表示(&F)
  背景設定(&B)...
  ---
  触れたオブジェクトを選択
  囲んだオブジェクトを選択
  ---
  拡大(&I) [Ctrl++]
  縮小(&O) [Ctrl+-]
  100%
  全体表示
  幅に合わせる
  高さに合わせる
ウィンドウ(&W) +
ヘルプ(&H) +
  ヘルプ(&H) [F1]
  ---
  最新情報(&T)
  アップデート情報(&U)
  サポート情報(&S)
  ---
  株式会社アールアンドエムのサイトへ(&B)
  ヴァルネク株式会社のサイトへ(&K)
  ---
  バージョン情報(&A)...)";
    // Compared as UTF-8 strings, which a failure prints as readable text.
    EXPECT_EQ(Tree(window->menuBar()->actions()).toStdString(), expected);
}

TEST_F(MainMenusTest, TheContextMenuListsItsItemsWithTheWindowsCaptionsAndKeys)
{
    // The captions are not all those of the menu bar: the entry on the Del key reads differently
    // here, and the two sub-menus for aligning have no access key.
    const char* expected = R"(既定値に設定
コピー(&C) [Ctrl+C]
貼り付け(&P) [Ctrl+V]
切り取り(&T) [Ctrl+X]
削除 [Del]
グループ化(&G)
グループ解除(&U)
ロック
ロック解除
前面に移動 [Ctrl+F]
背面に移動 [Ctrl+B]
最前面に移動 [Ctrl+Shift+F]
最背面に移動 [Ctrl+Shift+B]
整列 +
  左揃え
  右揃え
  上揃え
  下揃え
  水平等間隔
  垂直等間隔
  上下中央
  左右中央
位置合わせ +
  上下中央
  左右中央
  上下左右
オブジェクトの変換...)";
    EXPECT_EQ(Tree(window->CardEditor()->EdPopupMenu()->Menu()->actions()).toStdString(), expected);
}

TEST_F(MainMenusTest, TheOrderItemsRunTheirOwnCommandsAndOpenNoSubMenu)
{
    // An action that owns a menu would open it instead of running its command, so none of these
    // may carry one.
    for (const char* name : {"ActionUp", "ActionDown", "ActionMustUp", "ActionMustDown", "ActionHorCenter",
                             "ActionVerHorCenter", "ActionShiftRight"})
        EXPECT_EQ(window->Action(QString::fromLatin1(name))->menu(), nullptr) << name;
    auto* menu = dynamic_cast<TCardEdContextMenu*>(window->CardEditor()->EdPopupMenu());
    ASSERT_NE(menu, nullptr);
    // Pairs the tag of a context menu item with the name of the window's action behind it.
    const std::pair<int32_t, const char*> shared[] = {{9, "ActionUp"},          {10, "ActionDown"},
                                                      {24, "ActionMustUp"},     {25, "ActionMustDown"},
                                                      {13, "ActionShiftLeft"},  {20, "ActionHorArrange"},
                                                      {21, "ActionVerCenter"},  {23, "ActionVerHorCenter"}};
    // The pointers must be equal: both menus show one and the same action, so its caption, key and
    // state cannot drift apart.
    for (const auto& [tag, name] : shared)
        EXPECT_EQ(menu->FindItem(tag), window->Action(QString::fromLatin1(name))) << tag;
}

TEST_F(MainMenusTest, TheDeleteKeyDeletesTheSelectionInTheFaceEditor)
{
    window->show();
    // The window starts fully transparent and no command line is handled here, so it is made
    // opaque by hand.
    window->SetMainWindowOpaque();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->Action(QStringLiteral("ActionNew"))->trigger();
    // The command alone puts a text object on the face, which the count below confirms before
    // anything is deleted.
    window->Action(QStringLiteral("ActionChar"))->trigger();
    TCardEditor& editor = *window->CardEditor();
    ASSERT_EQ(editor.GetCard()->Objects.Count(), 1);
    // The key press is meant for the face editor, which must have the focus for its shortcuts to
    // apply.
    editor.setFocus();
    ASSERT_TRUE(editor.hasFocus());
    // Listens from here on only, so that messages from building the window do not count.
    const TLogCapture log;
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(editor.GetCard()->Objects.Count(), 0);
    // Qt logs a warning and runs neither command when two actions claim the same key. Del appears
    // in the menu bar as well as in the context menu, so an empty log shows there is no such
    // clash.
    EXPECT_EQ(log.Messages().join(u'\n').toStdString(), "") << "one command on the key";
}

TEST_F(MainMenusTest, TheWindowMenuListsTheOpenDesignsAndChecksTheCurrentOne)
{
    window->Action(QStringLiteral("ActionNew"))->trigger();
    window->Action(QStringLiteral("ActionNew"))->trigger();
    // Each entry is numbered by its place, with the number as access key. The names count up too,
    // as neither design has been saved.
    EXPECT_EQ(Tree(WindowMenu()->actions()).toStdString(), "&1:無題1\n&2:無題2");
    const QList<QAction*> entries = WindowMenu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_FALSE(entries[0]->isChecked());
    // The design made last is the current one, and only its entry carries the check.
    EXPECT_TRUE(entries[1]->isChecked());
    entries[0]->trigger();
    // The actions are fetched again instead of using the earlier list, so this holds even if the
    // menu was filled anew.
    EXPECT_TRUE(WindowMenu()->actions()[0]->isChecked());
    EXPECT_EQ(window->GetCurrentSheet(), window->OpenSheetList()->GetSheet(0));
}

} // namespace
