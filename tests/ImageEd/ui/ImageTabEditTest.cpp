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
#include "foundation/ui/MyScrollBar.h"
#include "support/PixelSupport.h"

#include <QDir>
#include <QPushButton>

using namespace editor_test;

namespace {

class ImageTabEditTest : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        auto image = std::make_unique<TDrawIllust>();
        image->Frame() = TCoordRect(0, 0, 4000, 3000);
        image->Illust().SetIllust(Original);
        image->Illust().KeepAspect = true;
        Image = Add(std::move(image));
        Under = new TIllustPanel(*Editor, Page);
        Panel = Under;
    }
    void TearDown() override
    {
        SetModalHandler({});
        PanelFixture::TearDown();
    }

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
    EXPECT_EQ(shown, 1);
    const std::shared_ptr<I_Illust> edited = Image->Illust().GetIllust();
    ASSERT_NE(edited, Original);
    EXPECT_EQ(edited->GetWidth(), 30);
    EXPECT_EQ(edited->GetHeight(), 40);
    EXPECT_EQ(Pixels(*edited).pixel(0, 0), Picture.pixel(0, 29));
    const TCoordRect frame = Image->Frame();
    EXPECT_EQ((frame.Right() - frame.Left()) * 4, (frame.Bottom() - frame.Top()) * 3) << "refitted to the turned picture";
    EXPECT_EQ(Face->Performer().GetCount(), 1);
    Editor->Undo();
    EXPECT_EQ(Image->Illust().GetIllust(), Original);
    EXPECT_EQ(Image->Frame(), TCoordRect(0, 0, 4000, 3000));
}

// The editor's answer to OK after the step, on a picture the object draws transparently.
void EditTransparentImage(TIllustPanel& panel, TDrawIllust& image, const std::function<void(TImageEditDlg&)>& step)
{
    image.Illust().Transparent = true;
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
    EXPECT_EQ(Pixels(*edited).convertToFormat(QImage::Format_RGB32), Picture.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(edited->GetTransparentColor(), Original->GetTransparentColor()) << "the same colour stays transparent";
    EXPECT_EQ(Image->Frame(), TCoordRect(0, 0, 4000, 3000));
}

TEST_F(ImageTabEditTest, AnEditedPictureKeepsTheObjectsTransparency)
{
    Select({Image});
    Under->Refresh(&Editor->GetSelection());
    EditTransparentImage(*Under, *Image, [](TImageEditDlg& editor) { editor.Right90Btn->click(); });
    ASSERT_NE(Image->Illust().GetIllust(), Original);
    EXPECT_TRUE(Image->Illust().Transparent) << "背景透過 stays ticked";
    Editor->Undo();
    EXPECT_EQ(Image->Illust().GetIllust(), Original);
    EXPECT_TRUE(Image->Illust().Transparent);
}

TEST(ShippedPatternsTest, ADozenWhiteShapesOnBlackSortedByName)
{
    const QDir folder(QStringLiteral(RM_PROGRAM_DATA "/CutPats"));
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
        for (int y = 0; y < shape.height(); ++y)
            for (int x = 0; x < shape.width(); ++x)
                white += qGray(shape.pixel(x, y)) >= 128;
        EXPECT_GT(white, shape.width() * shape.height() / 5);
        EXPECT_LT(white, shape.width() * shape.height() * 9 / 10);
    }
    TPatternSelector selector;
    selector.LoadFolder(folder.path());
    selector.resize(selector.sizeHint());
    EXPECT_FALSE(selector.ScrollBar()->isHidden()) << "twelve shapes scroll";
    QImage page = selector.grab().toImage();
    selector.ScrollBar()->setValue(4);
    const QImage second = selector.grab().toImage();
    QImage both(page.width(), page.height() * 2, QImage::Format_RGB32);
    QPainter painter(&both);
    painter.drawImage(0, 0, page);
    painter.drawImage(0, page.height(), second);
    painter.end();
    SaveTestPicture(both, QStringLiteral("image-editor-shipped-patterns"));
}

} // namespace
