// An arc text on the face of the main window offscreen, double-clicked as a user would: its
// dialog opens with the object's own lines, angle, font and size; OK changes what it draws as
// one undoable step and keeps what the dialog does not show; ｷｬﾝｾﾙ leaves it byte for byte.

#include "MainWindowFixture.h"

#include "document/character/DrawFanShapedChar.h"
#include "document/shape/DrawRectangle.h"
#include "document/ui/FanShapedCharDlg.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/MyRichEdit.h"
#include "platform/Stream.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Serializes the object into memory, so two calls compare everything SaveToStream writes,
// including settings a test does not name. A new shared list each time keeps one call's output
// independent of the call before.
std::vector<uint8_t> Record(const TDrawObject& object)
{
    TMemoryStream stream;
    TRecordSharedList shared;
    object.SaveToStream(stream, shared);
    return stream.Bytes();
}

// The arc text's lines drawn over its frame at 10 pixels a millimetre.
QImage RenderLines(const TDrawFanShapedChar& arc, const TStrings& lines)
{
    const TCoordRect& f = arc.Frame();
    // Frames count hundredths of a millimetre, so dividing by 10 gives 10 pixels a millimetre: a
    // frame 5000 wide and 1000 high becomes 500 x 100 pixels. The extra 20 leaves a margin of 10
    // pixels on each side.
    const int w = (f.Right() - f.Left()) / 10, h = (f.Bottom() - f.Top()) / 10;
    QImage image(w + 20, h + 20, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; without the fill two renderings could differ by
    // chance.
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas(&painter);
    const TRect box = Rect(10, 10, 10 + w, 10 + h);
    MakeFanShapedCharDrawing(arc.FanShapedChar(), lines, true)->Draw(TFloatPoint{254, 254}, canvas, box, box);
    // Painting must be over before the image is handed out, as the callers read its pixels.
    painter.end();
    return image;
}

// A pixel counts when its grey value moves by more than 64 of 255, which passes over faint
// differences at the edges of strokes. Pure red on white still counts: qGray gives 87 against 255,
// a difference of 168. The loops follow the size of a, so b must be at least as large.
int DifferingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64;
    return count;
}

// The ink each line adds: the whole text against the text with that line blanked by as many
// full-width spaces.
std::vector<int> InkPerLine(const TDrawFanShapedChar& arc)
{
    const TStrings& lines = arc.Text().Lines;
    const QImage all = RenderLines(arc, lines);
    std::vector<int> ink;
    for (size_t i = 0; i < lines.size(); ++i) {
        TStrings blanked = lines;
        blanked[i].clear();
        // A full-width character takes two bytes in Shift-JIS, so half the byte length is the
        // number of spaces: "ＡＢＣＤ" is 8 bytes and becomes four. Keeping the count leaves the line
        // in the layout with its ink gone. This holds for lines of full-width characters only.
        for (size_t c = 0; c < lines[i].size() / 2; ++c)
            blanked[i] += Sjis("　");
        ink.push_back(DifferingPixels(all, RenderLines(arc, blanked)));
    }
    return ink;
}

// Puts one arc text of 40 x 40 mm on the face of a shown main window, with an empty undo history.
// Bold and red are set so that a test can tell whether OK keeps them.
class ArcTextEditTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        auto made = CreateDrawObjectOf<TDrawFanShapedChar>();
        made->Frame() = TCoordRect(500, 500, 4500, 4500);
        made->Text().Lines = {"ARCTEXT"};
        TFanShapedCharProperty& settings = made->FanShapedChar();
        settings.FontSize = 14;
        settings.Bold = true;
        settings.FontColor = clRed;
        settings.BaseAngle = 300;
        // The pointer is taken before the card becomes the owner; it is valid only while the card
        // keeps the object.
        arc = made.get();
        Editor().GetCard()->AddObject(std::move(made));
        // Empties the history, so that Steps() counts only what the test itself does.
        Editor().GetCard()->Performer().Clear();
        // Laid out, so that the face has its place on the screen.
        window->show();
        QCoreApplication::processEvents();
    }
    QImage Picture() const
    {
        // Handles pending events first, so the grab shows the state after the last change.
        QCoreApplication::processEvents();
        return Editor().grab().toImage();
    }
    // A double click at the centre of the object, as the mouse sends it; answers how often a
    // dialog opened, each handed to act.
    int DoubleClick(const TDrawObject& object, const std::function<void(TFanShapedCharDlg&)>& act)
    {
        int opened = 0;
        // The handler refers to locals of this call, so it is replaced by an empty one before
        // returning. The count goes up before the type check, so a dialog of another kind is
        // counted too, and the failed ASSERT leaves only the lambda, without running act.
        SetModalHandler([&](QDialog& dialog) {
            ++opened;
            auto* arcDialog = dynamic_cast<TFanShapedCharDlg*>(&dialog);
            ASSERT_NE(arcDialog, nullptr) << dialog.windowTitle().toStdString();
            act(*arcDialog);
        });
        const TRect box = object.GetBoundingBox(Editor().CoordSystem());
        const QPointF at((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
        const QPointF global = Editor().mapToGlobal(at);
        // Qt reports a double click as press, release, double click, release: the second press
        // arrives as MouseButtonDblClick, not as another MouseButtonPress.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            // The last but one argument is the set of buttons held after the event, so it is empty
            // on a release.
            QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            // sendEvent returns only after the editor has handled the event, so each one takes
            // effect before the next is sent.
            QCoreApplication::sendEvent(&Editor(), &event);
        }
        SetModalHandler({});
        return opened;
    }

    TDrawFanShapedChar* arc = nullptr;
};

// Checks what the dialog shows on opening, then cancels it. The angle is compared as the stored
// number, 300 in both the spin box and BaseAngle.
TEST_F(ArcTextEditTest, ADoubleClickOpensTheDialogWithTheObjectsOwnSettings)
{
    const int opened = DoubleClick(*arc, [&](TFanShapedCharDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("扇形文字設定"));
        EXPECT_EQ(d.RichEdit->Text(), QStringLiteral("ARCTEXT"));
        EXPECT_EQ(d.BaseAngleSpin->Value(), 300);
        ASSERT_NE(d.FontNameCombo, nullptr);
        ASSERT_NE(d.FontSizeCombo, nullptr);
        EXPECT_EQ(d.FontNameCombo->currentText(), SjisToQString(arc->FanShapedChar().FontName));
        EXPECT_EQ(d.FontSizeCombo->currentText(), QStringLiteral("14"));
        d.CancelBtn->click();
    });
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Editor().GetSelection().Contains(arc)) << "the double-clicked arc text is selected";
}

// Text and size change in one OK, yet Steps() must be 1. The single undo is checked twice: by the
// record for the stored data and by the picture for what the editor shows.
TEST_F(ArcTextEditTest, OkChangesTheTextAndSizeAsOneStepAndKeepsTheRest)
{
    const std::vector<uint8_t> before = Record(*arc);
    const QImage picture = Picture();
    const int opened = DoubleClick(*arc, [](TFanShapedCharDlg& d) {
        d.RichEdit->SetText(QStringLiteral("NEW\nLINES"));
        d.FontSizeCombo->setEditText(QStringLiteral("24"));
        d.OKBtn->click();
    });
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(arc->Text().Lines, (TStrings{"NEW", "LINES"}));
    const TFanShapedCharProperty& settings = arc->FanShapedChar();
    EXPECT_EQ(settings.FontSize, 24);
    EXPECT_EQ(settings.BaseAngle, 300);
    EXPECT_TRUE(settings.Bold) << "the style stays";
    EXPECT_EQ(settings.FontColor, clRed) << "the colour stays";
    EXPECT_EQ(Steps(), 1);
    EXPECT_NE(Picture(), picture) << "the arc is drawn anew";

    Editor().Undo();
    EXPECT_EQ(Record(*arc), before);
    EXPECT_EQ(Picture(), picture);
}

TEST_F(ArcTextEditTest, EveryLineAndSizeTheDialogAcceptsIsDrawnTheFrameGrowingInTheSameStep)
{
    // At size 10 this frame just serves for one line; the rows marked Grows need more room, by a
    // second line, a larger size, or both with a turned angle.
    const TCoordRect flat(500, 500, 5500, 1500); // 50 x 10 mm
    const struct {
        const char* Why;
        const char* Text;
        const char* Size;
        int32_t Angle;
        bool Grows;
    } rows[] = {
        {"one line that fits", "ＡＢＣＤ", "10", 0, false},
        {"a second line", "ＡＢＣＤ\nＥＦＧＨ", "10", 0, true},
        {"size 14", "ＡＢＣＤ", "14", 0, true},
        {"lines, angle and size at once", "ＡＢＣ\nＤＥＦ\nＧＨＩ", "14", 900, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Why);
        // Each row starts from the same object, written directly and not through the editor; the
        // clearing below then leaves only the dialog's step to count.
        arc->Frame() = flat;
        arc->Text().Lines = {"ARCTEXT"};
        arc->FanShapedChar().FontSize = 10;
        arc->FanShapedChar().BaseAngle = 0;
        Editor().GetCard()->Performer().Clear();
        const std::vector<uint8_t> before = Record(*arc);
        ASSERT_EQ(DoubleClick(*arc,
                              [&](TFanShapedCharDlg& d) {
                                  d.RichEdit->SetText(QString::fromUtf8(row.Text));
                                  d.FontSizeCombo->setEditText(QString::fromLatin1(row.Size));
                                  d.BaseAngleSpin->SetValue(row.Angle);
                                  d.OKBtn->click();
                              }),
                  1);
        EXPECT_EQ(Steps(), 1);
        // A copy, since the undo below puts the object's own frame back and the redo is compared
        // with this one.
        const TCoordRect grown = arc->Frame();
        EXPECT_EQ(grown != flat, row.Grows);
        // The frame may widen to either side but must not lose any of its former width.
        EXPECT_LE(grown.Left(), flat.Left());
        EXPECT_GE(grown.Right(), flat.Right());
        // A total over the whole text would hide a line that is missing, so each line must show
        // more than 100 pixels of its own.
        const std::vector<int> ink = InkPerLine(*arc);
        ASSERT_EQ(ink.size(), QString::fromUtf8(row.Text).split(QLatin1Char('\n')).size());
        for (size_t i = 0; i < ink.size(); ++i)
            EXPECT_GT(ink[i], 100) << "line " << i + 1 << " is drawn";

        Editor().Undo();
        EXPECT_EQ(Record(*arc), before) << "one step takes the text, size and frame back";
        Editor().Redo();
        EXPECT_EQ(arc->Frame(), grown);
        EXPECT_EQ(InkPerLine(*arc), ink) << "and one step brings them again";
    }
}

// The first pass edits all three fields and cancels, the second presses OK on untouched fields.
// Neither may leave a step, so the same record serves both passes.
TEST_F(ArcTextEditTest, CancelOrOkWithoutAChangeLeavesTheObjectAsItWas)
{
    const std::vector<uint8_t> before = Record(*arc);
    for (const char* button : {"CancelBtn", "OKBtn"}) {
        const int opened = DoubleClick(*arc, [&](TFanShapedCharDlg& d) {
            // The std::string makes this a comparison of characters; two const char pointers would
            // compare addresses.
            if (button == std::string("CancelBtn")) {
                d.RichEdit->SetText(QStringLiteral("DISCARDED"));
                d.FontSizeCombo->setEditText(QStringLiteral("30"));
                d.BaseAngleSpin->SetValue(900);
            }
            // Finds the button by its Qt object name, so the dialog's buttons must carry these
            // names.
            d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        EXPECT_EQ(opened, 1) << button;
        EXPECT_EQ(Record(*arc), before) << button;
        EXPECT_EQ(Steps(), 0) << button;
    }
}

TEST_F(ArcTextEditTest, ALockedArcTextIsRefusedAndOtherObjectsOpenNoArcDialog)
{
    arc->Flags().Locked = true;
    const std::vector<uint8_t> before = Record(*arc);
    // The empty action is enough, as no dialog may open; the refusal shows in the recorded message
    // instead.
    EXPECT_EQ(DoubleClick(*arc, [](TFanShapedCharDlg&) {}), 0);
    EXPECT_EQ(Record(*arc), before);
    ASSERT_FALSE(messages->Shown.empty());
    EXPECT_EQ(SjisToUtf8(messages->Shown.back().Text), "ロックされています");

    auto made = CreateDrawObjectOf<TDrawRectangle>();
    // Starts at 5000, right of the arc text's edge at 4500, so the click at its centre cannot land
    // on the arc text.
    made->Frame() = TCoordRect(5000, 500, 7000, 2500);
    TDrawRectangle* box = made.get();
    Editor().GetCard()->AddObject(std::move(made));
    EXPECT_EQ(DoubleClick(*box, [](TFanShapedCharDlg&) {}), 0) << "a shape opens nothing";
}

} // namespace
