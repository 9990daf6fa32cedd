// The object conversion: what each kind becomes and keeps, the dialog's choices by selection,
// the binding conversion of the merge menus, one undo step for all objects.

#include "BarcodeUiFixture.h"

#include "barcode/ObjectConversionBarcodes.h"
#include "barcode/ui/ObjectConversionDlg.h"
#include "document/CardObject.h"
#include "document/character/DrawCharacter.h"
#include "document/character/DrawFanShapedChar.h"
#include "document/illust/DrawIllust.h"
#include "document/illust/Illust.h"
#include "document/numbering/DrawNumbering.h"
#include "document/shape/DrawRectangle.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/DrawPutinFanShapedChar.h"
#include "mergefields/DrawPutinIllust.h"
#include "document/DrawingContext.h"
#include "foundation/GraphicsRecorder.h"
#include "platform/Canvas.h"
#include "platform/image/ImageFixtures.h"
#include "support/PixelSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Kind = TConversionKind;
using namespace fixtures;

// The bitmap is made in memory and read back through LoadFromStream, so the tests need no picture
// file and the illust holds a real 8 by 4 pixel image.
std::shared_ptr<I_Illust> SmallImage()
{
    auto illust = NewIllust();
    TMemoryStream s(Bmp(Pattern(8, 4), TPixelFormat::pf24bit));
    illust->LoadFromStream(s);
    return illust;
}

// A property's record, to compare what a conversion carried.
std::vector<uint8_t> RecordOf(const TDrawObject& object, const char* propertyClass)
{
    // The stream and the shared list are made afresh on each call, so nothing written for one
    // object can alter the bytes of the next record it is compared with.
    TMemoryStream s;
    TRecordSharedList shared;
    // An object without the property yields an empty record. Two objects that both lack it
    // therefore compare as equal, and a property that one side may lack has to be looked up before
    // its records are compared.
    if (const TObjProperty* p = GetPropertyByClassName(object, propertyClass))
        p->SaveToStream(s, shared);
    return s.Bytes();
}

class ObjectConversionTest : public BarcodeUiTest {
protected:
    // Places an object on the face and hands its ownership to the face's list; the pointer
    // returned is for looking at it. T must have a TRectProperty, as the result of GetProperty is
    // used at once. Frames count hundredths of a millimetre, so the default one is 30 mm wide and
    // 13 mm high.
    template <class T>
    T* Add(std::unique_ptr<T> object, const TCoordRect& frame = TCoordRect(1000, 1200, 4000, 2500))
    {
        GetProperty<TRectProperty>(*object)->Rect = frame;
        // Taken before release() empties the unique_ptr, which afterwards could no longer give the
        // address to return.
        T* raw = object.get();
        object->SetCard(Face);
        Face->Objects.Add(object.release());
        return raw;
    }
    // Font, size, bold and NoPrint are set here so that a conversion has particular values to
    // carry. The 14 points also tell a converted text from a converted merge text, which AddPutin
    // makes with 20.
    TDrawCharacter* AddText(const TStrings& lines)
    {
        auto text = CreateDrawObjectOf<TDrawCharacter>();
        text->Text().Lines = lines;
        text->Char().FontName = "IPAGothic";
        text->Char().FontSize = 14;
        text->Char().Bold = true;
        text->Flags().NoPrint = true;
        return Add(std::move(text));
    }
    TDrawPutin* AddPutin(const char* field)
    {
        auto putin = CreateDrawObjectOf<TDrawPutin>();
        putin->Putin().FieldName = field;
        putin->Char().FontSize = 20;
        return Add(std::move(putin));
    }
    // The argument false asks for the ordinary barcode; true gives the merge barcode. The data
    // goes in before the object is handed to the face, while the unique_ptr still owns it.
    TDrawObject* AddBarcodeWith(const char* data)
    {
        std::unique_ptr<TDrawObject> barcode = NewConversionBarcode(false);
        SetBarcodeData(*barcode, data);
        return Add(std::move(barcode), TCoordRect(500, 500, 4500, 2000));
    }
    // Looks an object up by its place in the list. A conversion puts the new object where the old
    // one stood, so tests ask again after a run instead of reusing an earlier pointer.
    TDrawObject* At(int index) const { return Face->Objects[index]; }
    // Counts the undo steps of the face. Tests compare it after a run to show that several objects
    // converted together make a single step.
    int Steps() const { return Face->Performer().GetCount(); }
};

} // namespace

TEST_F(ObjectConversionTest, TheTargetTableLeavesOutTheKindItself)
{
    // One row for each source kind and one letter for each target, both in the order of the enum:
    // text, image, barcode, arc text, then the merge forms of these four in the same order. The
    // first row thus lets a text become a barcode, arc text, merge text, merge barcode or merge
    // arc text, but no text, image or merge image. The diagonal is N throughout. A new kind needs
    // a row here and a letter in each existing row.
    const char* const expected[] = {"NNYYYNYY", "YNYYNYNN", "YYNYYYNY", "YNYNYNYY",
                                    "YNYYNNYY", "YNYYNNNN", "YNYYYNNY", "YNYYYNYN"};
    for (int s = 0; s < ConversionKindCount; ++s) {
        std::string row;
        for (int t = 0; t < ConversionKindCount; ++t)
            row += IsConversionTarget(static_cast<Kind>(s), static_cast<Kind>(t)) ? 'Y' : 'N';
        EXPECT_EQ(row, expected[s]) << ConversionKindName(static_cast<Kind>(s));
    }
}

TEST_F(ObjectConversionTest, KindsByClassAndObjectsOfNoKind)
{
    EXPECT_EQ(ConversionKindOf(*CreateDrawObjectOf<TDrawCharacter>()), Kind::Character);
    EXPECT_EQ(ConversionKindOf(*CreateDrawObjectOf<TDrawIllust>()), Kind::Illust);
    EXPECT_EQ(ConversionKindOf(*NewConversionBarcode(false)), Kind::Barcode);
    EXPECT_EQ(ConversionKindOf(*CreateDrawObjectOf<TDrawPutin>()), Kind::Putin);
    EXPECT_EQ(ConversionKindOf(*CreateDrawObjectOf<TDrawPutinIllust>()), Kind::PutinIllust);
    EXPECT_EQ(ConversionKindOf(*NewConversionBarcode(true)), Kind::PutinBarcode);
    EXPECT_EQ(ConversionKindOf(*CreateDrawObjectOf<TDrawNumbering>()), Kind::Numbering);
    EXPECT_EQ(ConversionKindOf(*CreateDrawObjectOf<TDrawFanShapedChar>()), Kind::FanShapedChar);
    EXPECT_EQ(ConversionKindOf(*CreateDrawObjectOf<TDrawPutinFanShapedChar>()), Kind::PutinFanShapedChar);
    // A rectangle belongs to no kind, so the result is empty. Such an object may be part of a
    // selection and is passed over by the conversions below.
    EXPECT_FALSE(ConversionKindOf(*CreateDrawObjectOf<TDrawRectangle>()));
}

// One conversion and what it has to give. ExpectedText is UTF-8 and is compared with the lines if
// the new object has a line list, otherwise with the barcode's data. Null skips that check,
// whereas an empty string demands empty data.
struct TConvertCase {
    const char* Why;
    Kind Source;
    Kind Target;
    const char* ExpectedClass;
    const char* ExpectedText; // lines of a text, data of a barcode; null: not checked
};

// Some pairs here are ones the target table refuses, such as barcode into merge barcode and merge
// image into image: ConvertObject makes them all the same, and the table limits what the dialog
// offers as a target. Where a source has nothing to show, a text gets a placeholder line in angle
// brackets and a barcode gets empty data.
const TConvertCase ConvertCases[] = {
    {"text into merge text", Kind::Character, Kind::Putin, "TDrawPutin", nullptr},
    {"text into barcode takes the first line", Kind::Character, Kind::Barcode, "TDrawNumberingBarcode", "First"},
    {"text into merge barcode (bound later, no data taken)", Kind::Character, Kind::PutinBarcode,
     "TDrawPutinBarcode", ""},
    {"merge text into text shows the field", Kind::Putin, Kind::Character, "TDrawCharacter", "Name"},
    {"merge text into barcode holds the field", Kind::Putin, Kind::Barcode, "TDrawNumberingBarcode", "Name"},
    {"barcode into text", Kind::Barcode, Kind::Character, "TDrawCharacter", "4901234"},
    {"barcode into merge barcode", Kind::Barcode, Kind::PutinBarcode, "TDrawPutinBarcode", "4901234"},
    {"merge barcode into barcode takes the field", Kind::PutinBarcode, Kind::Barcode, "TDrawNumberingBarcode",
     "Code"},
    {"image into text has nothing to show", Kind::Illust, Kind::Character, "TDrawCharacter", "<文字オブジェクト>"},
    {"image into merge image", Kind::Illust, Kind::PutinIllust, "TDrawPutinIllust", nullptr},
    {"merge image into image", Kind::PutinIllust, Kind::Illust, "TDrawIllust", nullptr},
    {"arc text into text takes its lines", Kind::FanShapedChar, Kind::Character, "TDrawCharacter", "Arc"},
    {"arc text into barcode has no data to hand on", Kind::FanShapedChar, Kind::Barcode, "TDrawNumberingBarcode",
     ""},
    {"arc text into merge arc text", Kind::FanShapedChar, Kind::PutinFanShapedChar, "TDrawPutinFanShapedChar",
     nullptr},
    {"merge arc text into text shows the field", Kind::PutinFanShapedChar, Kind::Character, "TDrawCharacter",
     "Name7"},
    {"merge arc text into arc text shows the field", Kind::PutinFanShapedChar, Kind::FanShapedChar,
     "TDrawFanShapedChar", "Name7"},
    {"image into arc text has nothing to show", Kind::Illust, Kind::FanShapedChar, "TDrawFanShapedChar",
     "<扇形文字オブジェクト>"},
    {"barcode into arc text takes the data", Kind::Barcode, Kind::FanShapedChar, "TDrawFanShapedChar", "4901234"},
    {"merge text into merge arc text", Kind::Putin, Kind::PutinFanShapedChar, "TDrawPutinFanShapedChar", nullptr},
};

// Builds one source of each kind in the table, then converts them without touching the face.
// ConvertObject takes its source as const and returns a new object, so one source can serve
// several cases.
TEST_F(ObjectConversionTest, ConvertedObjectsKeepPlaceFlagsAndTheSettingsBothKindsHave)
{
    // Indexed by the enum value of the kind, since the loop below casts c.Source to find its
    // object. The slots are filled out of order, the arc text in slot 3 after the merge barcode in
    // slot 6, so the index matters and not the order of the lines.
    TDrawObject* sources[ConversionKindCount] = {};
    sources[0] = AddText({"First", "Second"});
    auto image = CreateDrawObjectOf<TDrawIllust>();
    image->Illust().SetIllust(SmallImage());
    sources[1] = Add(std::move(image));
    sources[2] = AddBarcodeWith("4901234");
    sources[4] = AddPutin("Name");
    auto putinImage = CreateDrawObjectOf<TDrawPutinIllust>();
    putinImage->Putin().FieldName = "Photo";
    sources[5] = Add(std::move(putinImage));
    std::unique_ptr<TDrawObject> putinBarcode = NewConversionBarcode(true);
    // The field name is set but no barcode data, so the data "Code" expected of the ordinary
    // barcode can come from nowhere but the field.
    GetProperty<TPutinProperty>(*putinBarcode)->FieldName = "Code";
    sources[6] = Add(std::move(putinBarcode));
    auto arc = CreateDrawObjectOf<TDrawFanShapedChar>();
    arc->Text().Lines = {"Arc"};
    arc->Char().FontSize = 16;
    // Angles count tenths of a degree, so this is 90 degrees. It has to differ from 0 for the
    // check in the loop to show that a conversion out of arc text into merge arc text drops it.
    arc->FanShapedChar().BaseAngle = 900;
    sources[3] = Add(std::move(arc));
    auto putinArc = CreateDrawObjectOf<TDrawPutinFanShapedChar>();
    putinArc->Putin().FieldName = "Name7";
    putinArc->FanShapedChar().BaseAngle = 900;
    sources[7] = Add(std::move(putinArc));
    for (const TConvertCase& c : ConvertCases) {
        SCOPED_TRACE(c.Why);
        const TDrawObject& from = *sources[static_cast<int>(c.Source)];
        std::unique_ptr<TDrawObject> made = ConvertObject(from, c.Source, c.Target);
        // The result is owned by this round and never reaches the face, so no undo step arises and
        // the sources stay as they were for the next case.
        ASSERT_TRUE(made);
        EXPECT_STREQ(made->ClassName(), c.ExpectedClass);
        // Compared as saved bytes, so any stored member of the frame or the flags that got lost
        // would show, the NoPrint flag of the text included.
        for (const char* carried : {"TRectProperty", "TFlagProperty"})
            EXPECT_EQ(RecordOf(*made, carried), RecordOf(from, carried)) << carried;
        // The barcode's data follows its own rules (below).
        for (const char* shared : {"TCharProperty", "TLineProperty", "TPutinProperty"}) {
            // A property that just one of the two has is passed over: an image has no character
            // settings to compare with those of the text made from it.
            if (GetPropertyByClassName(*made, shared) && GetPropertyByClassName(from, shared))
                EXPECT_EQ(RecordOf(*made, shared), RecordOf(from, shared)) << shared;
        }
        // Covers the results of both arc kinds. Two of the sources stand at 900, so a copied angle
        // would fail here.
        if (const auto* arcSettings = GetProperty<TFanShapedCharProperty>(*made))
            EXPECT_EQ(arcSettings->BaseAngle, 0) << "the arc settings stay behind";
        if (!c.ExpectedText)
            continue;
        // Lines are kept in Shift-JIS, hence the conversion of the expected text. It is a list of
        // one line, so a second line left in the result would fail too.
        if (const auto* text = GetProperty<TStrListProperty>(*made))
            EXPECT_EQ(text->Lines, TStrings{Sjis(c.ExpectedText)});
        else
            EXPECT_EQ(BarcodeDataOf(*made), c.ExpectedText);
    }
    // The source in slot 5 has a field name but was never given a picture, while the one in slot 1
    // holds the small image. The two directions therefore have different results.
    std::unique_ptr<TDrawObject> back = ConvertObject(*sources[5], Kind::PutinIllust, Kind::Illust);
    EXPECT_FALSE(static_cast<TDrawIllust&>(*back).Illust().HasIllust()) << "a merge image has no image to hand on";
    std::unique_ptr<TDrawObject> merged = ConvertObject(*sources[1], Kind::Illust, Kind::PutinIllust);
    EXPECT_TRUE(static_cast<TDrawPutinIllust&>(*merged).Illust().HasIllust()) << "the image goes along";
    // A numbering object is recognised as a kind, yet it is no target: the answer is null, so a
    // caller has to test the pointer before using it.
    EXPECT_FALSE(ConvertObject(*sources[0], Kind::Character, Kind::Numbering));
}

TEST_F(ObjectConversionTest, ATextTurnedIntoArcTextKeepsItsFontColourAndSize)
{
    TDrawObject* text = AddText({"Red"});
    // A reference into the live object: the changes below alter the text on the face itself,
    // replacing the font and size that AddText gave it, before either conversion reads them.
    TCharProperty& font = *GetProperty<TCharProperty>(*text);
    font.FontName = Sjis("ＭＳ 明朝");
    font.FontColor = clRed;
    font.Bold = true;
    font.Italic = true;
    font.FontSize = 14;
    font.CharInterval.Value = 50;
    // Both arc kinds are made from the same text, which a conversion leaves unchanged.
    for (Kind target : {Kind::FanShapedChar, Kind::PutinFanShapedChar}) {
        SCOPED_TRACE(ConversionKindName(target));
        const std::unique_ptr<TDrawObject> made = ConvertObject(*text, Kind::Character, target);
        ASSERT_TRUE(made);
        // The font settings of an arc object are read from its TFanShapedCharProperty, next to the
        // settings of the arc such as the base angle.
        const auto* arc = GetProperty<TFanShapedCharProperty>(*made);
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->FontName, Sjis("ＭＳ 明朝"));
        EXPECT_EQ(arc->FontColor, clRed);
        EXPECT_TRUE(arc->Bold);
        EXPECT_TRUE(arc->Italic);
        EXPECT_EQ(arc->FontSize, 14);
        EXPECT_EQ(arc->CharInterval.Value, 50);
        EXPECT_EQ(arc->BaseAngle, 0) << "the arc's own settings start afresh";
    }
}

// The object drawn at 10 pixels a millimetre on a 100 x 100 mm page.
QImage Rendered(TDrawObject& object)
{
    // The object draws into a recorder first, and the recording is then replayed on the page at a
    // known resolution, so pixel positions can be worked out from document coordinates.
    TGraphicsRecorder recorder;
    TDrawingContext context;
    object.PrintOn(recorder, FloatPoint(0, 0), context);
    QImage page(1000, 1000, QImage::Format_RGB32);
    // A new QImage has undefined contents, and the checks take anything dark for ink, so the page
    // has to be white first.
    page.fill(Qt::white);
    TCanvas canvas(&page);
    // The resolution is 254 dots per inch, and 254 / 25.4 gives 10 pixels a millimetre. A
    // coordinate of 3000, which is 30 mm, falls on pixel 300.
    recorder.ReplayAll(canvas, FloatPoint(254, 254), FloatPoint(0, 0));
    return page;
}

TEST_F(ObjectConversionTest, ATextOfTwoLinesTurnedIntoArcTextDrawsBothLinesAtEveryAngle)
{
    // The frame a text of two lines at 10 points takes.
    TDrawCharacter* text = AddText({Sjis("扇形の一行目"), Sjis("二行目")});
    text->Char().FontSize = 10;
    // 30 mm wide and 9 mm high with its centre at (4500, 3450). This is too flat for a ring of
    // text, so the conversion has to enlarge it.
    text->Frame() = TCoordRect(3000, 3000, 6000, 3900);
    const std::unique_ptr<TDrawObject> made = ConvertObject(*text, Kind::Character, Kind::FanShapedChar);
    auto& arc = dynamic_cast<TDrawFanShapedChar&>(*made);
    const TCoordRect frame = arc.Frame();
    // Left plus right is twice the centre: 3000 + 6000 = 9000 across, and 3000 + 3900 = 6900 down.
    // The sums hold whatever the new size is, provided it grew equally on both sides.
    EXPECT_EQ(frame.Left() + frame.Right(), 9000) << "grown about its centre";
    EXPECT_EQ(frame.Top() + frame.Bottom(), 6900);
    // In tenths of a degree: 0, 90, 180, 270 and minus 45 degrees.
    for (const int32_t angle : {0, 900, 1800, 2700, -450}) {
        SCOPED_TRACE(angle);
        arc.FanShapedChar().BaseAngle = angle;
        const QImage both = Rendered(arc);
        // The other line is emptied and not removed. The remaining one keeps its index, and so the
        // radius it has when both are drawn.
        arc.Text().Lines = {Sjis("扇形の一行目"), ""};
        const QImage first = Rendered(arc);
        arc.Text().Lines = {"", Sjis("二行目")};
        const QImage second = Rendered(arc);
        // Puts both lines back, since the next angle begins by drawing the two together.
        arc.Text().Lines = {Sjis("扇形の一行目"), Sjis("二行目")};
        SaveTestPicture(both, QStringLiteral("arc-text-from-two-lines-%1").arg(angle));
        const TRect alone = InkBox(second);
        // Has to stop the test here: an empty box would make the comparison of the two boxes below
        // meaningless.
        ASSERT_FALSE(alone.IsEmpty()) << "the second line is drawn";
        EXPECT_GT(DifferingPixels(both, first), 0) << "and drawn with the first";
        const TRect all = InkBox(both);
        // Drawn together, the ink has to reach at least as far on all four sides as the second
        // line does alone, so none of that line is cut off.
        EXPECT_TRUE(all.Left <= alone.Left && alone.Right <= all.Right && all.Top <= alone.Top &&
                    alone.Bottom <= all.Bottom)
            << "inside the first line's ring";
    }
}

// The second line of a text turned into arc text runs on a circle of its own inside the first:
// its ink keeps the depth of a line from the centre and stays on the upper half, where the
// base angle 0 centres it.
TEST_F(ObjectConversionTest, TheSecondLineOfAConvertedTextStandsOnARadiusInsideTheFirst)
{
    // The two rows differ in size and in the length of the second line, a short one being the
    // easier to push towards the centre.
    const struct {
        const char* Why;
        const char* First;
        const char* Second;
        uint16_t Size;
    } rows[] = {
        {"two lines at 10 points", "扇形の一行目", "第２３", 10},
        {"a short second line at 14 points", "ABC", "ABC 2", 14},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Why);
        TDrawCharacter* text = AddText({Sjis(row.First), Sjis(row.Second)});
        text->Char().FontSize = row.Size;
        text->Frame() = TCoordRect(3000, 3000, 5000, 3900);
        const std::unique_ptr<TDrawObject> made = ConvertObject(*text, Kind::Character, Kind::FanShapedChar);
        auto& arc = dynamic_cast<TDrawFanShapedChar&>(*made);
        // The first line is emptied in place, so the second keeps index 1 and its inner radius
        // while all the ink found below belongs to it.
        arc.Text().Lines = {"", Sjis(row.Second)};
        const QImage second = Rendered(arc);
        SaveTestPicture(second, QStringLiteral("arc-text-second-line-%1").arg(row.Size));
        const TCoordRect& frame = arc.Frame();
        // Half the sum is the centre in hundredths of a millimetre, and a tenth of that is the
        // pixel. With the centre kept at (4000, 3450) this gives (400, 345).
        const QPointF centre((frame.Left() + frame.Right()) / 20.0, (frame.Top() + frame.Bottom()) / 20.0);
        // A point is 0.35278 mm and a millimetre is 10 pixels, so 10 points are about 35.3 pixels
        // and 14 points about 49.4.
        const double lineHeight = row.Size * 0.3527763888888889 * 10; // pixels
        double nearest = 1e9;
        int ink = 0;
        int below = 0;
        for (int y = 0; y < second.height(); ++y)
            for (int x = 0; x < second.width(); ++x) {
                // Pixels of the lighter half count as paper, which keeps the faint edges of
                // smoothed characters out of the measurement.
                if (qGray(second.pixel(x, y)) > 128)
                    continue;
                ++ink;
                nearest = std::min(nearest, std::hypot(x - centre.x(), y - centre.y()));
                // Adds 1 for a pixel in the lower half, as y grows downwards in the image.
                below += y > centre.y();
            }
        // Without ink, nearest would stay at 1e9 and below at 0, and both checks that follow would
        // pass on a blank page.
        ASSERT_GT(ink, 50) << "the second line is drawn";
        EXPECT_GE(nearest, lineHeight) << "no character of it near the centre";
        EXPECT_EQ(below, 0) << "within the upper half";
    }
}

TEST_F(ObjectConversionTest, TextToArcTextToMergeArcTextAndBackEachInOneStep)
{
    AddText({"One", "Two"});
    // The steps run one after another on the same place of the list, each taking the result of the
    // one before. The merge arc text has no lines and no field name, so "One" and "Two" are gone
    // by then and the last step shows the placeholder of a text.
    const struct {
        Kind Target;
        const char* Class;
        TStrings Lines; // empty: the object has none
    } steps[] = {
        {Kind::FanShapedChar, "TDrawFanShapedChar", {"One", "Two"}},
        {Kind::PutinFanShapedChar, "TDrawPutinFanShapedChar", {}},
        {Kind::Character, "TDrawCharacter", {Sjis("<文字オブジェクト>")}},
    };
    // Remembers the address of the object replaced in each round, for comparison when the steps
    // are undone.
    std::vector<const TDrawObject*> before;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Class);
        before.push_back(At(0));
        // Selects the object now at the place, because the one selected in the round before has
        // been replaced. This comes before the dialog is built, which takes its choices from the
        // selection.
        Select({At(0)});
        TObjectConversionDlg dialog(*Editor);
        ASSERT_TRUE(dialog.TargetButton(step.Target)->isEnabled());
        dialog.TargetButton(step.Target)->setChecked(true);
        EXPECT_TRUE(dialog.Run());
        EXPECT_STREQ(At(0)->ClassName(), step.Class);
        if (const auto* lines = GetProperty<TStrListProperty>(*At(0)))
            EXPECT_EQ(lines->Lines, step.Lines);
        EXPECT_EQ(GetProperty<TCharProperty>(*At(0))->FontSize, 14) << "the character settings travel";
        // One address is stored in each round, so the expected count runs 1, 2, 3.
        EXPECT_EQ(Steps(), static_cast<int>(before.size()));
    }
    // Goes backwards, as undo returns the latest replacement first. The test compares before it
    // decrements, so the body sees 2, 1, 0 and the unsigned index ends the loop without wrapping
    // in the body.
    for (size_t i = before.size(); i-- > 0;) {
        Face->Performer().Undo();
        EXPECT_EQ(At(0), before[i]) << "one undo per conversion";
    }
}

TEST_F(ObjectConversionTest, BarcodeSettingsTravelBetweenBarcodeAndMergeBarcode)
{
    TDrawObject* barcode = AddBarcodeWith("4901234");
    std::unique_ptr<TDrawObject> merge = ConvertObject(*barcode, Kind::Barcode, Kind::PutinBarcode);
    EXPECT_EQ(RecordOf(*merge, "TBarcodeProperty"), RecordOf(*barcode, "TBarcodeProperty"));
    EXPECT_EQ(RecordOf(*merge, "TLineProperty"), RecordOf(*barcode, "TLineProperty"));
    // This merge barcode was never given a field name, so its own data is handed back. With a
    // field such as "Code" the data would be the field's name, as in the table of cases.
    std::unique_ptr<TDrawObject> again = ConvertObject(*merge, Kind::PutinBarcode, Kind::Barcode);
    EXPECT_EQ(RecordOf(*again, "TBarcodeProperty"), RecordOf(*barcode, "TBarcodeProperty"))
        << "unbound, the data stays the barcode's";
}

TEST_F(ObjectConversionTest, TheDialogOffersTheTargetsOfOneKind)
{
    AddText({"A"});
    AddText({"B"});
    // Both objects are of one kind, which is what lets the dialog offer a particular target.
    Select({At(0), At(1)});
    TObjectConversionDlg dialog(*Editor);
    EXPECT_EQ(dialog.MessageLabel()->text(), QStringLiteral("変換先のオブジェクト種類を選択してください。"));
    EXPECT_EQ(dialog.InfoLabel()->text(), QStringLiteral("2個の文字オブジェクトが選択されています。"));
    EXPECT_TRUE(dialog.RunButton()->isEnabled());
    EXPECT_TRUE(dialog.MethodButton(TConversionMethod::ToTarget)->isChecked());
    EXPECT_TRUE(dialog.MethodButton(TConversionMethod::ToPutin)->isEnabled());
    // Texts are ordinary objects already, so there is nothing for the merge-to-ordinary method to
    // do.
    EXPECT_FALSE(dialog.MethodButton(TConversionMethod::ToOrdinary)->isEnabled());
    std::string enabled;
    for (int k = 0; k < ConversionKindCount; ++k)
        enabled += dialog.TargetButton(static_cast<Kind>(k))->isEnabled() ? 'Y' : 'N';
    // The same letters as the first row of the target table: the buttons follow IsConversionTarget
    // for the kind selected.
    EXPECT_EQ(enabled, "NNYYYNYY");
    EXPECT_TRUE(dialog.TargetButton(Kind::Barcode)->isChecked()) << "the first offered";

    dialog.TargetButton(Kind::Putin)->setChecked(true);
    // Goes through the button and not through Run(), so it shows as well that the click converts
    // and then closes the dialog as accepted.
    dialog.RunButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_STREQ(At(0)->ClassName(), "TDrawPutin");
    EXPECT_STREQ(At(1)->ClassName(), "TDrawPutin");
    EXPECT_EQ(Steps(), 1);
}

TEST_F(ObjectConversionTest, TheDialogWithNothingConvertibleCannotRun)
{
    Add(CreateDrawObjectOf<TDrawRectangle>());
    Select({At(0)});
    TObjectConversionDlg dialog(*Editor);
    EXPECT_EQ(dialog.MessageLabel()->text(), QString());
    EXPECT_EQ(dialog.InfoLabel()->text(), QStringLiteral("変換可能なオブジェクトが選択されていません。"));
    EXPECT_FALSE(dialog.RunButton()->isEnabled());
    EXPECT_FALSE(dialog.MethodButton(TConversionMethod::ToTarget)->isEnabled());
    EXPECT_FALSE(dialog.TargetPanel()->isEnabled());
    // Run() called directly refuses as well, so the disabled button is not the sole guard, and no
    // empty undo step is left behind.
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(Steps(), 0);
}

TEST_F(ObjectConversionTest, SeveralKindsTurnIntoTheirCounterpartsAndOneUndoRestoresAll)
{
    TDrawCharacter* text = AddText({"Hello"});
    TDrawPutin* putin = AddPutin("Name");
    TDrawObject* barcode = AddBarcodeWith("123");
    TDrawObject* box = Add(CreateDrawObjectOf<TDrawRectangle>());
    // Three convertible kinds and a rectangle. With kinds mixed, a common target is no longer
    // offered and the ordinary-to-merge method is checked in its place.
    Select({text, putin, barcode, box});
    TObjectConversionDlg dialog(*Editor);
    EXPECT_EQ(dialog.MessageLabel()->text(), QStringLiteral("オブジェクトの変換方法を選択してください。"));
    EXPECT_EQ(dialog.InfoLabel()->text(),
              QStringLiteral("複数種類のｵﾌﾞｼﾞｪｸﾄ選択されているため変換先のｵﾌﾞｼﾞｪｸﾄは指定できません。"));
    EXPECT_FALSE(dialog.MethodButton(TConversionMethod::ToTarget)->isEnabled());
    EXPECT_TRUE(dialog.MethodButton(TConversionMethod::ToPutin)->isChecked());
    EXPECT_TRUE(dialog.Run());
    EXPECT_STREQ(At(0)->ClassName(), "TDrawPutin");
    // Compares addresses: objects that the method does not apply to are left in place, not
    // replaced by equal copies.
    EXPECT_EQ(At(1), putin) << "a merge text stays under ordinary-to-merge";
    EXPECT_STREQ(At(2)->ClassName(), "TDrawPutinBarcode");
    EXPECT_EQ(At(3), box);
    EXPECT_EQ(static_cast<TDrawPutin*>(At(0))->Char().FontSize, 14);
    EXPECT_TRUE(static_cast<TDrawPutin*>(At(0))->Char().Bold);
    EXPECT_EQ(Steps(), 1);
    Face->Performer().Undo();
    // The undo puts the original objects back, not new ones. The text is even read through its old
    // pointer below, so the undo step has to keep replaced objects alive.
    EXPECT_EQ(At(0), text);
    EXPECT_EQ(At(2), barcode);
    EXPECT_EQ(text->Text().Lines, TStrings{"Hello"});
}

TEST_F(ObjectConversionTest, MergeToOrdinaryLeavesOrdinaryObjects)
{
    TDrawCharacter* text = AddText({"Hello"});
    AddPutin("Name");
    Select({text, At(1)});
    TObjectConversionDlg dialog(*Editor);
    // Chosen by hand, since the selection holds an ordinary text and a merge text and both methods
    // have something to convert.
    dialog.MethodButton(TConversionMethod::ToOrdinary)->setChecked(true);
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(At(0), text);
    ASSERT_STREQ(At(1)->ClassName(), "TDrawCharacter");
    // The field's name becomes the visible line, and the 20 points of AddPutin show that the
    // settings came from the merge text.
    EXPECT_EQ(static_cast<TDrawCharacter*>(At(1))->Text().Lines, TStrings{"Name"});
    EXPECT_EQ(static_cast<TDrawCharacter*>(At(1))->Char().FontSize, 20);
}

TEST_F(ObjectConversionTest, TheBindingConversionBindsEveryKindToTheField)
{
    // The dialog's table has no numbering objects, but the binding conversion accepts them.
    auto numbering = CreateDrawObjectOf<TDrawNumbering>();
    numbering->Numbering().Format = "0000";
    numbering->Char().FontSize = 18;
    TDrawNumbering* counter = Add(std::move(numbering));
    TDrawPutin* putin = AddPutin("Old");
    // A merge text that runs a macro. Binding it to a field has to clear this, or the macro would
    // still decide the text and not the field.
    GetProperty<TPutinProperty>(*putin)->Macro = true;
    Add(CreateDrawObjectOf<TDrawRectangle>());
    Select({counter, putin, At(2)});
    EXPECT_TRUE(CanConvertSelection(*Editor));
    // The counter and the merge text are both bound in this call and share one undo step, while
    // the rectangle is passed over.
    EXPECT_TRUE(ConvertSelectionToPutin(*Editor, TPutinConversion::Text, "Serial"));
    ASSERT_STREQ(At(0)->ClassName(), "TDrawPutin");
    const auto& made = static_cast<TDrawPutin&>(*At(0));
    EXPECT_EQ(made.Putin().FieldName, "Serial");
    EXPECT_EQ(made.Char().FontSize, 18) << "the character settings stay";
    EXPECT_FALSE(static_cast<TDrawPutin&>(*At(1)).Putin().Macro) << "bound to the field in place of the macro";
    EXPECT_EQ(static_cast<TDrawPutin&>(*At(1)).Putin().FieldName, "Serial");
    EXPECT_STREQ(At(2)->ClassName(), "TDrawRectangle");
    EXPECT_EQ(Steps(), 1);

    Select({At(0)});
    // An empty name is accepted: the object becomes a merge barcode that is bound to no field yet.
    EXPECT_TRUE(ConvertSelectionToPutin(*Editor, TPutinConversion::Barcode, ""));
    EXPECT_STREQ(At(0)->ClassName(), "TDrawPutinBarcode");
    EXPECT_EQ(GetProperty<TPutinProperty>(*At(0))->FieldName, "");
    Select({At(0)});
    // The target table refuses merge barcode into merge image, but the binding conversion does not
    // go by that table.
    EXPECT_TRUE(ConvertSelectionToPutin(*Editor, TPutinConversion::Image, "Photo"));
    EXPECT_STREQ(At(0)->ClassName(), "TDrawPutinIllust");

    Editor->ClearSelection();
    // Without a selection the query and the conversion both answer false.
    EXPECT_FALSE(CanConvertSelection(*Editor));
    EXPECT_FALSE(ConvertSelectionToPutin(*Editor, TPutinConversion::Text, "X"));
}
