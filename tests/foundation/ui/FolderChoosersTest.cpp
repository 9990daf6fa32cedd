// The folder choosers driven as a user would, over a private home and an injected mount
// table: the file-system chooser with its drive combo and folder list, the chooser over the
// folder tree, and the folder browser rooted at a special folder.

#include "ControlTestSupport.h"

#include "foundation/FakeMountTable.h"
#include "foundation/StartupConstants.h"
#include "foundation/ui/DirSelectDlg.h"
#include "foundation/ui/DirectoryListBox.h"
#include "foundation/ui/FolderView.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/NetDirSelectDlg.h"
#include "foundation/ui/SelectFolderDialog.h"
#include "support/TempHome.h"
#include "support/TestSupport.h"
#include "support/WidgetFitSupport.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Hands each dialog the choosers open to the script; counts them.
class TScriptedDialogs {
public:
    // The installed handler captures this, so the object has to stay alive and at one address
    // while dialogs are opened; that is why copying is deleted below.
    explicit TScriptedDialogs(std::function<void(QDialog&)> script)
    {
        SetModalHandler([this, script = std::move(script)](QDialog& dialog) {
            // Counted before the script runs, so a dialog is included even if its script leaves
            // early.
            ++Shown;
            script(dialog);
        });
    }
    // An empty handler is installed, not the one that was there before. With two of these objects
    // alive the later one answers the dialogs, and once it is gone neither does.
    ~TScriptedDialogs() { SetModalHandler({}); }
    TScriptedDialogs(const TScriptedDialogs&) = delete;
    TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;

    int Shown = 0;
};

// A missing child is reported here but null is still returned: EXPECT_NE does not end the
// function, and ASSERT_NE cannot be used in one that returns a value. The name must be the Qt
// object name, and T the class of the widget or a base of it.
template <class T>
T* Child(QDialog& dialog, const char* name)
{
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Reads the path kept with each row instead of the row's text, so the tests compare full paths
// whatever the list displays.
QStringList EntryPaths(const TDirectoryListBox& list)
{
    QStringList paths;
    for (int i = 0; i < list.count(); ++i)
        paths << TDirectoryListBox::PathOfItem(list.item(i));
    return paths;
}

} // namespace

class FolderChoosersTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so media already has its path when mounts
    // is made from it. Moving mounts above media would read a directory object that is not
    // constructed yet.
    FolderChoosersTest() : mounts(RootAndStick(media.path())) {}
    void SetUp() override
    {
        // mkpath makes the missing parents too, so 作品/2024 also creates Desktop and 作品. The last
        // folder lies on the stick, outside the home. A failed ASSERT in SetUp keeps the test body
        // from running.
        for (const QString& folder : {Desktop() + "/作品/2024", Desktop() + "/素材", home.Documents(),
                                      media.path() + "/写真"})
            ASSERT_TRUE(QDir().mkpath(folder));
    }
    QString Desktop() const { return home.Path() + QStringLiteral("/Desktop"); }

    TTempHome home;
    QTemporaryDir media;
    TFakeMountTable mounts;
};

// The script runs while Execute waits on the dialog, so everything about the open chooser is
// checked inside the lambda and the outcome after it.
TEST_F(FolderChoosersTest, TheFileSystemChooserOpensOnThePathAndAnswersTheEditedText)
{
    // Has to exist before the dialog opens; the check at the end proves that accepting a folder
    // that does not exist raised no message.
    TRecordedBoxes boxes;
    const QString start = Desktop() + "/作品";
    QStringList entries;
    TScriptedDialogs dialogs([&](QDialog& dialog) {
        // The cast to a reference throws if some other dialog is opened, so the script cannot go
        // on with the wrong type.
        auto& chooser = dynamic_cast<TDirSelectDlg&>(dialog);
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("ディレクトリ選択"));
        // The caption is the text given to Execute followed by の選択: テンプレート becomes テンプレートの選択.
        EXPECT_EQ(chooser.CaptionPanel()->text(), QStringLiteral("テンプレートの選択"));
        EXPECT_EQ(chooser.DirEdit()->text(), start);
        EXPECT_EQ(chooser.DriveSelect()->Drive(), QStringLiteral("/"));
        // Taken before the double-click, which enters 2024 and moves the list away from the start
        // folder.
        entries = EntryPaths(*chooser.DirList());
        EXPECT_TRUE(TextsFit(chooser));
        SaveScreenshot(chooser, QStringLiteral("DirSelectDlg"));
        // Into the sub-folder, then a path typed over it.
        QListWidget* list = chooser.DirList();
        // The last row is 2024, the only sub-folder of 作品, because sub-folders follow the
        // ancestors. visualItemRect is in viewport coordinates, so the click has to go to the
        // viewport as well.
        const QRect row = list->visualItemRect(list->item(list->count() - 1));
        MouseDoubleClick(list->viewport(), row.center());
        EXPECT_EQ(chooser.DirEdit()->text(), start + "/2024");
        // The list still stands in 2024 when OK is clicked, so the answer shows that the edit
        // decides and not the list.
        chooser.DirEdit()->setText(QStringLiteral("/typed/nowhere"));
        chooser.OkButton()->click();
    });
    TDirSelectDlg chooser;
    QString path = start;
    ASSERT_TRUE(chooser.Execute(QStringLiteral("テンプレート"), path));
    EXPECT_EQ(path, QStringLiteral("/typed/nowhere")) << "taken as typed";
    // Rebuilds the chain of ancestors from the root: for /tmp/h the list becomes "/", "/tmp",
    // "/tmp/h". The first step joins "/" + "/" + "tmp", and cleanPath reduces the double slash.
    QStringList expected{"/"};
    for (const QString& part : start.split('/', Qt::SkipEmptyParts))
        expected << QDir::cleanPath(expected.last() + '/' + part);
    expected << start + "/2024";
    EXPECT_EQ(entries, expected) << "the ancestors down to the folder, then its sub-folders";
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(FolderChoosersTest, TheFileSystemChooserCancelledKeepsThePath)
{
    TScriptedDialogs dialogs([](QDialog& dialog) {
        // The edit is changed before cancelling, so the test would notice if the typed text
        // reached the caller's path.
        dynamic_cast<TDirSelectDlg&>(dialog).DirEdit()->setText(QStringLiteral("/elsewhere"));
        dynamic_cast<TDirSelectDlg&>(dialog).CancelButton()->click();
    });
    TDirSelectDlg chooser;
    QString path = Desktop();
    EXPECT_FALSE(chooser.Execute(QStringLiteral("画像ライブラリ"), path));
    EXPECT_EQ(path, Desktop());
    EXPECT_EQ(dialogs.Shown, 1);
}

TEST_F(FolderChoosersTest, APathThatIsNoFolderOpensOnTheProgramsFolder)
{
    QTemporaryDir program;
    // ProgramFolder is a global that outlives this test, so its value is kept here and put back in
    // the last line. The checks in between are EXPECTs, which do not return early and skip that.
    const AnsiString oldProgramFolder = ProgramFolder;
    // Set in Shift-JIS and with a trailing slash; the edit is expected to show the folder without
    // the slash.
    ProgramFolder = QStringToSjis(program.path()) + "/";
    QString shown;
    // The script presses no button, and a dialog left that way counts as not accepted: Execute
    // answers false.
    TScriptedDialogs dialogs([&shown](QDialog& dialog) { shown = dynamic_cast<TDirSelectDlg&>(dialog).DirEdit()->text(); });
    TDirSelectDlg chooser;
    QString path = Desktop() + "/no such folder";
    EXPECT_FALSE(chooser.Execute(QStringLiteral("用紙情報"), path));
    EXPECT_EQ(shown, program.path());
    // Opening on another folder does not write that folder back into the caller's path.
    EXPECT_EQ(path, Desktop() + "/no such folder");
    ProgramFolder = oldProgramFolder;
}

// Execute is not called here: the combo and the list are already tied together once the chooser is
// constructed, and are driven directly.
TEST_F(FolderChoosersTest, TheDriveComboAndTheFolderListFollowEachOther)
{
    TDirSelectDlg chooser;
    TDriveComboBox& drives = *chooser.DriveSelect();
    // The mount table supplies two entries, the root and the stick; the test needs the second one,
    // so it stops here if the count differs.
    ASSERT_EQ(drives.count(), 2);
    EXPECT_EQ(drives.itemText(1), media.path() + " [USBメモリ]");
    drives.setCurrentIndex(1);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so the signal is
    // emitted by hand to make the list follow.
    emit drives.activated(1);
    EXPECT_EQ(chooser.DirList()->Directory(), media.path());
    EXPECT_EQ(EntryPaths(*chooser.DirList()).last(), media.path() + "/写真");

    // Now the other direction. The desktop is not on the stick, so the combo goes back to "/". A
    // folder below the stick's mount point selects the stick, although its path also begins with
    // "/".
    ASSERT_TRUE(chooser.DirList()->SetDirectory(Desktop()));
    EXPECT_EQ(drives.Drive(), QStringLiteral("/"));
    ASSERT_TRUE(chooser.DirList()->SetDirectory(media.path() + "/写真"));
    EXPECT_EQ(drives.currentIndex(), 1);
    // A folder that does not exist is refused and the list stays where it was, at 写真.
    EXPECT_FALSE(chooser.DirList()->SetDirectory(media.path() + "/nothing"));
    EXPECT_EQ(chooser.DirList()->Directory(), media.path() + "/写真");
}

// Five steps are recorded: the start folder, the computer node, a typed letter, a cleared edit and
// a folder on the stick. OK follows whether the edit holds text, not whether that text is a
// folder.
TEST_F(FolderChoosersTest, TheTreeChooserFollowsTheTreeAndEnablesOkByTheEdit)
{
    struct TSeen {
        QString edit;
        bool ok;
    };
    std::vector<TSeen> seen;
    TScriptedDialogs dialogs([&seen, this](QDialog& dialog) {
        auto& chooser = dynamic_cast<TNetDirSelectDlg&>(dialog);
        // Takes the edit's text and the OK state together after a step, to be compared once the
        // dialog has closed.
        const auto look = [&] { seen.push_back({chooser.DirEdit()->text(), chooser.OkButton()->isEnabled()}); };
        EXPECT_EQ(chooser.CaptionPanel()->text(), QStringLiteral("データベースﾃﾞｨﾚｸﾄﾘの選択"));
        EXPECT_FALSE(chooser.FolderView()->rootIsDecorated());
        EXPECT_EQ(chooser.FolderView()->indentation(), 19);
        look();
        EXPECT_TRUE(TextsFit(chooser));
        SaveScreenshot(chooser, QStringLiteral("NetDirSelectDlg"));
        // The computer node has no folder, so the edit becomes empty and OK is disabled.
        chooser.FolderView()->setCurrentItem(chooser.FolderView()->ComputerNode());
        look();
        // "x" names no existing folder but is enough to enable OK.
        TypeText(chooser.DirEdit(), QStringLiteral("x"));
        look();
        chooser.DirEdit()->clear();
        look();
        chooser.FolderView()->SelectPath(media.path() + "/写真");
        look();
        chooser.OkButton()->click();
    });
    QString path = Desktop() + "/作品/2024";
    ASSERT_TRUE(ShowNetDirSelectDialog(QStringLiteral("データベースﾃﾞｨﾚｸﾄﾘ"), path));
    EXPECT_EQ(path, media.path() + "/写真");
    // Must hold before the loop, which uses the same index for seen and for the five expected
    // entries.
    ASSERT_EQ(seen.size(), 5u);
    const TSeen expected[] = {
        {Desktop() + "/作品/2024", true}, {{}, false}, {"x", true}, {{}, false}, {media.path() + "/写真", true},
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].edit, expected[i].edit) << i;
        EXPECT_EQ(seen[i].ok, expected[i].ok) << i;
    }
}

// With an empty path the chooser opens on the process's current directory, but cancelling leaves
// the caller's path empty instead of filling in that folder.
TEST_F(FolderChoosersTest, TheTreeChooserStartsInTheWorkingFolderWithoutAPathAndCancelKeepsIt)
{
    QString shown;
    TScriptedDialogs dialogs([&shown](QDialog& dialog) {
        shown = dynamic_cast<TNetDirSelectDlg&>(dialog).DirEdit()->text();
        dynamic_cast<TNetDirSelectDlg&>(dialog).CancelButton()->click();
    });
    QString path;
    EXPECT_FALSE(ShowNetDirSelectDialog(QStringLiteral("ﾃﾞｨﾚｸﾄﾘ"), path));
    EXPECT_EQ(shown, QDir::cleanPath(QDir::currentPath()));
    EXPECT_TRUE(path.isEmpty());
}

// Execute answers false both when the root cannot be resolved and when the dialog is closed
// without a choice. The count of shown dialogs is what tells the two apart.
TEST_F(FolderChoosersTest, ABrowserWhoseRootHasNoPlaceShowsNothing)
{
    using TFolder = TSelectFolderDialog::TSpecialFolder;
    TScriptedDialogs dialogs([](QDialog&) {});
    for (TFolder root : {TFolder::sfPrinters, TFolder::sfNetWork, TFolder::sfRecent, TFolder::sfControls,
                         TFolder::sfTemplates /* no templates folder in this home */}) {
        TSelectFolderDialog browser;
        browser.RootFolder = root;
        EXPECT_FALSE(browser.Execute()) << static_cast<int>(root);
    }
    EXPECT_EQ(dialogs.Shown, 0);

    // The same root that failed in the loop works as soon as its folder exists, so the place is
    // looked up again for this browser.
    ASSERT_TRUE(QDir().mkpath(home.Path() + "/Templates/季節"));
    QString rootPath;
    // Takes over the handler from dialogs, so the zero count above has to be checked before this
    // point.
    TScriptedDialogs shown([&rootPath](QDialog& dialog) {
        auto* view = Child<TFolderView>(dialog, "FolderView");
        rootPath = view->PathOf(view->topLevelItem(0));
    });
    TSelectFolderDialog browser;
    browser.RootFolder = TFolder::sfTemplates;
    EXPECT_FALSE(browser.Execute()) << "shown and closed without a choice";
    EXPECT_EQ(shown.Shown, 1);
    EXPECT_EQ(rootPath, home.Path() + "/Templates");
}

// The callbacks and Title are set before Execute, because OnInitialized and the first OnSelChanged
// come from opening the dialog.
TEST_F(FolderChoosersTest, TheBrowserStartsOnTheComputerAndTellsEachSelection)
{
    TSelectFolderDialog browser;
    browser.Title = QStringLiteral("画像ファイルがある場所の指定");
    int initialized = 0;
    QStringList selections;
    browser.OnInitialized = [&initialized](TSelectFolderDialog*) { ++initialized; };
    browser.OnSelChanged = [&selections](TSelectFolderDialog*, const QString& path) { selections << path; };
    std::vector<bool> okStates;
    TScriptedDialogs dialogs([&](QDialog& dialog) {
        auto* view = Child<TFolderView>(dialog, "FolderView");
        auto* ok = Child<QPushButton>(dialog, "OKBtn");
        EXPECT_EQ(Child<QLabel>(dialog, "TitleLabel")->text(), browser.Title);
        EXPECT_EQ(Child<QPushButton>(dialog, "CancelBtn")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        // isVisibleTo tells whether the label would show along with its dialog, so the answer does
        // not depend on the dialog being on screen.
        EXPECT_FALSE(Child<QLabel>(dialog, "StatusLabel")->isVisibleTo(&dialog));
        EXPECT_EQ(view->currentItem(), view->ComputerNode());
        EXPECT_TRUE(TextsFit(dialog));
        SaveScreenshot(dialog, QStringLiteral("SelectFolderDialog"));
        okStates.push_back(ok->isEnabled());
        // Moves from the computer node, which has no folder and keeps OK disabled, to a real
        // folder, which enables it.
        view->SelectPath(Desktop() + "/素材");
        okStates.push_back(ok->isEnabled());
        ok->click();
    });
    ASSERT_TRUE(browser.Execute());
    EXPECT_EQ(browser.FolderPath, Desktop() + "/素材");
    EXPECT_EQ(initialized, 1);
    // The start on the computer node is told as well, with an empty path, so two selections are
    // reported for one made by the script.
    EXPECT_EQ(selections, (QStringList{QString(), Desktop() + "/素材"}));
    EXPECT_EQ(okStates, (std::vector<bool>{false, true})) << "only folders can be chosen";
}

TEST_F(FolderChoosersTest, TheBrowsersStatusTextShowsWhileItIsOpen)
{
    TSelectFolderDialog browser;
    browser.RootFolder = TSelectFolderDialog::TSpecialFolder::sfPersonal;
    browser.InitialFolder = TSelectFolderDialog::TSpecialFolder::sfPersonal;
    browser.Options |= TSelectFolderDialog::TSelectFolderOption::bifStatusText;
    // This text is already replaced when the script looks: the starting selection calls
    // OnSelChanged, which sets the name of the selected folder, "Documents".
    browser.SetStatusText(QStringLiteral("最初"));
    browser.OnSelChanged = [](TSelectFolderDialog* sender, const QString& path) {
        sender->SetStatusText(QFileInfo(path).fileName());
    };
    QStringList statusTexts;
    TScriptedDialogs dialogs([&](QDialog& dialog) {
        auto* status = Child<QLabel>(dialog, "StatusLabel");
        EXPECT_TRUE(status->isVisibleTo(&dialog));
        statusTexts << status->text();
        auto* view = Child<TFolderView>(dialog, "FolderView");
        EXPECT_EQ(view->GetSelectedPath(), home.Documents()) << "the documents folder is the root and the start";
        // The folder is made while the dialog is open, so the tree has to be refreshed before
        // SelectPath can find it. A failed ASSERT here leaves only the script, not the whole test.
        ASSERT_TRUE(QDir().mkpath(home.Documents() + "/請求書"));
        view->Refresh();
        view->SelectPath(home.Documents() + "/請求書");
        statusTexts << status->text();
        Child<QPushButton>(dialog, "CancelBtn")->click();
    });
    EXPECT_FALSE(browser.Execute());
    // Selections were told while the dialog was open, but cancelling does not store them in
    // FolderPath.
    EXPECT_TRUE(browser.FolderPath.isEmpty());
    EXPECT_EQ(statusTexts, (QStringList{"Documents", "請求書"}));
    // The text belongs to the browser object and can be set and read with no dialog open.
    browser.SetStatusText(QStringLiteral("閉じた後"));
    EXPECT_EQ(browser.StatusText(), QStringLiteral("閉じた後"));
}
