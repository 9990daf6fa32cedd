// The image tab's panel over a face editor: the aspect and transparency checks of the newest
// selected image object, the image editing button enabled only for one image object with an
// image while an editor plug-in is there, and the edited image replacing the old one in one
// undoable step.

#include "PanelFixture.h"

#include "app/ui/IllustPanel.h"
#include "document/illust/DrawIllust.h"
#include "document/illust/IllustPlugins.h"
#include "foundation/ui/MyCheckBox.h"
#include "document/DrawingContext.h"
#include "foundation/GraphicsRecorder.h"
#include "platform/Canvas.h"
#include "platform/image/ImageFixtures.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

using namespace fixtures;

namespace {

// The pattern is encoded as a 24-bit BMP and read back from a stream, so the image comes from file
// data rather than from a ready picture. The case on the image's kind relies on this: it expects
// the label to say BMP.
std::shared_ptr<I_Illust> BmpImage(int w, int h)
{
    auto illust = NewIllust();
    TMemoryStream s(Bmp(Pattern(w, h), TPixelFormat::pf24bit));
    illust->LoadFromStream(s);
    return illust;
}

// Answers a picture of its own size, or none, and records what it was given.
class TFakeIllustEditor : public I_IllustEditor {
public:
    // Notes its arguments before anything is changed, then hands back Answer. Answer is null until
    // a test sets it, and a null answer is how the tests play a cancelled editor.
    std::shared_ptr<I_Illust> EditIllust(const std::shared_ptr<I_Illust>& image, TPoint& point,
                                         bool& transparent) override
    {
        Given = image;
        GivenPoint = point;
        GivenTransparent = transparent;
        ++Runs;
        transparent = true; // the editor's answer, which the object must not take
        return Answer;
    }
    std::shared_ptr<I_Illust> EditIllust(const std::shared_ptr<I_Illust>& image, TPoint& point, bool& transparent,
                                         int32_t) override
    {
        // Forwards to the other overload, so a run is recorded and counted once whichever of the
        // two the panel calls.
        return EditIllust(image, point, transparent);
    }

    std::shared_ptr<I_Illust> Answer;
    std::shared_ptr<I_Illust> Given;
    // The start values differ from what the panel is expected to pass, (0, 0) and false, so a
    // check cannot succeed on a field that was never written.
    TPoint GivenPoint{-1, -1};
    bool GivenTransparent = true;
    int Runs = 0;
};

// Puts two image objects on the face, one with a picture and one without, and swaps the global
// editor plug-in for a fake while a case runs. The rectangle R used in the cases comes from the
// base fixture.
class IllustPanelTest : public PanelFixture {
protected:
    void SetUp() override
    {
        // The base must be set up first: the editor, the page and Add used below belong to it.
        PanelFixture::SetUp();
        Original = BmpImage(40, 10);
        auto image = std::make_unique<TDrawIllust>();
        // The frame is 4:1 like the 40 x 10 picture, so a refit to a picture of other proportions
        // shows in the frame.
        image->Frame() = TCoordRect(0, 0, 4000, 1000);
        image->Illust().SetIllust(Original);
        image->Illust().KeepAspect = true;
        // The object is handed over to Add; the pointer kept here does not own it.
        Image = Add(std::move(image));
        auto empty = std::make_unique<TDrawIllust>();
        empty->Frame() = TCoordRect(0, 2000, 1000, 3000);
        Empty = Add(std::move(empty));
        // The plug-in table is shared by the whole process, so the former editor is kept and put
        // back in TearDown.
        m_saved = DrawIllustPlugins().Editor;
        Fake = std::make_shared<TFakeIllustEditor>();
        DrawIllustPlugins().Editor = Fake;
        // Both pointers name the same panel. Under keeps the concrete type, which the cases need
        // to call EditImage and Refresh.
        Under = new TIllustPanel(*Editor, Page);
        Panel = Under;
    }
    void TearDown() override
    {
        DrawIllustPlugins().Editor = m_saved;
        PanelFixture::TearDown();
    }
    // The selection is made first because Refresh is given the editor's selection and fills the
    // panel from it. The last object of the list counts as the newest.
    void Show(const std::vector<TDrawObject*>& objects)
    {
        Select(objects);
        Under->Refresh(&Editor->GetSelection());
    }

    std::shared_ptr<I_Illust> Original;
    TDrawIllust* Image = nullptr;
    TDrawIllust* Empty = nullptr;
    std::shared_ptr<TFakeIllustEditor> Fake;
    TIllustPanel* Under = nullptr;

private:
    std::shared_ptr<I_IllustEditor> m_saved;
};

} // namespace

// Two different rules are told apart: the checks and the grid need some image object in the
// selection, while the button also needs it to be the only object, to hold an image and to have an
// editor at hand.
TEST_F(IllustPanelTest, TheEditingButtonNeedsOneImageObjectWithAnImageAndAnEditor)
{
    struct TCase {
        const char* Why;
        std::vector<TDrawObject*> Selected;
        bool WithEditor;
        bool Checks;
        bool Effect;
    };
    // With the rectangle and the image selected together the checks stay enabled, as an image
    // object is among them, but the button does not, as two objects are selected.
    const TCase cases[] = {
        {"nothing selected", {}, true, false, false},
        {"one image object with an image", {Image}, true, true, true},
        {"no editor plug-in", {Image}, false, true, false},
        {"an image object without an image", {Empty}, true, true, false},
        {"two objects", {R, Image}, true, true, false},
        {"a rectangle", {R}, true, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        // Set before Show, so that the refresh inside it already meets the plug-in state of this
        // row.
        DrawIllustPlugins().Editor = c.WithEditor ? Fake : nullptr;
        Show(c.Selected);
        EXPECT_EQ(Enabled("IllustNoSaveAspectCheck"), c.Checks);
        EXPECT_EQ(Enabled("IllustTransparentCheck"), c.Checks);
        EXPECT_EQ(Enabled("IllustEffectBtn"), c.Effect);
        EXPECT_EQ(Enabled("IllustGrid"), c.Checks) << "the grid with an image object";
    }
}

TEST_F(IllustPanelTest, ChecksShowTheNewestImageAndWriteBackInOneStep)
{
    // Both values are the opposite of those on Image, so both boxes have to change when the other
    // object becomes the newest.
    Empty->Illust().KeepAspect = false;
    Empty->Illust().Transparent = true;
    Show({Image, Empty});
    auto* aspect = Control<TMyCheckBox>("IllustNoSaveAspectCheck");
    auto* transparent = Control<TMyCheckBox>("IllustTransparentCheck");
    // The box shows the reverse of KeepAspect: false on the object means a checked box.
    EXPECT_TRUE(aspect->Checked()) << "the newest does not keep its aspect";
    EXPECT_TRUE(transparent->Checked());
    // The same two objects in the other order; now Image is the newest, with its aspect kept and
    // no transparency.
    Show({Empty, Image});
    EXPECT_FALSE(aspect->Checked());
    EXPECT_FALSE(transparent->Checked());
    // Filling the boxes changes their state from code, and that must not be taken for a click and
    // written back as an undo step.
    EXPECT_EQ(Face->Performer().GetCount(), 0) << "filling is no edit";
    EXPECT_FALSE(Sheet->IsModified());

    // Both image objects are still selected here, and yet each click adds a single step: the count
    // goes from 0 to 1 and then to 2.
    transparent->click();
    EXPECT_TRUE(Image->Illust().Transparent);
    EXPECT_EQ(Face->Performer().GetCount(), 1);
    aspect->click();
    EXPECT_FALSE(Image->Illust().KeepAspect);
    EXPECT_EQ(Face->Performer().GetCount(), 2);
}

// A 20 x 20 picture comes back for an object with a 4000 x 1000 frame that keeps its aspect, so
// the frame has to become square along with the change of image.
TEST_F(IllustPanelTest, TheEditedImageReplacesTheOldOneAndRefitsAnObjectKeepingItsAspect)
{
    Fake->Answer = BmpImage(20, 20);
    Show({Image});
    Control<QPushButton>("IllustEffectBtn")->click();
    EXPECT_EQ(Fake->Runs, 1);
    // Compares pointers: the editor receives the object's own image, not a copy.
    EXPECT_EQ(Fake->Given, Original);
    EXPECT_EQ(Fake->GivenPoint, TPoint(0, 0));
    // The object's transparency is off and is passed in as such. The fake then sets its argument
    // to true, which makes the check on the object below meaningful.
    EXPECT_FALSE(Fake->GivenTransparent);
    EXPECT_EQ(Image->Illust().GetIllust(), Fake->Answer);
    EXPECT_FALSE(Image->Illust().Transparent) << "the editor's transparency is not taken";
    const TCoordRect frame = Image->Frame();
    // Only the equality of the sides is checked; how large the square comes out is left open.
    EXPECT_EQ(frame.Right() - frame.Left(), frame.Bottom() - frame.Top()) << "square like the new image";
    EXPECT_EQ(Face->Performer().GetCount(), 1);
    // Image and frame were changed by one step, so a single undo has to bring back both.
    Editor->Undo();
    EXPECT_EQ(Image->Illust().GetIllust(), Original);
    EXPECT_EQ(Image->Frame(), TCoordRect(0, 0, 4000, 1000));
}

// A picture of width x height pixels, white with a red edge one pixel wide.
std::shared_ptr<I_Illust> RedEdged(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::red);
    // An outline drawn with a one pixel pen reaches one pixel past the given width and height,
    // hence the minus one. For a width of 42 the right edge falls on column 41, the last one.
    painter.drawRect(0, 0, width - 1, height - 1);
    // The painter has to let go of the picture before it is handed on.
    painter.end();
    return IllustFromImage(picture);
}

// Whether the row or column of the page holds red pixels.
bool RedIn(const QImage& page, int x0, int y0, int x1, int y1)
{
    // Both ends are included and clamped to the page, since pixels outside it cannot be read. An
    // area wholly off the page runs no step and gives false.
    for (int y = std::max(y0, 0); y <= std::min(y1, page.height() - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, page.width() - 1); ++x) {
            const QColor c = page.pixelColor(x, y);
            // The limits let through red that scaling has slightly mixed with white, but not an
            // even mix: (255, 127, 127) fails on green and blue.
            if (c.red() > 180 && c.green() < 100 && c.blue() < 100)
                return true;
        }
    return false;
}

TEST_F(IllustPanelTest, TheEditedPictureTurnedUprightFitsTheFaceWhole)
{
    // A landscape picture filling most of the face's height, turned upright by the editor: at the
    // same area it would stand taller than the face.
    const TLabelGeometry face = Face->GetGeometry();
    // With a width of 4/3 of the height and no limit from the face, an upright 42 x 68 picture of
    // equal area would be about 1.47 times as high as the frame. That is 0.84 x 1.47, or some 1.23
    // times the face's height, so the refit must shrink it.
    const int32_t h = face.Height * 84 / 100;
    const int32_t w = std::min(h * 4 / 3, face.Width);
    Image->Frame() = TCoordRect(0, face.Height * 4 / 100, w, face.Height * 4 / 100 + h);
    Fake->Answer = RedEdged(42, 68);
    Show({Image});
    Control<QPushButton>("IllustEffectBtn")->click();
    // The rest says nothing unless the image was really replaced, so the case stops here
    // otherwise.
    ASSERT_EQ(Image->Illust().GetIllust(), Fake->Answer);
    const TCoordRect frame = Image->Frame();
    EXPECT_TRUE(frame.Left() >= 0 && frame.Top() >= 0 && frame.Right() <= face.Width && frame.Bottom() <= face.Height)
        << frame.Left() << "-" << frame.Right() << " x " << frame.Top() << "-" << frame.Bottom() << " on "
        << face.Width << " x " << face.Height;
    const double aspect = static_cast<double>(frame.Right() - frame.Left()) / (frame.Bottom() - frame.Top());
    // The tolerance leaves room for frame edges rounded to whole units.
    EXPECT_NEAR(aspect, 42.0 / 68.0, 0.01) << "in the picture's proportions";

    // The face at 10 pixels a millimetre shows the picture's whole edge.
    TGraphicsRecorder recorder;
    TDrawingContext context;
    Image->PrintOn(recorder, FloatPoint(0, 0), context);
    QImage page(face.Width / 10, face.Height / 10, QImage::Format_RGB32);
    page.fill(Qt::white);
    TCanvas canvas(&page);
    // The target resolution of 254 dots per inch is 10 pixels a millimetre, as an inch has 25.4
    // millimetres. It has to agree with the page size above, where one pixel stands for 10 units.
    recorder.ReplayAll(canvas, FloatPoint(254, 254), FloatPoint(0, 0));
    // Turns frame units into pixels. The far edges lose one because the last pixel lies inside the
    // frame: a right edge of 3000 gives pixel 299.
    const int left = frame.Left() / 10, top = frame.Top() / 10;
    const int right = frame.Right() / 10 - 1, bottom = frame.Bottom() / 10 - 1;
    // Each strip searched is two pixels thick, so an edge moved by one pixel in rounding is still
    // found.
    EXPECT_TRUE(RedIn(page, left, top, right, top + 1)) << "top edge";
    EXPECT_TRUE(RedIn(page, left, bottom - 1, right, bottom)) << "bottom edge";
    EXPECT_TRUE(RedIn(page, left, top, left + 1, bottom)) << "left edge";
    EXPECT_TRUE(RedIn(page, right - 1, top, right, bottom)) << "right edge";
    Editor->Undo();
    EXPECT_EQ(Image->Frame(), TCoordRect(0, face.Height * 4 / 100, w, face.Height * 4 / 100 + h)) << "in one step";
}

TEST_F(IllustPanelTest, AnObjectFreeOfItsAspectKeepsItsFrameAndNoAnswerChangesNothing)
{
    Image->Illust().KeepAspect = false;
    Show({Image});
    // Calls the panel directly instead of clicking. The fake has no answer yet, which stands for a
    // cancelled editor.
    Under->EditImage();
    // Shows that the editor was really asked, so the missing undo step comes from its null answer
    // and not from a call that never happened.
    EXPECT_EQ(Fake->Runs, 1);
    EXPECT_EQ(Face->Performer().GetCount(), 0) << "the editor was cancelled";
    Fake->Answer = BmpImage(20, 20);
    Under->EditImage();
    EXPECT_EQ(Image->Illust().GetIllust(), Fake->Answer);
    // The square picture is stretched into the old 4:1 frame, as the object does not keep its
    // aspect.
    EXPECT_EQ(Image->Frame(), TCoordRect(0, 0, 4000, 1000));
    EXPECT_EQ(Face->Performer().GetCount(), 1);
}

TEST_F(IllustPanelTest, TheKindOfTheShownImageIsNamed)
{
    auto* format = Control<QLabel>("IllustFormatLabel");
    const struct {
        std::vector<TDrawObject*> Selected;
        const char* Text;
    } rows[] = {
        {{Image}, "種類：BMP"},
        {{Empty}, ""},
        {{}, ""},
        {{Empty, Image}, "種類：BMP"},
    };
    // The order of the rows matters: an image without a kind follows a BMP, so the label has to be
    // emptied and not just left alone.
    for (const auto& row : rows) {
        Show(row.Selected);
        EXPECT_EQ(format->text(), QString::fromUtf8(row.Text)) << row.Text;
    }
}
