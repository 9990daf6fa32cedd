#include "app/ui/MainActions.h"

#include "platform/Exceptions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

namespace {

struct TActionRow {
    const char* Name;
    const char* Caption;
    QKeySequence::StandardKey Keys = QKeySequence::UnknownKey;
};

// Every action the window's code binds by name. The insert actions' order follows the tools
// of the face editor; a name absent from the menus below is reached by its buttons.
const TActionRow ActionRows[] = {
    {"ActionNew", "新規作成(&N)...", QKeySequence::New},
    {"ActionNewFile", "新規作成"},
    {"ActionOpenFile", "開く(&O)...", QKeySequence::Open},
    {"ActionOpenTemplateFile", "テンプレートを開く(&T)..."},
    {"ActionCloseFile", "閉じる(&C)", QKeySequence::Close},
    {"ActionCloseAllFile", "すべて閉じる(&L)"},
    {"ActionSaveFile", "上書き保存(&S)", QKeySequence::Save},
    {"ActionSaveAsFile", "名前を付けて保存(&A)...", QKeySequence::SaveAs},
    {"ActionSaveAllFile", "すべて保存(&V)"},
    {"ActionDuplicateFile", "複製(&D)"},
    {"ActionOneCard", "画像出力(&G)..."},
    {"ActionPaperSet", "用紙設定(&U)..."},
    {"ActionPrint", "印刷(&P)...", QKeySequence::Print},
    {"ActionEnvironSet", "環境設定(&E)..."},
    {"ActionExit", "終了(&X)", QKeySequence::Quit},
    {"ActionUndo", "元に戻す(&U)", QKeySequence::Undo},
    {"ActionRedo", "やり直し(&R)", QKeySequence::Redo},
    {"ActionCut", "切り取り(&T)", QKeySequence::Cut},
    {"ActionCopy", "コピー(&C)", QKeySequence::Copy},
    {"ActionPaste", "貼り付け(&P)", QKeySequence::Paste},
    {"ActionPasteSpecial", "形式を選択して貼り付け(&S)..."},
    {"ActionClear", "削除(&D)", QKeySequence::Delete},
    {"ActionSelectAll", "すべて選択(&A)", QKeySequence::SelectAll},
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
    {"ActionUp", "前面へ"},
    {"ActionDown", "背面へ"},
    {"ActionMustUp", "最前面へ"},
    {"ActionMustDown", "最背面へ"},
    {"ActionGroup", "グループ化(&G)"},
    {"ActionUngroup", "グループ解除(&U)"},
    {"ActionLock", "ロック"},
    {"ActionUnLock", "ロック解除"},
    {"ActionShiftLeft", "左揃え"},
    {"ActionShiftRight", "右揃え"},
    {"ActionShiftTop", "上揃え"},
    {"ActionShiftBottom", "下揃え"},
    {"ActionHorizontal", "左右に整列"},
    {"ActionVertical", "上下に整列"},
    {"ActionVerArrange", "上下に等間隔"},
    {"ActionHorArrange", "左右に等間隔"},
    {"ActionVerCenter", "上下中央"},
    {"ActionHorCenter", "左右中央"},
    {"ActionVerHorCenter", "上下左右中央"},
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
    {"ActionZoomIn", "拡大(&I)", QKeySequence::ZoomIn},
    {"ActionZoomOut", "縮小(&O)", QKeySequence::ZoomOut},
    {"ActionMag100", "100%"},
    {"ActionMagNarrow", "全体表示"},
    {"ActionMagWidth", "幅に合わせる"},
    {"ActionMagHeight", "高さに合わせる"},
    {"ActionHelp", "ヘルプ(&H)", QKeySequence::HelpContents},
    {"ActionAbout", "バージョン情報(&A)..."},
    {"ActionSiteLinkRM", "株式会社アールアンドエムのサイトへ(&B)"},
    {"ActionSiteLinkVarnek", "ヴァルネク株式会社のサイトへ(&K)"},
    {"ActionSiteLinkTopics", "最新情報(&T)"},
    {"ActionSiteLinkUpdate", "アップデート情報(&U)"},
    {"ActionSupport", "サポート情報(&S)"},
};

// A menu of named actions; "-" separates.
void AddActions(QMenu* menu, const TMainActions& actions, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (QByteArray(name) == "-")
            menu->addSeparator();
        else
            menu->addAction(actions.Action(QString::fromLatin1(name)));
    }
}

} // namespace

TMainActions::TMainActions(QMainWindow& window)
{
    MakeActions(window);
    MakeMenus(window);
}

void TMainActions::MakeActions(QMainWindow& window)
{
    for (const TActionRow& row : ActionRows) {
        auto* action = new QAction(QString::fromUtf8(row.Caption), &window);
        const QString name = QString::fromLatin1(row.Name);
        action->setObjectName(name);
        if (row.Keys != QKeySequence::UnknownKey)
            action->setShortcuts(row.Keys);
        m_actions[name] = action;
    }
    for (const char* name : {"ActionGridVisible", "ActionGridSnap", "ActionGuideSnap", "ActionVisibleCharFrame",
                             "ActionIntersectSelect", "ActionIncludedSelect", "ActionLock", "ActionUnLock",
                             "ActionDesignMode", "ActionSheetMode", "ActionMag100", "ActionMagNarrow", "ActionMagWidth",
                             "ActionMagHeight"})
        Action(QString::fromLatin1(name))->setCheckable(true);
}

QAction* TMainActions::Action(const QString& name) const
{
    const auto found = m_actions.find(name);
    if (found == m_actions.end())
        throw Exception(AnsiString("TMainActions ") + name.toStdString());
    return found->second;
}

void TMainActions::MakeMenus(QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    m_fileMenu = bar->addMenu(QStringLiteral("ファイル(&F)"));
    AddActions(m_fileMenu, *this, {"ActionNew", "ActionOpenFile", "ActionOpenTemplateFile", "-", "ActionCloseFile",
                                   "ActionCloseAllFile", "-", "ActionSaveFile", "ActionSaveAsFile",
                                   "ActionSaveAllFile", "ActionDuplicateFile", "-", "ActionPaperSet", "ActionPrint",
                                   "ActionOneCard", "-"});
    m_recentMenu = m_fileMenu->addMenu(QStringLiteral("最近使ったファイル(&R)"));
    m_recentMenu->setObjectName(QStringLiteral("RecentFilesMenu"));
    AddActions(m_fileMenu, *this, {"-", "ActionEnvironSet", "-", "ActionExit"});

    QMenu* edit = bar->addMenu(QStringLiteral("編集(&E)"));
    AddActions(edit, *this, {"ActionUndo", "ActionRedo", "-", "ActionCut", "ActionCopy", "ActionPaste",
                             "ActionPasteSpecial", "ActionClear", "-", "ActionSelectAll"});

    QMenu* object = bar->addMenu(QStringLiteral("オブジェクト(&O)"));
    AddActions(object, *this, {"ActionChar", "ActionLine", "ActionRectangle", "ActionEllipse", "ActionAutoShape",
                               "ActionImage", "ActionNumbering", "ActionBarcode", "ActionPutin", "ActionConvPutin",
                               "ActionFrameLine", "ActionEffectChar", "ActionOLE", "-", "ActionObjConv", "-", "ActionMustUp", "ActionUp", "ActionDown", "ActionMustDown", "-",
                               "ActionGroup", "ActionUngroup", "ActionLock", "ActionUnLock"});
    QMenu* align = object->addMenu(QStringLiteral("整列(&A)"));
    AddActions(align, *this, {"ActionShiftLeft", "ActionShiftRight", "ActionShiftTop", "ActionShiftBottom", "-",
                              "ActionHorizontal", "ActionVertical", "ActionVerArrange", "ActionHorArrange", "-",
                              "ActionVerCenter", "ActionHorCenter", "ActionVerHorCenter"});

    QMenu* view = bar->addMenu(QStringLiteral("表示(&V)"));
    AddActions(view, *this, {"ActionDesignMode", "ActionSheetMode", "-", "ActionGridVisible", "ActionGridSnap",
                             "ActionGridSet", "ActionGuideSnap", "ActionGuideSet", "ActionVisibleCharFrame", "ActionBackSet",
                             "-", "ActionIntersectSelect", "ActionIncludedSelect", "-", "ActionZoomIn", "ActionZoomOut",
                             "ActionMag100", "ActionMagNarrow", "ActionMagWidth", "ActionMagHeight"});

    m_windowMenu = bar->addMenu(QStringLiteral("ウィンドウ(&W)"));
    m_windowMenu->setObjectName(QStringLiteral("WindowMenu"));
    QMenu* help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    AddActions(help, *this, {"ActionHelp", "-", "ActionSiteLinkTopics", "ActionSiteLinkUpdate", "ActionSupport", "-",
                             "ActionSiteLinkRM", "ActionSiteLinkVarnek", "-", "ActionAbout"});

    m_toolBar = window.addToolBar(QStringLiteral("標準"));
    m_toolBar->setObjectName(QStringLiteral("MainToolBar"));
    for (const char* name : {"ActionNew", "ActionOpenFile", "ActionSaveFile", "-", "ActionUndo", "ActionRedo", "-",
                             "ActionChar", "ActionRectangle", "ActionEllipse", "ActionLine"}) {
        if (QByteArray(name) == "-")
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(Action(QString::fromLatin1(name)));
    }
}
