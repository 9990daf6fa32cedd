// The face editor's shape commands: which objects each setting reaches in text and shape
// mode, the fill chooser's kinds, the default buttons and the numeric geometry edits, each
// one undoable step and nothing recorded when nothing changes.

#include "FaceEditorFixture.h"

#include "document/DocumentLibrary.h"
#include "document/DrawGroup.h"
#include "document/autoshape/DrawAutoShape.h"
#include "document/character/DrawCharacter.h"
#include "document/illust/DrawIllust.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEdRectExt.h"
#include "platform/image/ImageFixtures.h"

#include <algorithm>
#include <functional>

using namespace fixtures;

namespace {

class RectExtTest : public FaceEditorTest {
protected:
    // The commands make the changed settings the class defaults: a registry of the test's own
    // keeps them from the other tests.
    RectExtTest() : m_scope(Filled(m_kinds)) {}

    void SetUp() override
    {
        FaceEditorTest::SetUp();
        auto ellipse = std::make_unique<TDrawEllipse>();
        ellipse->Frame() = TCoordRect(3200, 2600, 4800, 3400);
        Ellipse = ellipse.get();
        Face->AddObject(std::move(ellipse));
        Names[Ellipse] = "E";
        auto registered = std::make_unique<TDrawAutoShape>();
        registered->Frame() = TCoordRect(0, 4000, 4000, 5000);
        Shape = registered.get();
        Face->AddObject(std::move(registered));
        Names[Shape] = "S";
        Face->Performer().Clear();
        auto text = std::make_unique<TCardEdRectExt>(TRectExtMode::Text);
        TextExt = text.get();
        Editor->addExtension(std::move(text));
        auto shape = std::make_unique<TCardEdShapeExt>();
        ShapeExt = shape.get();
        Editor->addExtension(std::move(shape));
    }
    void Select(std::initializer_list<TDrawObject*> objects)
    {
        Editor->ClearSelection();
        for (TDrawObject* o : objects)
            Editor->AddSelection(o);
    }
    TCardEdRectExt& Ext(TRectExtMode mode) { return mode == TRectExtMode::Text ? *TextExt : *ShapeExt; }
    // The names of the objects whose property P differs from before, sorted as selected.
    template <class P>
    std::string Changed(const std::function<void()>& command);

    static TDrawObjManager& Filled(TDrawObjManager& kinds)
    {
        RegisterDocumentObjectKinds(kinds);
        return kinds;
    }
    TDrawObjManager m_kinds;
    TDrawObjRegistryScope m_scope;
    TDrawEllipse* Ellipse = nullptr;
    TDrawAutoShape* Shape = nullptr;
    TCardEdRectExt* TextExt = nullptr;
    TCardEdRectExt* ShapeExt = nullptr;
};

// Records every selected object's property record before the command, compares after.
template <class P>
std::string RectExtTest::Changed(const std::function<void()>& command)
{
    std::vector<std::pair<TDrawObject*, std::vector<uint8_t>>> before;
    const auto record = [](const TDrawObject* o) {
        TMemoryStream s;
        TRecordSharedList shared;
        if (const P* p = GetProperty<P>(*o))
            p->SaveToStream(s, shared);
        return s.Bytes();
    };
    for (TDrawObject* o : Editor->GetSelection())
        before.emplace_back(o, record(o));
    command();
    std::vector<std::string> names;
    for (const auto& [o, bytes] : before)
        if (record(o) != bytes)
            names.push_back(Name(o));
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ",") + name;
    return out;
}

struct TReachCase {
    const char* Why;
    TRectExtMode Mode;
    const char* Setting; // Line, Fill, Round, Arrow
    const char* Expected;
};

const TReachCase ReachCases[] = {
    {"shape panel: outline of rectangles, ellipses and lines", TRectExtMode::Shape, "Line", "E,L,R1,R3"},
    {"text panels: outline of text objects only", TRectExtMode::Text, "Line", "T"},
    {"text panels: the fill has no text-only filter", TRectExtMode::Text, "Fill", "E,R1,R3,S,T"},
    {"shape panel: every fill but lines (which have none)", TRectExtMode::Shape, "Fill", "E,R1,R3,S,T"},
    {"shape panel: corners of rectangles only", TRectExtMode::Shape, "Round", "R1,R3"},
    {"text panels: corners of text objects only", TRectExtMode::Text, "Round", "T"},
    {"shape panel: arrows of lines", TRectExtMode::Shape, "Arrow", "L"},
    {"text panels: arrows of any object that has them", TRectExtMode::Text, "Arrow", "L"},
};

} // namespace

TEST_F(RectExtTest, EachSettingReachesTheKindsOfItsModeIncludingLockedOnesInOneStep)
{
    for (const TReachCase& c : ReachCases) {
        SCOPED_TRACE(c.Why);
        Select({R1, Line, Text, Ellipse, R3, Shape});
        TCardEdRectExt& ext = Ext(c.Mode);
        const std::string setting = c.Setting;
        std::string changed;
        if (setting == "Line")
            changed = Changed<TLineProperty>([&] { ext.SetLineWidth(77); });
        else if (setting == "Fill")
            changed = Changed<TFillProperty>([&] { ext.SetFill({clRed}); });
        else if (setting == "Round")
            changed = Changed<TRoundProperty>([&] { ext.SetRoundSize(TRoundSide::Horizontal, 120); });
        else
            changed = Changed<TArrowProperty>([&] { ext.SetArrowKind(TArrowKind::Both); });
        EXPECT_EQ(changed, c.Expected);
        EXPECT_EQ(Steps(), 1);
        Editor->Undo();
        Face->Performer().Clear();
    }
}

TEST_F(RectExtTest, UndoBringsEveryObjectBackAndTheSameValueAgainRecordsNothing)
{
    Select({R1, Line});
    ShapeExt->SetLineWidth(250);
    EXPECT_EQ(R1->Line().Width.Value, 250);
    EXPECT_EQ(static_cast<TDrawLine*>(Line)->Line().Width.Value, 250);
    EXPECT_EQ(Steps(), 1);
    ShapeExt->SetLineWidth(250);
    EXPECT_EQ(Steps(), 1) << "nothing changed";
    Editor->Undo();
    EXPECT_EQ(R1->Line().Width.Value, 1);
    EXPECT_EQ(static_cast<TDrawLine*>(Line)->Line().Width.Value, 1);
    Select({Text});
    ShapeExt->SetArrowAngle(45);
    EXPECT_EQ(Steps(), 1) << "no line selected: no step";
}

TEST_F(RectExtTest, TheFillChoosersKindsSetModeBrushAndColours)
{
    struct TCase {
        const char* Why;
        TFillColor Chosen;
        TFillMode Mode;
        TBrushStyle Brush;
        TColor Color;
        TColor Color2;
        TGradientKind Gradient;
    };
    const TFillColor gradient{clRed, TFillColorStyle::csGradColor, clBlue, 4, 0};
    const TCase cases[] = {
        {"plain colour: solid", {clRed}, TFillMode::Brush, bsSolid, clRed, clBlack, TGradientKind::TopToBottom},
        {"no colour: clear brush", {clNone}, TFillMode::Brush, bsClear, clNone, clBlack, TGradientKind::TopToBottom},
        {"gradient: both colours and the kind", gradient, TFillMode::Gradient, bsSolid, clRed, clBlue,
         TGradientKind::ConcentricRectangles},
        {"hatch: the chooser's hatch", {clGreen, TFillColorStyle::csHatchColor, clWhite, 0, 4}, TFillMode::Brush,
         bsFDiagonal, clGreen, clBlack, TGradientKind::TopToBottom},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        R1->Fill() = TFillProperty();
        Select({R1});
        ShapeExt->SetFill(c.Chosen);
        EXPECT_EQ(R1->Fill().FillMode, c.Mode);
        EXPECT_EQ(R1->Fill().BrushStyle, c.Brush);
        EXPECT_EQ(R1->Fill().Color, c.Color);
        EXPECT_EQ(R1->Fill().Color2, c.Color2);
        EXPECT_EQ(R1->Fill().GradientType, c.Gradient);
    }
}

TEST_F(RectExtTest, LineColourNoneIsStoredAsItIsAndThePenStyleStays)
{
    Select({R1});
    ShapeExt->SetLineKind(psDash);
    ShapeExt->SetLineColor(clNone);
    EXPECT_EQ(R1->Line().Color, clNone);
    EXPECT_EQ(R1->Line().PenStyle, psDash);
    EXPECT_EQ(Steps(), 2);
    ShapeExt->SetLineKind(6);
    ShapeExt->SetLineKind(-1);
    EXPECT_EQ(Steps(), 2) << "no pen style of the combo";
}

TEST_F(RectExtTest, CornerSizesFollowEachOtherOnlyWithSameXY)
{
    Select({R1});
    ShapeExt->SetRoundSize(TRoundSide::Vertical, 300);
    EXPECT_EQ(R1->Round().Radius.X.Value, 0);
    EXPECT_EQ(R1->Round().Radius.Y.Value, 300);
    ShapeExt->SetRoundSameXY(true);
    EXPECT_TRUE(R1->Round().SameXY);
    EXPECT_EQ(R1->Round().Radius.X.Value, 0) << "checking the box changes no size";
    ShapeExt->SetRoundSize(TRoundSide::Horizontal, 500);
    EXPECT_EQ(R1->Round().Radius.X.Value, 500);
    EXPECT_EQ(R1->Round().Radius.Y.Value, 500);
    ShapeExt->ResetRound();
    EXPECT_EQ(R1->Round().Radius.X.Value, 0);
    EXPECT_EQ(R1->Round().Radius.Y.Value, 0);
    EXPECT_EQ(Steps(), 4);
}

TEST_F(RectExtTest, DefaultButtonsPutTheirGroupBackFromTheInitialObjects)
{
    Select({R1, Line, Text});
    ShapeExt->SetLineWidth(300);
    TextExt->SetLineWidth(300);
    ShapeExt->SetArrowKind(TArrowKind::AtEnd);
    Face->Performer().Clear();

    Select({R1, Text});
    ShapeExt->ResetGroup(TShapeResetGroup::Arrow);
    EXPECT_EQ(Steps(), 0) << "no line selected: nothing to put back, no step";
    Select({R1, Line, Text});
    ShapeExt->ResetGroup(TShapeResetGroup::Line);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(R1->Line().Width.Value, 1);
    EXPECT_EQ(static_cast<TDrawLine*>(Line)->Line().Width.Value, 1);
    EXPECT_EQ(static_cast<TDrawCharacter*>(Text)->Line().Width.Value,
              static_cast<const TDrawCharacter*>(DrawObjManager().GetInitialObject(Text->ClassType()))
                  ->Line()
                  .Width.Value)
        << "no mode filter";
    EXPECT_EQ(static_cast<TDrawLine*>(Line)->Arrow().ArrowKind, TArrowKind::AtEnd);
    ShapeExt->ResetGroup(TShapeResetGroup::Arrow);
    EXPECT_EQ(static_cast<TDrawLine*>(Line)->Arrow().ArrowKind, TArrowKind::None);
    EXPECT_EQ(Steps(), 2);
}

TEST_F(RectExtTest, BothInstancesRegisterAndAreFoundByTheirClass)
{
    EXPECT_EQ(Editor->FindExtension<TCardEdRectExt>(), TextExt) << "the text-mode one is registered first";
    EXPECT_EQ(Editor->FindExtension<TCardEdShapeExt>(), ShapeExt);
    EXPECT_EQ(ShapeExt->Mode(), TRectExtMode::Shape);
    EXPECT_THROW(Editor->addExtension(std::make_unique<TCardEdShapeExt>()), ECardEditorException);
}

// --- geometry

namespace {

struct TGeometryCase {
    const char* Why;
    int Kind;
    int32_t Amount;
    TRect Expected;
};

// A rectangle 0..2000 x 0..1000.
const TGeometryCase RectCases[] = {
    {"left edge out", 0, 300, {-300, 0, 2000, 1000}},
    {"left edge out stops at the area", 0, 60000, {-50000, 0, 2000, 1000}},
    {"top edge out", 1, 300, {0, -300, 2000, 1000}},
    {"left edge in stops at the right edge", 2, 5000, {2000, 0, 2000, 1000}},
    {"top edge in", 3, 200, {0, 200, 2000, 1000}},
    {"right edge in stops at the left edge", 4, 9000, {0, 0, 0, 1000}},
    {"bottom edge in", 5, 400, {0, 0, 2000, 600}},
    {"right edge out stops at the area", 6, 49000, {0, 0, 50000, 1000}},
    {"bottom edge out", 7, 100, {0, 0, 2000, 1100}},
    {"move left", 8, 500, {-500, 0, 1500, 1000}},
    {"move up (second form)", 13, 500, {0, -500, 2000, 500}},
    {"move right", 10, 500, {500, 0, 2500, 1000}},
    {"move down", 11, 500, {0, 500, 2000, 1500}},
    {"a move further than the width keeps the width", 10, 3000, {3000, 0, 5000, 1000}},
    {"and upwards further than the height", 9, 1500, {0, -1500, 2000, -500}},
    {"wider about the middle: half and the rest", 16, 301, {-150, 0, 2151, 1000}},
    {"taller", 17, 100, {0, -50, 2000, 1050}},
    {"narrower", 18, 301, {150, 0, 1849, 1000}},
    {"lower", 19, 100, {0, 50, 2000, 950}},
    {"width set about the middle keeps the typed width exactly", 20, 3001, {-500, 0, 2501, 1000}},
    {"height set about the middle", 21, 400, {0, 300, 2000, 700}},
    {"height set beyond the area stops at its edges", 21, 200000, {0, -50000, 2000, 50000}},
};

} // namespace

TEST_F(RectExtTest, GeometryEditsOfARectangleWithTheirLimits)
{
    for (const TGeometryCase& c : RectCases) {
        SCOPED_TRACE(c.Why);
        R1->Frame() = TCoordRect(0, 0, 2000, 1000);
        Select({R1});
        TextExt->EditSelectionGeometry(static_cast<TGeometryEdit>(c.Kind), c.Amount);
        EXPECT_EQ(R1->Frame().AsRect(), c.Expected);
        EXPECT_EQ(Steps(), 1);
        Editor->Undo();
        EXPECT_EQ(R1->Frame().AsRect(), TRect(0, 0, 2000, 1000));
        Face->Performer().Clear();
    }
    TextExt->EditSelectionGeometry(static_cast<TGeometryEdit>(22), 100);
    TextExt->EditSelectionGeometry(TGeometryEdit::LeftOut, -5);
    TextExt->EditSelectionGeometry(TGeometryEdit::LeftOut, 0);
    EXPECT_EQ(Steps(), 0) << "no edit, no step";
}

TEST_F(RectExtTest, GeometryEditsOfALineMoveItsEndsAndSizeItsExtent)
{
    auto* line = static_cast<TDrawLine*>(Line);
    const auto ends = [&] {
        return TRect(line->Ends().Start.X.Value, line->Ends().Start.Y.Value, line->Ends().End.X.Value,
                     line->Ends().End.Y.Value);
    };
    const TGeometryCase cases[] = {
        {"kind 0 moves the start left", 0, 100, {900, 500, 3000, 100}},
        {"kind 7 moves the end down", 7, 100, {1000, 500, 3000, 200}},
        {"kind 6 stops at the area", 6, 60000, {1000, 500, 50000, 100}},
        {"moving right moves both", 10, 100, {1100, 500, 3100, 100}},
        {"width sets the horizontal extent about its middle", 20, 1000, {1500, 500, 2500, 100}},
        {"height keeps the direction of the line", 21, 1000, {1000, 800, 3000, -200}},
    };
    for (const TGeometryCase& c : cases) {
        SCOPED_TRACE(c.Why);
        line->Ends().Start = TCoordPoint(1000, 500);
        line->Ends().End = TCoordPoint(3000, 100);
        Select({Line});
        ShapeExt->EditSelectionGeometry(static_cast<TGeometryEdit>(c.Kind), c.Amount);
        EXPECT_EQ(ends(), c.Expected);
        EXPECT_EQ(Steps(), 1);
        Face->Performer().Clear();
    }
}

TEST_F(RectExtTest, GroupMembersAreScaledWithTheGroupsBoxAndLockedObjectsStay)
{
    R1->Frame() = TCoordRect(0, 0, 1000, 1000);
    R2->Frame() = TCoordRect(2000, 500, 3000, 2000);
    TDrawObjList members;
    members.Add(R1);
    members.Add(R2);
    Face->GroupObjects(members);
    TDrawGroup* group = nullptr;
    for (TDrawObject* o : Face->Objects)
        if (auto* g = dynamic_cast<TDrawGroup*>(o))
            group = g;
    ASSERT_NE(group, nullptr);
    Face->Performer().Clear();
    struct TCase {
        const char* Why;
        int Kind;
        int32_t Amount;
        TRect First;
        TRect Second;
    };
    const TCase cases[] = {
        {"left edge out by 300: scaled about the right edge", 0, 300, {-300, 0, 800, 1000}, {1900, 500, 3000, 2000}},
        {"right edge in by 300: scaled about the left edge", 4, 300, {0, 0, 900, 1000}, {1800, 500, 2700, 2000}},
        {"move right keeps the sizes", 10, 250, {250, 0, 1250, 1000}, {2250, 500, 3250, 2000}},
        {"a narrower width makes the group that wide", 20, 2000, {0, 0, 667, 1000}, {1333, 500, 2000, 2000}},
        {"a larger width too", 20, 6000, {0, 0, 2000, 1000}, {4000, 500, 6000, 2000}},
        {"height", 21, 1000, {0, 0, 1000, 500}, {2000, 250, 3000, 1000}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        Select({group});
        TextExt->EditSelectionGeometry(static_cast<TGeometryEdit>(c.Kind), c.Amount);
        EXPECT_EQ(R1->Frame().AsRect(), c.First);
        EXPECT_EQ(R2->Frame().AsRect(), c.Second);
        EXPECT_EQ(Steps(), 1);
        Editor->Undo();
        Face->Performer().Clear();
    }
    group->Flags().Locked = true;
    Select({group, R3});
    TextExt->EditSelectionGeometry(TGeometryEdit::MoveRight, 100);
    EXPECT_EQ(Steps(), 0) << "a locked group and a locked rectangle stay";
    EXPECT_EQ(R1->Frame().AsRect(), TRect(0, 0, 1000, 1000));
}

TEST_F(RectExtTest, AnImageSizedOutOfItsAspectDropsTheFlagInTheSameStep)
{
    auto image = std::make_unique<TDrawIllust>();
    image->Frame() = TCoordRect(0, 0, 4000, 1000);
    auto illust = NewIllust();
    TMemoryStream s(Bmp(Pattern(40, 10), TPixelFormat::pf24bit));
    illust->LoadFromStream(s);
    image->Illust().SetIllust(illust);
    image->Illust().KeepAspect = true;
    TDrawIllust* raw = image.get();
    Face->AddObject(std::move(image));
    Face->Performer().Clear();
    Select({raw});
    ShapeExt->EditSelectionGeometry(TGeometryEdit::Width, 2000);
    EXPECT_EQ(raw->Frame().AsRect(), TRect(1000, 0, 3000, 1000));
    EXPECT_FALSE(raw->Illust().KeepAspect);
    EXPECT_EQ(Steps(), 1);
    Editor->Undo();
    EXPECT_TRUE(raw->Illust().KeepAspect);
    EXPECT_EQ(raw->Frame().AsRect(), TRect(0, 0, 4000, 1000));
}

TEST_F(RectExtTest, ARegisteredShapeReLockedTakesItsPicturesAspectInTheSameStep)
{
    auto square = NewIllust();
    TMemoryStream s(Bmp(Pattern(16, 16), TPixelFormat::pf24bit));
    square->LoadFromStream(s);
    Shape->Illust().SetIllust(square);
    Shape->Illust().KeepAspect = false;
    auto image = std::make_unique<TDrawIllust>();
    image->Frame() = TCoordRect(0, 0, 4000, 1000);
    image->Illust().SetIllust(square);
    image->Illust().KeepAspect = false;
    TDrawIllust* other = image.get();
    Face->AddObject(std::move(image));
    Face->Performer().Clear();

    Select({Shape, other, R1});
    ShapeExt->SetShapeAspectFree(false);
    EXPECT_TRUE(Shape->Illust().KeepAspect);
    EXPECT_EQ(Shape->Frame().AsRect(), TRect(1000, 3500, 3000, 5500)) << "2000 x 2000 about (2000, 4500)";
    EXPECT_FALSE(other->Illust().KeepAspect) << "only registered shapes";
    EXPECT_EQ(Steps(), 1);
    ShapeExt->SetShapeAspectFree(false);
    EXPECT_EQ(Steps(), 1) << "locked already: nothing recorded";
    Editor->Undo();
    EXPECT_FALSE(Shape->Illust().KeepAspect);
    EXPECT_EQ(Shape->Frame().AsRect(), TRect(0, 4000, 4000, 5000));

    Face->Performer().Clear();
    ShapeExt->SetShapeAspectFree(true);
    EXPECT_EQ(Steps(), 0) << "free already";
    Shape->Illust().KeepAspect = true;
    ShapeExt->SetShapeAspectFree(true);
    EXPECT_FALSE(Shape->Illust().KeepAspect);
    EXPECT_EQ(Shape->Frame().AsRect(), TRect(0, 4000, 4000, 5000)) << "freeing keeps the frame";

    Shape->Illust().SetIllust(nullptr);
    Face->Performer().Clear();
    ShapeExt->SetShapeAspectFree(false);
    EXPECT_TRUE(Shape->Illust().KeepAspect);
    EXPECT_EQ(Shape->Frame().AsRect(), TRect(0, 4000, 4000, 5000)) << "no picture: no division, the frame stays";
    EXPECT_EQ(Steps(), 1);
}
