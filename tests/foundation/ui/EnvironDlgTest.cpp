// "環境設定" driven as a user would over a private home: the rows and what they show, the
// reset and browse buttons, what OK stores and whom it tells, folders of any name kept as they
// are, and Cancel storing nothing.

#include "ControlTestSupport.h"

#include "foundation/FileUtils.h"
#include "foundation/LBLEnviron.h"
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "foundation/ui/DirSelectDlg.h"
#include "foundation/ui/EnvironDlg.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MySpinButton.h"
#include "platform/ModelPath.h"
#include "support/TempHome.h"
#include "support/TestSupport.h"
#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The values stored under "\DataPaths", by folder name; missing ones absent.
std::map<AnsiString, AnsiString> StoredPaths()
{
    std::map<AnsiString, AnsiString> stored;
    TRegistry registry;
    // The second argument false opens the key without creating it, so looking at the registry does
    // not itself leave a key behind. A missing key gives an empty map, which the tests read as
    // "nothing was stored".
    if (!registry.OpenKey(LBLBaseKey() + "\\DataPaths", false))
        return stored;
    for (const TUserDirectory& row : UserDirectories())
        if (registry.ValueExists(row.FolderName))
            stored[row.FolderName] = registry.ReadString(row.FolderName);
    return stored;
}

} // namespace

// Fixture shared by the tests of the dialog. A test sets up settings, opens the dialog with a
// script that clicks and types in place of the user, and then compares the settings, the registry
// and what the hooks recorded. Tests that open the folder chooser as well install a handler of
// their own instead of using Run.
class EnvironDlgTest : public ::testing::Test {
protected:
    // Gives the input method flag and the font size known start values, so that a test can tell a
    // stored change (true, 11 or 12) from an untouched setting (false, 10). The hooks only record
    // their calls: a counter for refreshes, and the folders passed to the two library hooks in
    // order.
    void SetUp() override
    {
        settings.FEPControl = false;
        settings.DefaultFontSetting().FontSize = 10;
        hooks.RefreshMainWindow = [this] { ++refreshes; };
        hooks.TemplateFolderChanged = [this](const AnsiString& folder) { templates.push_back(folder); };
        hooks.ImageLibraryFolderChanged = [this](const AnsiString& folder) { libraries.push_back(folder); };
    }
    // Handlers capture locals of the test by reference, so none may stay installed after the test
    // body has ended, even when an assertion left it early.
    void TearDown() override { SetModalHandler({}); }

    // Runs the dialog with the script as its user; answers whether it closed with OK.
    bool Run(const std::function<void(TEnvironDlg&)>& script)
    {
        // Written by the handler through its reference capture. It stays false if the handler
        // never runs or gives up at its assertion.
        bool accepted = false;
        SetModalHandler([&](QDialog& dialog) {
            // The assertion leaves just the lambda, not the test, so a dialog of another type is
            // reported and Run goes on to answer false.
            auto* form = dynamic_cast<TEnvironDlg*>(&dialog);
            ASSERT_NE(form, nullptr);
            // Focus changes inside the dialog need an active window. Without this, scripts that
            // rely on a field gaining or losing the focus would not work.
            QApplication::setActiveWindow(form);
            script(*form);
            // Read after the script, which has to end by clicking OK or Cancel. The click sets the
            // result that tells the two apart.
            accepted = form->result() == QDialog::Accepted;
        });
        ShowEnvironDialog(settings, hooks);
        SetModalHandler({});
        return accepted;
    }
    // The folder a row is expected to show when nothing else is set for it: the row's folder name
    // below the user data root.
    AnsiString DefaultPath(int index) const { return PathCombine(UserDataRoot(), UserDirectories()[index].FolderName); }

    // Members are built in this order and destroyed in reverse, so the temporary home exists
    // before the settings are constructed and outlives them.
    TTempHome home;
    TRecordedBoxes boxes;
    TLBLEnviron settings;
    TEnvironDlgHooks hooks;
    int refreshes = 0;
    std::vector<AnsiString> templates;
    std::vector<AnsiString> libraries;
};

TEST_F(EnvironDlgTest, TheRowsShowTheFoldersAndTheOtherGroupsTheSettings)
{
    // One row gets a folder of its own and the others keep their defaults, so the loop below
    // checks both sources of the text. The Japanese name also takes the path through the Shift-JIS
    // conversion.
    settings.PathSettings().SetPath(0, Sjis("/srv/ラベル"));
    Run([this](TEnvironDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("環境設定"));
        for (int row = 0; row < TEnvironDlg::RowCount; ++row) {
            EXPECT_EQ(dialog.CaptionLabel(row)->text(), SjisToQString(UserDirectories()[row].Caption)) << row;
            const AnsiString shown = row == 0 ? Sjis("/srv/ラベル") : DefaultPath(row);
            EXPECT_EQ(dialog.PathEdit(row)->text(), SjisToQString(shown)) << row;
            EXPECT_EQ(dialog.RefButton(row)->text(), QStringLiteral("参照")) << row;
            EXPECT_EQ(dialog.DefaultButton(row)->text(), QStringLiteral("標準に戻す")) << row;
        }
        QStringList groups;
        // The titles are compared as a list, so the order in which the group boxes are found
        // counts as well as their wording.
        for (const QGroupBox* group : dialog.findChildren<QGroupBox*>())
            groups << group->title();
        EXPECT_EQ(groups, (QStringList{"場所の設定", "文字オブジェクトの文字入力",
                                       "起動時の既定のフォント (変更は次回の起動より有効）"}));
        EXPECT_EQ(dialog.FEPCheck()->text(), QStringLiteral("入力時は、かな漢字変換を自動的にオンにする"));
        EXPECT_FALSE(dialog.FEPCheck()->isChecked());
        EXPECT_EQ(dialog.FontNameCombo()->currentText(), QStringLiteral("ＭＳ ゴシック"));
        EXPECT_EQ(dialog.FontNameCombo()->toolTip(), QStringLiteral("ﾌｫﾝﾄ種類"));
        EXPECT_EQ(dialog.FontSizeCombo()->currentText(), QStringLiteral("10"));
        EXPECT_EQ(dialog.FontSizeCombo()->toolTip(), QStringLiteral("ﾌｫﾝﾄｻｲｽﾞ"));
        EXPECT_TRUE(dialog.FontSizeCombo()->isEnabled());
        EXPECT_TRUE(dialog.FontSizeUpDown()->isEnabled());
        EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("OK"));
        EXPECT_TRUE(dialog.OkButton()->isDefault());
        EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("キャンセル"));
        EXPECT_TRUE(TextsFit(dialog));
        SaveScreenshot(dialog, QStringLiteral("EnvironDlg"));
        // The script has to close the dialog itself. Cancel does it without storing anything.
        dialog.CancelButton()->click();
    });
}

TEST_F(EnvironDlgTest, ResetShowsTheRowsFolderBelowTheUserDataRootOnly)
{
    for (int row = 0; row < TEnvironDlg::RowCount; ++row) {
        Run([row](TEnvironDlg& dialog) {
            // Every field first gets the same foreign text, so a reset that touched a neighbour
            // would show. With row 2, for example, fields 0, 1, 3 and 4 must still read "/typed"
            // after the click.
            for (int r = 0; r < TEnvironDlg::RowCount; ++r)
                dialog.PathEdit(r)->setText(QStringLiteral("/typed"));
            dialog.DefaultButton(row)->click();
            for (int r = 0; r < TEnvironDlg::RowCount; ++r) {
                const AnsiString expected = r == row ? PathCombine(UserDataRoot(), UserDirectories()[r].FolderName)
                                                     : AnsiString("/typed");
                EXPECT_EQ(dialog.PathEdit(r)->text(), SjisToQString(expected)) << row << "/" << r;
            }
            dialog.CancelButton()->click();
        });
    }
    // The paper row: the documents folder, the title and "Paper", whether or not it exists.
    EXPECT_EQ(DefaultPath(4), GetMyDocumentsFolder() + "/" + AppTitle + "/Paper");
    // Showing the default must not create the folder, so it is still absent after all five resets.
    EXPECT_FALSE(IsDirectory(DefaultPath(4)));
}

TEST_F(EnvironDlgTest, OkWithOnlyTheSizeChangedRewritesEveryFolderAndReloadsNoChooser)
{
    // Guards the test's meaning: the paths found after OK must have been written by this run.
    ASSERT_TRUE(StoredPaths().empty());
    const bool accepted = Run([](TEnvironDlg& dialog) {
        // The old size is selected first, so the typed "12" replaces the "10" instead of being
        // added to it.
        dialog.FontSizeCombo()->setFocus();
        dialog.FontSizeCombo()->lineEdit()->selectAll();
        TypeText(dialog.FontSizeCombo(), QStringLiteral("12"));
        dialog.OkButton()->click();  // the typed size applies as the field loses the focus
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(settings.DefaultFontSetting().FontSize, 12);
    const auto stored = StoredPaths();
    // The size is asserted before the loop because at() throws for a missing name.
    ASSERT_EQ(stored.size(), 5u);
    for (const TUserDirectory& row : UserDirectories())
        EXPECT_EQ(stored.at(row.FolderName), DefaultPath(row.Index)) << row.FolderName;
    EXPECT_EQ(refreshes, 1);
    // The folders are written again with the values they already had. That counts as no change, so
    // neither library hook may be called, while the main window is still refreshed once.
    EXPECT_TRUE(templates.empty());
    EXPECT_TRUE(libraries.empty());
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(EnvironDlgTest, OkTellsEachChooserOnlyOfItsOwnChangedFolder)
{
    // Row 2 belongs to the template hook and row 3 to the image library hook. The other rows have
    // no chooser to tell.
    const struct {
        int row;
        bool templateHook, libraryHook;
    } cases[] = {{0, false, false}, {1, false, false}, {2, true, false}, {3, false, true}, {4, false, false}};
    for (const auto& c : cases) {
        // The records are reset for each case, but the settings carry over. When row 3 is tried,
        // row 2 still holds the folder typed in the round before, and the template hook must stay
        // silent because this run did not change it.
        templates.clear();
        libraries.clear();
        refreshes = 0;
        // The row number at the end makes each folder distinct, so a path stored in the wrong row
        // would not match.
        const AnsiString typed = Sjis("/nowhere/フォルダ") + std::to_string(c.row);
        EXPECT_TRUE(Run([&](TEnvironDlg& dialog) {
            dialog.PathEdit(c.row)->setText(SjisToQString(typed));
            dialog.OkButton()->click();
        }));
        EXPECT_EQ(settings.PathSettings().GetPath(c.row), typed) << "stored as typed, no folder needed";
        EXPECT_EQ(templates, c.templateHook ? std::vector<AnsiString>{typed} : std::vector<AnsiString>{}) << c.row;
        EXPECT_EQ(libraries, c.libraryHook ? std::vector<AnsiString>{typed} : std::vector<AnsiString>{}) << c.row;
        EXPECT_EQ(refreshes, 1) << c.row;
    }
}

TEST_F(EnvironDlgTest, OkStoresTheInputMethodAndTheFontInTheSettingsOnly)
{
    EXPECT_TRUE(Run([](TEnvironDlg& dialog) {
        dialog.FEPCheck()->click();
        // Calls the spin button's handler directly for a single step up, from 10 to 11.
        dialog.FontSizeUpDown()->OnUpClick(dialog.FontSizeUpDown());
        dialog.OkButton()->click();
    }));
    EXPECT_TRUE(settings.FEPControl);
    EXPECT_EQ(settings.DefaultFontSetting().FontSize, 11);
    EXPECT_EQ(settings.DefaultFontSetting().FontName, Sjis("ＭＳ ゴシック"));
    // The input method and font values are checked in the settings object above. OK must not have
    // created the registry key for them.
    TRegistry registry;
    EXPECT_FALSE(registry.KeyExists(LBLBaseKey() + "\\Settings")) << "written with every setting at the end";
}

TEST_F(EnvironDlgTest, CancelStoresNothing)
{
    EXPECT_FALSE(Run([](TEnvironDlg& dialog) {
        // Changes something in each part of the dialog before cancelling, so that a value stored
        // too early would be caught below.
        for (int row = 0; row < TEnvironDlg::RowCount; ++row)
            dialog.PathEdit(row)->setText(QStringLiteral("/changed"));
        dialog.FEPCheck()->click();
        dialog.FontSizeUpDown()->OnUpClick(dialog.FontSizeUpDown());
        dialog.CancelButton()->click();
    }));
    EXPECT_TRUE(StoredPaths().empty());
    EXPECT_FALSE(settings.FEPControl);
    EXPECT_EQ(settings.DefaultFontSetting().FontSize, 10);
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(templates.empty());
    EXPECT_TRUE(libraries.empty());
}

// Folders named beyond Shift-JIS are stored as their model paths; one whose name is not even
// UTF-8, shown with a replacement character, is kept byte for byte while its field is left alone.
TEST_F(EnvironDlgTest, FoldersOfAnyNameAreStoredAndComeBackByteForByte)
{
    // The byte 0xFF never occurs in UTF-8, so this name cannot be decoded. The hex escape ends at
    // the "n", which is not a hex digit.
    const QByteArray undecodable = "/tmp/bad\xFFname";
    // Stored before the dialog opens, and row 1 is not edited in the script. OK therefore has to
    // write back the original bytes rather than the text the field displays.
    settings.PathSettings().SetPath(1, NativePathToModel(undecodable.toStdString()));
    EXPECT_TRUE(Run([&](TEnvironDlg& dialog) {
        dialog.PathEdit(2)->setText(QStringLiteral("/tmp/案内〜2024"));
        dialog.PathEdit(3)->setText(QStringLiteral("/tmp/\U0001F600 josé"));
        dialog.OkButton()->click();
        EXPECT_TRUE(boxes.Texts().empty());
    }));
    EXPECT_EQ(ModelPathToQString(settings.PathSettings().GetPath(3)), QStringLiteral("/tmp/\U0001F600 josé"));
    EXPECT_EQ(ModelPathToNative(settings.PathSettings().GetPath(1)), undecodable);
    // Asserted first because the next line indexes the list. Of the two edited rows, row 2 alone
    // concerns the template hook.
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(ModelPathToQString(templates[0]), QStringLiteral("/tmp/案内〜2024"));
}

TEST_F(EnvironDlgTest, BrowseOpensTheFolderChooserOnTheRowsText)
{
    const QString library = home.Path() + QStringLiteral("/画像ライブラリ");
    ASSERT_TRUE(QDir().mkpath(library + "/季節"));
    struct TShown {
        QString caption, start;
    };
    std::vector<TShown> shown;
    // Steers the handler's answer in the folder chooser: a path is typed and confirmed, an empty
    // string cancels.
    QString choice = library + "/季節";
    // One handler plays the user in both dialogs. Clicking the browse button opens the chooser
    // while the handler is still busy with the settings dialog, so it is entered again and must
    // first find out which dialog it was given.
    SetModalHandler([&](QDialog& dialog) {
        if (auto* chooser = dynamic_cast<TDirSelectDlg*>(&dialog)) {
            // Noted before the text is changed, so it is the folder the chooser opened on.
            shown.push_back({chooser->CaptionPanel()->text(), chooser->DirEdit()->text()});
            if (choice.isEmpty()) {
                chooser->CancelButton()->click();
            } else {
                chooser->DirEdit()->setText(choice);
                chooser->OkButton()->click();
            }
            return;
        }
        auto& form = dynamic_cast<TEnvironDlg&>(dialog);
        form.PathEdit(3)->setText(library);
        form.RefButton(3)->click();
        EXPECT_EQ(form.PathEdit(3)->text(), library + "/季節");
        // The handler sees this variable by reference, so the second browse is cancelled.
        choice.clear();
        form.RefButton(3)->click();
        EXPECT_EQ(form.PathEdit(3)->text(), library + "/季節") << "a cancelled choice keeps the text";
        form.CancelButton()->click();
    });
    ShowEnvironDialog(settings, hooks);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("画像ライブラリの選択"));
    EXPECT_EQ(shown[0].start, library);
    // The second chooser starts from the folder picked in the first, which shows that it follows
    // the field's current text and not the stored setting.
    EXPECT_EQ(shown[1].start, library + "/季節");
}

TEST_F(EnvironDlgTest, AChosenFolderThatTakesNoFilesIsNamedAndKeptOnlyWhenWanted)
{
    const QString writable = home.Path() + QStringLiteral("/画像〜josé");
    ASSERT_TRUE(QDir().mkpath(writable));
    // Nobody creates files in /proc, not even the superuser.
    const QString readOnly = QStringLiteral("/proc");
    // Both folders are checked up front, since the table below means nothing if the system treats
    // them otherwise.
    ASSERT_FALSE(FolderTakesFiles(readOnly));
    ASSERT_TRUE(FolderTakesFiles(writable));
    // Answers are what the recorded message box replies, Questions how many boxes must appear, and
    // Taken whether the field ends up with the chosen folder.
    const struct {
        QString Chosen;
        std::vector<TMsgResult> Answers;
        size_t Questions;
        bool Taken;
    } rows[] = {
        {writable, {}, 0, true},
        {readOnly, {TMsgResult::No}, 1, false},
        {readOnly, {TMsgResult::Yes}, 1, true},
    };
    for (const auto& row : rows) {
        // The box recorder lives as long as the fixture, so the messages of the previous row are
        // dropped to keep the count right.
        boxes.Service().Shown.clear();
        boxes.Service().Answers = row.Answers;
        SetModalHandler([&](QDialog& dialog) {
            if (auto* chooser = dynamic_cast<TDirSelectDlg*>(&dialog)) {
                chooser->DirEdit()->setText(row.Chosen);
                chooser->OkButton()->click();
                return;
            }
            auto& form = dynamic_cast<TEnvironDlg&>(dialog);
            // An existing folder as the start text. After the answer No the field must still show
            // it.
            form.PathEdit(1)->setText(home.Path());
            form.RefButton(1)->click();
            EXPECT_EQ(form.PathEdit(1)->text(), row.Taken ? row.Chosen : home.Path()) << row.Chosen.toStdString();
            form.CancelButton()->click();
        });
        ShowEnvironDialog(settings, hooks);
        ASSERT_EQ(boxes.Texts().size(), row.Questions) << row.Chosen.toStdString();
        if (row.Questions)
            EXPECT_EQ(boxes.Texts()[0], "選んだフォルダにはファイルを書き込めません（読み出し専用か、空きがありません）。\r"
                                        "このフォルダを使いますか？");
    }
    // Hidden entries are listed too, so a leftover probe file with a dotted name would also be
    // found.
    EXPECT_TRUE(QDir(writable).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "the check leaves nothing behind";
}
