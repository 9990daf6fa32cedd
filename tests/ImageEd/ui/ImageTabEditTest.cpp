// "画像の加工" on the main window's image tab with the image editor installed: the edited
// picture replaces the object's in one undoable step. And the trimming shapes the program
// ships: white shapes on black, which the editor keeps.

#include "EditorTestSupport.h"
#include "app/ui/PanelFixture.h"

#include "ImageEd/MyBitmap.h"
#include "ImageEd/ui/ImageEditDlg.h"
#include "ImageEd/ui/PatternSelector.h"
#include "app/ui/IllustPanel.h"
#include "document/illust/DrawIllust.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MyImageButton.h"
#include "foundation/ui/MyScrollBar.h"
#include "foundation/ui/MySpinEdit.h"
#include "images/GifFixtures.h"
#include "platform/Stream.h"
#include "support/FacePicture.h"
#include "support/PixelSupport.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace editor_test;

namespace {

// Puts one 40 x 30 picture into an image object on the face and an image panel beside it. The
// tests start the edit from the panel, work the dialog in a modal handler, and then check the
// object, its frame and the undo history.
class ImageTabEditTest : public PanelFixture {
protected:
    void SetUp() override
    {
        // The base must be set up first, because the panel below is built on its Editor and Page.
        PanelFixture::SetUp();
        auto image = std::make_unique<TDrawIllust>();
        // The frame has the picture's own proportion of 4 to 3, so keeping the aspect has nothing
        // to correct until an edit changes the picture's shape.
        image->Frame() = TCoordRect(0, 0, 4000, 3000);
        image->Illust().SetIllust(Original);
        image->Illust().KeepAspect = true;
        Image = Add(std::move(image));
        Under = new TIllustPanel(*Editor, Page);
        Panel = Under;
    }
    void TearDown() override
    {
        // The handlers refer to locals of finished calls, so they go before the fixture is taken
        // down.
        SetModalHandler({});
        PanelFixture::TearDown();
    }

    // The full name is needed because the member hides the function of the same name. Original is
    // built from this member and must stay below it.
    QImage Picture = editor_test::Picture(40, 30);
    std::shared_ptr<I_Illust> Original = BmpIllust(Picture);
    TDrawIllust* Image = nullptr;
    TIllustPanel* Under = nullptr;
};

TEST_F(ImageTabEditTest, AQuarterTurnReplacesTheImageInOneUndoableStep)
{
    Select({Image});
    Under->Refresh(&Editor->GetSelection());
    auto* button = Control<QPushButton>("IllustEffectBtn");
    ASSERT_TRUE(button->isEnabled()) << "the image editor is installed";
    int shown = 0;
    SetModalHandler([&](QDialog& dialog) {
        auto* editor = dynamic_cast<TImageEditDlg*>(&dialog);
        ASSERT_NE(editor, nullptr);
        ++shown;
        editor->Right90Btn->click();
        editor->OKBtn->click();
    });
    button->click();
    // The handler runs inside the click, so the edit is finished when the click returns.
    EXPECT_EQ(shown, 1);
    const std::shared_ptr<I_Illust> edited = Image->Illust().GetIllust();
    ASSERT_NE(edited, Original);
    EXPECT_EQ(edited->GetWidth(), 30);
    EXPECT_EQ(edited->GetHeight(), 40);
    EXPECT_EQ(Pixels(*edited).pixel(0, 0), Picture.pixel(0, 29));
    const TCoordRect frame = Image->Frame();
    // The turned picture is 30 x 40, so width times 4 must equal height times 3.
    EXPECT_EQ((frame.Right() - frame.Left()) * 4, (frame.Bottom() - frame.Top()) * 3) << "refitted to the turned picture";
    // The new picture and the new frame count as one step, so the single Undo below must bring
    // both back.
    EXPECT_EQ(Face->Performer().GetCount(), 1);
    Editor->Undo();
    EXPECT_EQ(Image->Illust().GetIllust(), Original);
    EXPECT_EQ(Image->Frame(), TCoordRect(0, 0, 4000, 3000));
}

// The editor's answer to OK after the step, on a picture the object draws transparently.
void EditTransparentImage(TIllustPanel& panel, TDrawIllust& image, const std::function<void(TImageEditDlg&)>& step)
{
    // The flag is set directly on the object, before the edit, so it is the state that the panel
    // hands to the editor.
    image.Illust().Transparent = true;
    // The handler refers to the step passed in, which is enough because EditImage works the dialog
    // before this function returns.
    SetModalHandler([&](QDialog& dialog) {
        auto* editor = dynamic_cast<TImageEditDlg*>(&dialog);
        ASSERT_NE(editor, nullptr);
        step(*editor);
        editor->OKBtn->click();
    });
    panel.EditImage();
}

TEST_F(ImageTabEditTest, OkWithoutAChangeLeavesThePictureAndItsTransparencyAsTheyWere)
{
    Select({Image});
    Under->Refresh(&Editor->GetSelection());
    EditTransparentImage(*Under, *Image, [](TImageEditDlg&) {});
    EXPECT_TRUE(Image->Illust().Transparent) << "背景透過 stays ticked";
    const std::shared_ptr<I_Illust> edited = Image->Illust().GetIllust();
    // Both sides are brought to one format, so the comparison is about colours and not about how
    // the images are stored.
    EXPECT_EQ(Pixels(*edited).convertToFormat(QImage::Format_RGB32), Picture.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(edited->GetTransparentColor(), Original->GetTransparentColor()) << "the same colour stays transparent";
    EXPECT_EQ(Image->Frame(), TCoordRect(0, 0, 4000, 3000));
}

TEST_F(ImageTabEditTest, AnEditedPictureKeepsTheObjectsTransparency)
{
    Select({Image});
    Under->Refresh(&Editor->GetSelection());
    // A quarter turn cuts nothing away and needs no transparency of its own; the object must keep
    // its flag all the same.
    EditTransparentImage(*Under, *Image, [](TImageEditDlg& editor) { editor.Right90Btn->click(); });
    ASSERT_NE(Image->Illust().GetIllust(), Original);
    EXPECT_TRUE(Image->Illust().Transparent) << "背景透過 stays ticked";
    Editor->Undo();
    EXPECT_EQ(Image->Illust().GetIllust(), Original);
    EXPECT_TRUE(Image->Illust().Transparent);
}

// A GIF of red, green and blue stripes, 40 x 30, with a 10 x 10 hole in the middle in its
// transparent index, which is black.
std::shared_ptr<I_Illust> GifWithAHole()
{
    giffix::TGifSpec spec;
    spec.Width = 40;
    spec.Height = 30;
    // The indices are stored row by row. The hole covers x 15 to 24 and y 10 to 19 with index 0;
    // elsewhere the stripes are 4 pixels wide, so x = 0 to 3 gives index 1, 4 to 7 gives 2, 8 to
    // 11 gives 3, and then 1 again.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            spec.Pixels.push_back(x >= 15 && x < 25 && y >= 10 && y < 20 ? 0 : 1 + (x / 4) % 3);
    spec.Transparent = 0;
    TMemoryStream stream(giffix::Gif(spec));
    std::shared_ptr<I_Illust> gif = NewIllust();
    gif->LoadFromStream(stream);
    return gif;
}

// Pixels of pure black: what the hole showed as before.
int BlackPixels(const QImage& picture, const QRect& area)
{
    int black = 0;
    // QRect's bottom and right are the last row and column inside it, hence the <= in both loops.
    // The area must lie within the picture.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            black += (picture.pixel(x, y) | 0xFF000000u) == qRgb(0, 0, 0);
    return black;
}

TEST_F(ImageTabEditTest, ATransparentGifKeepsItsHoleThroughEveryEditInBothPicturesAndOnTheFace)
{
    TPatternFolder patterns{1};
    // The fixture's other objects are removed, so the image alone decides which pixels of the face
    // are black or white.
    TDrawObjList others;
    others.Add(R);
    others.Add(Text);
    Face->DeleteObjects(others);
    const struct {
        const char* what;
        std::function<void(TImageEditDlg&)> act;
    } edits[] = {
        {"トリミング to a shape", [](TImageEditDlg& d) { QTest::mouseClick(d.Patterns()->Button(0), Qt::LeftButton); }},
        {"モノクローム", [](TImageEditDlg& d) { d.MonoToneCheck->click(); }},
        {"回転 90", [](TImageEditDlg& d) { d.Right90Btn->click(); }},
        {"回転 30",
         [](TImageEditDlg& d) {
             d.RotationSpin->SetValue(30);
             d.RotationSpin->OnChange(d.RotationSpin);
         }},
    };
    constexpr int PerMm = 4;
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.what);
        // An edit refits the frame and replaces the picture, so each pass starts again from the
        // same frame and a fresh GIF.
        Image->Frame() = TCoordRect(0, 0, 4000, 3000);
        Image->Illust().SetIllust(GifWithAHole());
        ASSERT_TRUE(Image->Illust().Transparent) << "a GIF with a transparent index is drawn transparently";
        Select({Image});
        Under->Refresh(&Editor->GetSelection());
        SetModalHandler([&](QDialog& dialog) {
            auto* editor = dynamic_cast<TImageEditDlg*>(&dialog);
            ASSERT_NE(editor, nullptr);
            // The dialog is shown and its events are processed before the grabs, so the panels are
            // laid out and painted with the edit applied.
            editor->show();
            edit.act(*editor);
            QApplication::processEvents();
            // The middle of the crop panel, where the hole is, away from the crop's frame and handles.
            const QImage crop = editor->EditPanel->grab().toImage();
            // The square reaches 15 pixels to each side of the panel's centre. A hole painted in
            // its stored colour would be counted as black here.
            EXPECT_EQ(BlackPixels(crop, QRect(crop.rect().center() - QPoint(15, 15), QSize(30, 30))), 0)
                << "加工前の画像";
            EXPECT_EQ(BlackPixels(editor->PreviewBox->grab().toImage(), editor->PreviewBox->contentsRect()), 0)
                << "加工後の画像";
            SaveTestPicture(editor->grab().toImage(), QStringLiteral("image-editor-transparent-gif"));
            editor->OKBtn->click();
        });
        Control<QPushButton>("IllustEffectBtn")->click();
        ASSERT_NE(Image->Illust().GetIllust()->GetFormatCode(), ImageFormatGIF) << "edited";
        EXPECT_TRUE(Image->Illust().Transparent);
        const QImage face = face_picture::FacePicture(*Face, PerMm);
        const TCoordRect frame = Image->Frame();
        // The hole is in the middle of the picture, so turning leaves it at the centre of the
        // frame, even after the frame is refitted.
        const TPoint centre{(frame.Left() + frame.Right()) / 2, (frame.Top() + frame.Bottom()) / 2};
        EXPECT_EQ(face_picture::FacePixel(face, PerMm, centre), qRgb(255, 255, 255)) << "the hole shows the face";
        // At the starting scale a picture pixel is 100 units wide, so the hole ends 500 units from
        // the centre and 700 falls on the stripes.
        EXPECT_NE(face_picture::FacePixel(face, PerMm, {centre.X + 700, centre.Y}), qRgb(255, 255, 255))
            << "the picture around it";
        EXPECT_EQ(BlackPixels(face, face.rect()), 0);
    }
}

TEST(ShippedPatternsTest, ADozenWhiteShapesOnBlackSortedByName)
{
    const QDir folder(QStringLiteral(RM_PROGRAM_DATA "/CutPats"));
    // Sorted by name, as the selector's buttons are expected to be.
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names.size(), 12);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage shape = TPatternSelector::LoadPicture(folder.filePath(name));
        ASSERT_FALSE(shape.isNull());
        EXPECT_EQ(shape.pixel(0, 0) | 0xFF000000u, qRgb(0, 0, 0)) << "black around";
        EXPECT_EQ(shape.pixel(shape.width() / 2, shape.height() / 2) | 0xFF000000u, qRgb(255, 255, 255))
            << "white in the middle: kept";
        int white = 0;
        // Shapes may have soft edges, so a pixel counts as white from a grey of 128. The white
        // part must be over a fifth and under nine tenths of the area, which rules out a nearly
        // empty or nearly full shape.
        for (int y = 0; y < shape.height(); ++y)
            for (int x = 0; x < shape.width(); ++x)
                white += qGray(shape.pixel(x, y)) >= 128;
        EXPECT_GT(white, shape.width() * shape.height() / 5);
        EXPECT_LT(white, shape.width() * shape.height() * 9 / 10);
    }
    TPatternSelector selector;
    selector.LoadFolder(folder.path());
    // The selector stands alone here, with no dialog to lay it out, so it is given its preferred
    // size before it is grabbed.
    selector.resize(selector.sizeHint());
    EXPECT_FALSE(selector.ScrollBar()->isHidden()) << "twelve shapes scroll";
    QImage page = selector.grab().toImage();
    // Twelve shapes less a page of eight make 4 the last position, which shows the fifth to the
    // twelfth.
    selector.ScrollBar()->setValue(4);
    const QImage second = selector.grab().toImage();
    // The two pages are painted one above the other into a single picture for looking at. The
    // painter is ended before the image is saved, so that nothing is still drawing on it.
    QImage both(page.width(), page.height() * 2, QImage::Format_RGB32);
    QPainter painter(&both);
    painter.drawImage(0, 0, page);
    painter.drawImage(0, page.height(), second);
    painter.end();
    SaveTestPicture(both, QStringLiteral("image-editor-shipped-patterns"));
}

} // namespace
