/*
 * Exercises the catalogue file in a temporary folder: opening takes a lock and fills a paper list,
 * saving replaces the catalogue and keeps the previous one as a backup, and closing releases the
 * lock. Results are compared as raw bytes, so a change of the stored format shows up here. The
 * last test goes round the file class and streams the shipped catalogue straight into a list,
 * checks the geometry of its labels and writes it back.
 */
#include "PaperTestSupport.h"

#include "foundation/StartupConstants.h"
#include "paper/PaperCatalogueFile.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so a test that
// depends on the file being there has to check for that itself.
Bytes FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// Each test gets a fixture, and so a folder, of its own. Catalogue objects are locals of the test
// body and are gone before the folder is removed.
class PaperCatalogueFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    AnsiString Folder() const { return QStringToSjis(m_dir.path()); }
    QString Catalogue() const { return m_dir.filePath("LABELP.PPR"); }
    QString Backup() const { return m_dir.filePath(QString::fromUtf8("LABELP(ﾊﾞｯｸｱｯﾌﾟ).PPR")); }

    QTemporaryDir m_dir;
};

// A small valid grid paper. Its group is the "G" under which the tests add it, so papers from here
// differ only by name.
std::unique_ptr<TFixedPaperType> Paper(const char* name)
{
    auto grid = MakeGrid(2, 2, TCoordPoint(1000, 1000), {}, TCoordPoint(100, 100));
    grid->Group = "G";
    grid->Name = name;
    return grid;
}

TEST_F(PaperCatalogueFileTest, MissingCatalogueIsCreatedEmpty)
{
    TPaperCatalogueFile file(Folder());
    TPaperList list;
    // True tells that the catalogue was created, false further down that an existing one was read.
    EXPECT_TRUE(file.Open(list));
    EXPECT_EQ(list.GetCount(), 0);
    // Even an empty catalogue has its 16 bytes on disk right after opening, starting with the
    // signature VRK-PP.
    EXPECT_EQ(ToHex(FileBytes(Catalogue())), "56 52 4B 2D 50 50 90 01 01 00 00 00 00 00 00 00");
    file.Close();
    TPaperList again;
    EXPECT_FALSE(file.Open(again));
}

TEST_F(PaperCatalogueFileTest, SecondOpenIsRefusedWhileHeld)
{
    TPaperCatalogueFile first(Folder());
    TPaperList list;
    first.Open(list);
    TPaperCatalogueFile second(Folder());
    TPaperList other;
    try {
        second.Open(other);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(SjisToUtf8(e.Message()), "用紙情報ファイルは他のアプリケーションで使用中です");
    }
    list.FindOrAddGroup("G").Add(Paper("a"));
    first.Save(list);
    // Saving replaces the catalogue while it is held, which must not let go of the lock on the
    // way.
    EXPECT_THROW(second.Open(other), EFOpenError) << "still held after a save";
    first.Close();
    EXPECT_NO_THROW(second.Open(other));
    // The one paper shows that the second reader sees what the first one saved.
    EXPECT_EQ(other.GetPaperCount(), 1);
}

TEST_F(PaperCatalogueFileTest, SaveKeepsThePreviousCatalogueAsBackup)
{
    TPaperCatalogueFile file(Folder());
    TPaperList list;
    file.Open(list);
    list.FindOrAddGroup("G").Add(Paper("first"));
    file.Save(list);
    const Bytes firstBytes = FileBytes(Catalogue());
    list.FindOrAddGroup("G").Add(Paper("second"));
    file.Save(list);
    // The backup is the state before the latest save, with "first" alone, not a copy of the new
    // catalogue.
    EXPECT_EQ(FileBytes(Backup()), firstBytes);
    file.Close();

    TPaperList back;
    file.Open(back);
    EXPECT_EQ(back.GetPaperCount(), 2);
    // Two files are the catalogue and its backup. Hidden ones are counted too, and the catalogue
    // is open at this point, so the lock leaves no file of its own either.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary files left";
}

TEST_F(PaperCatalogueFileTest, FailedSaveLeavesCatalogueAndBackupUsable)
{
    TPaperCatalogueFile file(Folder());
    TPaperList list;
    file.Open(list);
    list.FindOrAddGroup("G").Add(Paper("kept"));
    file.Save(list);
    list.FindOrAddGroup("G").Add(Paper("kept too"));
    // The second save is what creates a backup, so that the failing save has both files to spoil.
    file.Save(list);
    const Bytes catalogue = FileBytes(Catalogue());
    const Bytes backup = FileBytes(Backup());

    // A paper the writer refuses half-way through the catalogue.
    auto broken = Paper("broken");
    // A grid without columns is what makes the writer give up.
    broken->Columns = 0;
    list.FindOrAddGroup("G").Add(std::move(broken));
    try {
        file.Save(list);
        FAIL();
    } catch (const EWriteError& e) {
        EXPECT_EQ(SjisToUtf8(e.Message()), "用紙設定ファイルセーブ失敗\rデータファイルが不正です");
    }
    EXPECT_EQ(FileBytes(Catalogue()), catalogue);
    // Replacing the backup before the new catalogue is completely written would lose the older
    // state even though the catalogue itself survived.
    EXPECT_EQ(FileBytes(Backup()), backup);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(PaperCatalogueFileTest, FolderThatCannotBeWritten)
{
    // Tests run as root, so permissions stop nothing: a file stands where the folder should be.
    QFile blocker(m_dir.filePath("notafolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TPaperCatalogueFile file(QStringToSjis(m_dir.filePath("notafolder")));
    TPaperList list;
    EXPECT_THROW(file.Open(list), EFOpenError);

    // This folder exists, but the system lets no one create files in it, root included. It also
    // covers a save without an open before it, which reports a write error instead of an open
    // error.
    TPaperCatalogueFile proc("/proc/self");
    EXPECT_THROW(proc.Open(list), EFOpenError);
    EXPECT_THROW(proc.Save(list), EWriteError);
}

TEST_F(PaperCatalogueFileTest, UnreadableCatalogueIsReportedAndListCleared)
{
    QFile file(Catalogue());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The same as an empty catalogue except for the fifteenth byte, 03 in place of 00, and the
    // file ends right there.
    file.write(QByteArray::fromHex("56524B2D505090010100000000000300"));
    file.close();
    TPaperCatalogueFile catalogue(Folder());
    TPaperList list;
    // Put in beforehand to show that a failed open empties the list instead of leaving old groups
    // in it.
    list.FindOrAddGroup("stale");
    try {
        catalogue.Open(list);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(SjisToUtf8(e.Message()), "データファイルが不正です\r用紙情報ファイルが読めません");
    }
    EXPECT_EQ(list.GetCount(), 0);
    // The failed open must not keep the lock, or the catalogue would stay blocked.
    EXPECT_FALSE(catalogue.IsOpen());
}

TEST_F(PaperCatalogueFileTest, DeferredPicturesSurviveASave)
{
    {
        TPaperList list;
        auto paper = Paper("pictured");
        paper->FrontImage = TPaperPicture::FromBytes(2, {'B', 'M', 1, 2, 3});
        paper->ShapeImage = TPaperPicture::FromBytes(4, {0xFF, 0xD8, 0xFF});
        list.FindOrAddGroup("G").Add(std::move(paper));
        list.FindOrAddGroup("G").Add(Paper("plain"));
        TPaperCatalogueFile writer(Folder());
        writer.Save(list);
        EXPECT_FALSE(writer.IsOpen()) << "saving without opening takes no lock";
    }
    const Bytes before = FileBytes(Catalogue());
    TPaperCatalogueFile file(Folder());
    TPaperList list;
    file.Open(list);
    auto& pictured = dynamic_cast<TFixedPaperType&>(list.GetGroup(0).GetPaper(0));
    ASSERT_TRUE(pictured.FrontImage);
    EXPECT_TRUE(pictured.FrontImage->IsDeferred()) << "the catalogue is read without its pictures";
    // The deferred pictures still lie in the very file this save replaces, so they have to be
    // fetched before it goes. Otherwise their bytes would be lost.
    file.Save(list);
    EXPECT_FALSE(pictured.FrontImage->IsDeferred());
    EXPECT_EQ(FileBytes(Catalogue()), before) << "saved again byte for byte, pictures included";
    // The list was not changed in between, so the new catalogue and the backup are both equal to
    // the first save.
    EXPECT_EQ(FileBytes(Backup()), before);
}

TEST_F(PaperCatalogueFileTest, TextCatalogueImportsAndIsSavedInTheBinaryForm)
{
    QFile text(Catalogue());
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("[LABELP]\r\nName=Old\r\nGroup=G\r\nLabel Type=0\r\nPaperHeight=297\r\nPaperWidth=210\r\n"
               "System=-1\r\nTopMargin=10\r\nLeftMargin=10\r\nRightMargin=0\r\nBottomMargin=0\r\n"
               "CardWidth=95\r\nCardHeight=55\r\nCardV=5\r\nCardH=2\r\nRotate=0\r\nEND\r\n");
    text.close();
    TPaperCatalogueFile file(Folder());
    TPaperList list;
    file.Open(list);
    ASSERT_EQ(list.GetPaperCount(), 1);
    // The text form writes the flag as System=-1, which has to arrive as true.
    EXPECT_TRUE(list.GetGroup(0).GetPaper(0).System);
    file.Save(list);
    file.Close();
    const Bytes saved = FileBytes(Catalogue());
    ASSERT_GE(saved.size(), 8u);
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + 6), "VRK-PP");
    TPaperList back;
    file.Open(back);
    // Compares the paper read from the binary form with the one imported from text, so the
    // conversion may lose nothing that IsEqual looks at.
    EXPECT_TRUE(back.GetGroup(0).GetPaper(0).IsEqual(list.GetGroup(0).GetPaper(0)));
}

// ---- the catalogue that ships with the program ----------------------------------------

QString ShippedCatalogue()
{
    // Found relative to the test program, not the working directory. It needs a running
    // QCoreApplication and the data folder beside the program's own.
    return QCoreApplication::applicationDirPath() + "/../data/Paper/LABELP.PPR";
}

TEST(ShippedCatalogue, LoadsAndEveryLabelLiesOnItsSheet)
{
    const Bytes bytes = FileBytes(ShippedCatalogue());
    ASSERT_FALSE(bytes.empty()) << ShippedCatalogue().toStdString();
    TPaperList list;
    // The load fills this header, and the save at the end writes the same one back, without which
    // the bytes could not match.
    TPaperHeader header = DefaultPaperHeader();
    TMemoryStream in(bytes);
    list.LoadFromStream(in, header);
    EXPECT_EQ(header.Signature, "VRK-PP");
    EXPECT_GE(list.GetCount(), 6);

    const int expectedA4Counts[] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 21, 24, 28, 40, 44, 65};
    TPaperGroup* a4 = list.FindGroup(Sjis("A4 ラベル"));
    ASSERT_NE(a4, nullptr);
    for (int count : expectedA4Counts) {
        TPaperType* paper = a4->FindPaper(Sjis("A4 ") + std::to_string(count) + Sjis("面"));
        ASSERT_NE(paper, nullptr) << count;
        EXPECT_EQ(paper->GetLabelCount(), count);
        // Sizes are in hundredths of a millimetre: A4 is 210 x 297 mm, hence 21000 x 29700.
        EXPECT_EQ(paper->Size, TCoordPoint(21000, 29700));
    }
    auto* a4x12 = dynamic_cast<TFixedPaperType*>(a4->FindPaper(Sjis("A4 12面")));
    ASSERT_NE(a4x12, nullptr);
    EXPECT_EQ(a4x12->LabelSize, TCoordPoint(8640, 4230));
    auto* cards = dynamic_cast<TFixedPaperType*>(list.FindGroup(Sjis("名刺・カード"))->FindPaper(Sjis("A4 名刺 10面")));
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->LabelSize, TCoordPoint(9100, 5500));
    TPaperType* postcard = list.FindGroup(Sjis("はがき"))->FindPaper(Sjis("はがき"));
    ASSERT_NE(postcard, nullptr);
    EXPECT_EQ(postcard->Size, TCoordPoint(10000, 14800));

    int kinds[3] = {0, 0, 0};
    for (int32_t g = 0; g < list.GetCount(); ++g) {
        const TPaperGroup& group = list.GetGroup(g);
        for (int32_t p = 0; p < group.GetCount(); ++p) {
            const TPaperType& paper = group.GetPaper(p);
            SCOPED_TRACE(SjisToUtf8(paper.Name));
            EXPECT_TRUE(paper.System);
            // The number serves as an index, so each paper's type has to map to 0, 1 or 2.
            ++kinds[PaperManager().PaperTypeToNumber(paper.ClassType())];
            // Null for papers that are not a fixed grid; the check of the label order is skipped
            // for those.
            const auto* grid = dynamic_cast<const TFixedPaperType*>(&paper);
            TSheetLayout layout;
            for (int32_t i = 0; i < paper.GetLabelCount(); ++i) {
                TLabelGeometry g;
                paper.GetLabelGeometry(i, false, false, 0, g);
                EXPECT_GE(g.X, 0);
                EXPECT_GE(g.Y, 0);
                // A label may touch the edge but not cross it: one 8640 wide on a 21000 wide sheet
                // may start at 12360 at most.
                EXPECT_LE(g.X + g.Width, paper.Size.X.Value);
                EXPECT_LE(g.Y + g.Height, paper.Size.Y.Value);
                if (grid) {
                    // With a default layout the labels are used in their own order, so label 5
                    // comes at place 5.
                    EXPECT_EQ(grid->GetLabelOrder(i, layout), i);
                }
            }
        }
    }
    // All three kinds must occur, or the loop above would have passed without checking one of
    // them.
    EXPECT_GT(kinds[0], 0);
    EXPECT_GT(kinds[1], 0);
    EXPECT_GT(kinds[2], 0);
    TMemoryStream again;
    list.SaveToStream(again, header);
    EXPECT_EQ(again.Bytes(), bytes) << "saved again byte for byte";
}

} // namespace
