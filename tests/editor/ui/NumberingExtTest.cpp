// The face editor's numbering commands: the panel's settings reach every selected numbering
// object in one undoable step, each keeping its full-width flag; an object reads back into
// the panel's settings.

#include "FaceEditorFixture.h"

#include "document/numbering/DrawNumbering.h"
#include "document/numbering/Numbering.h"
#include "editor/ui/CardEdNumberingExt.h"

namespace {

class NumberingExtTest : public FaceEditorTest {
protected:
    void SetUp() override
    {
        FaceEditorTest::SetUp();
        // The two objects start with the same format and differ in the full-width flag, so a test
        // can tell whether a command copied that flag from one to the other.
        Half = AddNumbering(TCoordRect(500, 500, 2500, 1500), "000", false);
        Full = AddNumbering(TCoordRect(3000, 500, 5000, 1500), "000", true);
        // Empties the step list after the set-up, so Steps() counts from zero in each test.
        Face->Performer().Clear();
        auto ext = std::make_unique<TCardEdNumberingExt>();
        // The plain pointer is taken before the move, because the editor owns the extension
        // afterwards.
        Ext = ext.get();
        Editor->addExtension(std::move(ext));
    }

    TDrawNumbering* Half = nullptr;
    TDrawNumbering* Full = nullptr;
    TCardEdNumberingExt* Ext = nullptr;
};

TEST_F(NumberingExtTest, ApplyingIsOneStepAndKeepsEachFullWidthFlag)
{
    EXPECT_EQ(Editor->FindExtension<TCardEdNumberingExt>(), Ext);
    // R1 is no numbering object. Placed between the two that are, it shows that the command passes
    // over it and still reaches Full.
    SelectOnly({Half, R1, Full});
    Ext->ApplyToSelection({Sjis("\"No.\"#,##0"), 10, 5});
    EXPECT_EQ(Steps(), 1);
    for (TDrawNumbering* object : {Half, Full}) {
        EXPECT_EQ(object->Numbering().Format, "\"No.\"#,##0");
        EXPECT_EQ(object->Numbering().InitialValue, 10);
        EXPECT_EQ(object->Numbering().Step, 5);
    }
    EXPECT_FALSE(Half->Numbering().FullWidth);
    EXPECT_TRUE(Full->Numbering().FullWidth);
    EXPECT_TRUE(Face->IsModified());

    Ext->ApplyToSelection({Sjis("\"No.\"#,##0"), 10, 5});
    EXPECT_EQ(Steps(), 1) << "the same values again record nothing";
    SelectOnly({R1, Text});
    Ext->ApplyToSelection({"0", 1, 1});
    EXPECT_EQ(Steps(), 1) << "no numbering object selected";

    // One Undo has to restore both objects, since their changes were recorded as a single step.
    Editor->Undo();
    EXPECT_EQ(Half->Numbering().Format, "000");
    EXPECT_EQ(Full->Numbering().Step, 1);
    EXPECT_TRUE(Full->Numbering().FullWidth);
}

TEST_F(NumberingExtTest, DecodesAnObjectsSettings)
{
    // Digits counts the digit places and leaves out the separator: 00,000 gives 5. The shifted
    // date matches no preset, so it comes back as a Number with preset -1 and no digit places.
    const struct {
        const char* why;
        const char* format; // UTF-8
        TNumberingFormatKind kind;
        int preset;
        int digits;
    } cases[] = {
        {"a preset date", "yyyy\"年\"m\"月\"d\"日\"", TNumberingFormatKind::Date, 5, 1},
        {"the last preset", "m\"-\"mmm\"-\"yy\"(\"ddd\")\" h:n AM/PM", TNumberingFormatKind::Date, 31, 1},
        {"a number with texts", "\"No.\"00,000\"番\"", TNumberingFormatKind::Number, -1, 5},
        {"a shifted date is no preset", "yyyy/mm/dd +D:1", TNumberingFormatKind::Number, -1, 0},
    };
    Full->Numbering().InitialValue = 7;
    Full->Numbering().Step = -2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The object holds its format in Shift-JIS while the table is written in UTF-8, hence the
        // conversion before decoding.
        Full->Numbering().Format = Sjis(c.format);
        const TDecodedNumbering decoded = TCardEdNumberingExt::DecodeFormat(*Full);
        EXPECT_EQ(decoded.Format.Kind, c.kind);
        EXPECT_EQ(decoded.Format.PresetIndex, c.preset);
        EXPECT_EQ(decoded.Format.Number.Digits, c.digits);
        EXPECT_EQ(decoded.InitialValue, 7);
        EXPECT_EQ(decoded.Step, -2);
        EXPECT_TRUE(decoded.FullWidth);
    }
}

} // namespace
