// The catalogue file under the paper dialog: maintained in the dialog and saved with the
// previous catalogue kept, never lost by a failed save, never edited by two programs, and
// created when it is missing.

#include "PaperDialogTestSupport.h"

#include "document/SheetObject.h"
#include "document/ui/SheetPaperDialogs.h"
#include "foundation/ui/MyCheckBox.h"
#include "paper/PaperCatalogueFile.h"
#include "paper/ui/OrderPaperDlg.h"
#include "paper/ui/PaperSelectDlg.h"
#include "paper/ui/RenamePaperDlg.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

using PaperCatalogueMaintenance = PaperDialogTest;

// An unreadable or missing file gives an empty array, so a missing backup fails the comparison
// with the shipped bytes and raises no error of its own.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens maintenance, lists every paper and chooses one.
void Maintain(TPaperSelectDlg& dialog, const char* paper)
{
    // The code has to be typed first, because the rename button and the other maintenance controls
    // belong to maintenance mode. The ASSERT lines here leave only this helper: after a failure
    // the calling step still runs on, with whatever paper is then chosen.
    TypeWithAlt(&dialog, QStringLiteral("VRKPP"));
    ASSERT_TRUE(dialog.InMaintenanceMode());
    Click(dialog.FinderControls().ShowAllButton);
    ASSERT_TRUE(ChooseListedPaper(dialog, QString::fromUtf8(paper)));
}

// Leaves the dialog without choosing: back to the finder, then back out.
void Leave(TPaperSelectDlg& dialog)
{
    // The order matters: Click() skips hidden buttons, and the finder's back button shows only
    // once the list page has been left.
    Click(dialog.ListBackButton());
    Click(dialog.FinderBackButton());
}

TEST_F(PaperCatalogueMaintenance, RenamedAndOrderedPapersAreSavedWithTheOldCatalogueAsBackup)
{
    CopyShippedCatalogue();
    const QByteArray shipped = CatalogueBytes();
    TDialogScript script;
    // The steps play nested. Clicking the rename button opens the second dialog while this step is
    // still running, so the rename step is over before the next line here reads the grid. The
    // order dialog is played the same way inside its own click.
    script.Then<TPaperSelectDlg>([](TPaperSelectDlg& dialog) {
        Maintain(dialog, "A4 12面");
        EXPECT_FALSE(dialog.Controls().RenameButton->isEnabled()) << "built-in papers keep their names";
        dialog.Controls().SystemCheck->click();
        EXPECT_TRUE(dialog.Controls().RenameButton->isEnabled());
        Click(dialog.Controls().RenameButton);
        EXPECT_EQ(dialog.Controls().Grid->currentItem()->text(), QStringLiteral("A4 12面 社内用"));
        Click(dialog.Controls().OrderButton);
        Leave(dialog);
    });
    script.Then<TRenamePaperDlg>([](TRenamePaperDlg& rename) {
        rename.NameEdit()->setText(QStringLiteral("A4 12面 社内用"));
        Click(rename.OkButton());
    });
    script.Then<TOrderPaperDlg>([](TOrderPaperDlg& order) {
        QListWidget* rows = order.Rows();
        const QList<QListWidgetItem*> found = rows->findItems(QStringLiteral("A4 12面 社内用"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // Moves the renamed paper from its present row to row 0. The row is looked up by name, so
        // the test does not depend on where the shipped catalogue lists it.
        ASSERT_TRUE(rows->model()->moveRow({}, rows->row(found[0]), {}, 0));
        Click(order.OkButton());
    });
    // The dialog is left without a paper, so no sheet comes back. The changes to the catalogue are
    // saved all the same, which the checks below rely on.
    EXPECT_EQ(ShowNewSheetDialog(), nullptr);
    EXPECT_TRUE(Messages().empty());

    const auto saved = ReadCatalogue();
    const TPaperGroup* a4 = saved->FindGroup(Sjis("A4 ラベル"));
    ASSERT_NE(a4, nullptr);
    EXPECT_EQ(a4->GetPaper(0).Name, Sjis("A4 12面 社内用"));
    EXPECT_FALSE(a4->GetPaper(0).System);
    EXPECT_EQ(a4->GetPaper(1).Name, Sjis("A4 2面")) << "the others keep their order";
    // Renaming and reordering neither add nor drop a paper, so the count stays that of the shipped
    // catalogue.
    EXPECT_EQ(saved->GetPaperCount(), 38);
    EXPECT_EQ(FileBytes(BackupPath()), shipped);
}

TEST_F(PaperCatalogueMaintenance, AFailedSaveLeavesTheCatalogueAndSaysWhy)
{
    CopyShippedCatalogue();
    const QByteArray shipped = CatalogueBytes();
    // Declared outside the step because the save comes after the step has closed the dialog: the
    // folder must still be read-only then.
    std::unique_ptr<TReadOnlyFolder> readOnly;
    TDialogScript script;
    script.Then<TPaperSelectDlg>([&](TPaperSelectDlg& dialog) {
        Maintain(dialog, "A4 12面");
        dialog.Controls().SystemCheck->click();
        ASSERT_TRUE(dialog.Control().IsModified());
        // The folder is locked only now, after the catalogue has been opened and changed, so that
        // the save on leaving is what fails.
        readOnly = std::make_unique<TReadOnlyFolder>(Folder());
        Leave(dialog);
    });
    ShowNewSheetDialog();
    ASSERT_NE(readOnly, nullptr);
    // Where neither the permissions nor the immutable flag stop writing, the save succeeds and the
    // checks below would mean nothing.
    if (readOnly->Writable())
        GTEST_SKIP() << "this file system lets the test write into a read-only folder";
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    const std::string expected = "用紙設定ファイルセーブ失敗\rファイルを作成できません: ";
    // Only the fixed beginning is compared. The rest holds a path in a temporary folder, which
    // differs from run to run.
    EXPECT_EQ(messages[0].substr(0, expected.size()), expected) << messages[0];
    EXPECT_NE(messages[0].find("LABELP.PPR"), std::string::npos) << "the file is named";
    // Makes the folder writable again before the files are examined, and lets the temporary folder
    // be removed at the end.
    readOnly.reset();
    EXPECT_EQ(CatalogueBytes(), shipped);
    EXPECT_FALSE(QFile::exists(BackupPath()));
    // The one file expected is the catalogue itself. Hidden files are counted too, so a leftover
    // whose name starts with a dot would also be noticed.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
}

TEST_F(PaperCatalogueMaintenance, ASecondProgramCannotOpenTheCatalogue)
{
    CopyShippedCatalogue();
    const QByteArray shipped = CatalogueBytes();
    // A second catalogue file object in this same process plays the other program. It must stay
    // open until the dialog has been refused.
    TPaperCatalogueFile other(QStringToSjis(Folder()));
    TPaperList held;
    other.Open(held);
    TDialogScript script; // no dialog may open
    EXPECT_EQ(ShowNewSheetDialog(), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"用紙情報ファイルは他のアプリケーションで使用中です"});
    other.Close();
    EXPECT_EQ(CatalogueBytes(), shipped);

    // Once the other program has closed it, the dialog opens.
    script.Then<TPaperSelectDlg>([](TPaperSelectDlg& dialog) {
        EXPECT_GT(dialog.Control().View().Count(), 0);
        dialog.reject();
    });
    EXPECT_EQ(ShowNewSheetDialog(), nullptr);
}

TEST_F(PaperCatalogueMaintenance, AMissingCatalogueIsCreatedEmpty)
{
    ASSERT_FALSE(QFile::exists(CataloguePath()));
    TDialogScript script;
    script.Then<TPaperSelectDlg>([](TPaperSelectDlg& dialog) {
        EXPECT_EQ(dialog.Control().CurrentPaper(), nullptr);
        EXPECT_TRUE(dialog.Controls().Grid->isHidden());
        EXPECT_FALSE(dialog.Controls().OkButton->isEnabled());
        Click(dialog.FinderBackButton());
    });
    EXPECT_EQ(ShowNewSheetDialog(), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"用紙情報ファイルがありません\r新たに作成します"});
    // The created file is compared byte by byte: a catalogue without papers is 16 bytes long.
    EXPECT_EQ(CatalogueBytes().toHex(' '), "56 52 4b 2d 50 50 90 01 01 00 00 00 00 00 00 00");
}

TEST_F(PaperCatalogueMaintenance, AnUnreadableCatalogueIsReportedAndKept)
{
    QFile file(CataloguePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // These are 16 bytes, as long as a catalogue without papers, so the data ends just where the
    // first of the promised papers would begin.
    file.write(QByteArray::fromHex("56524B2D505090010100000000000300")); // three papers promised
    file.close();
    const QByteArray damaged = CatalogueBytes();
    TDialogScript script;
    EXPECT_EQ(ShowNewSheetDialog(), nullptr);
    ASSERT_EQ(Messages().size(), 1u);
    const std::string tail = "\r用紙情報ファイルが読めません";
    // Only the end of the message is fixed here; what comes before the line break is left open.
    EXPECT_EQ(Messages()[0].substr(Messages()[0].size() - tail.size()), tail);
    EXPECT_EQ(CatalogueBytes(), damaged) << "nothing is written over it";
}

} // namespace
