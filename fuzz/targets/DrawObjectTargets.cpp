// Drawing-object records as designs and the clipboard carry them: the class id, the
// property records and, for groups, the nested children. Every stored kind the document
// library registers is reached, and the merge arc text; what reads back is saved and drawn again.

#include "../FuzzSupport.h"
#include "document/DrawGroup.h"
#include "document/DrawingContext.h"
#include "document/autoshape/DrawAutoShape.h"
#include "document/character/DrawCharacter.h"
#include "document/character/DrawFanShapedChar.h"
#include "document/frameline/DrawFrameLine.h"
#include "document/illust/DrawIllust.h"
#include "document/line/DrawLine.h"
#include "document/numbering/DrawNumbering.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "foundation/GraphicsRecorder.h"
#include "mergefields/DrawPutinFanShapedChar.h"
#include "platform/metafile/EmfWriter.h"

#include <QImage>
#include <QPainter>

namespace {

// Puts drawing objects through reading, saving, printing and hit testing. The Seed functions build
// objects in memory, and DrawObjectSeeds saves them through their own SaveToStream to make the
// starting inputs. RunDrawObject goes the other way: it reads an object from the input, saves it,
// records its drawing with PrintOn, replays the recording onto a bitmap and then asks the object
// about its redraw box, a point and a rectangle. No result is compared with an expected one; the
// calls are made for what happens while they run.
void RunDrawObject(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        TRecordSharedList shared;
        auto object = ReadDrawObject(s, shared);
        // Saving starts from an empty list of its own, so nothing that reading put into the first
        // list can affect what is written.
        TRecordSharedList again;
        TMemoryStream out;
        object->SaveToStream(out, again);
        // Every element the record gives is made and drawn on a small page.
        TGraphicsRecorder recorder;
        // PrintOn draws into the recorder, and pixels change only when ReplayAll runs, so the
        // recording has to be complete before the replay below.
        TDrawingContext context;
        object->PrintOn(recorder, FloatPoint(0, 0), context);
        QImage page(64, 64, QImage::Format_RGB32);
        page.fill(Qt::white);
        // The canvas paints into the page it is given by address, so the page is declared first
        // and outlives it.
        TCanvas canvas(&page);
        recorder.ReplayAll(canvas, FloatPoint(25, 25), FloatPoint(0, 0));
        const TCoordSystem system{100, 100, 4, 4, 0, 0};
        // The three queries share one coordinate system, and their answers are dropped. They come
        // after the drawing, so they see the object as PrintOn left it.
        object->GetRedrawBox(system);
        object->ContainsPoint(system, {10, 10});
        object->IntersectsRect(system, {0, 0, 20, 20});
    });
}

// Sets a dashed line, a gradient fill and rounded corners together, so one saved rectangle carries
// values for all three property groups beside its frame.
std::unique_ptr<TDrawRectangle> SeedRectangle()
{
    auto r = std::make_unique<TDrawRectangle>();
    r->Frame() = TCoordRect(100, 200, 3000, 2000);
    r->Line().PenStyle = psDash;
    r->Fill().FillMode = TFillMode::Gradient;
    r->Fill().GradientType = TGradientKind::ConcentricEllipses;
    r->Round().Radius = TCoordPoint(300, 200);
    // SameXY is set although the two radii differ, 300 and 200, so the record holds both the flag
    // and a pair that is not equal.
    r->Round().SameXY = true;
    return r;
}

// Takes the brush path with a cross hatch, where the rectangle seed takes the gradient path.
std::unique_ptr<TDrawEllipse> SeedEllipse()
{
    auto e = std::make_unique<TDrawEllipse>();
    e->Frame() = TCoordRect(0, 0, 1500, 900);
    e->Fill().BrushStyle = bsCross;
    return e;
}

// A line is placed by its two end points instead of a frame, and it carries arrows at both ends
// and a width of 50.
std::unique_ptr<TDrawLine> SeedLine()
{
    auto l = std::make_unique<TDrawLine>();
    l->Ends().Start = TCoordPoint(0, 0);
    l->Ends().End = TCoordPoint(2000, 1000);
    l->Arrow().ArrowKind = TArrowKind::Both;
    l->Line().Width.Value = 50;
    return l;
}

std::unique_ptr<TDrawCharacter> SeedText()
{
    auto t = std::make_unique<TDrawCharacter>();
    t->Frame() = TCoordRect(0, 0, 4000, 1500);
    t->Char().Vertical = true;
    // The font size is 0 while the character height is 400, the same pairing the reversed arc text
    // uses.
    t->Char().FontSize = 0;
    t->Char().CharHeight.Value = 400;
    t->Margin().GetMargin(TMarginProperty::Left).Value = 100;
    // One line is plain ASCII and the other is double-byte Shift-JIS, so both character widths
    // occur in the vertical text.
    t->Text().Lines = {"AB", Sjis("ラベル")};
    return t;
}

// Text on an arc, reversed and spread, or centred at the right.
std::unique_ptr<TDrawFanShapedChar> SeedArcText(bool reversed)
{
    auto t = std::make_unique<TDrawFanShapedChar>();
    t->Frame() = TCoordRect(0, 0, 3000, 2000);
    // The last line is empty on purpose of coverage: the arc layout also meets a line without
    // characters.
    t->Text().Lines = {"ARC", Sjis("扇状"), ""};
    TFanShapedCharProperty& arc = t->FanShapedChar();
    // One flag switches four settings together. With true the text is reversed, spread by
    // csInterval, based at -1350 and has font size 0; with false it is centred, based at 900 and
    // has font size 12.
    arc.Reverse = reversed;
    arc.CharShift = reversed ? csInterval : csCenter;
    arc.BaseAngle = reversed ? -1350 : 900;
    arc.FontSize = reversed ? 0 : 12;
    arc.CharWidth.Value = 300;
    arc.CharHeight.Value = 400;
    arc.LineInterval.Value = 50;
    return t;
}

// Merge text on an arc bound to a field or a macro.
std::unique_ptr<TDrawPutinFanShapedChar> SeedMergeArcText(bool macro)
{
    auto t = std::make_unique<TDrawPutinFanShapedChar>();
    t->Frame() = TCoordRect(0, 0, 2500, 2500);
    // The field name is set in both variants, so the macro variant holds a field name and macro
    // lines at the same time.
    t->Putin().FieldName = Sjis("氏名");
    t->Putin().Macro = macro;
    if (macro)
        t->Putin().MacroLines = {Sjis("FLD(\"氏名\")")};
    t->FanShapedChar().BaseAngle = 1800;
    t->FanShapedChar().Reverse = true;
    return t;
}

// A serial number with a date, or a shift no calendar holds.
std::unique_ptr<TDrawNumbering> SeedNumbering(const char* format)
{
    auto n = std::make_unique<TDrawNumbering>();
    n->Frame() = TCoordRect(0, 0, 3000, 1000);
    // The format goes in exactly as the caller gives it; number pattern, date pattern and date
    // shift all travel in this one string.
    n->Numbering().Format = format;
    n->Numbering().Step = 5;
    n->Numbering().FullWidth = true;
    return n;
}

// An image object showing a small bitmap, or none.
std::unique_ptr<TDrawIllust> SeedIllust(bool withImage)
{
    auto i = std::make_unique<TDrawIllust>();
    i->Frame() = TCoordRect(0, 0, 2000, 1000);
    // Without an image the holder is left as the constructor made it, which gives a record for an
    // object that has nothing to show.
    if (withImage) {
        QImage pixels(4, 2, QImage::Format_RGB32);
        pixels.fill(Qt::red);
        i->Illust().SetIllust(IllustFromImage(pixels));
        i->Illust().Transparent = true;
    }
    return i;
}

// A registered shape with a small drawn picture in a plain or gradient fill, or without one.
std::unique_ptr<TDrawAutoShape> SeedAutoShape(bool withImage, TFillMode mode)
{
    auto shape = std::make_unique<TDrawAutoShape>();
    shape->Frame() = TCoordRect(0, 0, 2000, 2000);
    shape->Fill().FillMode = mode;
    // The second colour is set in both fill modes, so the plain brush variant stores it too.
    shape->Fill().Color2 = clBlue;
    if (withImage) {
        TEmfPaintDevice device(8, 8);
        {
            // The inner block destroys the painter, which ends the painting, before the bytes are
            // taken from the device.
            QPainter painter(&device);
            painter.setPen(QPen(Qt::green, 2));
            painter.setBrush(Qt::red);
            painter.drawEllipse(1, 1, 6, 6);
        }
        const TByteBuffer bytes = device.Bytes();
        auto picture = NewIllust();
        TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        picture->LoadFromStream(stream);
        shape->Illust().SetIllust(picture);
    }
    return shape;
}

// A ruled table, square or rounded with mixed rules and fills, or empty.
std::unique_ptr<TDrawFrameLine> SeedFrameLine(int32_t columns, int32_t rows, int32_t radius)
{
    auto t = std::make_unique<TDrawFrameLine>();
    t->Frame() = TCoordRect(0, 0, 3000, 2000);
    TFrameLineProperty& table = t->FrameLine();
    table.OuterWidth.Value = 50;
    table.Radius.Value = radius;
    // The 3000 and 2000 given here repeat the extent of the frame set above, so a change to one
    // calls for the same change to the other. The cell made here is the pattern for the whole
    // table.
    table.Divide(columns, rows, 3000, 2000, TFrameCells::MakeCell(30, psSolid, clRed, 10, psDash, clBlue, clNone));
    // Cell (1, 1) is coloured only when there are at least two columns and two rows: the 3 by 3
    // and 2 by 4 tables get the yellow cell, and the 0 by 0 table skips the access.
    if (columns > 1 && rows > 1)
        table.Cells.GetCell(1, 1).FillColor = clYellow;
    return t;
}

// Collects eighteen single objects and one group, and writes each as a separate input, nineteen in
// all.
std::vector<TFuzzInput> DrawObjectSeeds()
{
    TRecordSharedList shared;
    std::vector<std::unique_ptr<TDrawObject>> kinds;
    kinds.push_back(SeedRectangle());
    kinds.push_back(SeedEllipse());
    kinds.push_back(SeedLine());
    kinds.push_back(SeedText());
    kinds.push_back(SeedNumbering("\"No.\"#,##0 +D:7 yyyy/mm/dd"));
    kinds.push_back(SeedNumbering("+Y:999999 yyyy"));
    kinds.push_back(SeedIllust(true));
    kinds.push_back(SeedIllust(false));
    kinds.push_back(SeedAutoShape(true, TFillMode::Brush));
    kinds.push_back(SeedAutoShape(true, TFillMode::Gradient));
    kinds.push_back(SeedAutoShape(false, TFillMode::Brush));
    kinds.push_back(SeedArcText(false));
    kinds.push_back(SeedArcText(true));
    kinds.push_back(SeedMergeArcText(false));
    kinds.push_back(SeedMergeArcText(true));
    kinds.push_back(SeedFrameLine(3, 3, 0));
    kinds.push_back(SeedFrameLine(2, 4, 400));
    kinds.push_back(SeedFrameLine(0, 0, 0));
    TDrawGroup group;
    group.AddChild(SeedRectangle());
    // The inner group makes the nesting two levels deep. Its children are added before the move,
    // because afterwards the pointer no longer holds the group.
    auto inner = std::make_unique<TDrawGroup>();
    inner->AddChild(SeedLine());
    inner->AddChild(SeedText());
    group.AddChild(std::move(inner));

    std::vector<TFuzzInput> seeds;
    for (const auto& object : kinds)
        seeds.push_back(WrittenBy([&](TStream& s) { object->SaveToStream(s, shared); }));
    seeds.push_back(WrittenBy([&](TStream& s) { group.SaveToStream(s, shared); }));
    return seeds;
}

} // namespace

// The two functions have internal linkage through the unnamed namespace, so the registration has
// to stand in the same source file.
RM_FUZZ_TARGET(draw_object, RunDrawObject, DrawObjectSeeds);
