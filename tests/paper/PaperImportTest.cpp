// Papers taken in from outside: groups of another catalogue under names of their own, and
// guide pictures from the enhanced metafiles named after the papers.

#include "PaperTestSupport.h"
#include "foundation/PathUtils.h"
#include "paper/PaperImport.h"
#include "platform/metafile/EmfWriter.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The group name is stored in the paper itself because Add picks the catalogue group from it. Both
// names are converted to Shift-JIS, the encoding the catalogue keeps its strings in.
std::unique_ptr<TFixedPaperType> NamedGrid(const char* group, const char* name, bool system = false)
{
    auto grid = MakeGrid(2, 5, TCoordPoint(8636, 5080), {}, TCoordPoint(1000, 1000));
    grid->Group = Sjis(group);
    grid->Name = Sjis(name);
    grid->System = system;
    return grid;
}

// The group is looked up from paper->Group while the pointer still owns the paper: since C++17 the
// object a member is called on is evaluated before the call's arguments, so the move comes second.
void Add(TPaperList& list, std::unique_ptr<TPaperType> paper)
{
    list.FindOrAddGroup(paper->Group).Add(std::move(paper));
}

TEST(PaperImport, GroupNamesTakeTheNextFreeNumber)
{
    TPaperList list;
    EXPECT_EQ(UniqueGroupName(list, Sjis("宛名")), Sjis("宛名"));
    list.FindOrAddGroup(Sjis("宛名"));
    EXPECT_EQ(UniqueGroupName(list, Sjis("宛名")), Sjis("宛名(2)"));
    list.FindOrAddGroup(Sjis("宛名(2)"));
    EXPECT_EQ(UniqueGroupName(list, Sjis("宛名")), Sjis("宛名(3)"));
    // With (4) taken and (3) free, the answer stays (3): the search takes the first gap, not one
    // past the highest number.
    list.FindOrAddGroup(Sjis("宛名(4)"));
    EXPECT_EQ(UniqueGroupName(list, Sjis("宛名")), Sjis("宛名(3)"));
}

TEST(PaperImport, ChosenGroupsArriveAsCopiesWithTheirPictures)
{
    TPaperList other;
    // Marked as a built-in paper so that the import has a flag to clear.
    auto pictured = NamedGrid("宛名", "A", true);
    pictured->FrontImage = TPaperPicture::FromBytes(2, {'B', 'M', 1, 2, 3});
    Add(other, std::move(pictured));
    Add(other, NamedGrid("宛名", "B"));
    Add(other, NamedGrid("名刺", "C"));
    TMemoryStream file;
    other.SaveToStream(file, DefaultPaperHeader());

    // As the dialog reads it: the pictures stay in the file until a copy is made.
    TPaperList read;
    // Saving left the stream at its end, so it is rewound before the catalogue is read back.
    file.SetPosition(0);
    DeferPaperImages = true;
    TPaperHeader header = DefaultPaperHeader();
    read.LoadFromStream(file, header);
    // The switch is global, not a parameter of the load; left on, it would also reach loads in
    // later tests of the same run.
    DeferPaperImages = false;

    TPaperList own;
    Add(own, NamedGrid("宛名", "own"));
    // One name is asked for twice and one is not in the catalogue. The unknown one is passed over
    // and the repeated one is copied again, giving 2 groups of 2 papers each. The stream goes
    // along because the deferred pictures are still in it.
    const TImportCounts counts = ImportPaperGroups(own, read, file, {Sjis("宛名"), Sjis("ない"), Sjis("宛名")});
    EXPECT_EQ(counts.Groups, 2);
    EXPECT_EQ(counts.Papers, 4);
    ASSERT_EQ(own.GetCount(), 3);
    EXPECT_EQ(own.GetGroup(1).Name, Sjis("宛名(2)"));
    EXPECT_EQ(own.GetGroup(2).Name, Sjis("宛名(3)")) << "the same group once more";
    const TPaperType& copy = own.GetGroup(1).GetPaper(0);
    EXPECT_EQ(copy.Name, "A");
    // The copy's own Group has to follow the new group name, since a saved catalogue is regrouped
    // by that field when it is loaded.
    EXPECT_EQ(copy.Group, Sjis("宛名(2)"));
    EXPECT_FALSE(copy.System) << "a copy is never a built-in paper";
    const auto& front = dynamic_cast<const TFixedPaperType&>(copy).FrontImage;
    ASSERT_NE(front, nullptr);
    EXPECT_FALSE(front->IsDeferred());
    EXPECT_EQ(front->Data, (std::vector<uint8_t>{'B', 'M', 1, 2, 3}));
    EXPECT_EQ(own.GetGroup(0).GetCount(), 1) << "the own group is left alone";
}

// Gives each test a temporary directory of its own. The GuideImage folder inside it comes into
// being with the first WriteFile, so a test that writes nothing works on a folder that does not
// exist.
class GuidePictures : public ::testing::Test {
protected:
    QString Folder() const { return m_dir.filePath(QStringLiteral("GuideImage")); }
    AnsiString FolderName() const { return QStringToSjis(Folder()); }
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(Folder());
        QFile file(Folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray Emf()
    {
        TEmfPaintDevice device(40, 30);
        {
            // The inner block ends the painter before Bytes() is called, so the metafile is
            // finished when its bytes are taken.
            QPainter painter(&device);
            painter.fillRect(QRect(0, 0, 20, 30), Qt::red);
        }
        const TByteBuffer bytes = device.Bytes();
        // QByteArray copies the data here, which it must, as the buffer ends with this function.
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(GuidePictures, EnhancedMetafilesBecomeTheFrontPicturesOfGridAndOneLabelPapers)
{
    TPaperList list;
    Add(list, NamedGrid("G", "grid"));
    auto one = std::make_unique<TOnePaperType>();
    one->Group = "G";
    one->Name = Sjis("はがき");
    one->BackImage = TPaperPicture::FromBytes(4, {1});
    Add(list, std::move(one));
    auto free = std::make_unique<TFreePaperType>();
    free->Group = "G";
    free->Name = "free";
    Add(list, std::move(free));
    Add(list, NamedGrid("G", "png"));
    Add(list, NamedGrid("G", "none"));
    // Joined to the folder without a check, this name would lead back to the existing grid_T.EMF,
    // so a missing picture proves that the separator was refused.
    Add(list, NamedGrid("G", "../GuideImage/grid"));
    const QByteArray emf = Emf();
    WriteFile(QStringLiteral("grid_T.EMF"), emf);
    WriteFile(QStringLiteral("はがき_T.EMF"), emf);
    WriteFile(QStringLiteral("free_T.EMF"), emf);
    // The name fits but the content begins with the PNG signature, so the extension alone does not
    // get a file imported.
    WriteFile(QStringLiteral("png_T.EMF"), QByteArray("\x89PNG\r\n\x1a\n", 8));

    // Counted are the grid and the one-label paper. The free paper is passed over although its
    // file exists and holds a proper metafile.
    EXPECT_EQ(ImportGuidePictures(list, FolderName()), 2);
    const TPaperGroup& group = list.GetGroup(0);
    const auto& grid = dynamic_cast<const TFixedPaperType&>(group.GetPaper(0));
    ASSERT_NE(grid.FrontImage, nullptr);
    EXPECT_EQ(grid.FrontImage->FormatCode, 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(grid.FrontImage->Data.data()),
                         static_cast<qsizetype>(grid.FrontImage->Data.size())),
              emf);
    const auto& card = dynamic_cast<const TOnePaperType&>(group.GetPaper(1));
    EXPECT_NE(card.FrontImage, nullptr);
    EXPECT_NE(card.BackImage, nullptr) << "the back picture stays";
    EXPECT_EQ(dynamic_cast<const TFixedPaperType&>(group.GetPaper(3)).FrontImage, nullptr) << "not an EMF";
    EXPECT_EQ(dynamic_cast<const TFixedPaperType&>(group.GetPaper(4)).FrontImage, nullptr) << "no file";
    EXPECT_EQ(dynamic_cast<const TFixedPaperType&>(group.GetPaper(5)).FrontImage, nullptr)
        << "a name with a separator reaches no file";
    EXPECT_EQ(GuidePictureFile(FolderName(), "a\\b"), "");
    // In Shift-JIS the second byte of 表 is 0x5C, the code of the backslash. A search for
    // separators byte by byte would refuse this name, so the check has to step over double-byte
    // characters.
    EXPECT_EQ(GuidePictureFile(FolderName(), Sjis("表")), PathCombine(FolderName(), Sjis("表_T.EMF")));
}

TEST_F(GuidePictures, NoFolderChangesNothing)
{
    TPaperList list;
    Add(list, NamedGrid("G", "grid"));
    EXPECT_EQ(ImportGuidePictures(list, FolderName()), 0);
    EXPECT_EQ(dynamic_cast<const TFixedPaperType&>(list.GetGroup(0).GetPaper(0)).FrontImage, nullptr);
}

} // namespace
