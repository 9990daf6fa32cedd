// The barcode settings panels over the face editor: what they show for each symbology, the
// changes they make to every selected barcode as one undoable step, and that showing a
// selection changes nothing.

#include "BarcodeUiFixture.h"

#include "barcode/BarcodeDispatcher.h"
#include "barcode/BarcodeTables.h"
#include "barcode/DrawBarcode.h"
#include "barcode/DrawPutinBarcode.h"
#include "barcode/ui/BarcodePropertyEditor.h"
#include "foundation/ui/LineKindCombo.h"
#include "document/CardObject.h"
#include "document/DrawingContext.h"
#include "foundation/GraphicsRecorder.h"
#include "platform/Canvas.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/HintDlg.h"
#include "foundation/ui/ModalDialog.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QTimer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Joins a numbering panel to the face editor through its controller. The tests work the panel's
// widgets as a user would and then read the barcode's record, or change the record and read the
// widgets.
class BarcodePanelTest : public BarcodeUiTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the controller needs its editor and environment; the
        // panel must exist before the controller that takes a reference to it.
        BarcodeUiTest::SetUp();
        Panel = std::make_unique<TBarcodePanel>(TBarcodePanelKind::Numbering);
        Controller = std::make_unique<TBarcodePropertyEditor>(Editor, *Panel, Environ);
    }
    void TearDown() override
    {
        // Taken down in reverse: the controller refers to the panel and the editor, so it goes
        // before both.
        Controller.reset();
        Panel.reset();
        BarcodeUiTest::TearDown();
    }
    // Both calls are needed. The target is the barcode whose values the panel shows, while the
    // selection holds the barcodes that a change is applied to.
    void Show(TDrawObject* object)
    {
        Select({object});
        Controller->SetTarget(object);
    }
    Bytes Record(const TDrawObject& object)
    {
        // The object is compared by its saved bytes, which also catches a change in a stored field
        // that no test names. A fresh shared list for each call keeps two writes of the same
        // object comparable.
        TRecordSharedList shared;
        return Written([&](TStream& s) { object.SaveToStream(s, shared); });
    }

    std::unique_ptr<TBarcodePanel> Panel;
    std::unique_ptr<TBarcodePropertyEditor> Controller;
};

// Enabled states: check combo, print box, start combo, stop combo, start/stop text, ratio
// spins, gap spin, text check; the number of text positions; the code edit's length.
struct TStateCase {
    TBarcodeType Type;
    // The stored method, which need not be one the type offers: CODE39 is stored with 4 here and
    // shown as none.
    int32_t CheckDigit;
    const char* Enabled; // C P S E T R G O: '1' enabled
    int TextPositions;
    int MaxLength;
    const char* CheckShown;
};

// Read a row by position: ITF's "11000101" enables the check combo and the print box, disables the
// start and stop combos and their text box, enables the ratio spins, disables the gap spin and
// enables the text check. The customer barcode has all eight disabled and no text position.
const TStateCase kStateCases[] = {
    {TBarcodeType::Jan8, 1, "10000001", 3, 7, "ﾓｼﾞｭﾗｽ10ｳｪｲﾄ3"},
    {TBarcodeType::Jan13, 1, "10000001", 3, 12, "ﾓｼﾞｭﾗｽ10ｳｪｲﾄ3"},
    {TBarcodeType::Itf, 1, "11000101", 2, 255, "ﾓｼﾞｭﾗｽ10ｳｪｲﾄ3"},
    {TBarcodeType::Nw7, 2, "10111111", 2, 255, "ﾓｼﾞｭﾗｽ16"},
    {TBarcodeType::Code39, 4, "10001111", 2, 255, "なし"},
    {TBarcodeType::Code128, 0, "10100001", 2, 255, "ﾓｼﾞｭﾗｽ103"},
    {TBarcodeType::UpcA, 0, "10000001", 3, 12, "なし"},
    {TBarcodeType::UpcE, 1, "10000001", 3, 11, "ﾓｼﾞｭﾗｽ10ｳｪｲﾄ3"},
    {TBarcodeType::UccEan128, 4, "10000001", 2, 255, "ﾓｼﾞｭﾗｽ103"},
    {TBarcodeType::CustomerBarcode, 1, "00000000", 0, 20, ""},
};

std::string EnabledStates(const TBarcodePanel& p)
{
    std::string s;
    // The order of this list is the order of the digits in TStateCase::Enabled; moving an entry
    // means rewriting the strings of the table.
    for (QWidget* w : {static_cast<QWidget*>(p.CheckDigitCombo), static_cast<QWidget*>(p.CheckDigitPrint),
                       static_cast<QWidget*>(p.StCharCombo), static_cast<QWidget*>(p.EdCharCombo),
                       static_cast<QWidget*>(p.DrawStEdCharCheck), static_cast<QWidget*>(p.NarrowRatioSpin),
                       static_cast<QWidget*>(p.CharGapSpin), static_cast<QWidget*>(p.DrawOCRCheck)})
        s += w->isEnabled() ? '1' : '0';
    return s;
}

TEST_F(BarcodePanelTest, EachTypeShowsItsOfferWithoutChangingTheDesign)
{
    for (const TStateCase& c : kStateCases) {
        const int type = static_cast<int>(c.Type);
        SCOPED_TRACE(type);
        TDrawNumberingBarcode* b = AddBarcode(type);
        b->Barcode().BarcodeRecord.CheckDigit = c.CheckDigit;
        // Set for each type, yet the box is expected to be ticked for ITF alone. The other types
        // show it unticked while the stored value stays true, which the byte comparison at the end
        // confirms.
        b->Barcode().BarcodeRecord.CheckDigitPrint = true;
        const Bytes before = Record(*b);
        Show(b);
        EXPECT_EQ(EnabledStates(*Panel), c.Enabled);
        EXPECT_EQ(Panel->BarTypeCombo->currentIndex(), type);
        EXPECT_EQ(Panel->CodeEdit->maxLength(), c.MaxLength);
        EXPECT_EQ(Panel->CheckDigitCombo->currentText(), QString::fromUtf8(c.CheckShown));
        EXPECT_EQ(Panel->CheckDigitPrint->isChecked(), c.Type == TBarcodeType::Itf);
        int positions = 0;
        for (QToolButton* button : Panel->VPointBtns)
            positions += button->isEnabled();
        EXPECT_EQ(positions, c.TextPositions);
        // The panel itself is never shown in this test, so isVisible would be false for any child.
        // isVisibleTo asks whether the label would appear if the panel did.
        EXPECT_EQ(Panel->WideBarSizeLabel->isVisibleTo(Panel.get()),
                  c.Type == TBarcodeType::Itf || c.Type == TBarcodeType::Nw7 || c.Type == TBarcodeType::Code39);
        EXPECT_EQ(ToHex(Record(*b)), ToHex(before)) << "showing changed the object";
    }
    // Filling the widgets must not be taken for user input; if it were, the history would hold a
    // step by now.
    EXPECT_FALSE(Editor->CanUndo());
}

TEST_F(BarcodePanelTest, LettersOfNw7AndCode128)
{
    TDrawNumberingBarcode* nw7 = AddBarcode(static_cast<int>(TBarcodeType::Nw7));
    // The start letter is moved off its default while the stop letter is left alone, so D and A
    // prove that the two combos read separate fields.
    nw7->Barcode().BarcodeRecord.StChar = 'D';
    Show(nw7);
    EXPECT_EQ(Panel->StCharCombo->currentText(), QStringLiteral("D"));
    EXPECT_EQ(Panel->StCharCombo->count(), 4);
    EXPECT_EQ(Panel->EdCharCombo->currentText(), QStringLiteral("A"));
    TDrawNumberingBarcode* code128 = AddBarcode(static_cast<int>(TBarcodeType::Code128));
    // The asterisk is a stored marker and not a letter to display: the combo translates it to
    // Auto. CODE128 has no stop letter to choose, so that combo is disabled.
    code128->Barcode().BarcodeRecord.StChar = '*';
    Show(code128);
    EXPECT_EQ(Panel->StCharCombo->currentText(), QStringLiteral("Auto"));
    EXPECT_FALSE(Panel->EdCharCombo->isEnabled());
}

TEST_F(BarcodePanelTest, WideBarLabelShowsTheWideBarWidth)
{
    TDrawNumberingBarcode* itf = AddBarcode(static_cast<int>(TBarcodeType::Itf));
    TBarcodeRecord& r = itf->Barcode().BarcodeRecord;
    // The narrow bar is 1.02 mm and the wide ratio counts in hundredths: 102 x 250 / 100 = 255,
    // shown as 2.55 mm. The expected text goes through QLocale because the decimal sign follows
    // the system.
    r.NarrowSize.Value = 102;
    r.WideRatio = 250;
    r.NarrowRatio = 1;
    Show(itf);
    EXPECT_EQ(Panel->WideBarSizeLabel->text(), QLocale().toString(2.55, 'f', 2) + " mm");
    r.NarrowRatio = 0; // a stored ratio below 1 counts as 1
    // The record was written behind the panel's back, so the panel has to be refilled before its
    // label can be read.
    Controller->FillPanel();
    EXPECT_EQ(Panel->WideBarSizeLabel->text(), QLocale().toString(2.55, 'f', 2) + " mm");
}

// The selection mixes a numbering and a merge barcode of different symbologies. One click must
// reach both, and one Undo must restore both to the byte.
TEST_F(BarcodePanelTest, OneChangeToSeveralBarcodesIsOneUndoStep)
{
    TDrawNumberingBarcode* a = AddBarcode(static_cast<int>(TBarcodeType::Jan13));
    auto merge = CreateDrawObjectOf<TDrawPutinBarcode>();
    merge->Frame() = TCoordRect(100, 100, 900, 900);
    merge->Barcode().BarcodeRecord.BarType = static_cast<uint8_t>(TBarcodeType::Code128);
    merge->Barcode().BarcodeRecord.SetTypeDefaults();
    // The plain pointer is kept because release() below hands the object over to the face's list
    // and leaves the unique_ptr empty.
    TDrawPutinBarcode* b = merge.get();
    merge->SetCard(Face);
    Face->Objects.Add(merge.release());
    b->Barcode().BarcodeRecord.CheckDigit = 0; // shown as modulus 103, stored with the change
    const Bytes beforeA = Record(*a);
    const Bytes beforeB = Record(*b);
    Select({a, b});
    Controller->SetTarget(a);
    Panel->RotateBtns[2]->click();
    EXPECT_EQ(a->Barcode().BarcodeRecord.Rotate, 2);
    EXPECT_EQ(b->Barcode().BarcodeRecord.Rotate, 2);
    // Only the rotation was clicked, but a changed barcode is stored with the method the panel
    // offers, so 0 becomes 4. The undo has to bring the 0 back as well, which the comparison of
    // the bytes covers.
    EXPECT_EQ(b->Barcode().BarcodeRecord.CheckDigit, 4);
    Editor->Undo();
    EXPECT_EQ(ToHex(Record(*a)), ToHex(beforeA));
    EXPECT_EQ(ToHex(Record(*b)), ToHex(beforeB));
    EXPECT_FALSE(Editor->CanUndo());
}

// Each row reaches the overflow by another control: the type, the value, the scale or the bar
// height. The growth of the frame must belong to the same undo step as the change that caused it.
TEST_F(BarcodePanelTest, AChangeThatMakesTheSymbolLargerThanItsFrameGrowsTheFrameInTheSameStep)
{
    const TCoordRect small(1000, 1000, 3268, 3500); // 22.68 x 25 mm: a JAN-8 fits
    const struct {
        const char* Why;
        TBarcodeType Type;
        const char* Code;
        std::function<void(TBarcodePanel&)> Change;
    } rows[] = {
        {"JAN8 to JAN13", TBarcodeType::Jan8, "4901234567894",
         [](TBarcodePanel& p) {
             p.BarTypeCombo->setCurrentIndex(static_cast<int>(TBarcodeType::Jan13));
             // Qt emits activated and textEdited for a user's action and not for setCurrentIndex
             // or setText, so the tests emit these signals themselves after setting the value.
             emit p.BarTypeCombo->activated(p.BarTypeCombo->currentIndex());
         }},
        {"an ITF value", TBarcodeType::Itf, "",
         [](TBarcodePanel& p) {
             p.CodeEdit->setText(QStringLiteral("1234"));
             emit p.CodeEdit->textEdited(p.CodeEdit->text());
         }},
        {"the scale", TBarcodeType::Jan8, "49012347",
         [](TBarcodePanel& p) {
             p.WideRatioFracSpin->SetValue(1500);
             p.WideRatioBtn->click();
         }},
        {"the bar height", TBarcodeType::Jan8, "49012347", [](TBarcodePanel& p) { p.BarLengthSpin->setValue(30); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Why);
        TDrawNumberingBarcode* b = AddBarcode(static_cast<int>(row.Type), small);
        b->Barcode().Text = row.Code;
        Show(b);
        const Bytes before = Record(*b);
        row.Change(*Panel);
        EXPECT_NE(b->Frame(), small);
        EXPECT_EQ(b->Frame().Top(), small.Top()) << "it grows downwards";
        // Growing to the right is preferred. A frame that ends at the face's right edge is taken
        // to have been pushed back, and then its left edge must have moved left of the old one.
        if (b->Frame().Right() < Face->GetGeometry().Width)
            EXPECT_EQ(b->Frame().Left(), small.Left()) << "and to the right where the face has room";
        else
            EXPECT_LT(b->Frame().Left(), small.Left()) << "or back onto the face";
        EXPECT_TRUE(b->HoldsWholeSymbol());
        Editor->Undo();
        EXPECT_EQ(ToHex(Record(*b)), ToHex(before)) << "one step takes the change and the frame back";
        EXPECT_FALSE(Editor->CanUndo());
        Editor->Redo();
        EXPECT_TRUE(b->HoldsWholeSymbol());
        // The redone step is still in the history. It is cleared so that the next row's check for
        // an empty history after one Undo sees that row's steps alone.
        Editor->GetCard()->Performer().Clear();
    }
}

TEST_F(BarcodePanelTest, AGrownFrameStaysOnTheFaceAndAFittingOneStays)
{
    // The frame ends at 98 mm on a face of 100 mm, which leaves 2 mm on the right. The wider
    // JAN-13 cannot fit there without moving the left edge.
    TDrawNumberingBarcode* edge = AddBarcode(static_cast<int>(TBarcodeType::Jan8), TCoordRect(8000, 1000, 9800, 3500));
    edge->Barcode().Text = "4901234567894";
    Show(edge);
    Panel->BarTypeCombo->setCurrentIndex(static_cast<int>(TBarcodeType::Jan13));
    emit Panel->BarTypeCombo->activated(Panel->BarTypeCombo->currentIndex());
    EXPECT_TRUE(edge->HoldsWholeSymbol());
    EXPECT_EQ(edge->Frame().Right(), 10000) << "moved back onto the 100 mm face";

    // This frame of 55 x 45 mm has room to spare. A change after which the symbol still fits must
    // leave it untouched and not shrink it to the symbol.
    TDrawNumberingBarcode* roomy = AddBarcode(static_cast<int>(TBarcodeType::Jan8), TCoordRect(500, 500, 6000, 5000));
    roomy->Barcode().Text = "49012347";
    Show(roomy);
    Panel->RotateBtns[2]->click();
    EXPECT_EQ(roomy->Frame(), TCoordRect(500, 500, 6000, 5000));
}

// The barcode drawn on its 100 x 60 mm face at 10 pixels a millimetre.
QImage RenderedOnFace(TDrawObject& barcode)
{
    TGraphicsRecorder recorder;
    TDrawingContext context;
    barcode.PrintOn(recorder, FloatPoint(0, 0), context);
    QImage page = WhiteImage(1000, 600);
    TCanvas canvas(&page);
    // 254 dpi is 10 pixels a millimetre, since an inch is 25.4 mm; the 1000 x 600 image is
    // therefore the whole face.
    recorder.ReplayAll(canvas, FloatPoint(254, 254), FloatPoint(0, 0));
    return page;
}

TEST_F(BarcodePanelTest, SwitchingThroughEveryKindTheFrameFollowsTheSymbolWithinTheFace)
{
    TDrawNumberingBarcode* b = AddBarcode(static_cast<int>(TBarcodeType::Jan13), TCoordRect(1000, 1000, 3000, 2500));
    b->Barcode().Text = "4901234567894";
    // The line is switched on so that the end of the test can compare where it runs with where the
    // bars end.
    b->Line().PenStyle = psSolid;
    Show(b);
    const auto choose = [&](int type) {
        Panel->BarTypeCombo->setCurrentIndex(type);
        emit Panel->BarTypeCombo->activated(type);
    };
    const TLabelGeometry face = Face->GetGeometry();
    bool widerThanTheFace = false;
    for (int type = 0; type < Panel->BarTypeCombo->count(); ++type) {
        SCOPED_TRACE(Panel->BarTypeCombo->itemText(type).toStdString());
        choose(type);
        // A copy, taken after the change, so that the checks below describe the frame as this type
        // left it.
        const TCoordRect frame = b->Frame();
        EXPECT_TRUE(frame.Left() >= 0 && frame.Top() >= 0 && frame.Right() <= face.Width &&
                    frame.Bottom() <= face.Height)
            << "on the face: " << frame.Left() << "-" << frame.Right() << " x " << frame.Top() << "-"
            << frame.Bottom();
        // The one accepted exception: the frame already spans the face and the symbol still does
        // not fit. Since the frame was just checked to lie on the face, equal width means that it
        // runs from 0 to the right edge.
        if (frame.Right() - frame.Left() == face.Width && !b->HoldsWholeSymbol())
            widerThanTheFace = true; // the symbol passes the face: the frame spans it
        else
            EXPECT_TRUE(b->HoldsWholeSymbol());
    }
    // Makes sure that the exception was really met on the way. Without such a type the loop would
    // not test a frame limited by the face.
    EXPECT_TRUE(widerThanTheFace) << "one kind of symbol is wider than the 100 mm face";
    // Returning to JAN-13 shows that a frame widened for other symbols also becomes narrower
    // again.
    choose(static_cast<int>(TBarcodeType::Jan13));
    const TPoint symbol = BarcodeSymbolSize(b->Barcode().BarcodeRecord, b->SizingText(b->Barcode()));
    EXPECT_EQ(b->Frame().Right() - b->Frame().Left(), symbol.X) << "back to the symbol it holds";
    EXPECT_EQ(b->Frame().Bottom() - b->Frame().Top(), symbol.Y);
    // Drawn twice, with the frame line and without it. The ink may end at most 3 pixels, or 0.3
    // mm, further out with the line than without it.
    const TRect framed = InkBox(RenderedOnFace(*b));
    b->Line().PenStyle = psClear;
    const TRect bars = InkBox(RenderedOnFace(*b));
    EXPECT_LE(framed.Right - bars.Right, 3) << "the frame line runs along the bars";
    EXPECT_LE(framed.Bottom - bars.Bottom, 3) << "and along the digits under them";
}

// After a kind change the frame follows the new kind's symbol, also when the old data made
// none of it (the frame stays as it was until a value makes one), narrower or wider.
TEST_F(BarcodePanelTest, AfterAKindChangeTheFrameFollowsTheFirstSymbolBothWays)
{
    const struct {
        TBarcodeType From;
        const char* Before;
        TBarcodeType To;
        const char* After;
    } rows[] = {
        {TBarcodeType::Code39, "12345", TBarcodeType::Jan8, "12345670"},
        {TBarcodeType::Jan8, "12345670", TBarcodeType::Code39, "AB-12"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.After);
        // The 10 x 10 mm frame is too small on purpose: entering the first value makes it grow, so
        // the test starts from a frame that the panel has fitted.
        TDrawNumberingBarcode* b = AddBarcode(static_cast<int>(row.From), TCoordRect(500, 500, 1500, 1500));
        Show(b);
        Panel->CodeEdit->setText(QString::fromLatin1(row.Before));
        emit Panel->CodeEdit->textEdited(Panel->CodeEdit->text());
        ASSERT_TRUE(b->HoldsWholeSymbol());
        Panel->BarTypeCombo->setCurrentIndex(static_cast<int>(row.To));
        emit Panel->BarTypeCombo->activated(static_cast<int>(row.To));
        Panel->CodeEdit->setText(QString::fromLatin1(row.After));
        emit Panel->CodeEdit->textEdited(Panel->CodeEdit->text());
        const TPoint symbol = BarcodeSymbolSize(b->Barcode().BarcodeRecord, b->SizingText(b->Barcode()));
        // A width of zero would mean that the value made no symbol, and the comparisons below
        // would then say nothing about following one.
        ASSERT_GT(symbol.X, 0);
        // Equality is asked for, not merely enough room, so a frame left too wide by the former
        // type fails here.
        EXPECT_EQ(b->Frame().Right() - b->Frame().Left(), symbol.X);
        EXPECT_EQ(b->Frame().Bottom() - b->Frame().Top(), symbol.Y);
        Editor->GetCard()->Performer().Clear();
    }
}

TEST_F(BarcodePanelTest, TheScaleShownIsTheScaleOfTheBars)
{
    TDrawNumberingBarcode* b = AddBarcode(static_cast<int>(TBarcodeType::CustomerBarcode));
    Show(b);
    Panel->WideRatioFracSpin->SetValue(800);
    Panel->WideRatioBtn->click();
    // The spin box counts in thousandths, so 800 is 0.800. The bar becomes 0.48 mm, as 60 x 800 /
    // 1000 gives.
    EXPECT_EQ(b->Barcode().BarcodeRecord.NarrowSize.Value, 48);
    TDrawNumberingBarcode* other = AddBarcode(static_cast<int>(TBarcodeType::CustomerBarcode));
    Show(other);
    EXPECT_EQ(Panel->WideRatioFracSpin->Value(), 1000) << "a full-size barcode shows 1.000";
    // Going back to the first barcode must bring back 800; the scale is derived from the target's
    // record and not remembered from the last one shown.
    Show(b);
    EXPECT_EQ(Panel->WideRatioFracSpin->Value(), 800);
}

TEST_F(BarcodePanelTest, TypeChangeTakesTheTypeDefaultsAndTheOfferedMethod)
{
    TDrawNumberingBarcode* b = AddBarcode(static_cast<int>(TBarcodeType::Code128));
    // Method 4 belongs to CODE128 here. CODE39 would show none even with 4 stored, so the record
    // is checked for 0 besides the text of the combo.
    b->Barcode().BarcodeRecord.CheckDigit = 4;
    Show(b);
    Panel->BarTypeCombo->setCurrentIndex(static_cast<int>(TBarcodeType::Code39));
    emit Panel->BarTypeCombo->activated(Panel->BarTypeCombo->currentIndex());
    const TBarcodeRecord& r = b->Barcode().BarcodeRecord;
    EXPECT_EQ(r.BarType, static_cast<uint8_t>(TBarcodeType::Code39));
    EXPECT_EQ(r.CheckDigit, 0);
    EXPECT_EQ(r.NarrowSize.Value, BarcodeDefaults[4].NarrowSize);
    EXPECT_EQ(Panel->CheckDigitCombo->currentText(), QStringLiteral("なし"));
}

TEST_F(BarcodePanelTest, TextDefaultsTakeTheLongGuardsThatCode39Turns)
{
    TDrawNumberingBarcode* b = AddBarcode(static_cast<int>(TBarcodeType::Code39));
    // Text off and size 30 are chosen to differ from the defaults, so that the button has
    // something to put back.
    b->Barcode().BarcodeRecord.DrawOCR = false;
    b->Barcode().BarcodeRecord.FontSize = 30;
    Show(b);
    Panel->DefaultBtns[1]->click();
    const TBarcodeRecord& r = b->Barcode().BarcodeRecord;
    EXPECT_TRUE(r.DrawOCR);
    EXPECT_EQ(r.FontSize, 10);
    EXPECT_EQ(r.VPoint, 0);
    // A size of 10 points is 10 x 25.4 / 72 = 3.53 mm, stored as 353 hundredths.
    EXPECT_EQ(r.FontHeight.Value, 353);
}

// Act works one control the way a user would, and Check looks for the result in the object, so a
// control that changes its own display alone fails.
struct TControlCase {
    const char* Why;
    std::function<void(TBarcodePanel&)> Act;
    std::function<bool(const TDrawNumberingBarcode&)> Check;
};

// Lengths typed in millimetres are stored in hundredths: 12.34 becomes 1234. The magnification row
// expects 2286 x 2000 / 1000 = 4572, and the standard size row expects 2286 again.
const TControlCase kControlCases[] = {
    {"code edit", [](TBarcodePanel& p) { p.CodeEdit->setText("98"); emit p.CodeEdit->textEdited("98"); },
     [](const TDrawNumberingBarcode& b) { return b.Barcode().Text == "98"; }},
    {"numbering check", [](TBarcodePanel& p) { p.NumberingCheck->click(); },
     [](const TDrawNumberingBarcode& b) { return b.Barcode().Numbering; }},
    {"bar length", [](TBarcodePanel& p) { p.BarLengthSpin->setValue(12.34); },
     [](const TDrawNumberingBarcode& b) { return b.Barcode().BarcodeRecord.BarLength.Value == 1234; }},
    {"font width drops the size", [](TBarcodePanel& p) { p.FontWidthSpin->setValue(2.5); },
     [](const TDrawNumberingBarcode& b) {
         // A width of 2.5 mm set by hand no longer follows from a point size, so the size is
         // stored as 0 together with the new width.
         return b.Barcode().BarcodeRecord.FontWidth.Value == 250 && b.Barcode().BarcodeRecord.FontSize == 0;
     }},
    {"text off", [](TBarcodePanel& p) { p.DrawOCRCheck->click(); },
     [](const TDrawNumberingBarcode& b) { return !b.Barcode().BarcodeRecord.DrawOCR; }},
    {"alignment", [](TBarcodePanel& p) { p.ShiftBtns[3]->click(); },
     [](const TDrawNumberingBarcode& b) { return b.Barcode().BarcodeRecord.CharShift == TCharShift::csInterval; }},
    {"magnification", [](TBarcodePanel& p) { p.WideRatioFracSpin->SetValue(2000); p.WideRatioBtn->click(); },
     [](const TDrawNumberingBarcode& b) { return b.Barcode().BarcodeRecord.BarLength.Value == 4572; }},
    {"standard size", [](TBarcodePanel& p) { p.DefaultBtns[0]->click(); },
     [](const TDrawNumberingBarcode& b) { return b.Barcode().BarcodeRecord.BarLength.Value == 2286; }},
    {"frame line", [](TBarcodePanel& p) { p.LineKindCombo->setCurrentIndex(0); emit p.LineKindCombo->activated(0); },
     [](const TDrawNumberingBarcode& b) { return b.Line().PenStyle == psSolid; }},
};

TEST_F(BarcodePanelTest, EachControlChangesItsField)
{
    for (const TControlCase& c : kControlCases) {
        SCOPED_TRACE(c.Why);
        TDrawNumberingBarcode* b = AddBarcode(static_cast<int>(TBarcodeType::Jan13));
        b->Barcode().BarcodeRecord.CheckDigit = 1;
        b->Barcode().BarcodeRecord.SetMagnification(1000);
        // One millimetre, set after the magnification so that it stays. Had the length been 2286
        // already, the standard size row would pass without its button doing anything.
        b->Barcode().BarcodeRecord.BarLength.Value = 100;
        // Earlier changes became the class defaults: start each case from the same record.
        b->Barcode().BarcodeRecord.DrawOCR = true;
        b->Barcode().BarcodeRecord.VPoint = 1; // below without long guards: alignment offered
        Show(b);
        c.Act(*Panel);
        EXPECT_TRUE(c.Check(*b));
        EXPECT_TRUE(Editor->CanUndo());
    }
    EXPECT_EQ(Panel->WideRatioFracSpin->Value(), 1000) << "the standard size button shows 1000";
}

TEST_F(BarcodePanelTest, NoTargetDisablesThePanel)
{
    Controller->SetTarget(nullptr);
    // Controls() supplies the widgets, so one that is missing from that list is not covered by
    // this loop.
    for (QWidget* w : Panel->Controls())
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(BarcodePanelTest, ControlNamesOfBothPanels)
{
    EXPECT_EQ(Panel->BarTypeCombo->objectName(), "BC_BarTypeCombo");
    EXPECT_EQ(Panel->DefaultBtns[3]->objectName(), "BC_OBJ_BarcodeDefaultBtn3");
    TBarcodePanel merge(TBarcodePanelKind::Merge);
    EXPECT_EQ(merge.BarTypeCombo->objectName(), "PI_BC_BarTypeCombo");
    EXPECT_EQ(merge.ShiftBtns[3]->objectName(), "PI_BC_IntervalBtn");
    EXPECT_EQ(merge.CodeEdit, nullptr);
    // The two panels share their layout code but not their contents: the merge panel has no code
    // edit, and its list is three controls shorter.
    EXPECT_EQ(merge.Controls().size() + 3, Panel->Controls().size());
}

TEST_F(BarcodePanelTest, ScreenshotsOfBothPanels)
{
    TDrawNumberingBarcode* b = AddBarcode(static_cast<int>(TBarcodeType::Nw7));
    Show(b);
    Panel->show();
    SaveTestPicture(Panel->grab().toImage(), "barcode-panel-numbering");
    TBarcodePanel merge(TBarcodePanelKind::Merge);
    // Declared after the panel it refers to, so it is destroyed before it. It works on the same
    // editor as the fixture's own controller.
    TBarcodePropertyEditor mergeController(Editor, merge, Environ);
    // The target is a numbering barcode; the merge panel takes it too, which is enough to fill and
    // enable its widgets for the picture.
    mergeController.SetTarget(b);
    merge.show();
    SaveTestPicture(merge.grab().toImage(), "barcode-panel-merge");
    EXPECT_TRUE(merge.BarTypeCombo->isEnabled());
}

} // namespace

namespace {

TEST_F(BarcodePanelTest, MergePanelExplainsTheMergeDataOfTwoTypesOnce)
{
    TBarcodePanel merge(TBarcodePanelKind::Merge);
    TBarcodePropertyEditor controller(Editor, merge, Environ);
    TDrawNumberingBarcode* b = AddBarcode(static_cast<int>(TBarcodeType::Jan13));
    Select({b});
    controller.SetTarget(b);
    QStringList shown;
    // The handler answers each modal dialog in place of a user. It notes the page shown and ticks
    // the box against showing it again before it accepts.
    SetModalHandler([&](QDialog& dialog) {
        auto* hint = qobject_cast<THintDlg*>(&dialog);
        ASSERT_TRUE(hint);
        shown << hint->CurrentPageName();
        hint->DontShowAgain()->setChecked(true);
        hint->accept();
    });
    const auto choose = [&](TBarcodeType type) {
        merge.BarTypeCombo->setCurrentIndex(static_cast<int>(type));
        emit merge.BarTypeCombo->activated(static_cast<int>(type));
    };
    choose(TBarcodeType::UccEan128);
    choose(TBarcodeType::CustomerBarcode);
    // The third choice must open no hint, because the page for this type was switched off the
    // first time. The type is still changed, as the last check confirms.
    choose(TBarcodeType::UccEan128); // switched off now
    // The handler refers to the local list, so it is removed before the test ends and the list
    // goes out of scope.
    SetModalHandler({});
    EXPECT_EQ(shown, (QStringList{"HINT_BARCODE_EAN_SELECT", "HINT_BARCODE_JPC_SELECT"}));
    EXPECT_EQ(b->Barcode().BarcodeRecord.BarType, static_cast<uint8_t>(TBarcodeType::UccEan128));
}

TEST(BarcodeLineKindItem, NoneIsTextOtherStylesALineThroughTheMiddle)
{
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    for (int index : {0, 2, 5}) {
        QImage image(60, 16, QImage::Format_RGB32);
        // Gray lies above the threshold of 128 used below, so a pixel that the function failed to
        // paint would not be counted as ink.
        image.fill(Qt::gray);
        QPainter painter(&image);
        DrawLineKindItem(painter, image.rect(), index, false, palette);
        // The painter has to be finished before the image it paints on is read.
        painter.end();
        int middle = 0, elsewhere = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    (y == image.rect().center().y() ? middle : elsewhere) += 1;
        SCOPED_TRACE(index);
        if (index == 5) {
            // Index 5 is the entry for no line. Its text spreads over several rows, so ink away
            // from the middle tells it from a line.
            EXPECT_GT(elsewhere, 10) << "the text of none";
        } else {
            // More than 15 of the 60 columns leaves room for the gaps of a broken line, while no
            // ink elsewhere means that the line is one pixel thick and exactly in the middle.
            EXPECT_GT(middle, 15);
            EXPECT_EQ(elsewhere, 0);
        }
    }
}

} // namespace
