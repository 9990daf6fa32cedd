// A barcode that no longer fits its frame in the face editor: the overflow marks appear on the
// screen as soon as the change is drawn, never in print, and go once the frame fits, when the
// printed symbol reads again.

#include "../BarcodeTestSupport.h"
#include "BarcodeUiFixture.h"
#include "barcode/BarcodeFitCheck.h"
#include "barcode/BarcodePainting.h"
#include "barcode/BarcodeTables.h"
#include "barcode/DrawBarcode.h"
#include "barcode/ui/BarcodeCreators.h"
#include "document/DrawingContext.h"
#include "foundation/GraphicsRecorder.h"
#include "printing/CardOutputModel.h"
#include "printing/PrintJobNotices.h"
#include "support/PixelSupport.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Colours are compared exactly, alpha included. The pictures are converted to Format_RGB32 first,
// whose pixels read back with alpha FF.
constexpr QRgb kRed = 0xFFFF0000;
constexpr int kPrintDpi = 600;
const char* const kJan13 = "4901234567894";

class BarcodeOverflowTest : public BarcodeUiTest {
protected:
    // What the screen shows now: the window as last painted, partial repaints included.
    QImage Screen() const
    {
        // Pending paint events must be delivered before the grab, otherwise the picture would show
        // the state before the last change. The window is grabbed and not rendered afresh, so
        // pixels left behind by a partial repaint stay visible to the tests.
        QCoreApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(Window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The face as the printer gets it, on an output canvas at 600 dpi.
    QImage Printed() const
    {
        TLabelGeometry geometry = Face->GetGeometry();
        // The face's own offset is dropped so that its top left corner falls on pixel (0,0) of an
        // image exactly as large as the face.
        geometry.X = geometry.Y = 0;
        TGraphicsRecorder recording;
        TDrawingContext context;
        Face->PrintOn(recording, geometry, false, context);
        // Width and Height are hundredths of a millimetre: 10000 is 100 mm, which at 600 dpi comes
        // to about 2362 pixels.
        QImage image = WhiteImage(PixelsOfMm(geometry.Width / 100.0, kPrintDpi),
                                  PixelsOfMm(geometry.Height / 100.0, kPrintDpi), kPrintDpi);
        TCanvas canvas(&image);
        // The flag belongs to the canvas and has to be set before the replay. The recording was
        // made without it, so drawing that depends on the flag sees it only now.
        canvas.SetOutputCanvas(true);
        recording.ReplayAll(canvas, {float(kPrintDpi), float(kPrintDpi)}, {0, 0});
        return image;
    }
    std::vector<TDecodedSymbol> Read(const QImage& printed, const QString& name) const
    {
        // The decoder reads a picture file, so the print is saved under the given name first and
        // can also be looked at after a failure.
        return DecodeWithZbar({SavePicture(printed, name)});
    }
    // The frame's right and bottom edges on the screen, in window pixels.
    QPoint FrameEnd(const TDrawNumberingBarcode& barcode) const
    {
        // The bounding box is in editor pixels while the grabbed picture covers the whole window,
        // hence the mapping to window coordinates.
        const TRect box = barcode.GetBoundingBox(Editor->GetCoordSystem());
        return Editor->mapTo(Window.get(), QPoint(box.Right, box.Bottom));
    }
};

TEST_F(BarcodeOverflowTest, AJan13InAJan8FrameShowsTheMarksOnScreenAndNoneInPrint)
{
    // A JAN-8 that fits its 30 x 25 mm frame.
    TDrawNumberingBarcode* barcode = AddBarcode(static_cast<int>(TBarcodeType::Jan8), TCoordRect(1000, 1000, 4000, 3500));
    barcode->Barcode().Text = "49012347";
    // The fields were written directly, which repaints nothing by itself. The whole card is
    // redrawn here, and the check that follows also proves that nothing else in the window is pure
    // red.
    Face->NotifyCardChanged();
    ASSERT_EQ(ColourBox(Screen(), kRed), TRect{}) << "it fits: no marks";

    // Changed to JAN-13, as the panel changes it: only the object is drawn again.
    barcode->Barcode().BarcodeRecord.BarType = static_cast<uint8_t>(TBarcodeType::Jan13);
    barcode->Barcode().Text = kJan13;
    // The marks reach past the frame, so the area repainted for this one object has to be larger
    // than the frame for them to show in full.
    barcode->NotifyChanged();
    const QImage shown = Screen();
    SaveTestPicture(shown, QStringLiteral("barcode-overflow-screen"));
    const QPoint end = FrameEnd(*barcode);
    const TRect marks = ColourBox(shown, kRed);
    ASSERT_FALSE(marks.IsEmpty()) << "the marks show at once";
    EXPECT_GE(marks.Right, end.x() + 5) << "the far-end mark points out of the frame's right edge";
    // With the check above, this holds the mark between 5 pixels and its nominal length outside
    // the right edge; the extra 2 pixels allow for rounding.
    EXPECT_LE(marks.Right, end.x() + OverflowMarkPixels + 2);

    const QImage printed = Printed();
    EXPECT_EQ(ColourBox(printed, kRed), TRect{}) << "no marks in print";
    EXPECT_TRUE(Read(printed, QStringLiteral("barcode-overflow-cut")).empty()) << "the cut symbol does not read";
}

TEST_F(BarcodeOverflowTest, PrintingNamesTheFacesWithCutBarcodesOnceBeforeTheJob)
{
    // A 30 x 25 mm frame is too small for this JAN-13. The tests that need an overflow start from
    // it and cure it with 40 x 35 mm.
    TDrawNumberingBarcode* barcode = AddBarcode(static_cast<int>(TBarcodeType::Jan13), TCoordRect(1000, 1000, 4000, 3500));
    barcode->Barcode().Text = kJan13;
    ASSERT_EQ(FacesWithCutBarcodes(*Sheet), std::vector<AnsiString>{Sjis("1面目")});
    // Each round scripts one answer and expects it to come back as the result: Cancel stops the
    // job, Ok lets it go on. The warning appears in both rounds, so confirming it once does not
    // silence the next job.
    for (const TMsgResult answer : {TMsgResult::Cancel, TMsgResult::Ok}) {
        Messages->Shown.clear();
        Messages->Answers = {answer};
        EXPECT_EQ(ConfirmPrintNotices(*Sheet), answer == TMsgResult::Ok);
        ASSERT_EQ(Messages->Shown.size(), 1u) << "one warning before the job";
        const std::string text = SjisToUtf8(Messages->Shown[0].Text);
        EXPECT_NE(text.find("1面目"), std::string::npos) << text;
        EXPECT_NE(text.find("枠に収まっていないバーコード"), std::string::npos) << text;
    }
    // No change is announced here, since the check works from the objects of the design and not
    // from what was last painted.
    barcode->Frame() = TCoordRect(1000, 1000, 5000, 4500);
    Messages->Shown.clear();
    EXPECT_TRUE(FacesWithCutBarcodes(*Sheet).empty());
    EXPECT_TRUE(ConfirmPrintNotices(*Sheet));
    EXPECT_TRUE(Messages->Shown.empty()) << "a design whose barcodes fit prints without a word";
}

// 画像出力 of a face whose barcode overflows: the picture is output, so it has the bars and
// none of the editor's marks.
TEST_F(BarcodeOverflowTest, TheExportedPictureOfAFaceHoldsNoMarks)
{
    TDrawNumberingBarcode* barcode = AddBarcode(static_cast<int>(TBarcodeType::Jan13), TCoordRect(1000, 1000, 4000, 3500));
    barcode->Barcode().Text = kJan13;
    Face->NotifyCardChanged();
    // The overflow must really exist in the editor first, otherwise a picture without red would
    // prove nothing about the export.
    ASSERT_FALSE(ColourBox(Screen(), kRed).IsEmpty()) << "the editor marks the overflow";
    TFileOutputModel model(300);
    TDrawingContext context;
    model.SetFace(*Face, context);
    const QImage exported = model.RenderImage().convertToFormat(QImage::Format_RGB32);
    SaveTestPicture(exported, QStringLiteral("barcode-overflow-export"));
    EXPECT_EQ(ColourBox(exported, kRed), TRect{});
    // Black pixels show that the barcode was drawn at all; an empty picture would also have no red
    // in it.
    EXPECT_FALSE(ColourBox(exported, 0xFF000000).IsEmpty()) << "the bars are exported";
}

TEST_F(BarcodeOverflowTest, AFrameGrownToFitTakesTheMarksAwayAndThePrintReads)
{
    TDrawNumberingBarcode* barcode = AddBarcode(static_cast<int>(TBarcodeType::Jan13), TCoordRect(1000, 1000, 4000, 3500));
    barcode->Barcode().Text = kJan13;
    Face->NotifyCardChanged();
    ASSERT_FALSE(ColourBox(Screen(), kRed).IsEmpty());

    barcode->Frame() = TCoordRect(1000, 1000, 5000, 4500);
    // The old marks lay outside the old frame, so this repaint has to clear their place as well as
    // draw the new frame.
    barcode->NotifyChanged();
    EXPECT_EQ(ColourBox(Screen(), kRed), TRect{}) << "the marks of the old size are gone";
    const std::vector<TDecodedSymbol> read = Read(Printed(), QStringLiteral("barcode-overflow-fits"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Type, QStringLiteral("EAN-13"));
    // The decoder must return all 13 digits, so the symbol is whole in print and not merely free
    // of marks on the screen.
    EXPECT_EQ(read[0].Data, kJan13);
}

TEST_F(BarcodeOverflowTest, EachSymbologyInsertedAtItsDefaultsDrawsWholeInItsFrame)
{
    constexpr QRgb kGreen = 0xFF008000;
    for (int type = 0; type < BarcodeTypeCount; ++type) {
        for (int rotate : {0, 1}) {
            SCOPED_TRACE("type " + std::to_string(type) + ", rotate " + std::to_string(rotate));
            // The insert call takes no symbology, so the type is put on the class's default
            // object, from which the new barcode starts. That object is shared by the class, and
            // each round sets its type and rotation anew.
            TBarcodeRecord& defaults =
                static_cast<TDrawNumberingBarcode*>(DrawObjManager().GetDefaultObject(TDrawNumberingBarcode::StaticClass()))
                    ->Barcode()
                    .BarcodeRecord;
            defaults.BarType = static_cast<uint8_t>(type);
            // The type has to be set before this call, which fills in the values belonging to it.
            // Rotate follows afterwards so that the defaults cannot replace it.
            defaults.SetTypeDefaults();
            defaults.Rotate = rotate;
            auto* barcode = static_cast<TDrawNumberingBarcode*>(InsertNumberingBarcode(*Editor));
            ASSERT_NE(barcode, nullptr);
            const TCoordRect& frame = barcode->Frame();
            EXPECT_GE(frame.Right() - frame.Left(), 2000) << "at least a third of the face";
            EXPECT_GE(frame.Bottom() - frame.Top(), 1500) << "at least a quarter";
            const QImage shown = Screen();
            const QPoint end = FrameEnd(*barcode);
            const TRect box = barcode->GetBoundingBox(Editor->GetCoordSystem());
            const QPoint start = Editor->mapTo(Window.get(), QPoint(box.Left, box.Top));
            const auto outside = [&](QRgb p) { return p == kRed || p == kGreen; };
            const TRect marks = BoxWhere(shown, outside);
            // An empty box means that no red or green pixel was found. Otherwise the box around
            // all of them must lie within the frame on its four sides, so such pixels inside the
            // frame are accepted.
            const bool clear = marks.IsEmpty() || (marks.Left >= start.x() && marks.Top >= start.y() &&
                                                   marks.Right <= end.x() && marks.Bottom <= end.y());
            EXPECT_TRUE(clear) << "no overflow mark outside the frame";
            if (!clear)
                SaveTestPicture(shown, QStringLiteral("barcode-inserted-%1-%2").arg(type).arg(rotate));
            // The barcode is taken off before the next round, so that each grabbed picture holds
            // just the one being checked.
            Editor->Undo();
        }
    }
}

} // namespace

