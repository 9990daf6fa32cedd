// Merge arc text: its record beside the arc text's on one face, each label's value on the
// arc, and what it shows and prints without one.

#include "MergeFieldsTestSupport.h"
#include "document/CardObject.h"
#include "document/DocumentTestClasses.h"
#include "document/DrawingContext.h"
#include "document/ObjectElements.h"
#include "mergedata/PutinContext.h"
#include "mergefields/DrawPutinFanShapedChar.h"
#include "support/CollectingCanvas.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using TRecords = std::vector<TRecordsBinding::TRecord>;

// The frame's numbers matter to the print test, which works out the element's box from them.
// Ownership goes to the caller, who may release the object into a face.
std::unique_ptr<TDrawPutinFanShapedChar> MergeArc(const AnsiString& field)
{
    auto object = CreateDrawObjectOf<TDrawPutinFanShapedChar>();
    object->Frame() = TCoordRect(1000, 500, 5000, 4500);
    object->Putin().FieldName = field;
    return object;
}

// Draws one label and returns the canvas with the elements it collected. A null binding leaves the
// context without merge data; recording true stands for printing and false for the screen.
std::unique_ptr<TCollectingCanvas> Printed(TDrawPutinFanShapedChar& object, TPutinInfo* binding, int32_t label,
                                           bool recording)
{
    auto canvas = std::make_unique<TCollectingCanvas>(recording);
    TDrawingContext context;
    if (binding)
        UsePutinContext(context, binding);
    // The label number picks the record, counted from 0: label 1 prints the second.
    context.ItemNumber = label;
    object.PrintOn(*canvas, FloatPoint(10, 20), context);
    return canvas;
}

TEST(DrawPutinFanShapedChar, RegisteredUnderItsIdAndTakesTextFields)
{
    const TDrawObjClass& cls = TDrawPutinFanShapedChar::StaticClass();
    EXPECT_EQ(DrawObjManager().IndexOfClass(cls), 14);
    EXPECT_EQ(SjisToUtf8(DrawObjManager().GetDisplayName(cls)), "差込扇状文字");
    const auto object = MergeArc("A");
    EXPECT_EQ(object->Putin().AcceptedCategories, 126);
    std::vector<std::string> names;
    for (const TObjProperty* p : object->PublishedProperties())
        names.push_back(p->ClassName());
    EXPECT_EQ(names, (std::vector<std::string>{"TFlagProperty", "TRectProperty", "TLineProperty", "TFillProperty",
                                               "TRoundProperty", "TMarginProperty", "TCharProperty",
                                               "TFanShapedCharProperty", "TPutinProperty"}));
}

TEST(DrawPutinFanShapedChar, AFaceWithBothArcKindsReopensByteForByte)
{
    TFixedCardOwner owner;
    owner.Geometry.Width = 10000;
    owner.Geometry.Height = 6000;
    TCardObject face(&owner);
    auto arc = CreateDrawObjectOf<TDrawFanShapedChar>();
    arc->Text().Lines = {Sjis("扇の文字"), "ABC"};
    arc->FanShapedChar().BaseAngle = 2700;
    arc->FanShapedChar().Reverse = true;
    // The face takes a raw pointer, so the object is released to it; the end of the test deletes
    // what was added.
    face.Objects.Add(arc.release());
    auto field = MergeArc(Sjis("氏名"));
    field->FanShapedChar().CharShift = csInterval;
    face.Objects.Add(field.release());
    auto macro = MergeArc("");
    macro->Putin().Macro = true;
    macro->Putin().MacroLines = {"[name]"};
    face.Objects.Add(macro.release());
    // Each save and load gets its own empty shared list, so that nothing noted during one pass
    // carries into the next.
    TRecordSharedList shared;
    const Bytes bytes = Written([&](TStream& s) { face.SaveToStream(s, shared); });
    TCardObject reopened(&owner);
    TMemoryStream in(bytes);
    TRecordSharedList readShared;
    reopened.LoadFromStream(in, readShared);
    ASSERT_EQ(reopened.Objects.Count(), 3);
    ASSERT_NE(dynamic_cast<TDrawFanShapedChar*>(reopened.Objects[0]), nullptr);
    auto* back = dynamic_cast<TDrawPutinFanShapedChar*>(reopened.Objects[1]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Putin().FieldName, Sjis("氏名"));
    EXPECT_EQ(back->FanShapedChar().CharShift, csInterval);
    TRecordSharedList againShared;
    // Saving the reopened face and comparing with the first bytes catches stored values that
    // loading drops or alters, beyond the few checked by hand above.
    EXPECT_EQ(ToHex(Written([&](TStream& s) { reopened.SaveToStream(s, againShared); })), ToHex(bytes));
    // The list must be cleared after the deletes, or the face would be left holding dangling
    // pointers.
    for (TDrawObject* o : face.Objects)
        delete o;
    face.Objects.Clear();
}

TEST(DrawPutinFanShapedChar, EachLabelPrintsItsValueOnTheArcWithoutReverse)
{
    TRecordsBinding binding(TRecords{{{"A", "one"}}, {{"A", "two"}}, {{"A", "three"}}});
    auto object = MergeArc("A");
    // Both values are set on the object, but only the angle of 900 may reach the drawn element.
    object->FanShapedChar().Reverse = true;
    object->FanShapedChar().BaseAngle = 900;
    const char* const expected[] = {"one", "two", "three"};
    for (int32_t label = 0; label < 3; ++label) {
        SCOPED_TRACE(label);
        const auto canvas = Printed(*object, &binding, label, true);
        const auto* element = canvas->Find<TDrawFanShapedCharElement>();
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->Drawing().Lines, TStrings{expected[label]});
        EXPECT_EQ(element->Drawing().BaseAngle, 900);
        EXPECT_FALSE(element->Drawing().Reverse) << "merge arc text is never drawn reversed";
        // The frame is divided by 100 and moved by the offset (10, 20): left 1000 / 100 + 10 = 20,
        // top 500 / 100 + 20 = 25, right 50 + 10 = 60, bottom 45 + 20 = 65.
        EXPECT_EQ(element->Box, FloatRect(20, 25, 60, 65));
    }
}

struct TNoValueCase {
    const char* Why;
    bool Binding;
    int32_t Label;
    bool Macro;
    const char* Field;
    const char* Shown;
};

TEST(DrawPutinFanShapedChar, WithoutValueTheFieldNameOnScreenAndNothingInPrint)
{
    TRecordsBinding binding(TRecords{{{"A", "one"}}});
    // The binding has one record with one field, so label 1 lies past its end and field B is not
    // found. A field object then shows its own field name, while the macro, which has none, shows
    // a fixed text.
    const TNoValueCase cases[] = {
        {"no binding", false, 0, false, "氏名", "氏名"},
        {"past the last record", true, 1, false, "A", "A"},
        {"no such field", true, 0, false, "B", "B"},
        {"a macro without binding", false, 0, true, "", "マクロ定義"},
    };
    for (const TNoValueCase& c : cases) {
        SCOPED_TRACE(c.Why);
        auto object = MergeArc(Sjis(c.Field));
        object->Putin().Macro = c.Macro;
        object->Putin().MacroLines = {"[A]"};
        TPutinInfo* source = c.Binding ? &binding : nullptr;
        // The same object is drawn twice, so the canvas kind alone decides between the message and
        // nothing.
        const auto screen = Printed(*object, source, c.Label, false);
        const auto* invalid = screen->Find<TInvalidElement>();
        ASSERT_NE(invalid, nullptr);
        EXPECT_EQ(SjisToUtf8(invalid->Message), c.Shown);
        EXPECT_EQ(screen->Find<TDrawFanShapedCharElement>(), nullptr);
        const auto print = Printed(*object, source, c.Label, true);
        EXPECT_EQ(print->Find<TInvalidElement>(), nullptr);
        EXPECT_EQ(print->Find<TDrawFanShapedCharElement>(), nullptr);
    }
}

} // namespace
