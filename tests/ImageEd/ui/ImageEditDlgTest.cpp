// "画像加工" through the image objects' plug-in and the modal hook, on small pictures and a
// pattern folder of the test's own: the outcomes of OK for each effect, the coupled controls,
// the pattern buttons and their scroll bar, cancel, and pictures too large to edit.

#include "EditorTestSupport.h"

#include "ImageEd/ui/ImageEditDlg.h"
#include "ImageEd/ui/ImageEditDlgInterface.h"
#include "ImageEd/ui/PatternSelector.h"
#include "ImageEd/ui/RectCutter.h"
#include "document/illust/IllustPlugins.h"
#include "foundation/JpegQuality.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MyColorComboBox.h"
#include "foundation/ui/MyImageButton.h"
#include "foundation/ui/MyScrollBar.h"
#include "foundation/ui/MySpinEdit.h"
#include "foundation/ui/MyTrackBar.h"
#include "images/ui/JpegQualityDlg.h"
#include "platform/MessageService.h"
#include "support/PixelSupport.h"
#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

using namespace editor_test;

namespace {

// Plays a number typed by the user. The change handler is called by hand after the value is set,
// so the dialog's reaction runs whether or not SetValue itself notifies anyone.
void Enter(TMySpinEdit* edit, int32_t value)
{
    edit->SetValue(value);
    edit->OnChange(edit);
}

// The alpha byte is forced to 255, so a pixel compares equal to a qRgb value by its colour alone,
// whatever format the image has.
QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

// Runs the editor without a person. Edit installs a modal handler, calls the plug-in, and the
// handler receives the dialog, lets the test's lambda work its controls and returns. The plug-in's
// answer, the transparency flag and the count of dialogs shown are then checked from outside,
// while the lambda checks the dialog's inner state.
class ImageEditDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The raw pointer has to be taken before the move, because ownership goes to
        // SetMessageService. It is good for reading until TearDown replaces the service.
        auto service = std::make_unique<TRecordingMessageService>();
        messages = service.get();
        SetMessageService(std::move(service));
    }
    void TearDown() override
    {
        // The last handler refers to locals of calls that have returned, so it must not stay
        // installed for a dialog opened later.
        SetModalHandler({});
        SetMessageService(nullptr);
    }
    // The plug-in on the picture; act plays the user and says how the dialog closes.
    std::shared_ptr<I_Illust> Edit(const std::shared_ptr<I_Illust>& image, const std::function<void(TImageEditDlg&)>& act,
                                   bool& transparent)
    {
        // Counted afresh on each call, so a test that calls Edit several times sees 0 whenever the
        // plug-in answered without opening the dialog.
        shown = 0;
        // Capturing by reference is enough here, because the handler is needed only while
        // EditIllust below is running. A failed ASSERT inside it leaves the lambda, not the test.
        SetModalHandler([&](QDialog& dialog) {
            auto* editor = dynamic_cast<TImageEditDlg*>(&dialog);
            ASSERT_NE(editor, nullptr);
            ++shown;
            act(*editor);
        });
        TPoint aspect{0, 0};
        return DrawIllustPlugins().Editor->EditIllust(image, aspect, transparent);
    }
    // The lambda passed here should leave the dialog open, since OK is clicked after it. Tests
    // that cancel, or that click OK themselves, use Edit instead.
    std::shared_ptr<I_Illust> EditOK(const std::function<void(TImageEditDlg&)>& act, bool& transparent)
    {
        return Edit(source, [&](TImageEditDlg& dialog) {
            act(dialog);
            dialog.OKBtn->click();
        }, transparent);
    }

    // Three shapes and an unreadable file make four entries. As a member it is built before the
    // test body, so the data folder is already set when the first dialog opens.
    TPatternFolder patterns{3, true};
    QImage picture = Picture(40, 30);
    // Built from the picture, which must therefore stay declared above it.
    std::shared_ptr<I_Illust> source = BmpIllust(picture);
    TRecordingMessageService* messages = nullptr;
    int shown = 0;
};

// The other tests reach the dialog through this same pointer, so they depend on the image editor
// being the plug-in installed there.
TEST_F(ImageEditDlgTest, TheEditorIsTheImageObjectsPlugIn)
{
    EXPECT_NE(dynamic_cast<TImageEditDlgInterface*>(DrawIllustPlugins().Editor.get()), nullptr);
}

TEST_F(ImageEditDlgTest, OKWithoutChangesGivesThePictureBack)
{
    bool transparent = false;
    const auto edited = EditOK([](TImageEditDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("画像加工"));
        EXPECT_GE(dialog.minimumWidth(), 500);
        EXPECT_GE(dialog.minimumHeight(), 480);
        // isVisibleTo asks whether the widget would appear along with the dialog, so the answer
        // does not depend on the dialog being on the screen.
        for (QWidget* hidden : {static_cast<QWidget*>(dialog.EnableSelectionRadio),
                                static_cast<QWidget*>(dialog.TrimReverseCheck),
                                static_cast<QWidget*>(dialog.NoShadeBoundsCheck), static_cast<QWidget*>(dialog.FormatGroup)})
            EXPECT_FALSE(hidden->isVisibleTo(&dialog)) << hidden->metaObject()->className();
        EXPECT_TRUE(dialog.TrimReverseCheck->Checked());
        EXPECT_FALSE(dialog.NoShadeBoundsCheck->Checked());
        EXPECT_TRUE(dialog.BMPCheck->isChecked());
        EXPECT_TRUE(dialog.SelectedAreaRadio->isChecked());
        EXPECT_EQ(dialog.BackColorCombo->Color(), clWhite);
        EXPECT_EQ(dialog.MonoToneCombo->Color(), clWhite);
        EXPECT_EQ(dialog.JpegQualityLabel->text(), QStringLiteral("圧縮品質: 100"));
        EXPECT_EQ(dialog.Cutter()->GetSelection(), TRect(0, 0, 40, 30));
        // The events are processed after the resize so that the layout has settled before the
        // texts are measured and the picture is taken.
        dialog.resize(dialog.minimumSize());
        QApplication::processEvents();
        EXPECT_TRUE(TextsFit(dialog)) << "at the smallest size";
        SaveTestPicture(dialog.grab().toImage(), QStringLiteral("image-editor-dialog-smallest"));
    }, transparent);
    ASSERT_NE(edited, nullptr);
    // The answer is a new object even when nothing was changed; only its pixels equal the
    // source's.
    EXPECT_NE(edited, source);
    EXPECT_FALSE(transparent);
    EXPECT_EQ(edited->GetFormatCode(), ImageFormatBMP);
    EXPECT_EQ(Pixels(*edited), picture);
}

TEST_F(ImageEditDlgTest, AWhiteDiscPatternKeepsTheDiscAndMarksTheTransparentColour)
{
    bool transparent = false;
    const auto edited = EditOK([](TImageEditDlg& dialog) {
        // The four files are the disc, two squares and the broken one, and the disc's name sorts
        // first, so it is on button 0. If an ASSERT fails here, only the lambda ends and EditOK
        // still closes the dialog.
        ASSERT_EQ(dialog.Patterns()->FileNames().size(), 4);
        ASSERT_TRUE(dialog.Patterns()->Button(0)->isEnabled());
        QTest::mouseClick(dialog.Patterns()->Button(0), Qt::LeftButton);
        EXPECT_TRUE(dialog.TrimmingCheck->Checked());
        ASSERT_NE(dialog.Processor().GetTrimMask(), nullptr);
        EXPECT_TRUE(TextsFit(dialog));
        SaveTestPicture(dialog.grab().toImage(), QStringLiteral("image-editor-dialog"));
    }, transparent);
    ASSERT_NE(edited, nullptr);
    EXPECT_TRUE(transparent);
    const QImage out = Pixels(*edited);
    // The disc fills the middle 80 percent of its square, so the centre of the 40 x 30 picture
    // lies inside it and the four corners lie outside.
    EXPECT_EQ(At(out, 20, 15), At(picture, 20, 15)) << "inside the disc";
    for (const QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(39, 29), QPoint(0, 29)})
        EXPECT_EQ(At(out, p.x(), p.y()), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    EXPECT_EQ(edited->GetTransparentColor(), clWhite) << "the bottom-left pixel is the back colour";
}

TEST_F(ImageEditDlgTest, TheBackColourFillsWhatIsCutAway)
{
    bool transparent = false;
    const auto edited = EditOK([](TImageEditDlg& dialog) {
        QTest::mouseClick(dialog.Patterns()->Button(0), Qt::LeftButton);
        // Setting the colour and then calling the handler stands for a choice in the list. Pure
        // blue also shows up any exchange of the red and blue bytes on the way to the result.
        dialog.BackColorCombo->SetColor(RGBColor(0, 0, 255));
        dialog.BackColorCombo->OnChange(dialog.BackColorCombo);
        EXPECT_EQ(dialog.Processor().GetBackColor(), RGBColor(0, 0, 255));
    }, transparent);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(At(Pixels(*edited), 1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(edited->GetTransparentColor(), RGBColor(0, 0, 255));
}

TEST_F(ImageEditDlgTest, AQuarterTurnNeedsNoTransparencyOtherAnglesDo)
{
    bool transparent = false;
    const auto quarter = EditOK([](TImageEditDlg& dialog) {
        dialog.Right90Btn->click();
        EXPECT_TRUE(dialog.RotationCheck->Checked());
        EXPECT_EQ(dialog.RotationSpin->Value(), 90);
        EXPECT_EQ(dialog.RotationTrackbar->value(), 90);
        // Integer division makes this a coarse test of proportions: 30 * 10 / 40 is 7, while a
        // preview still lying on its side at 40 x 30 would give 13.
        EXPECT_EQ(dialog.ShownPreview()->Width() * 10 / dialog.ShownPreview()->Height(), 30 * 10 / 40)
            << "the preview is turned";
    }, transparent);
    ASSERT_NE(quarter, nullptr);
    EXPECT_FALSE(transparent);
    ASSERT_EQ(quarter->GetWidth(), 30);
    ASSERT_EQ(quarter->GetHeight(), 40);
    const QImage turned = Pixels(*quarter);
    // The turn is clockwise: pixel (x, y) of the result comes from (y, 29 - x) of the source. So
    // (0, 0) is the old bottom left (0, 29), and (29, 39) is the old top right (39, 0).
    EXPECT_EQ(At(turned, 0, 0), At(picture, 0, 29));
    EXPECT_EQ(At(turned, 29, 39), At(picture, 39, 0));

    // The flag is still false from the quarter turn, as checked above, so finding it true
    // afterwards is the work of this edit.
    const auto thirty = EditOK([](TImageEditDlg& dialog) { Enter(dialog.RotationSpin, 30); }, transparent);
    ASSERT_NE(thirty, nullptr);
    EXPECT_TRUE(transparent);
    const QImage out = Pixels(*thirty);
    // At 30 degrees the box around the picture is about 40 * 0.866 + 30 * 0.5 = 49.6 wide, which
    // is more than the original 40. The added corners hold no picture and take the back colour.
    EXPECT_GT(out.width(), 40);
    EXPECT_EQ(At(out, 0, 0), qRgb(255, 255, 255)) << "a corner of back colour";
    EXPECT_EQ(At(out, out.width() - 1, 0), qRgb(255, 255, 255));
}

TEST_F(ImageEditDlgTest, UncheckingTheRotationUndoesItInPreviewAndResult)
{
    bool transparent = false;
    const auto edited = EditOK([](TImageEditDlg& dialog) {
        Enter(dialog.RotationSpin, 45);
        // Taken while the picture is at 45 degrees, to be compared with the size after the
        // rotation is switched off.
        const QSize turned(dialog.ShownPreview()->Width(), dialog.ShownPreview()->Height());
        dialog.RotationCheck->click();
        EXPECT_FALSE(dialog.RotationCheck->Checked());
        EXPECT_EQ(dialog.Processor().GetRotation(), 0);
        const QSize plain(dialog.ShownPreview()->Width(), dialog.ShownPreview()->Height());
        EXPECT_NE(plain, turned);
        EXPECT_EQ(plain.width() * 30 / 40, plain.height()) << "the picture's own proportions";
        // Unchecking sets only the processor's angle to 0; the controls remember 45, and checking
        // again brings it back.
        dialog.RotationCheck->click();
        EXPECT_EQ(dialog.Processor().GetRotation(), 45) << "checked again: the slider's angle";
        // The third click leaves the rotation off, so OK must give back the untouched picture
        // without transparency.
        dialog.RotationCheck->click();
    }, transparent);
    ASSERT_NE(edited, nullptr);
    EXPECT_FALSE(transparent);
    EXPECT_EQ(Pixels(*edited), picture);
}

TEST_F(ImageEditDlgTest, SliderNumberBoxAndCheckGoTogether)
{
    bool transparent = false;
    Edit(source, [](TImageEditDlg& dialog) {
        Enter(dialog.HalfToneSpin, 128);
        EXPECT_TRUE(dialog.HalfToneCheck->Checked());
        EXPECT_EQ(dialog.HalfToneTrackbar->value(), 128);
        EXPECT_EQ(dialog.Processor().GetHalftone(), 128);
        dialog.HalfToneCheck->click();
        EXPECT_EQ(dialog.Processor().GetHalftone(), 0) << "unchecked: off";
        // A value set outside a user's action takes effect at once: it ticks the check again,
        // fills the number box and reaches the processor.
        dialog.HalfToneTrackbar->setValue(50);
        EXPECT_TRUE(dialog.HalfToneCheck->Checked());
        EXPECT_EQ(dialog.HalfToneSpin->Value(), 50);
        EXPECT_EQ(dialog.Processor().GetHalftone(), 50);

        // A drag shows its number at once and takes effect when it ends.
        dialog.HalfToneTrackbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // The step before this line begins a user's action on the slider. Until it ends the
        // processor keeps the 50 set above, although the number box already follows to 70.
        dialog.HalfToneTrackbar->setValue(70);
        EXPECT_EQ(dialog.HalfToneSpin->Value(), 70);
        EXPECT_EQ(dialog.Processor().GetHalftone(), 50);
        // The key release ends the action, and only then does the 70 reach the processor.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(dialog.HalfToneTrackbar, &release);
        EXPECT_EQ(dialog.Processor().GetHalftone(), 70);

        Enter(dialog.ShadeOffSpin, 12);
        EXPECT_TRUE(dialog.ShadeOffCheck->Checked());
        EXPECT_EQ(dialog.Processor().GetFadeWidth(), 12);
        dialog.MonoToneCombo->SetColor(clRed);
        dialog.MonoToneCombo->OnChange(dialog.MonoToneCombo);
        EXPECT_TRUE(dialog.MonoToneCheck->Checked());
        EXPECT_EQ(dialog.Processor().GetMonotoneColor(), clRed);
        // Choosing the colour ticked the check, so this click unticks it. The processor then holds
        // the special value for no monotone rather than red.
        dialog.MonoToneCheck->click();
        EXPECT_EQ(dialog.Processor().GetMonotoneColor(), NoMonotoneColor);

        // Enter in a number box moves on instead of pressing OK.
        dialog.HalfToneSpin->Edit()->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dialog.HalfToneSpin->Edit(), &enter);
        // An accepted QDialog would answer 1 here, so 0 shows that Return did not press OK.
        EXPECT_EQ(dialog.result(), 0) << "still open";
        dialog.reject();
    }, transparent);
}

TEST_F(ImageEditDlgTest, EffectsReachTheResultAndJpegIsTheUsersChoice)
{
    bool transparent = false;
    const auto edited = EditOK([](TImageEditDlg& dialog) {
        dialog.MonoToneCheck->click();
        Enter(dialog.HalfToneSpin, 100);
        dialog.JpegCheck->click();
    }, transparent);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->GetFormatCode(), ImageFormatJPEG);
    const QImage out = Pixels(*edited);
    const QRgb p = out.pixel(20, 15);
    // The source pixel is (140, 145, 95), so an unchanged picture would fail this. The results are
    // compared within limits because JPEG does not keep exact values.
    EXPECT_NEAR(qRed(p), qGreen(p), 3) << "a white monotone is grey";
    EXPECT_GE(qRed(p), 95) << "the halftone lifts it";
}

TEST_F(ImageEditDlgTest, PatternPagesScrollOnlyBeyondEightFilesAndUnreadableOnesShowACross)
{
    // Three shapes with the broken file are four entries on four buttons. Eight entries fill the
    // page exactly and need no scroll bar. Nine are one too many, so the bar appears beside eight
    // buttons.
    struct TCase {
        int Shapes;
        bool Broken;
        bool Scrolls;
        int Buttons;
    } cases[] = {{3, true, false, 4}, {8, false, false, 8}, {9, false, true, 8}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shapes);
        // This folder takes the place of the fixture's in the environment variable, and its
        // destructor clears the variable. Each dialog must therefore run inside the life of its
        // own folder.
        TPatternFolder folder(c.Shapes, c.Broken);
        bool transparent = false;
        Edit(source, [&](TImageEditDlg& dialog) {
            TPatternSelector& selector = *dialog.Patterns();
            EXPECT_EQ(selector.ScrollBar()->isVisibleTo(&dialog), c.Scrolls);
            int visible = 0;
            for (int i = 0; i < TPatternSelector::ButtonCount; ++i)
                visible += selector.Button(i)->isVisibleTo(&dialog);
            EXPECT_EQ(visible, c.Buttons);
            EXPECT_FALSE(dialog.TrimmingCheck->Checked()) << "loading the folder tells nobody";
            if (c.Broken) {
                // The broken file's name sorts after the disc and the two squares, which puts it
                // on the fourth button.
                TMyImageButton* cross = selector.Button(3);
                EXPECT_FALSE(cross->isEnabled());
                const QImage& shown = cross->Picture();
                EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red));
                EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
                // Just below the middle of the top edge, between the arms of the cross, the white
                // ground must show. With the red corner and centre this tells a cross from a plain
                // red button.
                EXPECT_EQ(shown.pixelColor(shown.width() / 2, 2), QColor(Qt::white));
                const QImage& disc = selector.Button(0)->Picture();
                EXPECT_EQ(disc.pixelColor(disc.width() / 2, disc.height() / 2), QColor(Qt::white));
                EXPECT_EQ(disc.pixelColor(0, 0), QColor(Qt::black)) << "a shape in black and white";
            }
            if (c.Scrolls) {
                // Nine entries and a page of eight leave just one further position, which is the 1
                // set below.
                EXPECT_EQ(selector.ScrollBar()->Range(), 9);
                EXPECT_EQ(selector.ScrollBar()->Page(), 8);
                QTest::mouseClick(selector.Button(0), Qt::LeftButton);
                ASSERT_NE(dialog.Processor().GetTrimMask(), nullptr);
                selector.ScrollBar()->setValue(1);
                EXPECT_EQ(selector.Pattern(), nullptr) << "a new page drops the shape";
                // The tick and the mask part ways here: trimming stays chosen while there is no
                // shape to trim with.
                EXPECT_TRUE(dialog.TrimmingCheck->Checked());
                EXPECT_EQ(dialog.Processor().GetTrimMask(), nullptr);
                // After scrolling, button 0 stands for the second file, so it must not look
                // pressed for a shape chosen on the earlier page.
                EXPECT_FALSE(selector.Button(0)->Down());
            }
            dialog.reject();
        }, transparent);
    }
}

TEST_F(ImageEditDlgTest, UncheckingTheTrimmingDropsTheShape)
{
    bool transparent = false;
    const auto edited = EditOK([](TImageEditDlg& dialog) {
        QTest::mouseClick(dialog.Patterns()->Button(0), Qt::LeftButton);
        ASSERT_NE(dialog.Processor().GetTrimMask(), nullptr);
        // Picking the shape ticked the check, so this click unticks it. Both the selector and the
        // processor must let go of the shape, otherwise OK would still trim the picture.
        dialog.TrimmingCheck->click();
        EXPECT_EQ(dialog.Patterns()->Pattern(), nullptr);
        EXPECT_EQ(dialog.Processor().GetTrimMask(), nullptr);
    }, transparent);
    EXPECT_FALSE(transparent);
    EXPECT_EQ(Pixels(*edited), picture);
}

TEST_F(ImageEditDlgTest, WithoutTheReversalTheShapeIsCutAway)
{
    bool transparent = false;
    const auto edited = EditOK([](TImageEditDlg& dialog) {
        QTest::mouseClick(dialog.Patterns()->Button(0), Qt::LeftButton);
        // The check starts ticked, which keeps the white part of a shape. This click turns the
        // meaning round, so the centre is lost and the corner stays, the opposite of the plain
        // disc test.
        dialog.TrimReverseCheck->click();
        EXPECT_FALSE(dialog.TrimReverseCheck->Checked());
    }, transparent);
    const QImage out = Pixels(*edited);
    EXPECT_EQ(At(out, 20, 15), qRgb(255, 255, 255)) << "the disc is cut away";
    EXPECT_EQ(At(out, 1, 1), At(picture, 1, 1));
}

TEST_F(ImageEditDlgTest, TheCropChoosesThePartAndAnEmptyCropIsOnePixelWide)
{
    bool transparent = false;
    const auto part = EditOK([](TImageEditDlg& dialog) {
        TRectCutter& cutter = *dialog.Cutter();
        const TRect screen = cutter.GetSelectionOnScreen();
        // Handle 7 moves the left edge of the crop, and the 3 pixels lead from its corner to a
        // point inside it. Dragging at one height as far as the right edge squeezes the selection
        // to no width.
        const QPoint left(cutter.Handle(7).Bounds.Left + 3, cutter.Handle(7).Bounds.Top + 3);
        QTest::mousePress(&cutter, Qt::LeftButton, Qt::NoModifier, left);
        QTest::mouseMove(&cutter, QPoint(screen.Right, left.y()));
        QTest::mouseRelease(&cutter, Qt::LeftButton, Qt::NoModifier, QPoint(screen.Right, left.y()));
        EXPECT_EQ(cutter.GetSelection().Width(), 0);
        // The selection itself may be empty, but the processor still gets one column to work on,
        // so the result cannot have a width of 0.
        EXPECT_EQ(dialog.Processor().GetSource()->Width(), 1);
    }, transparent);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetWidth(), 1);
    EXPECT_EQ(part->GetHeight(), 30);
    // The column that remains is the last one, x = 39, at its full height of 30.
    EXPECT_EQ(At(Pixels(*part), 0, 7), At(picture, 39, 7));
}

TEST_F(ImageEditDlgTest, ATransparentSourceIsTrimmedToItsMaskOverItsTransparentColour)
{
    QImage keyed = picture;
    // The bottom-left pixel is (0, 67, 89), a colour found nowhere else in the picture. Painting
    // ten pixels of row 5 with it gives the mask something to cut inside the picture too.
    const QRgb key = picture.pixel(0, 29);
    for (int x = 10; x < 20; ++x)
        keyed.setPixel(x, 5, key);
    const auto image = BmpIllust(keyed);
    // True on the way in says that the source is drawn transparently, so the dialog opens with a
    // mask before any shape is picked.
    bool transparent = true;
    const auto edited = Edit(image, [](TImageEditDlg& dialog) {
        EXPECT_NE(dialog.Processor().GetTrimMask(), nullptr);
        EXPECT_EQ(dialog.BackColorCombo->Color(), dialog.Processor().GetBackColor());
        dialog.OKBtn->click();
    }, transparent);
    ASSERT_NE(edited, nullptr);
    EXPECT_TRUE(transparent);
    EXPECT_EQ(edited->GetTransparentColor(), image->GetTransparentColor());
}

TEST_F(ImageEditDlgTest, CancelAnswersNothing)
{
    bool transparent = false;
    EXPECT_EQ(Edit(source, [](TImageEditDlg& dialog) {
        // OK would have set the flag for this angle, so its staying false shows that cancelling
        // passes nothing on.
        Enter(dialog.RotationSpin, 30);
        dialog.CancelBtn->click();
    }, transparent), nullptr);
    // A refused picture also answers null, but without a dialog; the count tells the two apart.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(transparent);
    EXPECT_EQ(Pixels(*source), picture) << "the caller's image is untouched";
}

TEST_F(ImageEditDlgTest, TheQualityPreviewWarnsOnlyWhenTheResultNeedsTransparency)
{
    bool transparent = false;
    Edit(source, [](TImageEditDlg& dialog) {
        dialog.JPGCheck->click();
        EXPECT_TRUE(dialog.JpegQualityBtn->isEnabled());
        dialog.JpegCheck->click();
        EXPECT_FALSE(dialog.JpegQualityBtn->isEnabled()) << "only the hidden JPEG choice offers the preview";
        dialog.JPGCheck->click();
        // A start value that neither outcome gives, so an empty warning below proves that the
        // quality dialog really opened.
        QString warning = QStringLiteral("none");
        // Replaces the outer handler while the editor is still open, so the dialogs opened from
        // its button come here. It writes to the local above, which outlives both clicks.
        SetModalHandler([&](QDialog& quality) {
            auto* jpeg = dynamic_cast<TJpegQualityDlg*>(&quality);
            ASSERT_NE(jpeg, nullptr);
            warning = jpeg->WarnPanel->isHidden() ? QString() : jpeg->WarnPanel->text();
            jpeg->QualityTrack->setValue(70);
            jpeg->OKBtn->click();
        });
        dialog.JpegQualityBtn->click();
        EXPECT_EQ(warning, QString());
        EXPECT_EQ(dialog.JpegQualityLabel->text(), QStringLiteral("圧縮品質: 70"));
        // An angle that is no quarter turn leaves corners to be transparent, and that alone brings
        // up the warning on the second click.
        Enter(dialog.RotationSpin, 30);
        dialog.JpegQualityBtn->click();
        EXPECT_EQ(warning, QStringLiteral("注意：JPGに変換すると、圧縮ノイズのためにうまく透過できない場合があります"));
        dialog.reject();
    }, transparent);
    // The quality chosen in the dialog outlives it, and the first test expects the label to say
    // 100.
    SetJpegQuality(100);
}

TEST_F(ImageEditDlgTest, RotateImageTurnsTheWholePictureWithoutADialog)
{
    // This handler only counts, so a dialog opened by mistake would show as a number other than 0.
    SetModalHandler([this](QDialog&) { ++shown; });
    TPoint aspect{0, 0};
    bool transparent = false;
    const auto turned = DrawIllustPlugins().Editor->EditIllust(source, aspect, transparent, 90);
    SetModalHandler({});
    EXPECT_EQ(shown, 0);
    ASSERT_NE(turned, nullptr);
    EXPECT_FALSE(transparent);
    EXPECT_EQ(turned->GetWidth(), 30);
    EXPECT_EQ(turned->GetHeight(), 40);
    EXPECT_EQ(At(Pixels(*turned), 0, 0), At(picture, 0, 29));
    // The same angle in the dialog sets the flag; this direct way fills the corners with white but
    // leaves the caller's flag alone.
    const auto thirty = DrawIllustPlugins().Editor->EditIllust(source, aspect, transparent, 30);
    EXPECT_FALSE(transparent) << "the flag is not changed";
    EXPECT_EQ(At(Pixels(*thirty), 0, thirty->GetHeight() - 1), qRgb(255, 255, 255)) << "a corner, not marked";
}

TEST_F(ImageEditDlgTest, APictureTooLargeIsRefusedBeforeTheDialog)
{
    bool transparent = false;
    // One size is over the limit in width and the other in height, as either side alone must be
    // enough to refuse the picture.
    for (QSize size : {QSize(16001, 2), QSize(2, 16001)}) {
        QImage wide(size, QImage::Format_RGB32);
        wide.fill(Qt::gray);
        EXPECT_EQ(Edit(BmpIllust(wide), [](TImageEditDlg& dialog) { dialog.accept(); }, transparent), nullptr);
        EXPECT_EQ(shown, 0);
        TPoint aspect{0, 0};
        EXPECT_EQ(DrawIllustPlugins().Editor->EditIllust(BmpIllust(wide), aspect, transparent, 90), nullptr);
    }
    // Two sizes, each tried through the dialog and through the direct rotation, make four
    // messages.
    ASSERT_EQ(messages->Shown.size(), 4u);
    EXPECT_EQ(SjisToQString(messages->Shown[0].Text), QStringLiteral("画像が大きすぎます"));
    // A side of exactly 16000 is still accepted, so the limit itself belongs to the allowed sizes.
    QImage limit(16000, 2, QImage::Format_RGB32);
    limit.fill(Qt::gray);
    EXPECT_NE(Edit(BmpIllust(limit), [](TImageEditDlg& dialog) { dialog.OKBtn->click(); }, transparent), nullptr);
}

} // namespace
