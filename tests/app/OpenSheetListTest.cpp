// The open designs: opening files, links and folders, the order by title, the current design
// and what closing one makes current.

#include "AppTestSupport.h"

#include "document/SheetTestSupport.h"
#include "foundation/FileHistory.h"
#include "foundation/LBLEnviron.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives the list of open designs through a test main control, with real files in a temporary home
// folder. A test saves designs under names relative to that folder, opens them through the list,
// then looks at the titles, the current design, the recorded messages and the recent files. Saving
// a design also enters it in the recent files, so tests that check those must allow for the saves
// made while setting up.
class OpenSheetListTest : public ::testing::Test {
protected:
    TOpenSheetList& List() { return *main.OpenSheetList(); }
    QString Path(const QString& name) const { return home.Path() + QLatin1Char('/') + name; }
    // A design file of the product's classes: a face for each of 12 labels.
    void SaveDesign(const QString& name)
    {
        std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
        TSheetLayout layout;
        // With a face for each label the sheet has several front cards, which the test that
        // returns to face 5 depends on.
        layout.PerLabelDesigns = 1;
        sheet->NewType(Grid12(), layout);
        // Creates the folders in the name first, so that names such as "d/sub/deep.PMD" can be
        // saved directly.
        QDir().mkpath(QFileInfo(Path(name)).absolutePath());
        // A failed ASSERT leaves just this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(sheet->SaveAs(QStringToSjis(Path(name)))) << name.toStdString();
    }
    bool Open(const QString& name) { return List().OpenFile(QStringToSjis(Path(name))); }
    // Gives the titles in the list's own order, so comparing them also checks the sorting.
    std::vector<std::string> Titles()
    {
        std::vector<std::string> titles;
        for (int i = 0; i < List().Count(); ++i)
            titles.push_back(SjisToUtf8(List().GetSheet(i)->GetTitle()));
        return titles;
    }
    std::string Current() { return SjisToUtf8(List().GetCurrentName()); }

    // Members are built in this order and destroyed in reverse: the home folder and the message
    // recorder are there before the main control starts and stay until it is gone.
    TTempHome home;
    TRecordedMessages messages;
    TTestMainControl main;
};

TEST_F(OpenSheetListTest, ADesignThatDoesNotOpenSaysSoWithItsPath)
{
    QFile damaged(Path(QStringLiteral("damaged.PMD")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file exists and can be read, but these nine bytes are no valid design. That leads to
    // another message than the missing file further down.
    damaged.write(QByteArray("VRK-DT\x90\x01\x07", 9));
    damaged.close();
    EXPECT_FALSE(Open(QStringLiteral("damaged.PMD")));
    ASSERT_EQ(messages.Texts().size(), 1u);
    // rfind with position 0 tests for a beginning: the message must start with this text but may
    // go on after it. The missing file's message below is compared whole.
    EXPECT_EQ(messages.Texts()[0].rfind("ファイルを開けません\r" + Path(QStringLiteral("damaged.PMD")).toStdString() +
                                            "\rデータファイルが不正です",
                                        0),
              0u)
        << messages.Texts()[0];
    messages.Service().Shown.clear();
    EXPECT_FALSE(Open(QStringLiteral("missing.PMD")));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "ファイルを開けません\r" + Path(QStringLiteral("missing.PMD")).toStdString() +
                                       "\rファイルがありません")
        << "the path once";
    EXPECT_EQ(List().Count(), 0);
    EXPECT_TRUE(LoadFileHistory().empty()) << "a failed open is no recent file";
}

TEST_F(OpenSheetListTest, AFileIsOpenOnceWhateverPathNamesIt)
{
    SaveDesign(QStringLiteral("a.PMD"));
    QFile::link(Path(QStringLiteral("a.PMD")), Path(QStringLiteral("link.PMD")));
    // The folder has to exist, or the system could not resolve "sub/../a.PMD" and the open would
    // fail for another reason.
    QDir(home.Path()).mkpath(QStringLiteral("sub"));
    ASSERT_TRUE(Open(QStringLiteral("a.PMD")));
    messages.Service().Shown.clear();
    EXPECT_FALSE(Open(QStringLiteral("sub/../a.PMD")));
    EXPECT_FALSE(Open(QStringLiteral("link.PMD")));
    // The first message shows the path as it was given, with its "..", while the second names the
    // link's target and not the link.
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{
                                    Path(QStringLiteral("sub/../a.PMD")).toStdString() + " は既にオープンされています",
                                    Path(QStringLiteral("a.PMD")).toStdString() + " は既にオープンされています"}))
        << "the link is followed before it is compared";
    SaveDesign(QStringLiteral("A.PMD"));
    EXPECT_TRUE(Open(QStringLiteral("A.PMD"))) << "names differing in case are different files here";
    EXPECT_EQ(List().Count(), 2);
}

// Another program's hand on the design file between its opening (or last save) and 上書き保存.
TEST_F(OpenSheetListTest, SavingAsksBeforeWritingOverAFileAnotherProgramChanged)
{
    const QByteArray other("OTHER");
    // Opening for writing empties the existing file and fills it again, so the path still leads to
    // the same file with other contents.
    const auto write = [&](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(other);
    };
    // Writes a second file and renames it over the first, as many programs do when they save. The
    // path then leads to a different file. std::rename is used because it replaces an existing
    // target, which QFile::rename refuses to do.
    const auto replace = [&](const QString& path) {
        write(path + QStringLiteral(".new"));
        ASSERT_EQ(std::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(), QFile::encodeName(path).constData()), 0);
    };
    // Leaves the contents and the size alone and sets the time an hour back. A check that looked
    // only for a newer time or another size would miss this change.
    const auto touch = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    };
    const auto nothing = [](const QString&) {};
    struct Row {
        const char* why;
        bool savedFirst; // the program wrote the file once after opening it
        std::function<void(const QString&)> change;
        bool asks;
    };
    const Row rows[] = {
        {"unchanged since opened", false, nothing, false},
        {"replaced by a new file since opened", false, replace, true},
        {"rewritten in place", false, write, true},
        {"only its time changed", false, touch, true},
        {"removed", false, [](const QString& path) { QFile::remove(path); }, false},
        {"unchanged since the program's own save", true, nothing, false},
        {"replaced since the program's own save", true, replace, true},
    };
    int n = 0;
    for (const Row& row : rows) {
        // Each row gets its own file, changed1 to changed7, so no row meets a design that an
        // earlier one left open.
        const QString name = QStringLiteral("changed%1.PMD").arg(++n);
        SaveDesign(name);
        ASSERT_TRUE(Open(name)) << row.why;
        TSheetObject& sheet = *List().GetCurrentSheet();
        // After this save the program itself is the last writer, so the row's change has to be
        // noticed against the saved file and not against the opened one.
        if (row.savedFirst) {
            sheet.SetModified();
            ASSERT_TRUE(List().Save()) << row.why;
        }
        row.change(Path(name));
        QFile before(Path(name));
        // Taken after the change, so these are the other program's bytes. For the removed file
        // they stay empty, and that row ends before they are compared.
        const QByteArray bytes = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
        before.close();
        messages.Service().Shown.clear();
        // The answer is set before Save because the question is asked inside that call. In rows
        // that should not ask, a wrongly asked question is cancelled and Save returns false, which
        // fails the next check.
        messages.Service().Answers = {TMsgResult::Cancel};
        sheet.SetModified();
        EXPECT_EQ(List().Save(), !row.asks) << row.why;
        // The rows without a question end here, among them the removed file: there is nothing to
        // write over, and Save succeeds.
        if (!row.asks) {
            EXPECT_TRUE(messages.Texts().empty()) << row.why;
            continue;
        }
        ASSERT_EQ(messages.Texts().size(), 1u) << row.why;
        EXPECT_EQ(messages.Texts()[0],
                  Path(name).toStdString() + " は開いた後にほかのプログラムで変更されています\r上書きして良いのですね？");
        EXPECT_EQ(messages.Service().Shown[0].Buttons, TMsgButtons::YesCancel);
        QFile kept(Path(name));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes) << row.why << ": a cancelled save leaves the other program's file";
        EXPECT_TRUE(sheet.IsModified()) << row.why;

        // The cancelled save left the design modified, so the same change can be saved again, this
        // time with consent.
        messages.Service().Answers = {TMsgResult::Yes};
        EXPECT_TRUE(List().Save()) << row.why;
        // Clears the question just answered, so that a message found after the next save can only
        // come from that save.
        messages.Service().Shown.clear();
        sheet.SetModified();
        EXPECT_TRUE(List().Save()) << row.why;
        EXPECT_TRUE(messages.Texts().empty()) << row.why << ": the file is the program's own again";
    }
}

TEST_F(OpenSheetListTest, ATemplateOpensAsANewUntitledDesignOutsideTheRecentFilesWhicheverWayItIsOpened)
{
    AppEnviron = std::make_unique<TLBLEnviron>();
    // AppEnviron is global. The destructor resets it on every way out of the test, also when an
    // ASSERT returns early, so later tests do not see this template folder.
    const struct TForget {
        ~TForget() { AppEnviron.reset(); }
    } forget;
    // Path 2 is the folder whose designs open as templates, including those in folders below it.
    AppEnviron->PathSettings().SetPath(2, QStringToSjis(Path(QStringLiteral("Template"))));
    // Saving puts each file at the top of the recent files: the templates come last.
    SaveDesign(QStringLiteral("mine.PMD"));
    SaveDesign(QStringLiteral("Template/名刺.PMD"));
    SaveDesign(QStringLiteral("Template/more/宛名.PMD"));
    QFile::link(Path(QStringLiteral("Template/名刺.PMD")), Path(QStringLiteral("link.PMD")));
    // The latest save comes first: saved[0] is 宛名, saved[1] is 名刺 and saved[2] is mine. Opening
    // mine at the end moves it to the front and leaves the other two in their order.
    const TStrings saved = LoadFileHistory();
    ASSERT_EQ(saved.size(), 3u);
    const struct {
        const char* Way;
        std::function<bool()> Open;
    } ways[] = {
        {"the template dialog", [this] { return List().OpenTemplate(QStringToSjis(Path(QStringLiteral("Template/名刺.PMD")))); }},
        {"a drop or the command line", [this] { return Open(QStringLiteral("Template/名刺.PMD")); }},
        {"a link to it", [this] { return Open(QStringLiteral("link.PMD")); }},
        {"a folder inside the template folder", [this] { return Open(QStringLiteral("Template/more")); }},
        {"the template folder", [this] { return Open(QStringLiteral("Template")); }},
    };
    // Counts along with the list: each way must give a new number, from 無題1 to 無題5, even where the
    // same template is opened again.
    int untitled = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Way);
        ASSERT_TRUE(way.Open());
        const TSheetObject* sheet = List().GetCurrentSheet();
        EXPECT_TRUE(sheet->FileName.empty()) << "nothing to save over";
        EXPECT_EQ(Current(), "無題" + std::to_string(++untitled));
        EXPECT_EQ(LoadFileHistory(), saved) << "the recent files stay as they were";
    }
    // The two folder rows add one design each: "Template" holds one directly and "Template/more"
    // another. Had the template folder taken in its subfolder, there would be six.
    EXPECT_EQ(List().Count(), 5);
    EXPECT_TRUE(messages.Texts().empty()) << "a template opens again and again";
    ASSERT_TRUE(Open(QStringLiteral("mine.PMD")));
    EXPECT_EQ(Current(), "mine");
    EXPECT_EQ(LoadFileHistory(), (TStrings{saved[2], saved[0], saved[1]})) << "a design of the user's comes first";
}

TEST_F(OpenSheetListTest, AFolderOpensTheDesignsDirectlyInsideIt)
{
    // Saved out of order, so the sorted titles below are no accident. The hidden file and the one
    // in the subfolder must stay out.
    for (const char* name : {"d/b.PMD", "d/a.PMD", "d/c.PMD", "d/.hidden.PMD", "d/sub/deep.PMD"})
        SaveDesign(QString::fromLatin1(name));
    QFile other(Path(QStringLiteral("d/notes.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_TRUE(Open(QStringLiteral("d")));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a", "b", "c"}));
    QCoreApplication::processEvents();  // the idle program writes the recent files
    TRegistry settings;
    ASSERT_TRUE(settings.OpenKey(LBLBaseKey() + "\\FileHistories", false));
    // The saves above entered their files too, so finding the folder in File1 shows that the
    // latest opening goes first.
    EXPECT_EQ(SjisToQString(settings.ReadString("File1")), Path(QStringLiteral("d")))
        << "the folder goes to the recent files";
    EXPECT_FALSE(Open(QStringLiteral("d/sub/empty-folder-that-is-not-there")));
    ASSERT_TRUE(QDir(Path(QString())).mkpath(QStringLiteral("空のフォルダ")));
    // Drops what the failed open of the missing path may have reported, so that the message below
    // belongs to the empty folder alone.
    messages.Service().Shown.clear();
    EXPECT_FALSE(Open(QStringLiteral("空のフォルダ")));
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"「" + Path(QStringLiteral("空のフォルダ")).toStdString() +
                                                          "」にはデザインファイル（.PMD）がありません"}))
        << "a folder without designs is not passed over without a word";
}

TEST_F(OpenSheetListTest, DesignsAreOrderedByTitleAndClosingChoosesTheNextOne)
{
    // Opened as b, A, c. Plain byte order would also put A first, but the titles must come out as
    // A, b, c.
    for (const char* name : {"b.PMD", "A.PMD", "c.PMD"}) {
        SaveDesign(QString::fromLatin1(name));
        ASSERT_TRUE(Open(QString::fromLatin1(name)));
    }
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "b", "c"})) << "letter case does not order";
    EXPECT_EQ(Current(), "c") << "the last opened is current";
    List().SelectSheet(1);
    EXPECT_EQ(Current(), "b");
    // Closing b at index 1 leaves A and c, and c moves up to index 1. Closing c leaves nothing at
    // that index, so the choice falls back to A at index 0.
    EXPECT_TRUE(List().Close());
    EXPECT_EQ(Current(), "c") << "the following one";
    EXPECT_TRUE(List().Close());
    EXPECT_EQ(Current(), "A") << "the last one closed: the one before";
    EXPECT_TRUE(List().Close());
    EXPECT_EQ(Current(), "なし");
    // With the last design gone the editor must be hidden and the editing unit must let go of its
    // sheet, or it would still refer to a closed design.
    EXPECT_FALSE(main.CardEditor.Visible);
    EXPECT_EQ(main.EditingUnit().GetSheet(), nullptr);
}

TEST_F(OpenSheetListTest, ADesignComesBackWithTheFaceAndEditorItWasLeftWith)
{
    SaveDesign(QStringLiteral("a.PMD"));
    SaveDesign(QStringLiteral("b.PMD"));
    ASSERT_TRUE(Open(QStringLiteral("a.PMD")));
    TSheetObject* a = List().GetCurrentSheet();
    // Face 5 and the whole-sheet editor both differ from what a newly opened design gets, which is
    // face 0 in the card editor. Coming back to them therefore shows that they were remembered.
    main.EditingUnit().SetCard(a->FrontCards().GetItem(5));
    main.EditWholeSheet();
    ASSERT_TRUE(Open(QStringLiteral("b.PMD")));
    EXPECT_TRUE(main.CardEditor.Visible) << "a new design opens on one face";
    EXPECT_EQ(main.EditingUnit().GetCard(), List().GetCurrentSheet()->FrontCards().GetItem(0));
    // The index is looked up because the list is ordered by title, and opening another design can
    // shift the positions. The pointer stays good while the design is open.
    List().SelectSheet(List().IndexOfSheet(a));
    EXPECT_EQ(main.EditingUnit().GetSheet(), a);
    EXPECT_EQ(main.EditingUnit().GetCard(), a->FrontCards().GetItem(5));
    EXPECT_TRUE(main.SheetEditor.Visible);
    EXPECT_FALSE(main.CardEditor.Visible);
    EXPECT_TRUE(a->IsActive());
}

} // namespace
