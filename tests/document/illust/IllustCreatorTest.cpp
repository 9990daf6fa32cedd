// Making image objects: fitting a frame to an image, the insert tool with its chooser, the
// one-click insertion at the view centre and the object made from a file.

#include "document/ObjectKindsTestSupport.h"

#include "document/illust/DrawIllust.h"
#include "document/illust/FitRectToImage.h"
#include "document/illust/IllustCreator.h"
#include "document/illust/IllustPlugins.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace fixtures;

namespace {

// The fitted frame takes the image's proportions and keeps the area and centre of the given one.
// For 4000 x 3000 units and a square image the side is the root of 12000000, 3464, and half of it,
// 1732, to each side of the centre (3000, 2500) gives 1268..4732 by 768..4232. The rows near the
// edge show the limits of -50000 and 50000: a frame sticking out is moved back with its size
// unchanged, and one too large for them is scaled down. Without an image width, an image height or
// any area the rectangle comes back unchanged.
TEST(FitRectToImage, KeepsAreaAndCentreWithinTheBounds)
{
    const struct {
        const char* why;
        TCoordRect rect;
        int32_t w, h;
        TCoordRect fitted;
    } cases[] = {
        {"40 x 30 mm with a square image: 34.64 mm a side", TCoordRect(1000, 1000, 5000, 4000), 50, 50,
         TCoordRect(1268, 768, 4732, 4232)},
        {"a wide image", TCoordRect(0, 0, 2000, 3000), 400, 100, TCoordRect(-1449, 888, 3449, 2112)},
        {"a tall image", TCoordRect(0, 0, 3000, 2000), 100, 400, TCoordRect(888, -1449, 2112, 3449)},
        {"at most the fitted square", TCoordRect(-50000, -50000, 50000, 50000), 300, 100,
         TCoordRect(-50000, -16666, 50000, 16667)},
        {"moved back inside on the left", TCoordRect(-50000, 0, -49000, 3000), 10, 10,
         TCoordRect(-50000, 634, -48268, 2366)},
        {"moved back inside at the bottom", TCoordRect(0, 49000, 3000, 50000), 10, 10,
         TCoordRect(634, 48268, 2366, 50000)},
        {"an image taller than 32-bit arithmetic allows", TCoordRect(0, 0, 100, 100), 1, 30000,
         TCoordRect(50, -9078, 50, 9179)},
        {"an image without width", TCoordRect(1, 2, 3, 4), 0, 10, TCoordRect(1, 2, 3, 4)},
        {"an image without height", TCoordRect(1, 2, 3, 4), 10, 0, TCoordRect(1, 2, 3, 4)},
        {"an empty rectangle", TCoordRect(100, 100, 100, 100), 10, 10, TCoordRect(100, 100, 100, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TCoordRect fitted = FitRectToImage(c.rect, c.w, c.h);
        EXPECT_EQ(fitted.AsRect(), c.fitted.AsRect());
    }
}

// Stands in for the image chooser: it gives the answer a test has set, and records how often it
// was asked and which image it was shown.
class FakeSelector : public I_IllustSelector {
public:
    std::shared_ptr<I_Illust> SelectIllust(const std::shared_ptr<I_Illust>& current, bool& keepAspect) override
    {
        ++Calls;
        Current = current;
        // Written even when the answer is null, so the caller gets a defined value after a cancel
        // as well.
        keepAspect = KeepAspect;
        return Answer;
    }
    // Null plays the user who cancels.
    std::shared_ptr<I_Illust> Answer;
    std::shared_ptr<I_Illust> Current;
    bool KeepAspect = true;
    int Calls = 0;
};

// Loads a 24-bit BMP made in memory, so the holder is filled through the same stream reading as
// any image file.
std::shared_ptr<I_Illust> BmpImage(int w, int h)
{
    auto illust = NewIllust();
    TMemoryStream s(Bmp(Pattern(w, h), TPixelFormat::pf24bit));
    illust->LoadFromStream(s);
    return illust;
}

// Gives the tests a gesture site on the card and a fake chooser. The chooser is registered in the
// plugin table that the creator asks, which lies outside this fixture, so it has to be taken out
// again after each test.
class IllustCreatorTest : public ObjectKindsTest {
protected:
    void SetUp() override
    {
        ObjectKindsTest::SetUp();
        // The site is given the bare card pointer, so the base class must have made the card
        // first.
        site = std::make_unique<TTestGestureSite>(card.get());
        selector = std::make_shared<FakeSelector>();
        DrawIllustPlugins().Selector = selector;
    }
    void TearDown() override
    {
        DrawIllustPlugins().Selector.reset();
        // The site goes before the base class tears down the card it points to.
        site.reset();
        ObjectKindsTest::TearDown();
    }
    // A drag from (a) to (b) in pixels (10 document units each).
    void Drag(TPoint a, TPoint b)
    {
        TDrawIllustCreator creator(*site);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(creator.MouseDown(site->At(a.X, a.Y), false));
        creator.MouseMove(site->At(b.X, b.Y), false);
        // The creator accepts the press with true and answers the release with false.
        EXPECT_FALSE(creator.MouseUp(site->At(b.X, b.Y), false));
    }

    std::unique_ptr<TTestGestureSite> site;
    std::shared_ptr<FakeSelector> selector;
};

// The drag of 400 x 100 pixels covers 4000 x 1000 units. A 20 x 10 image that keeps its aspect
// needs 2000 x 1000 of them, and about the centre x = 2000 that is 1000..3000.
TEST_F(IllustCreatorTest, TheChosenImageFillsTheDragNarrowedWhenItKeepsItsAspect)
{
    const struct {
        const char* why;
        bool keep;
        TCoordRect frame;
    } cases[] = {
        {"aspect kept: 4000 x 1000 narrowed to 2:1 about its centre", true, TCoordRect(1000, 0, 3000, 1000)},
        {"aspect free: the whole drag", false, TCoordRect(0, 0, 4000, 1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Emptied for each row, so that the count of one and index 0 below refer to the object
        // just made.
        card->Objects.Clear();
        selector->Answer = BmpImage(20, 10);
        selector->KeepAspect = c.keep;
        Drag({0, 0}, {400, 100});
        EXPECT_EQ(selector->Current, nullptr) << "the chooser starts without an image";
        ASSERT_EQ(card->Objects.Count(), 1);
        auto* made = dynamic_cast<TDrawIllust*>(card->Objects[0]);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Frame(), c.frame);
        EXPECT_EQ(made->Illust().KeepAspect, c.keep);
        // The object holds the very image the chooser returned, not a copy.
        EXPECT_EQ(made->Illust().GetIllust(), selector->Answer);
        EXPECT_FALSE(made->Illust().Transparent) << "a bitmap's default";
    }
}

TEST_F(IllustCreatorTest, TooSmallOrCancelledMakesNothing)
{
    selector->Answer = BmpImage(4, 4);
    // 5 pixels are 50 units. One side that is too short is enough, although the other has 1000.
    Drag({0, 0}, {5, 100});
    EXPECT_EQ(selector->Calls, 0) << "too small: the chooser is not asked";
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(messages->Shown[0].Text, Sjis("オブジェクトの範囲が小さすぎます。"));
    selector->Answer.reset();
    Drag({0, 0}, {100, 100});
    EXPECT_EQ(selector->Calls, 1);
    // Having no chooser registered must be survived as well, with the same outcome as a cancel.
    DrawIllustPlugins().Selector.reset();
    Drag({0, 0}, {100, 100});
    // Checked once for all three drags: no object was added and no step was counted by the
    // performer.
    EXPECT_EQ(card->Objects.Count(), 0);
    EXPECT_EQ(card->Performer().GetCount(), 0);
}

TEST_F(IllustCreatorTest, InsertedAtTheViewCentreAsASquareOfAThirdOfTheSmallerSide)
{
    // The view centre includes half of the editor's virtual extent, which the insertion takes off
    // again: the frame lies about (5000, 2500).
    card->ViewCenter = {TCardObject::EditorVirtualExtent / 2 + 5000, TCardObject::EditorVirtualExtent / 2 + 2500};
    auto image = BmpImage(3, 3);
    TDrawIllust* made = TDrawIllustCreator::InsertAtCenter(*card, image);
    ASSERT_EQ(card->Objects.Count(), 1);
    // The returned pointer is the object in the card's list, so the caller must not delete it.
    EXPECT_EQ(card->Objects[0], made);
    // The smaller side is 5000: 1666 square about (5000, 2500).
    EXPECT_EQ(made->Frame(), TCoordRect(4167, 1667, 5833, 3333));
    EXPECT_EQ(made->Illust().GetIllust(), image);
    EXPECT_EQ(card->Performer().GetCount(), 1);

    // A null image is allowed and gives an object that has no image yet.
    TDrawIllust* empty = TDrawIllustCreator::InsertAtCenter(*card, nullptr);
    EXPECT_FALSE(empty->Illust().HasIllust());
}

TEST_F(IllustCreatorTest, AnObjectFromAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("写真.jpg"));
    {
        // The block closes both files, so their contents are on disk before they are read back by
        // name.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const Bytes jpeg = Jpeg(Pattern(12, 6));
        f.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<qint64>(jpeg.size()));
        QFile bad(dir.filePath(QStringLiteral("bad.jpg")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not an image");
    }
    std::unique_ptr<TDrawIllust> object = NewIllustObjectFromFile(QStringToSjis(path));
    EXPECT_EQ(object->NaturalSize(), (TPoint{12, 6}));
    EXPECT_TRUE(object->KeepAspectFlag());
    EXPECT_ANY_THROW(NewIllustObjectFromFile(QStringToSjis(dir.filePath(QStringLiteral("bad.jpg")))));
    // A missing file raises just as an unreadable one does; no empty object is returned.
    EXPECT_ANY_THROW(NewIllustObjectFromFile(QStringToSjis(dir.filePath(QStringLiteral("none.jpg")))));

    // A PNG dropped as a picture: one wider than any bitmap is too large, not of an unknown kind.
    const QString wide = dir.filePath(QStringLiteral("横長.png"));
    // One pixel beyond the limit in width and a single row high, so the file breaks the limit
    // without needing much memory.
    QImage wideImage(MaxBitmapSide + 1, 1, QImage::Format_ARGB32);
    wideImage.fill(Qt::transparent);
    ASSERT_TRUE(wideImage.save(wide, "PNG"));
    EXPECT_EQ(Utf8MessageOf([&] { NewIllustObjectFromFile(QStringToSjis(wide)); }), "画像が大きすぎます");

    TIllustProperty property;
    property.LoadFromFile(QStringToSjis(path));
    // The pointer is kept to show that the failed load leaves the same holder in place, not merely
    // an equal one.
    const auto kept = property.GetIllust();
    EXPECT_ANY_THROW(property.LoadFromFile(QStringToSjis(dir.filePath(QStringLiteral("bad.jpg")))));
    EXPECT_EQ(property.GetIllust(), kept) << "a failed load keeps the old image";
}

} // namespace
