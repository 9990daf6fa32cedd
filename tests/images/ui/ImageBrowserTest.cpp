// "画像ファイルブラウザ" through the modal hook, as a user drives it: a folder listed and
// filled, its three views, the buttons in and out of the user image folder, registration,
// file output and delete with scripted answers, a colour, the clear button, the history and
// settings after OK, the three ways in, the library and the media menus.

#include "UserImageFolderFixture.h"

#include "foundation/FakeMountTable.h"

#include "document/illust/IllustProperty.h"
#include "foundation/Environ.h"
#include "foundation/LBLEnviron.h"
#include "foundation/ui/ColorDlg.h"
#include "foundation/ui/FolderView.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyColorGrid.h"
#include "images/ui/ImageBrowserEntries.h"
#include "images/ui/ImageFileListBox.h"
#include "paper/PaperBackImageChooser.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"
#include "support/PixelSupport.h"
#include "support/SystemNames.h"
#include "support/WidgetFitSupport.h"

#include "foundation/ui/BasicForm.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QRadioButton>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

using namespace image_folder;

namespace {

// Texts in the tests are UTF-8 literals, while the messages are Shift-JIS. Both are brought to
// QString before they are compared.
QString Q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Run stores a script and opens a browser; the modal handler then plays the script inside the
// dialog. The script works the real buttons, so typed names and message answers must be queued
// before the click that will ask for them.
class ImageBrowserTest : public UserImageFolderTest {
protected:
    void SetUp() override
    {
        UserImageFolderTest::SetUp();
        // The handler holds this fixture by its pointer, which is why TearDown takes it away
        // before the base class clears up.
        SetModalHandler([this](QDialog& dialog) { Answer(dialog); });
    }
    void TearDown() override
    {
        SetModalHandler({});
        UserImageFolderTest::TearDown();
    }
    // One handler serves the browser and the boxes opened from within it. It is entered again
    // while a script is still running: a click in the script opens a name box, that box arrives
    // here, is answered, and the click then returns to the script.
    void Answer(QDialog& dialog)
    {
        // Events posted while the dialog opened are delivered first, so the script meets it in its
        // settled state.
        QCoreApplication::processEvents();
        if (auto* browser = dynamic_cast<TImageBrowser*>(&dialog)) {
            // The handler presses no button of its own for a browser. A script that returns
            // without closing it stands for a user who cancels.
            script(*browser);
            return;
        }
        if (auto* colours = dynamic_cast<TColorDlg*>(&dialog)) {
            // Green reads the same whether red or blue comes first in the number, so the value can
            // be compared directly with CurrentColour and with the answer.
            colours->ColorGrid()->SetForegroundColor(0x00FF00);
            dialog.accept();
            return;
        }
        auto* box = dynamic_cast<QInputDialog*>(&dialog);
        // A dialog of another kind fails the test under its object name. The assertion leaves just
        // this function, so the test itself runs on.
        ASSERT_NE(box, nullptr) << dialog.objectName().toStdString();
        titles << box->windowTitle();
        // An empty queue means the user cancels. This also ends the loops in which the browser
        // asks for a name again and again.
        if (typed.empty())
            return dialog.reject();
        // Each box takes one name from the front, so the queue is written in the order of the
        // questions. A name left over would go to the next box that opens.
        box->setTextValue(typed.front());
        typed.pop_front();
        dialog.accept();
    }
    // Each call builds a new browser, so what a second Run finds must come from the settings, the
    // history or the disk. By default it opens as for an image object with no picture handed in.
    TImageBrowserAnswer Run(const std::function<void(TImageBrowser&)>& body,
                            TImageBrowserEntry entry = TImageBrowserEntry::ImageObject,
                            const std::shared_ptr<I_Illust>& current = nullptr)
    {
        script = body;
        TImageBrowser browser;
        return browser.Execute(current, ImageBrowserEntryOptions(entry));
    }
    // Drives the worker by hand until it reports that no step is left. Row counts, thumbnails and
    // row choices are dependable after this, not straight after ShowFolder.
    static void Fill(TImageBrowser& browser)
    {
        while (browser.StepWorker()) {
        }
    }
    // Shows the sample folder filled, with the row of that name chosen.
    void Choose(TImageBrowser& browser, const char* name)
    {
        browser.ShowFolder(folder.path());
        Fill(browser);
        // The row is looked up by its text, so callers need not know the sort order. A name that
        // is not listed chooses nothing here and is caught by the check below.
        for (int i = 0; i < browser.ImageList->count(); ++i) {
            if (browser.ImageList->item(i)->text() == QString::fromUtf8(name))
                browser.SelectRow(i);
        }
        ASSERT_EQ(QFileInfo(browser.ChosenPath()).fileName(), QString::fromUtf8(name));
    }
    // The newest message as QString, or an empty text when none was shown. Earlier ones are read
    // from Shown by their index.
    QString LastMessage() const { return messages->Shown.empty() ? QString() : SjisToQString(messages->Shown.back().Text); }

    // Stays in place until replaced and is played for each browser that opens, also for one opened
    // by other code than Run.
    std::function<void(TImageBrowser&)> script;
    // Names for the coming input boxes, first one first.
    std::deque<QString> typed;
    // Titles of the input boxes met so far, cancelled ones included, so its size tells how often a
    // name was asked for.
    QStringList titles;
};

TEST_F(ImageBrowserTest, AFolderIsListedAndFilledInEachView)
{
    Run([&](TImageBrowser& b) {
        b.ShowFolder(folder.path());
        // The paths are known as soon as ShowFolder returns; the rows wait for the worker's steps.
        // Five files: a.bmp, b.jpg, the broken one, c.gif and d.JPEG.
        EXPECT_EQ(b.FileList().Paths().size(), 5);
        EXPECT_TRUE(b.WorkerRunning());
        EXPECT_EQ(b.ImageList->count(), 0) << "rows come one step at a time";
        Fill(b);
        EXPECT_FALSE(b.WorkerRunning());
        ASSERT_EQ(b.ImageList->count(), 5);
        const struct {
            QToolButton* Button;
            TImageViewMode Mode;
            const char* Picture;
        } views[] = {{b.LargeBtn, TImageViewMode::Large, "image-browser-large"},
                     {b.MiddleBtn, TImageViewMode::Middle, "image-browser-middle"},
                     {b.DetailBtn, TImageViewMode::Detail, "image-browser-detail"}};
        for (const auto& view : views) {
            view.Button->click();
            // The worker is run out again after the change of view, because the row heights and
            // thumbnails checked next belong to the new mode.
            Fill(b);
            // The expected height comes from the list's own font, so the check does not hang on
            // the fonts of the machine.
            const int height = ImageItemHeight(view.Mode, b.ImageList->fontMetrics().height());
            EXPECT_EQ(b.ImageList->visualItemRect(b.ImageList->item(0)).height(), height);
            EXPECT_EQ(b.FileList().Item(2).Thumbnail.isNull(), true) << "the broken file has none";
            // Row 0 is a sound picture. It has a thumbnail in the large and middle views and none
            // in the detail view.
            EXPECT_EQ(b.FileList().Item(0).Thumbnail.isNull(), view.Mode == TImageViewMode::Detail);
            // Row 1 is b.jpg. It is still chosen after the last view, and the labels and the
            // preview below are read from it.
            b.SelectRow(1);
            QCoreApplication::processEvents();
            EXPECT_TRUE(TextsFit(b));
            SaveScreenshot(b, QString::fromLatin1(view.Picture));
            SaveTestPicture(b.grab().toImage(), QString::fromLatin1(view.Picture));
        }
        EXPECT_EQ(b.DetailLabels[2]->text(), Q("画像種類 ：JPEGﾌｧｲﾙ"));
        EXPECT_EQ(b.DetailLabels[5]->text(), Q("画像ｻｲｽﾞ ：64 x 48 ﾋﾟｸｾﾙ"));
        EXPECT_EQ(b.DetailLabels[1]->text(), Q("ファイル ：b.jpg"));
        const QImage preview = b.PaintBox->grab().toImage();
        // A quarter of the box leaves room for the margins around a 64 x 48 picture, while an
        // undrawn preview would fail.
        EXPECT_GT(InkCount(preview), preview.width() * preview.height() / 4) << "the picture is drawn";
        QTemporaryDir empty;
        b.ShowFolder(empty.path());
        EXPECT_FALSE(b.WorkerRunning()) << "an empty folder starts no worker";
        EXPECT_FALSE(b.ImageList->isEnabled());
    });
}

TEST_F(ImageBrowserTest, ButtonsInAndOutOfTheUserFolder)
{
    // The picture handed in is what the file output button depends on; it is enabled before any
    // row is chosen.
    const std::shared_ptr<I_Illust> given = IllustFromImage(fixtures::Pattern(8, 8));
    Run(
        [&](TImageBrowser& b) {
            EXPECT_FALSE(b.OKBtn->isEnabled()) << "nothing chosen yet";
            EXPECT_TRUE(b.FolderBtn->isEnabled()) << "a picture came in";
            Choose(b, "a.bmp");
            EXPECT_TRUE(b.OKBtn->isEnabled());
            EXPECT_TRUE(b.UserBtn->isEnabled());
            EXPECT_TRUE(b.DeleteBtn->isEnabled());
            EXPECT_TRUE(b.ResolutionBtn->isEnabled());
            EXPECT_TRUE(b.AutoSizeGroup->isEnabled());
            // The copy is made behind the browser's back so that the user folder has one picture
            // to choose. There OK still takes it, but registering, deleting and file output are
            // closed.
            QFile::copy(QDir(folder.path()).filePath("a.bmp"), QDir(user).filePath("a.bmp"));
            b.UserFolderBtn->click();
            EXPECT_EQ(b.ShownFolder(), QDir::cleanPath(user));
            Fill(b);
            b.SelectRow(0);
            EXPECT_FALSE(b.UserBtn->isEnabled()) << "inside the user folder";
            EXPECT_FALSE(b.DeleteBtn->isEnabled());
            EXPECT_FALSE(b.FolderBtn->isEnabled());
            EXPECT_TRUE(b.OKBtn->isEnabled());
            b.SelectRow(-1);
            b.ShowFolder(folder.path());
            Fill(b);
            // Rows run a.bmp, b.jpg, broken, so index 2 is the file that cannot be read. It can be
            // chosen, yet it yields no picture, and the buttons that need one are off.
            b.SelectRow(2);  // the broken file
            EXPECT_EQ(b.CurrentPicture(), nullptr);
            EXPECT_FALSE(b.UserBtn->isEnabled());
            EXPECT_FALSE(b.ResolutionBtn->isEnabled());
            EXPECT_EQ(b.DetailLabels[5]->text(), Q("画像ｻｲｽﾞ ：不明"));
        },
        TImageBrowserEntry::ImageObject, given);
    Run([&](TImageBrowser& b) { EXPECT_FALSE(b.FolderBtn->isEnabled()) << "no picture came in: nothing to write"; });
}

TEST_F(ImageBrowserTest, RegistrationAsksBeforeATakenNameAndTakesOnlyFileNames)
{
    Run([&](TImageBrowser& b) {
        Choose(b, "b.jpg");
        // The name is still free, so the copy is made without a question and no answer is queued.
        b.UserBtn->click();
        EXPECT_EQ(LastMessage(), Q("「b.jpg」を登録しました"));
        ASSERT_TRUE(QFileInfo::exists(QDir(user).filePath("b.jpg")));

        // No leads to the name box, which takes three turns: b.jpg is taken, ../x.jpg would leave
        // the folder, and c2.jpg is accepted.
        messages->Answers = {TMsgResult::No};
        typed = {Q("b.jpg"), Q("../x.jpg"), Q("c2.jpg")};
        b.UserBtn->click();
        // Index 0 is the notice of the first registration, so the overwrite question stands at 1.
        EXPECT_EQ(SjisToQString(messages->Shown[1].Text),
                  Q("「b.jpg」は既に登録されています\r上書きしますか？\rいいえを押すと名前を変更して登録します"));
        // The first box carries the plain prompt. After b.jpg the title says the name is taken,
        // and it still says so in the box that follows ../x.jpg.
        EXPECT_EQ(titles, (QStringList{Q("登録用のファイル名を入力してください"), Q("「b.jpg」は既に登録されています"),
                                       Q("「b.jpg」は既に登録されています")}));
        EXPECT_TRUE(QFileInfo::exists(QDir(user).filePath("c2.jpg")));
        EXPECT_FALSE(QFileInfo::exists(QDir(user).filePath("../x.jpg"))) << "a name that leaves the folder is asked again";
        EXPECT_EQ(LastMessage(), Q("「c2.jpg」を登録しました"));

        // b.jpg is still in the user folder from the first registration, so the question comes
        // again. Yes overwrites at once, without a name box.
        messages->Answers = {TMsgResult::Yes};
        b.UserBtn->click();
        EXPECT_EQ(LastMessage(), Q("「b.jpg」を上書きして登録しました"));
        // Counted before the click: Cancel may add the question but no notice after it.
        const size_t shown = messages->Shown.size();
        messages->Answers = {TMsgResult::Cancel};
        b.UserBtn->click();
        EXPECT_EQ(messages->Shown.size(), shown + 1) << "the question only";
        // All three typed names are used up by now, so the name box that follows No is cancelled
        // by Answer. Clearing the titles leaves that one box to be counted.
        messages->Answers = {TMsgResult::No};
        titles.clear();
        b.UserBtn->click();
        EXPECT_EQ(titles.size(), 1) << "the name box cancelled";
    });
}

TEST_F(ImageBrowserTest, FileOutputWritesThePictureUnderATypedNameAndAsksBeforeOverwriting)
{
    const std::shared_ptr<I_Illust> given = IllustFromImage(fixtures::Pattern(8, 8));
    Run(
        [&](TImageBrowser& b) {
            // No row is chosen in this test: the picture written is the one handed in. The first
            // name has a separator and is refused, the second is taken.
            typed = {Q("sub/out"), Q("out")};
            b.FolderBtn->click();
            // The user types no extension. It is the lower-case name of the picture's own format.
            const QString written = QDir(user).filePath(QStringLiteral("out.") + SjisToQString(ImageFormatName(given->GetFormatCode())).toLower());
            EXPECT_TRUE(QFileInfo::exists(written)) << written.toStdString();
            EXPECT_EQ(titles.size(), 2) << "a name with a separator is asked again";
            EXPECT_EQ(LastMessage(), Q("ユーザー画像登録フォルダに、") + QFileInfo(written).fileName() + Q("を作成しました。"));
            // An unchanged time stamp later shows that answering No left the file alone.
            const QDateTime before = QFileInfo(written).lastModified();
            // This name is now taken. After No the box opens again, finds the queue empty and is
            // cancelled, so one message is added in all.
            typed = {Q("out")};
            messages->Answers = {TMsgResult::No};
            const size_t shown = messages->Shown.size();
            b.FolderBtn->click();  // asked again after No, then cancelled
            EXPECT_EQ(messages->Shown.size(), shown + 1);
            EXPECT_TRUE(SjisToQString(messages->Shown.back().Text).contains(Q("上書きしますか？")));
            EXPECT_EQ(QFileInfo(written).lastModified(), before);
        },
        TImageBrowserEntry::ImageObject, given);
}

TEST_F(ImageBrowserTest, AFileNameTypedBeyondShiftJisIsWrittenAsTyped)
{
    const std::shared_ptr<I_Illust> given = IllustFromImage(fixtures::Pattern(8, 8));
    Run(
        [&](TImageBrowser& b) {
            // é and 김 have no Shift-JIS form, so a name sent through plain Shift-JIS on its way to
            // the disk would come out changed.
            typed = {Q("josé〜김")};
            b.FolderBtn->click();
            const QString written = QDir(user).filePath(Q("josé〜김.") + SjisToQString(ImageFormatName(given->GetFormatCode())).toLower());
            EXPECT_TRUE(QFileInfo::exists(written)) << written.toStdString();
            // The message holds the name in the model's path form, so it is read back with
            // ModelPathToDisplay and not with the plain Shift-JIS conversion of LastMessage.
            EXPECT_EQ(ModelPathToDisplay(messages->Shown.back().Text), Q("ユーザー画像登録フォルダに、") + QFileInfo(written).fileName() + Q("を作成しました。"));
        },
        TImageBrowserEntry::ImageObject, given);
}

TEST_F(ImageBrowserTest, DeleteMovesTheFileToTheTrash)
{
    Run([&](TImageBrowser& b) {
        Choose(b, "a.bmp");
        // The same button is pressed twice on the same choice: No must leave both the file and the
        // choice as they were, or the second click would have nothing to delete.
        messages->Answers = {TMsgResult::No};
        b.DeleteBtn->click();
        EXPECT_EQ(LastMessage(), Q("a.bmpを削除します\rよろしいですか？"));
        EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath("a.bmp")));
        messages->Answers = {TMsgResult::Yes};
        b.DeleteBtn->click();
        EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath("a.bmp")));
        QStringList trashed;
        // Everything below the test's own configuration folder is collected, hidden files too, so
        // that a failure prints where the file went instead.
        for (QDirIterator it(config.Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            trashed << it.next();
        EXPECT_TRUE(trashed.contains(config.DataPath() + QStringLiteral("/Trash/files/a.bmp"))) << trashed.join(' ').toStdString();
        // Five files less the deleted one; the list is read again without a call from the script,
        // and nothing is chosen in it.
        EXPECT_EQ(b.FileList().Paths().size(), 4) << "listed again";
        EXPECT_EQ(b.CurrentPicture(), nullptr);
    });
}

TEST_F(ImageBrowserTest, AColourStandsForThePictureOfAFace)
{
    const TImageBrowserAnswer answer = Run(
        [&](TImageBrowser& b) {
            ASSERT_FALSE(b.ColorBtn->isHidden());
            // A picture is chosen first so that the colour has something to displace: the labels
            // must empty and the answer must carry no picture.
            Choose(b, "a.bmp");
            // The click opens the colour dialog, which Answer sets to green and accepts before the
            // click returns.
            b.ColorBtn->click();
            EXPECT_EQ(b.CurrentColour(), 0x00FF00);
            for (QLabel* label : b.DetailLabels)
                EXPECT_TRUE(label->text().isEmpty());
            const QImage preview = b.PaintBox->grab().toImage();
            // A point near the corner shows that the colour fills the box and not just its middle.
            // Setting the alpha bits on the left leaves the comparison to the colour alone.
            EXPECT_EQ(preview.pixel(2, 2) | 0xFF000000, qRgb(0, 255, 0));
            b.OKBtn->click();
        },
        TImageBrowserEntry::FaceBackground);
    EXPECT_TRUE(answer.Accepted);
    EXPECT_EQ(answer.Colour, 0x00FF00);
    EXPECT_EQ(answer.Picture, nullptr);
}

TEST_F(ImageBrowserTest, TheClearButtonClosesWithClearedAndNoPicture)
{
    const TImageBrowserAnswer answer = Run(
        [&](TImageBrowser& b) {
            // With a picture chosen beforehand, the empty answer proves that clearing wins over
            // the choice.
            Choose(b, "a.bmp");
            b.ClearBtn->click();
        },
        TImageBrowserEntry::PaperBackground);
    // Clearing counts as accepted. A caller has to look at Cleared, since a missing picture alone
    // does not tell the cases apart.
    EXPECT_TRUE(answer.Accepted);
    EXPECT_TRUE(answer.Cleared);
    EXPECT_EQ(answer.Picture, nullptr);
    EXPECT_EQ(ImageBrowserEntryOptions(TImageBrowserEntry::PaperBackground).ClearButton, true);
}

TEST_F(ImageBrowserTest, OKKeepsTheFolderInTheHistoryAndTheSettings)
{
    const TImageBrowserAnswer answer = Run([&](TImageBrowser& b) {
        // The large view is stored as mode 0, and the size button of index 3 as AutoSize 3. Both
        // are read back from the settings after OK.
        b.LargeBtn->click();
        Choose(b, "d.JPEG");
        b.AutoSizeButtons[3]->setChecked(true);
        b.OKBtn->click();
    });
    ASSERT_TRUE(answer.Accepted);
    ASSERT_NE(answer.Picture, nullptr);
    EXPECT_EQ(answer.Picture->GetWidth(), 30) << "ｵﾘｼﾞﾅﾙ keeps the size";
    EXPECT_TRUE(answer.KeepAspect);
    const TStrings& history = AppEnviron->FolderHistorySetting().Items;
    ASSERT_FALSE(history.empty());
    // The history holds Shift-JIS text with the latest folder in front.
    EXPECT_EQ(SjisToQString(history.front()), QDir::cleanPath(folder.path()));
    const TEnvImageBrowserSetting& setting = AppEnviron->ImageBrowserSetting();
    EXPECT_EQ(setting.BrowsSizeMode, 0);
    EXPECT_EQ(setting.AutoSize, 3);
    // A new browser that is told no folder: the folder, the view and the history menu it shows
    // come from what OK stored.
    Run([&](TImageBrowser& b) {
        EXPECT_EQ(b.ShownFolder(), QDir::cleanPath(folder.path())) << "the first history folder opens";
        EXPECT_TRUE(b.LargeBtn->isChecked());
        EXPECT_TRUE(b.HistoryBtn->isEnabled());
        ASSERT_EQ(b.HistoryMenu->actions().size(), 1);
        EXPECT_EQ(b.HistoryMenu->actions()[0]->text(), Q("1: ") + QDir::cleanPath(folder.path()));
    });
}

TEST_F(ImageBrowserTest, TheThreeWaysInShowTheirControls)
{
    // The expected controls for each way in. The aspect box is hidden for two of them but is
    // checked in all three.
    const struct {
        TImageBrowserEntry Entry;
        bool Aspect, Clear, NoPrint, Colour;
    } cases[] = {
        {TImageBrowserEntry::ImageObject, true, false, false, false},
        {TImageBrowserEntry::PaperBackground, false, true, false, false},
        {TImageBrowserEntry::FaceBackground, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Entry));
        Run(
            [&](TImageBrowser& b) {
                // isHidden tells whether the control itself was hidden, whatever the state of the
                // windows around it.
                EXPECT_EQ(!b.SaveAspectCheck->isHidden(), c.Aspect);
                EXPECT_EQ(!b.ClearBtn->isHidden(), c.Clear);
                EXPECT_EQ(!b.NoPrintCheck->isHidden(), c.NoPrint);
                EXPECT_EQ(!b.ColorBtn->isHidden(), c.Colour);
                EXPECT_TRUE(b.SaveAspectCheck->isChecked());
                EXPECT_EQ(b.windowTitle(), Q("画像ファイルブラウザ"));
                EXPECT_GE(b.width(), 720);
                EXPECT_GE(b.height(), 500);
            },
            c.Entry);
    }
}

TEST_F(ImageBrowserTest, ThePaperEditorsGetTheirPictureThroughTheirSlot)
{
    // Fills the slot through which the paper code asks for a picture. The browser is then opened
    // by SelectPaperBackImage and not by Run, so the scripts are set directly.
    InstallImageBrowsers();
    ASSERT_TRUE(HasPaperBackImageChooser());
    script = [&](TImageBrowser& b) {
        EXPECT_FALSE(b.ClearBtn->isHidden());
        Choose(b, "c.gif");
        b.OKBtn->click();
    };
    const TPaperPictureChoice chosen = SelectPaperBackImage(nullptr);
    ASSERT_NE(chosen.Picture, nullptr);
    EXPECT_EQ(chosen.Picture->FormatCode, 5) << "the GIF's own bytes";
    script = [&](TImageBrowser& b) { b.ClearBtn->click(); };
    // The current picture goes in and only the flag comes back as the order to remove it.
    EXPECT_TRUE(SelectPaperBackImage(chosen.Picture).Cleared);
    // Closing without a button gives neither flag nor picture, which the caller can tell from
    // clearing and so keep what it had.
    script = [](TImageBrowser&) {};
    const TPaperPictureChoice cancelled = SelectPaperBackImage(chosen.Picture);
    EXPECT_FALSE(cancelled.Cleared);
    EXPECT_EQ(cancelled.Picture, nullptr);
}

TEST_F(ImageBrowserTest, TheLibraryMenuFollowsItsLocator)
{
    QTemporaryDir library;
    QDir(library.path()).mkpath(QStringLiteral("data/花"));
    QDir(library.path()).mkpath(QStringLiteral("data/動物"));
    // Path 3 is the library folder from which the menu is built.
    AppEnviron->PathSettings().SetPath(3, QStringToSjis(library.path()));
    // Leaves the library's own entries: the separators and the two personal folders also stand in
    // the menu but do not come from the library.
    const auto libraryEntries = [](TImageBrowser& b) {
        QStringList texts;
        for (QAction* action : b.LibMenu->actions()) {
            if (!action->isSeparator() && action->text() != Q("マイ ピクチャ") && action->text() != Q("マイ ドキュメント"))
                texts << action->text();
        }
        return texts;
    };
    // The category folders exist already, but without the locator none of them is listed.
    Run([&](TImageBrowser& b) { EXPECT_TRUE(libraryEntries(b).isEmpty()) << "no rmdat"; });
    WriteFile(QDir(library.path()).filePath("rmdat"), Text("DataPathName=data\r\n"));
    Run([&](TImageBrowser& b) {
        // Sorted by name, not by creation: 花 was made first and stands second.
        EXPECT_EQ(libraryEntries(b), (QStringList{Q("動物"), Q("花")}));
        EXPECT_TRUE(b.LibBtn->isEnabled());
        // The number kept in the action is what ChooseSource expects, so this does what picking
        // the entry does. Library entries stand in front of the personal folders.
        b.ChooseSource(b.LibMenu->actions()[0]->data().toInt());
        EXPECT_EQ(b.ShownFolder(), QDir(library.path()).filePath(Q("data/動物")));
    });
}

// An image library, its data folder, its category and a picture, each of any name Qt can
// spell: the menu shows the category's name, the picture is taken and its folder is kept in
// the history for the next time.
TEST_F(ImageBrowserTest, ALibraryItsFoldersAndAPictureOfAnyNameAreListedTakenAndKept)
{
    for (const TSystemName& name : QtReachableNames()) {
        SCOPED_TRACE(name.Bytes.toStdString());
        QTemporaryDir base;
        const QString library = QDir(base.path()).filePath(name.Text());
        // The name is used three times in the path: for the library, for its data folder and for
        // the category. Each step on the way has to carry it.
        const QString category = library + QLatin1Char('/') + name.Text() + QLatin1Char('/') + name.Text();
        ASSERT_TRUE(QDir().mkpath(category));
        // The locator is Shift-JIS text naming the data folder as the model does.
        const AnsiString locator = "DataPathName=" + PathToModel(name.Text()) + "\r\n";
        // Written as raw bytes, so the model's form of the name reaches the file unchanged.
        WriteFile(QDir(library).filePath("rmdat"), std::vector<uint8_t>(locator.begin(), locator.end()));
        const QString picture = name.Text() + QStringLiteral(".jpg");
        WriteFile(QDir(category).filePath(picture), fixtures::Jpeg(fixtures::Pattern(16, 12)));
        AppEnviron->PathSettings().SetPath(3, PathToModel(library));
        // The history of the round before names a temporary folder that is gone by now.
        AppEnviron->FolderHistorySetting().Items.clear();
        const TImageBrowserAnswer answer = Run([&](TImageBrowser& b) {
            QStringList entries;
            // Separators are collected too, so a position in this list is also the position in the
            // menu.
            for (QAction* action : b.LibMenu->actions())
                entries << action->text();
            // A failure here leaves just the script. The browser then closes without OK, and the
            // check of Accepted below ends the test.
            ASSERT_TRUE(entries.contains(name.Text())) << entries.join(QLatin1Char(' ')).toStdString();
            b.ChooseSource(b.LibMenu->actions()[entries.indexOf(name.Text())]->data().toInt());
            EXPECT_EQ(b.ShownFolder(), category);
            Fill(b);
            ASSERT_EQ(b.ImageList->count(), 1);
            EXPECT_EQ(b.ImageList->item(0)->text(), picture);
            b.SelectRow(0);
            b.OKBtn->click();
        });
        ASSERT_TRUE(answer.Accepted);
        ASSERT_NE(answer.Picture, nullptr);
        EXPECT_EQ(answer.Picture->GetWidth(), 16);
        const TStrings& history = AppEnviron->FolderHistorySetting().Items;
        ASSERT_FALSE(history.empty());
        // Compared in the model's form, as it is stored. The run below shows that this form leads
        // back to the very same folder.
        EXPECT_EQ(history.front(), PathToModel(category));
        Run([&](TImageBrowser& b) {
            EXPECT_EQ(b.ShownFolder(), category) << "the first history folder opens";
            ASSERT_FALSE(b.HistoryMenu->actions().isEmpty());
            EXPECT_EQ(b.HistoryMenu->actions()[0]->text(), Q("1: ") + category);
        });
    }
}

TEST_F(ImageBrowserTest, TheMediaMenuListsTheRemovableDrives)
{
    // Stands in for the system's mount table through both runs; the sample folder plays the stick.
    TFakeMountTable mounts(RootAndStick(folder.path()));
    Run([&](TImageBrowser& b) {
        ASSERT_TRUE(b.MediaBtn->isEnabled());
        // One entry for two mounts: the root is not offered as a medium.
        ASSERT_EQ(b.MediaMenu->actions().size(), 1);
        EXPECT_EQ(b.MediaMenu->actions()[0]->text(), Q("USBメモリ"));
        b.ChooseSource(b.MediaMenu->actions()[0]->data().toInt());
        EXPECT_EQ(b.ShownFolder(), QDir::cleanPath(folder.path()));
        EXPECT_EQ(b.FileList().Paths().size(), 5);
    });
    // The stick is the last entry. With the root alone, the next browser finds no medium and
    // disables the button.
    mounts.Entries().pop_back();
    Run([&](TImageBrowser& b) { EXPECT_FALSE(b.MediaBtn->isEnabled()); });
}

} // namespace
