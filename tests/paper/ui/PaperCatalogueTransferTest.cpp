// "ｲﾝﾎﾟｰﾄ(&I)" of the paper dialog: groups of another catalogue file under names of their own,
// the catalogue as CSV text with T held down, guide pictures with G held down.

#include "PaperDialogTestSupport.h"

#include "foundation/PathUtils.h"
#include "paper/PaperCatalogueFile.h"
#include "paper/PaperListCsv.h"
#include "paper/PaperTestSupport.h"
#include "paper/ui/ImportGroupsDlg.h"
#include "paper/ui/PaperSelectDlg.h"
#include "platform/metafile/EmfWriter.h"
#include "platform/ui/KeyStateTracker.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Adds one paper with five rows of labels, two columns unless told otherwise, and creates the
// group if the list has none of that name. Calling it twice with "G1" therefore gives one group
// with two papers.
void AddTo(TPaperList& list, const char* group, const char* name, int32_t columns = 2)
{
    auto grid = MakeGrid(columns, 5, TCoordPoint(8636, 5080), {}, TCoordPoint(1000, 1000));
    grid->Group = Sjis(group);
    grid->Name = Sjis(name);
    // The group name is read from the paper before the paper is moved away: since C++17 the object
    // expression of a call is evaluated before its arguments.
    list.FindOrAddGroup(grid->Group).Add(std::move(grid));
}

void WriteList(const TPaperList& list, const QString& path)
{
    TSafeFileStream stream(QStringToSjis(path));
    list.SaveToStream(stream, DefaultPaperHeader());
    stream.Commit();
}

// Answers an open-file dialog with path, as the user types it and presses "開く".
TDialogScript::TStep OpenFile(const QString& path, QStringList* filters = nullptr)
{
    // The step plays later, so path is copied into it. The filters pointer is kept as it is, and
    // the list it points to must live until the dialog has been shown.
    return [path, filters](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        if (filters)
            *filters = files->nameFilters();
        // This is the object name Qt gives the entry in its own file dialog. A native dialog has
        // no such child, and the ASSERT below would report that.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // The folder is set first and the bare file name typed afterwards, so the name is looked
        // up in that folder.
        files->setDirectory(QFileInfo(path).absolutePath());
        name->setText(QFileInfo(path).fileName());
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        // The direct connection runs it before the step returns.
        QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
    };
}

// Picks the groups of that name in the import dialog and imports them.
TDialogScript::TStep ImportGroups(QStringList groups)
{
    // The cast to a reference throws std::bad_cast when another dialog has opened. Each group name
    // must match exactly one entry of the tree, and the import button is pressed once, after all
    // groups have been added.
    return [groups](QDialog& dialog) {
        auto& import = dynamic_cast<TImportGroupsDlg&>(dialog);
        for (const QString& group : groups) {
            const QList<QTreeWidgetItem*> found = import.Tree()->findItems(group, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << group.toStdString();
            import.Tree()->setCurrentItem(found[0]);
            Click(import.AddButton());
        }
        Click(import.ImportButton());
    };
}

// A home of the test's own for the user's data folder; the settings stay where the paper
// dialog tests keep them.
class THomeFolder {
public:
    // The folder member is declared before the saved value, so it already exists when the body
    // puts its path into HOME. The destructor body restores HOME before the folder is deleted.
    THomeFolder() : m_saved(qgetenv("HOME")) { qputenv("HOME", m_dir.path().toUtf8()); }
    ~THomeFolder() { qputenv("HOME", m_saved); }
    THomeFolder(const THomeFolder&) = delete;
    THomeFolder& operator=(const THomeFolder&) = delete;

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

// Starts each test with an own catalogue of two papers, "own" in "G1" and "kept" in "G2", and a
// dialog that has it open but is not shown. "G1" also occurs in the other catalogue, which forces
// a new name on import.
class PaperCatalogueTransfer : public PaperDialogTest {
protected:
    PaperCatalogueTransfer()
    {
        TPaperList own;
        AddTo(own, "G1", "own");
        AddTo(own, "G2", "kept");
        // The file must be there before Setup() opens it; otherwise the dialog would report a
        // missing catalogue and create an empty one.
        WriteCatalogue(own);
        m_dialog = std::make_unique<TPaperSelectDlg>(TPaperDialogPurpose::NewDesign);
        m_dialog->Control().Setup(nullptr, {});
    }
    ~PaperCatalogueTransfer() override
    {
        // The key state outlives the test. Left down, T or G would turn the import button of a
        // later test into the CSV or the picture command.
        SetKeyDown(Qt::Key_T, false);
        SetKeyDown(Qt::Key_G, false);
        // The dialog goes here, while the settings and the folder of the base class still exist.
        m_dialog.reset();
    }

    // The other catalogue: "G1" with two papers, the first with a guide picture, and "X".
    QString OtherCatalogue()
    {
        // The file lies in a subfolder, away from the dialog's own catalogue. A further call
        // writes it afresh, which one test uses to repair a file it has cut short.
        const QString path = Folder() + QStringLiteral("/other/OTHER.PPR");
        QDir().mkpath(QFileInfo(path).absolutePath());
        TPaperList other;
        AddTo(other, "G1", "a");
        AddTo(other, "G1", "b");
        AddTo(other, "X", "x");
        // Group 0, paper 0 is "a" in "G1". Three bytes are enough for a picture, because the test
        // only compares them after the import.
        dynamic_cast<TFixedPaperType&>(other.GetGroup(0).GetPaper(0)).FrontImage =
            TPaperPicture::FromBytes(2, {'B', 'M', 7});
        WriteList(other, path);
        return path;
    }
    // Uses the button's own click() rather than the Click() helper, which does nothing when the
    // button's page is not the one showing.
    void PressImport() { m_dialog->ImportButton()->click(); }
    TPaperDlgControl& Control() { return m_dialog->Control(); }
    static QString UserData() { return SjisToQString(UserDataRoot()); }

    // Declared before the dialog, so HOME already points to the private folder when the dialog is
    // made and still does when it is destroyed.
    THomeFolder Home;
    std::unique_ptr<TPaperSelectDlg> m_dialog;
};

TEST_F(PaperCatalogueTransfer, ImportedGroupsTakeNumberedNamesAndAreSavedAtOnce)
{
    const QString other = OtherCatalogue();
    QStringList filters;
    {
        // The script lives in a block of its own. Its destructor checks that both steps were
        // played and removes the modal handler, which must happen before the next script installs
        // its own.
        TDialogScript script;
        script.Then(OpenFile(other, &filters)).Then(ImportGroups({QStringLiteral("G1")}));
        PressImport();
    }
    EXPECT_EQ(filters, QStringList{QStringLiteral("用紙ﾌｧｲﾙ(*.PPR *.ppr)")});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "用紙情報をインポートしました。\r　インポートしたグループの数 : 1\r　　　インポートした用紙の数 : 2");
    EXPECT_EQ(Boxes().Shown[0].Icon, TMsgIcon::None);
    EXPECT_FALSE(Control().IsModified()) << "saved at once";
    auto saved = ReadCatalogue();
    // "G1" is taken in the own catalogue, so the imported group becomes "G1(2)". The group name
    // stored in each paper has to change with it.
    const TPaperGroup* imported = saved->FindGroup(Sjis("G1(2)"));
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(imported->GetCount(), 2);
    EXPECT_EQ(imported->GetPaper(0).Group, Sjis("G1(2)"));
    const auto& front = dynamic_cast<const TFixedPaperType&>(imported->GetPaper(0)).FrontImage;
    ASSERT_NE(front, nullptr) << "the pictures come along";
    EXPECT_EQ(front->Data, (std::vector<uint8_t>{'B', 'M', 7}));
    EXPECT_TRUE(QFileInfo::exists(BackupPath()));
    // Two own papers and the two imported ones, "a" and "b", make four rows.
    EXPECT_EQ(m_dialog->Controls().Grid->rowCount(), 4) << "the list shows the catalogue read again";
    EXPECT_EQ(m_dialog->Controls().Grid->currentRow(), 0);

    TDialogScript again;
    again.Then(OpenFile(other)).Then(ImportGroups({QStringLiteral("G1"), QStringLiteral("X")}));
    PressImport();
    // Reading again frees the list that imported and front point into, so neither may be used from
    // here on.
    saved = ReadCatalogue();
    // "G1" and "G1(2)" are both taken now, so the next number is 3. "X" is free and keeps its
    // name. The counts in the message are two groups with three papers: "a", "b" and "x".
    EXPECT_NE(saved->FindGroup(Sjis("G1(3)")), nullptr);
    EXPECT_NE(saved->FindGroup("X"), nullptr);
    EXPECT_EQ(Messages().back(), "用紙情報をインポートしました。\r　インポートしたグループの数 : 2\r　　　インポートした用紙の数 : 3");
}

TEST_F(PaperCatalogueTransfer, TheOwnCatalogueIsRefusedAlsoThroughALink)
{
    const QString link = Folder() + QStringLiteral("/link.PPR");
    ASSERT_TRUE(QFile::link(CataloguePath(), link));
    const QByteArray before = CatalogueBytes();
    // Each round has a step for the file dialog only. If the group dialog opened after all, the
    // script would fail the test for lack of a step.
    for (const QString& path : {CataloguePath(), link}) {
        TDialogScript script;
        script.Then(OpenFile(path));
        PressImport();
    }
    EXPECT_EQ(Messages(), (std::vector<std::string>(2, "選択された用紙情報ファイルは、現在使用されている用紙情報ファイルです。")));
    EXPECT_EQ(CatalogueBytes(), before);
}

TEST_F(PaperCatalogueTransfer, ALockedOrBrokenFileIsReportedAndCancelSaysNothing)
{
    const QString other = OtherCatalogue();
    // flock() locks belong to the open file description, so a lock taken through a descriptor of
    // its own also shuts out the dialog in this same process. LOCK_NB makes a failure return at
    // once instead of waiting.
    const int fd = open(QFile::encodeName(other).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "as another program holds it";
    {
        TDialogScript script;
        script.Then(OpenFile(other));
        PressImport();
    }
    // Closing the only descriptor releases the lock, so the next import gets past the lock check
    // and reaches the damaged content.
    close(fd);
    EXPECT_EQ(Messages(), std::vector<std::string>{"用紙情報ファイルは他のアプリケーションで使用中です"});

    QFile broken(other);
    // Cuts the last five bytes off, so the data ends before the catalogue is complete.
    ASSERT_TRUE(broken.resize(broken.size() - 5));
    {
        TDialogScript script;
        script.Then(OpenFile(other));
        PressImport();
    }
    EXPECT_EQ(Messages().back(), "データファイルが不正です\r用紙情報ファイルが読めません");

    const size_t shown = Messages().size();
    // Writes the whole file again. The second cancel below needs a readable catalogue, or the
    // group dialog would never open.
    OtherCatalogue();
    {
        TDialogScript script;
        script.Then([](QDialog& dialog) { dialog.reject(); });
        PressImport();
    }
    {
        TDialogScript script;
        script.Then(OpenFile(other)).Then([](QDialog& dialog) { dialog.reject(); });
        PressImport();
    }
    EXPECT_EQ(Messages().size(), shown) << "cancelled, nothing to tell";
    // Still only "G1" and "G2": neither the failed nor the cancelled imports added a group.
    EXPECT_EQ(ReadCatalogue()->GetCount(), 2);
}

TEST_F(PaperCatalogueTransfer, TheCatalogueGoesToCsvWithTHeldDown)
{
    SetKeyDown(Qt::Key_T, true);
    // One answer is queued, for the first press. The second press finds none left, and the
    // recording service's default lets the export go ahead.
    Boxes().Answers = {TMsgResult::Cancel};
    PressImport();
    const QString csv = UserData() + QStringLiteral("/LABELP.CSV");
    EXPECT_FALSE(QFileInfo::exists(csv));
    PressImport();
    // The question of the cancelled press, the question of the second press and the closing
    // message.
    ASSERT_EQ(Messages().size(), 3u);
    EXPECT_EQ(Messages()[0], "全ての用紙情報をテキストファイルに出力します。\r" + UserData().toStdString() +
                                 " のファイル LABELP.CSV に出力されます\r実行しますか？");
    EXPECT_EQ(Boxes().Shown[0].Buttons, TMsgButtons::OkCancel);
    EXPECT_EQ(Messages()[2], "テキストファイルへの出力が完了しました");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TMemoryStream expected;
    // The expected text comes from the same writer, applied to the catalogue in the dialog. The
    // test thus shows that the whole catalogue reaches the file, not what the CSV format looks
    // like.
    WritePaperListCsv(Control().Catalogue(), expected);
    EXPECT_EQ(file.readAll().toStdString(), std::string(expected.Bytes().begin(), expected.Bytes().end()));
}

// Makes a small metafile, 40 by 30, with its left half filled. The painter sits in an inner block
// because its destructor ends the painting, which must be done before the bytes are taken.
QByteArray Emf()
{
    TEmfPaintDevice device(40, 30);
    {
        QPainter painter(&device);
        painter.fillRect(QRect(0, 0, 20, 30), Qt::blue);
    }
    const TByteBuffer bytes = device.Bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

TEST_F(PaperCatalogueTransfer, GuidePicturesWithGHeldDownAreKeptWhenTheDialogCloses)
{
    SetKeyDown(Qt::Key_G, true);
    // The first press finds no picture folder and still gives two messages, the question and the
    // completion. The question of the second press is therefore message 2.
    PressImport();
    EXPECT_EQ(Messages().back(), "ガイドイメージのインポートが完了しました") << "also without the folder";
    EXPECT_FALSE(Control().IsModified());

    const QString folder = UserData() + QStringLiteral("/GuideImage");
    QDir().mkpath(folder);
    // The file name begins with the paper's name, "own", and the picture ends up as that paper's
    // front image. "kept" has no such file and stays without one.
    QFile file(folder + QStringLiteral("/own_T.EMF"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Emf());
    file.close();
    PressImport();
    EXPECT_EQ(Messages()[2], "ペルマロ２のガイドイメージをインポートします。\r" + folder.toStdString() +
                                 "にガイドイメージがある必要があります。\r実行しますか？");
    EXPECT_TRUE(Control().IsModified());
    // Unlike imported groups, the pictures only mark the catalogue as modified. Finish() is what
    // writes them to the file read below.
    Control().Finish();
    const auto saved = ReadCatalogue();
    const auto& own = dynamic_cast<const TFixedPaperType&>(saved->FindGroup("G1")->GetPaper(0));
    ASSERT_NE(own.FrontImage, nullptr) << "saved with the catalogue";
    EXPECT_EQ(own.FrontImage->FormatCode, 1);
    EXPECT_EQ(dynamic_cast<const TFixedPaperType&>(saved->FindGroup("G2")->GetPaper(0)).FrontImage, nullptr);
}

} // namespace
