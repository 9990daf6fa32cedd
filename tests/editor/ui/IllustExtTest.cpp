// The face editor's image commands on the selection: transparency, keeping the aspect, and
// replacing the image, each one undoable step, nothing recorded when nothing changes. A merge
// image stand-in is registered under its stored id so that the kinds are told apart as in
// the program.

#include "FaceEditorFixture.h"

#include "document/DocumentLibrary.h"
#include "document/illust/DrawIllust.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEdIllustExt.h"
#include "platform/image/ImageFixtures.h"

using namespace fixtures;

namespace {

// Shows an image property the way the merge image does.
class TFakeMergeImage : public TDrawRectShape {
    RM_DRAW_OBJECT_CLASS(TFakeMergeImage)
public:
    TFakeMergeImage() : Image(std::make_unique<TIllustProperty>()) {}
    std::unique_ptr<TIllustProperty> Image;

protected:
    // Code that knows only the base class has no other way to reach Image than this list. The list
    // gets a bare pointer; the shape keeps ownership.
    void ListProperties(TPropertyList& list) const override
    {
        TDrawRectShape::ListProperties(list);
        list.push_back(Image.get());
    }
};

RM_DRAW_OBJECT_CLASS_IMPL(TFakeMergeImage)

std::shared_ptr<I_Illust> BmpImage(int w, int h)
{
    auto illust = NewIllust();
    TMemoryStream s(Bmp(Pattern(w, h), TPixelFormat::pf24bit));
    illust->LoadFromStream(s);
    return illust;
}

class KindsWithMergeImage {
public:
    // m_set is declared before m_scope, so it exists when Filled registers the kinds and the scope
    // receives it. Destruction runs in reverse, so the scope ends before its set; swapping the two
    // members would break both.
    KindsWithMergeImage() : m_scope(Filled(m_set)) {}

private:
    static TDrawObjManager& Filled(TDrawObjManager& set)
    {
        RegisterDocumentObjectKinds(set);
        set.RegisterClass(TDrawObjClassId::PutinIllust, TFakeMergeImage::StaticClass());
        return set;
    }
    TDrawObjManager m_set;
    TDrawObjRegistryScope m_scope;
};

class IllustExtTest : public FaceEditorTest {
protected:
    void SetUp() override
    {
        // The kinds must be registered before the base fixture builds its design, and they are
        // released only after its TearDown.
        kinds = std::make_unique<KindsWithMergeImage>();
        FaceEditorTest::SetUp();
        auto image = std::make_unique<TDrawIllust>();
        image->Frame() = TCoordRect(1000, 1000, 5000, 4000); // 40 x 30 mm
        image->Illust().SetIllust(BmpImage(40, 10));
        // With the aspect free the 4:1 image can sit in a 4:3 frame, which gives the aspect
        // commands something to correct.
        image->Illust().KeepAspect = false;
        Image = image.get();
        Face->AddObject(std::move(image));
        auto merge = std::make_unique<TFakeMergeImage>();
        merge->Frame() = TCoordRect(0, 0, 2000, 2000);
        merge->Image->SetIllust(BmpImage(40, 10));
        merge->Image->KeepAspect = false;
        Merge = merge.get();
        Face->AddObject(std::move(merge));
        // Empties the undo history so that Steps() counts only the commands under test.
        Face->Performer().Clear();
        auto ext = std::make_unique<TCardEdIllustExt>();
        Ext = ext.get();
        Editor->addExtension(std::move(ext));
    }
    void TearDown() override
    {
        FaceEditorTest::TearDown();
        kinds.reset();
    }
    void Select(std::initializer_list<TDrawObject*> objects)
    {
        Editor->ClearSelection();
        for (TDrawObject* o : objects)
            Editor->AddSelection(o);
    }

    std::unique_ptr<KindsWithMergeImage> kinds;
    TDrawIllust* Image = nullptr;
    TFakeMergeImage* Merge = nullptr;
    TCardEdIllustExt* Ext = nullptr;
};

TEST_F(IllustExtTest, TransparencyOfEverySelectedImageKindInOneStep)
{
    EXPECT_EQ(Editor->FindExtension<TCardEdIllustExt>(), Ext);
    Select({Image, Merge, R1});
    Ext->TransparentCheckClick(true);
    EXPECT_TRUE(Image->Illust().Transparent);
    EXPECT_TRUE(Merge->Image->Transparent);
    EXPECT_EQ(Steps(), 1);
    Ext->TransparentCheckClick(true);
    EXPECT_EQ(Steps(), 1) << "nothing changed, nothing recorded";
    // One undo restores both images, because the command recorded them as a single step. The
    // undone step still counts, so Steps() stays at 1 below.
    Editor->Undo();
    EXPECT_FALSE(Image->Illust().Transparent);
    EXPECT_FALSE(Merge->Image->Transparent);
    Select({R1, Text});
    Ext->TransparentCheckClick(true);
    EXPECT_EQ(Steps(), 1) << "no image kind selected";
}

TEST_F(IllustExtTest, KeepAspectRefitsTheObjectsThatShowAnImage)
{
    const TCoordRect imageFrame = Image->Frame();
    const TCoordRect mergeFrame = Merge->Frame();
    const struct {
        const char* why;
        // A member pointer lets both commands share one body. Their senses are opposite: checking
        // the first and unchecking the second both turn KeepAspect on.
        void (TCardEdIllustExt::*command)(bool);
        bool checked;
        bool keep;
        bool mergeRefitted;
    } cases[] = {
        {"keep aspect checked", &TCardEdIllustExt::KeepAspectCheckClick, true, true, true},
        {"aspect release unchecked: only image objects refitted", &TCardEdIllustExt::AspectReleaseCheckClick, false,
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Select({Image, Merge});
        (Ext->*c.command)(c.checked);
        EXPECT_TRUE(Image->Illust().KeepAspect);
        EXPECT_TRUE(Merge->Image->KeepAspect);
        // 12 cm^2 at 4:1: 6928 x 1732 about (3000, 2500).
        EXPECT_EQ(Image->Frame().AsRect(), (TRect{-464, 1634, 6464, 3366}));
        // The 2000 x 2000 frame refitted to 4:1 with the same area would be 4000 x 1000, so a
        // refit is bound to show. The release command sets the flag on the merge image but leaves
        // its frame alone.
        EXPECT_EQ(Merge->Frame() != mergeFrame, c.mergeRefitted);
        EXPECT_EQ(Steps(), 1);
        (Ext->*c.command)(c.checked);
        EXPECT_EQ(Steps(), 1) << "already so: nothing recorded";
        // The flag and the frame belong to one step, so a single undo brings back both.
        Editor->Undo();
        EXPECT_EQ(Image->Frame(), imageFrame);
        EXPECT_EQ(Merge->Frame(), mergeFrame);
        EXPECT_FALSE(Image->Illust().KeepAspect);
        // Drops the undone step so that the next case counts from zero again.
        Face->Performer().Clear();
    }
    // Set directly, not through a command, so the frame is not refitted and only the effect of
    // turning the flag off is seen.
    Image->Illust().KeepAspect = true;
    Select({Image});
    Ext->AspectReleaseCheckClick(true);
    EXPECT_FALSE(Image->Illust().KeepAspect);
    EXPECT_EQ(Image->Frame(), imageFrame) << "turning it off keeps the frame";
}

TEST_F(IllustExtTest, ReplaceGivesTheOneSelectedObjectThePendingImage)
{
    auto square = BmpImage(16, 16);
    Select({Image});
    Ext->ReplaceIllust();
    EXPECT_EQ(Steps(), 0) << "no pending image";
    Ext->PendingIllust = square;
    // Replacing needs exactly one selected object; with two, nothing happens even though both show
    // images.
    Select({Image, Merge});
    Ext->ReplaceIllust();
    Select({R1});
    Ext->ReplaceIllust();
    EXPECT_EQ(Steps(), 0) << "two objects, or no image kind";

    const auto old = Image->Illust().GetIllust();
    // Makes the replacement refit the frame. The area of 4000 x 3000 gives a square of side 3464,
    // so half a side, 1732, about (3000, 2500) yields 1268 to 4732 and 768 to 4232.
    Image->Illust().KeepAspect = true;
    Select({Image});
    Ext->ReplaceIllust();
    EXPECT_EQ(Image->Illust().GetIllust(), square);
    EXPECT_EQ(Image->Frame().AsRect(), (TRect{1268, 768, 4732, 4232})) << "a square of the same area";
    EXPECT_EQ(Steps(), 1);
    Editor->Undo();
    EXPECT_EQ(Image->Illust().GetIllust(), old);
    EXPECT_EQ(Image->Frame(), TCoordRect(1000, 1000, 5000, 4000));

    // The pending image is still set after the earlier replacement and its undo, so it serves
    // again here. This object has KeepAspect off from SetUp, and so the square image does not
    // alter the frame.
    Select({Merge});
    Ext->ReplaceIllust();
    EXPECT_EQ(Merge->Image->GetIllust(), square);
    EXPECT_EQ(Merge->Frame(), TCoordRect(0, 0, 2000, 2000)) << "aspect free: the frame stays";
}

} // namespace
