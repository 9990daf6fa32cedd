// The image browser's list: which files are listed, the sizes and texts shown beside each,
// thumbnails from pictures read scaled, the library's locator file and the folder history.

#include "images/ImageFolderFixture.h"

#include "document/illust/HyperGraphic.h"
#include "images/ImageFileList.h"
#include "images/ImageSources.h"
#include "images/ScaledPicture.h"
#include "support/UnreadableFiles.h"

#include <gtest/gtest.h>

using namespace image_folder;

namespace {

// Compares the texts, heights, folder lists and thumbnails of the image browser with fixed
// expected values. The folder cases write sample files into a temporary folder, list them with
// ListImageFiles, hand the paths to TImageFileList and call FillNext to fill the items, which are
// then read by index. InfoLine picks one line out of an item's text by its position. The view mode
// is shared between the cases, so a case sets it before it fills a list and the fixture puts it
// back.
QString Q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(FormatFileSizeTest, DecimalUnitsWithOneDecimalUnlessWhole)
{
    // The unit is chosen from the byte count before rounding, so 999999 stays in thousands and its
    // 999.999 shows as 1,000.0. The decimal goes when the bytes divide evenly, as 2000000 does.
    const struct {
        int64_t Bytes;
        const char* Text;
    } cases[] = {
        {0, "0 ﾊﾞｲﾄ"},
        {999, "999 ﾊﾞｲﾄ"},
        {1000, "1 ｷﾛﾊﾞｲﾄ"},          // whole thousands lose the decimal
        {1500, "1.5 ｷﾛﾊﾞｲﾄ"},
        {2000, "2 ｷﾛﾊﾞｲﾄ"},
        {999999, "1,000.0 ｷﾛﾊﾞｲﾄ"},  // still below a million: rounded, grouped
        {1000000, "1 ﾒｶﾞﾊﾞｲﾄ"},
        {1234567, "1.2 ﾒｶﾞﾊﾞｲﾄ"},
        {2000000, "2 ﾒｶﾞﾊﾞｲﾄ"},
        {1234000000, "1,234 ﾒｶﾞﾊﾞｲﾄ"},  // thousands grouped with ","
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFileSize(c.Bytes), Q(c.Text)) << c.Bytes;
}

TEST(ImageItemHeightTest, ThePartsHeightsOrWhatTheLinesNeed)
{
    // The text needs five line heights in the large view, three in the middle one and one in the
    // detail view, with floors of 74 and 42 for the first two. At 16 that is 5 x 16 = 80 and 3 x
    // 16 = 48; at 14 the large view needs only 70, so 74 holds.
    const struct {
        TImageViewMode Mode;
        int LineHeight;
        int Height;
    } cases[] = {
        {TImageViewMode::Large, 12, 74},  {TImageViewMode::Middle, 12, 42}, {TImageViewMode::Detail, 12, 12},
        {TImageViewMode::Large, 16, 80},  {TImageViewMode::Middle, 16, 48}, {TImageViewMode::Detail, 16, 16},
        {TImageViewMode::Large, 14, 74},  {TImageViewMode::Middle, 14, 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageItemHeight(c.Mode, c.LineHeight), c.Height) << int(c.Mode) << " at " << c.LineHeight;
    EXPECT_EQ(ImageViewModeOf(0), TImageViewMode::Large);
    EXPECT_EQ(ImageViewModeOf(1), TImageViewMode::Middle);
    // A number far outside the modes falls back to the detail view.
    EXPECT_EQ(ImageViewModeOf(7), TImageViewMode::Detail);
}

TEST(ImageInfoTextTest, KnownAndUnknownLinesInBothForms)
{
    TImageFileFacts facts;
    facts.FormatCode = ImageFormatJPEG;
    facts.Size = 1500;
    facts.Date = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    facts.Width = 640;
    facts.Height = 480;
    // Each of the four lines ends with a carriage return, in the order kind, size, date, pixels,
    // and InfoLine counts them from 0.
    EXPECT_EQ(ImageInfoText(facts, TImageViewMode::Large), Q("JPEGﾌｧｲﾙ\r1.5 ｷﾛﾊﾞｲﾄ\r2024年3月5日作成\r640 x 480 ﾋﾟｸｾﾙ\r"));
    EXPECT_EQ(ImageInfoText(facts, TImageViewMode::Detail), Q("JPEGﾌｧｲﾙ\r1.50K\r2024/03/05\r640 x 480 ﾋﾟｸｾﾙ\r"));
    // The detail form stays in thousands even past a million and rounds to two decimals: 1,234.567
    // becomes 1,234.57K.
    facts.Size = 1234567;
    EXPECT_EQ(InfoLine(ImageInfoText(facts, TImageViewMode::Detail), 1), Q("1,234.57K"));

    // An unknown date leaves an empty line instead of dropping it, so the pixel size stays at
    // position 3.
    TImageFileFacts none;
    EXPECT_EQ(ImageInfoText(none, TImageViewMode::Middle), Q("画像種類不明\rﾌｧｲﾙｻｲｽﾞ不明\r\r画像ｻｲｽﾞ不明\r"));
    // FileSizeError is a value of Size itself, with a text apart from that of a size never set.
    none.Size = TImageFileFacts::FileSizeError;
    EXPECT_EQ(InfoLine(ImageInfoText(none, TImageViewMode::Middle), 1), Q("ﾌｧｲﾙｻｲｽﾞ不明(ｴﾗｰ)"));
}

class ImageFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WriteSampleFolder(dir.path());
    }
    // The mode outlives the case, so without this the large view would carry over into whichever
    // case runs next.
    void TearDown() override { SetImageViewMode(TImageViewMode::Detail); }
    QTemporaryDir dir;
};

TEST_F(ImageFolderTest, FiveFilesAreListedSortedAndTheBrokenOneHasNoPicture)
{
    const QStringList paths = ListImageFiles(dir.path());
    // Stops on a wrong count, since the loops below index five entries.
    ASSERT_EQ(paths.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(paths[i], QDir(dir.path()).filePath(QString::fromLatin1(ListedNames[i])));

    SetImageViewMode(TImageViewMode::Large);
    TImageFileList list(paths);
    const int height = ImageItemHeight(TImageViewMode::Large, 12);
    // Each call fills one item and a null result ends the loop, so the body has nothing to do.
    while (list.FillNext(height)) {
    }
    ASSERT_TRUE(list.IsComplete());
    const struct {
        const char* Kind;
        const char* Pixels;
        bool Thumbnail;
    } expected[] = {
        {"ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ", "40 x 20 ﾋﾟｸｾﾙ", true}, {"JPEGﾌｧｲﾙ", "64 x 48 ﾋﾟｸｾﾙ", true},
        {"画像種類不明", "画像ｻｲｽﾞ不明", false},   {"GIFﾌｧｲﾙ", "4 x 3 ﾋﾟｸｾﾙ", true},
        {"JPEGﾌｧｲﾙ", "30 x 60 ﾋﾟｸｾﾙ", true},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(ListedNames[i]);
        const TImageFileItem& item = list.Item(i);
        EXPECT_EQ(InfoLine(item.Info, 0), Q(expected[i].Kind));
        EXPECT_EQ(InfoLine(item.Info, 3), Q(expected[i].Pixels));
        // Size and date come from the file and not from its picture, so broken.jpg has them too.
        EXPECT_TRUE(InfoLine(item.Info, 1).endsWith(Q("ﾊﾞｲﾄ"))) << "every file has its size";
        EXPECT_TRUE(InfoLine(item.Info, 2).endsWith(Q("日作成")));
        EXPECT_EQ(!item.Thumbnail.isNull(), expected[i].Thumbnail);
        if (!item.Thumbnail.isNull())
            EXPECT_EQ(std::max(item.Thumbnail.width(), item.Thumbnail.height()), height - 4) << "fitted, aspect kept";
    }
    // Small pictures are enlarged to the side of 74 - 4 = 70 as well: 40 x 20 grows to 70 x 35,
    // and 30 x 60 to 35 x 70.
    EXPECT_EQ(list.Item(0).Thumbnail.size(), QSize(70, 35));
    EXPECT_EQ(list.Item(4).Thumbnail.size(), QSize(35, 70));
}

TEST_F(ImageFolderTest, TheDetailViewReadsNoPictures)
{
    SetImageViewMode(TImageViewMode::Detail);
    TImageFileList list(ListImageFiles(dir.path()));
    // The first item is a.bmp, which does get a thumbnail in the large view, so a null one here
    // comes from the mode.
    const TImageFileItem* item = list.FillNext(12);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->Thumbnail.isNull());
    EXPECT_TRUE(InfoLine(item->Info, 1).endsWith(QLatin1Char('K')));
    EXPECT_EQ(InfoLine(item->Info, 2).size(), 10) << "yyyy/mm/dd";
}

TEST(ListImageFilesTest, AnEmptyOrMissingFolderListsNothing)
{
    QTemporaryDir dir;
    EXPECT_TRUE(ListImageFiles(dir.path()).isEmpty());
    // The name alone would pass the extension check, so an empty list shows that directories are
    // left out by their type.
    QDir(dir.path()).mkdir(QStringLiteral("sub.jpg"));
    EXPECT_TRUE(ListImageFiles(dir.path()).isEmpty()) << "a folder is no file";
    EXPECT_TRUE(ListImageFiles(dir.path() + QStringLiteral("/gone")).isEmpty());
    // Only the name is looked at, in upper or lower case; neither file exists.
    EXPECT_FALSE(IsListedImageFile(QStringLiteral("a.png")));
    EXPECT_TRUE(IsListedImageFile(QStringLiteral("A.TiF")));
}

TEST(ScaledPictureTest, AJpegDecodesReducedButKnowsItsSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.jpg"));
    WriteFile(path, fixtures::Jpeg(fixtures::Pattern(800, 600)));
    // Halving 800 gives 400, 200 and 100, and the smallest that covers the need is taken. Plain
    // drawing needs the side itself, so 100 does for 70. Smooth drawing needs 4 x 38 = 152, which
    // 100 misses and 200 covers. For 500 even 400 is too small.
    const struct {
        int Side;
        bool Smooth;
        int ReducedWidth;
    } cases[] = {
        {70, false, 100},  // 1/8 still covers 70
        {38, true, 200},   // four times 38 needs 1/4
        {500, false, 800}, // no reduction covers 500 but the whole
    };
    for (const auto& c : cases) {
        const TScaledPicture picture = LoadScaledPicture(path, c.Side, c.Smooth);
        ASSERT_TRUE(picture.HasPicture());
        // Width and Height stay those of the file, whatever the size of the reduced picture.
        EXPECT_EQ(picture.Width, 800);
        EXPECT_EQ(picture.Height, 600);
        EXPECT_EQ(picture.Reduced.width(), c.ReducedWidth) << c.Side;
        const QImage thumbnail = MakeThumbnail(picture, c.Side, c.Smooth);
        EXPECT_EQ(thumbnail.width(), c.Side);
    }
    const TScaledPicture missing = LoadScaledPicture(dir.filePath(QStringLiteral("none.jpg")), 70, false);
    EXPECT_FALSE(missing.HasPicture());
}

TEST(ScaledPictureTest, APipeADeviceOrAFolderInTheLibraryHasNoPictureAndNothingWaits)
{
    TUnreadableFiles files(QStringLiteral("picture.jpg"));
    for (const auto& entry : files.Entries())
        EXPECT_FALSE(LoadScaledPicture(entry.Path, 70, false).HasPicture()) << entry.Kind;
    // Asked after the loop, so it speaks for all the entries.
    EXPECT_FALSE(files.Blocked()) << "the thumbnail waited on the pipe";
}

TEST(LibraryMenuTest, TheLocatorNamesTheFolderOfCategories)
{
    QTemporaryDir dir;
    const QDir library(dir.path());
    library.mkpath(QStringLiteral("pics/花"));
    library.mkpath(QStringLiteral("pics/動物"));
    library.mkpath(QStringLiteral("pics/Animals"));
    // The key may follow a section or another line, with either line ending and with blanks around
    // key and value. No key, or a path to no folder, gives an empty list.
    const struct {
        const char* Locator;
        int Folders;
    } cases[] = {
        {"[Library]\r\nDataPathName=pics\r\n", 3},
        {"Version=1\nDataPathName = pics \n", 3},
        {"Version=1\n", 0},
        {"DataPathName=missing\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Locator);
        // WriteFile opens with WriteOnly, which truncates, so each case replaces the locator of
        // the one before.
        WriteFile(library.filePath(QStringLiteral("rmdat")), Text(c.Locator));
        const QStringList folders = LibraryMenuFolders(dir.path());
        ASSERT_EQ(folders.size(), c.Folders);
        if (c.Folders)
            EXPECT_EQ(folders[0], library.filePath(QStringLiteral("pics/Animals"))) << "sorted by name";
    }
    QFile::remove(library.filePath(QStringLiteral("rmdat")));
    EXPECT_TRUE(LibraryMenuFolders(dir.path()).isEmpty()) << "no locator, no folders";
}

TEST(LibraryMenuTest, TheShippedLibraryHasCategoriesOfListedPictures)
{
    // RM_PROGRAM_DATA must be a string literal, as it is joined to the path while compiling.
    const QStringList folders = LibraryMenuFolders(QStringLiteral(RM_PROGRAM_DATA "/ImageLib"));
    ASSERT_EQ(folders.size(), 3);
    for (const QString& category : folders) {
        SCOPED_TRACE(category.toStdString());
        const QStringList pictures = ListImageFiles(category);
        ASSERT_GE(pictures.size(), 2);
        for (const QString& path : pictures)
            EXPECT_TRUE(LoadScaledPicture(path, 70, false).HasPicture()) << path.toStdString();
    }
}

TEST(FolderHistoryTest, AChosenFolderMovesToTheHeadOnce)
{
    TStrings history = {"/a", "/b/", "/c"};
    MoveFolderToHistoryHead(history, "/b");
    EXPECT_EQ(history, (TStrings{"/b", "/a", "/c"})) << "the same folder by another spelling is dropped";
    // Twelve new folders on top of the three would make fifteen; the list stops at ten, with the
    // latest in front.
    for (int i = 0; i < 12; ++i)
        MoveFolderToHistoryHead(history, "/n" + std::to_string(i));
    EXPECT_EQ(history.size(), 10u);
    EXPECT_EQ(history.front(), "/n11");
}

} // namespace
