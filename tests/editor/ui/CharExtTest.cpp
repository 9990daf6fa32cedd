// The face editor's text commands over a selection of two text objects and a rectangle: each
// command is one undoable step changing both texts and not the rectangle, undo restores them,
// and a command that changes nothing records nothing. Then the rules of single and multiple
// selections (font name and size), the character size's conversion from points, the group
// reset to the class's initial values, the text command and the panel state; and the panels'
// set-as-default command. Arc texts take the commands that have a meaning for them through
// their arc settings and are left alone by the others.

#include "FaceEditorFixture.h"

#include "document/character/DrawCharacter.h"
#include "document/character/DrawFanShapedChar.h"
#include "document/numbering/DrawNumbering.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEdChanges.h"
#include "editor/ui/CardEdCharExt.h"
#include "editor/ui/CardEdDefaults.h"

#include <functional>

namespace {

// Saves the object to a memory stream and returns the bytes, so two states can be compared whole
// instead of field by field. The stream and the shared list are new on each call, so nothing from
// an earlier record gets into a later one.
std::vector<uint8_t> Record(const TDrawObject& object)
{
    TMemoryStream stream;
    TRecordSharedList shared;
    object.SaveToStream(stream, shared);
    return stream.Bytes();
}

// The class defaults the commands update, put back after each test.
class TSavedDefaults {
public:
    // Finds the class's default object and keeps a clone of it as it stands now. With no default
    // object there is nothing to clone, and m_saved stays empty.
    explicit TSavedDefaults(const TDrawObjClass& cls) : m_defaults(DrawObjManager().GetDefaultObject(cls))
    {
        if (m_defaults)
            m_saved = CloneDrawObject(*m_defaults);
    }
    // Assigns the clone back into the default object itself, so the object registered for the
    // class stays the same one. The test on m_defaults covers m_saved too, because the constructor
    // fills the clone in just that case.
    ~TSavedDefaults()
    {
        if (m_defaults)
            m_defaults->Assign(*m_saved, true);
    }

private:
    // Points at the object the manager handed out. It is written to but not deleted here.
    TDrawObject* m_defaults;
    // The state to put back, owned by this guard for the length of one test.
    std::unique_ptr<TDrawObject> m_saved;
};

// Fixture with two texts on the face and the character extension installed in the editor. The
// pointers to them are borrowed: the face owns the second text and the editor owns the extension.
class CharExtTest : public FaceEditorTest {
protected:
    // Adds to the base fixture's face, so the base SetUp has to run first: Text, Face and Editor
    // are used right after it.
    void SetUp() override
    {
        FaceEditorTest::SetUp();
        // The base fixture's text object serves as the first text. The cast is unchecked and
        // relies on that object being a TDrawCharacter.
        T1 = static_cast<TDrawCharacter*>(Text);
        auto second = std::make_unique<TDrawCharacter>();
        second->Frame() = TCoordRect(3200, 2400, 4800, 3200);
        second->Text().Lines = {"DEF", "GHI"};
        // The plain pointer is taken before the move, since the unique_ptr is empty once the face
        // has the object.
        T2 = second.get();
        Face->AddObject(std::move(second));
        // Drops whatever building the face has recorded, so that a test's step count begins at 0.
        Face->Performer().Clear();
        auto ext = std::make_unique<TCardEdCharExt>();
        Ext = ext.get();
        Editor->addExtension(std::move(ext));
    }
    // Replaces the selection and adds the objects in the order given. The order matters to the
    // set-as-default test, where the object added last supplies the settings.
    void Select(std::initializer_list<TDrawObject*> objects)
    {
        Editor->ClearSelection();
        for (TDrawObject* o : objects)
            Editor->AddSelection(o);
    }

    // The commands change the class defaults as a side effect. As fixture members these guards are
    // built before SetUp and destroyed after the test body, so a bold default left by one test
    // can't reach the next.
    TSavedDefaults textDefaults{TDrawCharacter::StaticClass()};
    TSavedDefaults numberingDefaults{TDrawNumbering::StaticClass()};
    TDrawCharacter* T1 = nullptr;
    TDrawCharacter* T2 = nullptr;
    TCardEdCharExt* Ext = nullptr;
};

using TCharCheck = std::function<bool(const TDrawCharacter&)>;

// One row of the command table: a starting state, the command, and the check that each text must
// pass afterwards.
struct TCommandCase {
    // Shown through SCOPED_TRACE, so a failure inside the loop tells which row it belongs to.
    const char* name;
    // Puts both texts where the command has something to change (not an undo step).
    std::function<void(TCharProperty&)> before;
    // Is run twice in a row on the same selection, so it has to set a fixed value. A toggle would
    // record a second step and fail.
    std::function<void(TCardEdCharExt&)> command;
    // Is applied to both texts, and reads the object itself, so a row can check margins and lines
    // as well as character settings.
    TCharCheck after;
};

// A row must change something in both texts, starting from the initial character settings at 10
// points. Where the initial value is already the target, as with left alignment, `before` moves it
// away first. The frame rows show how two flags encode three modes: free has both clear, fixed has
// FixedFrame alone, and auto size has both set.
const TCommandCase CommandCases[] = {
    {"AlignLeft", [](TCharProperty& p) { p.CharShift = csRight; }, [](TCardEdCharExt& e) { e.AlignLeft(); },
     [](const TDrawCharacter& t) { return t.Char().CharShift == csLeft; }},
    {"AlignCenter", {}, [](TCardEdCharExt& e) { e.AlignCenter(); },
     [](const TDrawCharacter& t) { return t.Char().CharShift == csCenter; }},
    {"AlignRight", {}, [](TCardEdCharExt& e) { e.AlignRight(); },
     [](const TDrawCharacter& t) { return t.Char().CharShift == csRight; }},
    {"AlignDistribute", {}, [](TCardEdCharExt& e) { e.AlignDistribute(); },
     [](const TDrawCharacter& t) { return t.Char().CharShift == csInterval; }},
    {"SetCharInterval", {}, [](TCardEdCharExt& e) { e.SetCharInterval(150); },
     [](const TDrawCharacter& t) { return t.Char().CharInterval.Value == 150; }},
    {"SetLineInterval", {}, [](TCardEdCharExt& e) { e.SetLineInterval(-50); },
     [](const TDrawCharacter& t) { return t.Char().LineInterval.Value == -50; }},
    {"SetCharSize width", {}, [](TCardEdCharExt& e) { e.SetCharSize(0, 300); },
     [](const TDrawCharacter& t) {
         // Setting one side turns the point size into a fixed size. Lengths are in hundredths of a
         // millimetre, so 10 points are 10 × 2540 / 72 = 352.8, rounded to 353, which becomes the
         // height. FontSize 0 then marks that the size is no longer given in points.
         return t.Char().CharWidth.Value == 300 && t.Char().CharHeight.Value == 353 && t.Char().FontSize == 0;
     }},
    {"SetForceRatio", {}, [](TCardEdCharExt& e) { e.SetForceRatio(true); },
     [](const TDrawCharacter& t) { return t.Char().ForceRatio; }},
    {"SetWrapMode", {}, [](TCardEdCharExt& e) { e.SetWrapMode(true); },
     [](const TDrawCharacter& t) { return t.Char().WrapMode; }},
    {"SetNoWrapMode unchecked wraps", {}, [](TCardEdCharExt& e) { e.SetNoWrapMode(false); },
     [](const TDrawCharacter& t) { return t.Char().WrapMode; }},
    {"SetNoWrapMode checked", [](TCharProperty& p) { p.WrapMode = true; },
     [](TCardEdCharExt& e) { e.SetNoWrapMode(true); }, [](const TDrawCharacter& t) { return !t.Char().WrapMode; }},
    {"SetRotation tag 3", {}, [](TCardEdCharExt& e) { e.SetRotation(3); },
     [](const TDrawCharacter& t) { return t.Char().Rotation == 3; }},
    {"VAlignTop", [](TCharProperty& p) { p.CharVShift = csBottom; }, [](TCardEdCharExt& e) { e.VAlignTop(); },
     [](const TDrawCharacter& t) { return t.Char().CharVShift == csTop; }},
    {"VAlignMiddle", {}, [](TCardEdCharExt& e) { e.VAlignMiddle(); },
     [](const TDrawCharacter& t) { return t.Char().CharVShift == csMiddle; }},
    {"VAlignBottom", {}, [](TCardEdCharExt& e) { e.VAlignBottom(); },
     [](const TDrawCharacter& t) { return t.Char().CharVShift == csBottom; }},
    {"SetBold", {}, [](TCardEdCharExt& e) { e.SetBold(true); },
     [](const TDrawCharacter& t) { return t.Char().Bold; }},
    {"SetItalic", {}, [](TCardEdCharExt& e) { e.SetItalic(true); },
     [](const TDrawCharacter& t) { return t.Char().Italic; }},
    {"SetUnderline", {}, [](TCardEdCharExt& e) { e.SetUnderline(true); },
     [](const TDrawCharacter& t) { return t.Char().Underline; }},
    {"SetFreeFrame from auto size",
     [](TCharProperty& p) { p.FixedFrame = p.FixedFrameAutoSize = true; },
     [](TCardEdCharExt& e) { e.SetFreeFrame(true); },
     [](const TDrawCharacter& t) { return !t.Char().FixedFrame && !t.Char().FixedFrameAutoSize; }},
    {"SetFixedFrame from auto size", [](TCharProperty& p) { p.FixedFrame = p.FixedFrameAutoSize = true; },
     [](TCardEdCharExt& e) { e.SetFixedFrame(true); },
     [](const TDrawCharacter& t) { return t.Char().FixedFrame && !t.Char().FixedFrameAutoSize; }},
    {"SetFixedFrameAutoSize", {}, [](TCardEdCharExt& e) { e.SetFixedFrameAutoSize(true); },
     [](const TDrawCharacter& t) { return t.Char().FixedFrame && t.Char().FixedFrameAutoSize; }},
    {"SetFontName", {}, [](TCardEdCharExt& e) { e.SetFontName("IPAGothic"); },
     [](const TDrawCharacter& t) { return t.Char().FontName == "IPAGothic"; }},
    {"SetFontSize", [](TCharProperty& p) { p.FontSize = 10; }, [](TCardEdCharExt& e) { e.SetFontSize(24); },
     [](const TDrawCharacter& t) { return t.Char().FontSize == 24; }},
    {"SetVertical", {}, [](TCardEdCharExt& e) { e.SetVertical(true); },
     [](const TDrawCharacter& t) { return t.Char().Vertical; }},
    {"SetHorizontal", [](TCharProperty& p) { p.Vertical = true; }, [](TCardEdCharExt& e) { e.SetHorizontal(true); },
     [](const TDrawCharacter& t) { return !t.Char().Vertical; }},
    {"SetMargin top", {}, [](TCardEdCharExt& e) { e.SetMargin(1, 250); },
     [](const TDrawCharacter& t) { return t.Margin().GetMargin(TMarginProperty::Top).Value == 250; }},
    {"SetMargin right", {}, [](TCardEdCharExt& e) { e.SetMargin(2, 120); },
     [](const TDrawCharacter& t) { return t.Margin().GetMargin(TMarginProperty::Right).Value == 120; }},
    {"SetAutoReduction", {}, [](TCardEdCharExt& e) { e.SetAutoReduction(true); },
     [](const TDrawCharacter& t) { return t.Char().AutoReduction; }},
    {"SetVertInHorz", {}, [](TCardEdCharExt& e) { e.SetVertInHorz(true); },
     [](const TDrawCharacter& t) { return t.Char().VertInHorz; }},
    {"SetText", {}, [](TCardEdCharExt& e) { e.SetText({"X", "Y"}); },
     [](const TDrawCharacter& t) { return t.Text().Lines == TStrings{"X", "Y"}; }},
    {"SetFontColor", {}, [](TCardEdCharExt& e) { e.SetFontColor(0x0000FF); },
     [](const TDrawCharacter& t) { return t.Char().FontColor == 0x0000FF; }},
    {"ResetGroup font", [](TCharProperty& p) { p.Bold = p.Vertical = true, p.FontSize = 30; },
     [](TCardEdCharExt& e) { e.ResetGroup(0); },
     [](const TDrawCharacter& t) { return !t.Char().Bold && !t.Char().Vertical && t.Char().FontSize == 10; }},
    {"ResetGroup layout", [](TCharProperty& p) { p.CharShift = csRight, p.LineInterval.Value = 80; },
     [](TCardEdCharExt& e) { e.ResetGroup(1); },
     [](const TDrawCharacter& t) { return t.Char().CharShift == csLeft && t.Char().LineInterval.Value == 0; }},
    {"ResetGroup rotation", [](TCharProperty& p) { p.Rotation = 2; }, [](TCardEdCharExt& e) { e.ResetGroup(2); },
     [](const TDrawCharacter& t) { return t.Char().Rotation == 0; }},
    {"ResetGroup fitting", [](TCharProperty& p) { p.WrapMode = p.VertInHorz = true; },
     [](TCardEdCharExt& e) { e.ResetGroup(3); },
     [](const TDrawCharacter& t) { return !t.Char().WrapMode && !t.Char().VertInHorz; }},
};

// Runs each row through do, repeat and undo. The rectangle sits between the two texts in the
// selection, so a command has to pass over it and go on to the second text.
TEST_F(CharExtTest, EveryCommandIsOneUndoStepOverBothTexts)
{
    // The editor finds the installed extension by its type, and it is the same instance that the
    // fixture holds.
    EXPECT_EQ(Editor->FindExtension<TCardEdCharExt>(), Ext);
    for (const TCommandCase& c : CommandCases) {
        SCOPED_TRACE(c.name);
        // Resets the character settings directly, which records no step. Margins and lines are not
        // reset here; they come back through the Undo at the end of the row that changed them.
        for (TDrawCharacter* t : {T1, T2}) {
            t->Char().Assign(TCharProperty());
            t->Char().FontSize = 10;
            // Many rows leave `before` empty, and calling an empty std::function would throw.
            if (c.before)
                c.before(t->Char());
        }
        // The records are taken after `before` has run, because undo has to return to that
        // prepared state and not to the initial one.
        const std::vector<uint8_t> first = Record(*T1), second = Record(*T2), rectangle = Record(*R1);
        Select({T1, R1, T2});
        c.command(*Ext);
        // Two texts change but one step is counted, so a single Undo is enough to take both back.
        EXPECT_EQ(Steps(), 1);
        EXPECT_TRUE(c.after(*T1));
        EXPECT_TRUE(c.after(*T2));
        EXPECT_EQ(Record(*R1), rectangle);
        // The same command again finds both texts at the target value and must leave the count at
        // 1.
        c.command(*Ext);
        EXPECT_EQ(Steps(), 1) << "nothing left to change, nothing recorded";
        // One Undo must restore both texts byte for byte, which also catches a command that
        // changes a setting its row doesn't check.
        Editor->Undo();
        EXPECT_EQ(Record(*T1), first);
        EXPECT_EQ(Record(*T2), second);
        // Empties the history, so the next row can expect a count of exactly 1 again.
        Face->Performer().Clear();
    }
}

// Covers two ways of having no text to work on: a selection of rectangles and an empty selection.
// The history isn't cleared between rows, so a step recorded by one row would also fail the rows
// after it.
TEST_F(CharExtTest, NothingIsRecordedWithoutATextSelected)
{
    for (const TCommandCase& c : CommandCases) {
        SCOPED_TRACE(c.name);
        Select({R1, R2});
        c.command(*Ext);
        EXPECT_EQ(Steps(), 0);
        Editor->ClearSelection();
        c.command(*Ext);
        EXPECT_EQ(Steps(), 0);
    }
}

// Calls the conversion step directly on a loose property, without selection or undo, to pin down
// its arithmetic. Tag 0 sets the width and tag 1 the height. A text sized in points first gets a
// width and height from that size, and then the given side replaces one of them.
TEST_F(CharExtTest, CharacterSizeLeavesPoints)
{
    // At 10 points the old size is 353 high and 353 / 2 = 176 wide, so a new height of 500 gives
    // 176 by 500. At 12 points the height is 12 × 2540 / 72 = 423. With point size 0 nothing is
    // converted and the other side keeps its value.
    const struct {
        const char* why;
        int32_t fontSize;
        // 0 for the width and 1 for the height. The last row passes 2, which must leave even the
        // point size alone.
        int tag;
        int32_t value;
        int32_t width, height, sizeAfter;
    } cases[] = {
        {"height 5 mm on 10 pt: the width half the old size", 10, 1, 500, 176, 500, 0},
        {"width 3 mm on 10 pt: the height the old size", 10, 0, 300, 300, 353, 0},
        {"12 pt width: 423 high", 12, 0, 200, 200, 423, 0},
        {"no point size: only the side given", 0, 1, 700, 111, 700, 0},
        {"another tag changes nothing", 10, 2, 700, 111, 222, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TCharProperty p;
        p.FontSize = c.fontSize;
        // 111 and 222 match no converted size in the table, so a side that still holds one of them
        // was not written.
        p.CharWidth.Value = 111;
        p.CharHeight.Value = 222;
        Ext->SetCharSizeStep(p, c.tag, c.value);
        EXPECT_EQ(p.CharWidth.Value, c.width);
        EXPECT_EQ(p.CharHeight.Value, c.height);
        EXPECT_EQ(p.FontSize, c.sizeAfter);
    }
}

// With several objects selected, the font size passes over texts fitted to their frame and the
// font name passes over locked ones. With one object selected, being fitted no longer stops the
// size.
TEST_F(CharExtTest, FontSizeOfSeveralSkipsFittedTextsAndNameSkipsLockedOnes)
{
    // Written straight into the object, so it is not a step. FixedFrame is what makes the text
    // count as fitted.
    T1->Char().FixedFrame = true;
    Select({T1, T2, R1});
    Ext->SetFontSize(20);
    EXPECT_EQ(T1->Char().FontSize, 10) << "fitted to its frame";
    EXPECT_EQ(T2->Char().FontSize, 20);
    EXPECT_EQ(Steps(), 1);
    // T1 still has 10 points, but a skipped text doesn't count as something left to change, so no
    // step is added.
    Ext->SetFontSize(20);
    EXPECT_EQ(Steps(), 1);

    // The lock is also set directly, so the next count of 2 comes from the font name alone.
    T1->Flags().Locked = true;
    Ext->SetFontName("IPAMincho");
    EXPECT_NE(T1->Char().FontName, "IPAMincho") << "locked";
    EXPECT_EQ(T2->Char().FontName, "IPAMincho");
    EXPECT_EQ(Steps(), 2);
    Editor->Undo();
    EXPECT_NE(T2->Char().FontName, "IPAMincho");

    // One object alone: changed even when fitted; the same value records nothing.
    Select({T1});
    Ext->SetFontSize(30);
    EXPECT_EQ(T1->Char().FontSize, 30);
    // Taken as a baseline, since the history has been through an Undo by now. The three calls that
    // follow must add nothing: the same size, the same name, and a name for a rectangle.
    const int steps = Steps();
    Ext->SetFontSize(30);
    Ext->SetFontName(T1->Char().FontName);
    EXPECT_EQ(Steps(), steps);
    Select({R1});
    Ext->SetFontName("IPAMincho");
    EXPECT_EQ(Steps(), steps) << "no character settings";
}

// A command on a selected text also updates the class's default object, and a text created
// afterwards starts from it. This is the side effect that the fixture's saved defaults take back.
TEST_F(CharExtTest, ChangesBecomeTheClassDefaults)
{
    Select({T1});
    Ext->SetBold(true);
    EXPECT_TRUE(CreateDrawObjectOf<TDrawCharacter>()->Char().Bold) << "a new text starts with the settings last used";
}

// Resets the rotation group over a numbering object and a text together. Both go to 0 in one step,
// and one Undo gives each its own old value back, 1 and 3.
TEST_F(CharExtTest, ResetGroupTakesEachClassesInitialValues)
{
    auto numbering = std::make_unique<TDrawNumbering>();
    numbering->Frame() = TCoordRect(800, 3300, 2400, 4000);
    numbering->Char().Rotation = 1;
    TDrawNumbering* n = numbering.get();
    Face->AddObject(std::move(numbering));
    // Drops the history from adding the numbering object, so the reset is counted as step 1.
    Face->Performer().Clear();
    T1->Char().Rotation = 3;
    Select({n, T1});
    Ext->ResetGroup(2);
    EXPECT_EQ(n->Char().Rotation, 0);
    EXPECT_EQ(T1->Char().Rotation, 0);
    EXPECT_EQ(Steps(), 1);
    // The groups in use here are 0 to 3. A number outside them changes nothing and records
    // nothing.
    Ext->ResetGroup(7);
    EXPECT_EQ(Steps(), 1) << "another group changes nothing";
    Editor->Undo();
    EXPECT_EQ(n->Char().Rotation, 1);
    EXPECT_EQ(T1->Char().Rotation, 3);
}

// Reports whether the text command's flag is up while its step runs, and can fail.
class TWatchedCharExt : public TCardEdCharExt {
    RM_CARD_ED_EXTENSION(TWatchedCharExt)
public:
    bool FlagSeen = false;
    bool Fail = false;
    // Runs inside SetText, once per text. It notes the flag first and then either throws, before
    // the text has been touched, or lets the base class do the work.
    void SetTextStep(TStrListProperty& p, const TStrings& lines) override
    {
        // Must be read before the possible throw, since SetText has lowered the flag again by the
        // time the caller regains control.
        FlagSeen = SettingText();
        if (Fail)
            throw Exception("refused");
        TCardEdCharExt::SetTextStep(p, lines);
    }
};

// Builds its own view instead of using the fixture, because the editor needs the watched extension
// in place of the plain one. The sheet is declared before the view and so outlives it, which
// matters because the view works on the sheet's card.
TEST(CharExtTextFlag, UpWhileTheTextIsSetAndDownAfterAnError)
{
    auto sheet = MakeFaceDesign();
    TCardObject* face = sheet->FrontCards().GetItem(0);
    auto text = std::make_unique<TDrawCharacter>();
    TDrawCharacter* t = text.get();
    face->AddObject(std::move(text));
    TFaceEditorView view(face);
    ASSERT_TRUE(view.Show());
    auto owned = std::make_unique<TWatchedCharExt>();
    // Kept to read the results, since the editor owns the extension after the move.
    TWatchedCharExt* ext = owned.get();
    view.Editor->addExtension(std::move(owned));
    view.Editor->AddSelection(t);
    ext->SetText({"A"});
    EXPECT_TRUE(ext->FlagSeen);
    EXPECT_FALSE(ext->SettingText());
    EXPECT_EQ(t->Text().Lines, TStrings{"A"});
    // The exception has to reach the caller, and the flag must be down all the same. A flag left
    // up would make later changes look as if they came from the text command.
    ext->Fail = true;
    EXPECT_THROW(ext->SetText({"B"}), Exception);
    EXPECT_FALSE(ext->SettingText());
}

// Goes from nothing selected through one text to several. The Valid flags say which parts of the
// state apply, and a false return means that there is no state to show at all.
TEST_F(CharExtTest, PanelState)
{
    TCharPanelState state;
    Editor->ClearSelection();
    EXPECT_FALSE(Ext->GetPanelState(state)) << "nothing selected";
    Select({R1});
    EXPECT_FALSE(Ext->GetPanelState(state)) << "no character settings";

    // Prepares a fitted text with two settings that differ from the initial ones, so that the
    // values read back must come from this object.
    T1->Char().FixedFrame = true;
    T1->Char().CharShift = csRight;
    T1->Char().Italic = true;
    Select({T1});
    ASSERT_TRUE(Ext->GetPanelState(state));
    EXPECT_TRUE(state.Single);
    EXPECT_TRUE(state.FixedFrame);
    EXPECT_TRUE(state.FontNameValid);
    // A text fitted to its frame offers neither a font size nor a vertical alignment, while name,
    // alignment and styles still apply.
    EXPECT_FALSE(state.FontSizeValid) << "fitted to its frame";
    EXPECT_FALSE(state.VAlignValid);
    EXPECT_TRUE(state.AlignValid);
    EXPECT_EQ(state.CharShift, csRight);
    EXPECT_TRUE(state.StylesValid);
    EXPECT_TRUE(state.Italic);
    // Locking the one selected text takes the whole state away, not just single parts of it.
    T1->Flags().Locked = true;
    EXPECT_FALSE(Ext->GetPanelState(state)) << "locked";
    T1->Flags().Locked = false;

    // The first text is fitted and has size 40, so the second text's 14 is the size reported in
    // both rows. When the names differ, the name stays valid but neither text's name is given.
    const struct {
        const char* why;
        const char* secondName;
        int32_t secondSize;
        const char* name;
        int32_t size;
    } cases[] = {
        {"same name; the fitted text's size does not count", "IPAGothic", 14, "IPAGothic", 14},
        {"names differ", "IPAMincho", 14, "", 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        T1->Char().FontName = "IPAGothic";
        T1->Char().FontSize = 40;
        T2->Char().FontName = c.secondName;
        T2->Char().FontSize = c.secondSize;
        // The rectangle between the texts must not disturb the comparison of names and sizes.
        Select({T1, R1, T2});
        ASSERT_TRUE(Ext->GetPanelState(state));
        EXPECT_FALSE(state.Single);
        // With several objects, alignment, vertical alignment and styles are not offered; font
        // name and size are what remains.
        EXPECT_FALSE(state.AlignValid || state.VAlignValid || state.StylesValid);
        EXPECT_TRUE(state.FontNameValid);
        EXPECT_EQ(state.FontName, c.name);
        EXPECT_TRUE(state.FontSizeValid);
        EXPECT_EQ(state.FontSize, c.size);
    }
    // Once the first text is no longer fitted, its 40 counts against the second text's 14, and the
    // difference is reported as size 0.
    T1->Char().FixedFrame = false;
    ASSERT_TRUE(Ext->GetPanelState(state));
    EXPECT_EQ(state.FontSize, 0) << "sizes differ";
    // With both texts fitted there is no size left to compare, so the field becomes invalid. That
    // is a different answer from the 0 for differing sizes.
    T1->Char().FixedFrame = true;
    T2->Char().FixedFrame = true;
    ASSERT_TRUE(Ext->GetPanelState(state));
    EXPECT_FALSE(state.FontSizeValid) << "every text fitted";
}

// Adds an arc text to the two texts. An arc text carries two sets of settings: its own arc
// settings, which the commands change, and ordinary character settings, which it does not use.
class CharExtArcTest : public CharExtTest {
protected:
    void SetUp() override
    {
        CharExtTest::SetUp();
        auto arc = std::make_unique<TDrawFanShapedChar>();
        arc->Frame() = TCoordRect(800, 800, 2400, 2400);
        arc->Text().Lines = {"ARC"};
        A = arc.get();
        Face->AddObject(std::move(arc));
        // Clears the history once more, because the arc text was added after the base SetUp had
        // cleared it.
        Face->Performer().Clear();
    }
    // The settings in effect for the arc text. A->Char() is the unused set, and the tests compare
    // the two to see which one was touched.
    TFanShapedCharProperty& Arc() { return A->FanShapedChar(); }

    TDrawFanShapedChar* A = nullptr;
};

using TArcCheck = std::function<bool(const TFanShapedCharProperty&)>;

// One row for arc texts. It needs no `before`, since the test gives the arc and the text beside it
// the same starting state for each row.
struct TArcCommandCase {
    const char* name;
    // Runs on a text and the arc together, so it must have an effect on an ordinary text too.
    std::function<void(TCardEdCharExt&)> command;
    TArcCheck after;
};

const TArcCommandCase ArcCommandCases[] = {
    {"AlignLeft", [](TCardEdCharExt& e) { e.AlignLeft(); },
     [](const TFanShapedCharProperty& p) { return p.CharShift == csLeft; }},
    {"AlignRight", [](TCardEdCharExt& e) { e.AlignRight(); },
     [](const TFanShapedCharProperty& p) { return p.CharShift == csRight; }},
    {"AlignDistribute", [](TCardEdCharExt& e) { e.AlignDistribute(); },
     [](const TFanShapedCharProperty& p) { return p.CharShift == csInterval; }},
    {"SetCharInterval", [](TCardEdCharExt& e) { e.SetCharInterval(150); },
     [](const TFanShapedCharProperty& p) { return p.CharInterval.Value == 150; }},
    {"SetLineInterval", [](TCardEdCharExt& e) { e.SetLineInterval(-50); },
     [](const TFanShapedCharProperty& p) { return p.LineInterval.Value == -50; }},
    {"SetCharSize width keeps the point size", [](TCardEdCharExt& e) { e.SetCharSize(0, 300); },
     [](const TFanShapedCharProperty& p) {
         // An arc keeps its point size and stores just the side given, leaving the other at 0. The
         // same call on an ordinary text at 10 points would give 300 by 353 and clear the point
         // size.
         return p.CharWidth.Value == 300 && p.CharHeight.Value == 0 && p.FontSize == 10;
     }},
    {"SetCharSize height keeps the point size", [](TCardEdCharExt& e) { e.SetCharSize(1, 450); },
     [](const TFanShapedCharProperty& p) {
         return p.CharWidth.Value == 0 && p.CharHeight.Value == 450 && p.FontSize == 10;
     }},
    {"SetBold", [](TCardEdCharExt& e) { e.SetBold(true); }, [](const TFanShapedCharProperty& p) { return p.Bold; }},
    {"SetItalic", [](TCardEdCharExt& e) { e.SetItalic(true); },
     [](const TFanShapedCharProperty& p) { return p.Italic; }},
    {"SetFontName", [](TCardEdCharExt& e) { e.SetFontName("IPAGothic"); },
     [](const TFanShapedCharProperty& p) { return p.FontName == "IPAGothic"; }},
    {"SetFontSize", [](TCardEdCharExt& e) { e.SetFontSize(24); },
     [](const TFanShapedCharProperty& p) { return p.FontSize == 24; }},
    {"SetFontColor", [](TCardEdCharExt& e) { e.SetFontColor(0x0000FF); },
     [](const TFanShapedCharProperty& p) { return p.FontColor == 0x0000FF; }},
};

// Selects an ordinary text, the arc and a rectangle, and expects one step that changes the arc's
// own settings and the text's character settings together.
TEST_F(CharExtArcTest, ArcTextTakesItsCommandsThroughItsArcSettingsInOneStep)
{
    for (const TArcCommandCase& c : ArcCommandCases) {
        SCOPED_TRACE(c.name);
        Arc().Assign(TFanShapedCharProperty());
        T1->Char().Assign(TCharProperty());
        // Centred is a start from which the left, right and distribute rows each change the text.
        // From the initial left alignment, the AlignLeft row would leave it as it was.
        T1->Char().CharShift = csCenter;
        T1->Char().FontSize = 10;
        const std::vector<uint8_t> arc = Record(*A), text = Record(*T1);
        // A separate copy of the unused settings, so a command that wrote to both sets would be
        // noticed even though the arc itself looks right.
        const std::unique_ptr<TCharProperty> unusedChar = CopyOfProperty(A->Char());
        Select({T1, A, R1});
        c.command(*Ext);
        EXPECT_EQ(Steps(), 1);
        EXPECT_TRUE(c.after(Arc()));
        EXPECT_TRUE(SameProperty(A->Char(), *unusedChar)) << "the unused character settings stay";
        EXPECT_NE(Record(*T1), text) << "the text changes in the same step";
        c.command(*Ext);
        EXPECT_EQ(Steps(), 1) << "nothing left to change, nothing recorded";
        Editor->Undo();
        EXPECT_EQ(Record(*A), arc);
        EXPECT_EQ(Record(*T1), text);
        Face->Performer().Clear();
    }
}

// Runs the commands one after another on the arc alone and checks once at the end, because a
// single recorded step or changed byte is already a failure.
TEST_F(CharExtArcTest, CommandsWithoutAnArcFormLeaveArcTextAlone)
{
    const std::function<void(TCardEdCharExt&)> commands[] = {
        [](TCardEdCharExt& e) { e.SetUnderline(true); },    [](TCardEdCharExt& e) { e.SetVertical(true); },
        [](TCardEdCharExt& e) { e.VAlignBottom(); },        [](TCardEdCharExt& e) { e.SetRotation(2); },
        [](TCardEdCharExt& e) { e.SetFixedFrame(true); },   [](TCardEdCharExt& e) { e.SetWrapMode(true); },
        [](TCardEdCharExt& e) { e.SetMargin(0, 300); },     [](TCardEdCharExt& e) { e.SetText({"X"}); },
        [](TCardEdCharExt& e) { e.SetAutoReduction(true); },
    };
    // A value in the unused settings that SetRotation(2) would replace if it took the arc for an
    // ordinary text.
    A->Char().Rotation = 1;
    const std::vector<uint8_t> arc = Record(*A);
    Select({A});
    for (const auto& command : commands)
        command(*Ext);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Record(*A), arc);
    // On an ordinary text, ResetGroup(0) brings the size back to 10. The 30 that remains shows
    // that the reset passes over the arc.
    A->Char().FontSize = 30;
    Ext->ResetGroup(0);
    EXPECT_EQ(A->Char().FontSize, 30) << "the group reset is for text frames";
    EXPECT_EQ(Steps(), 0);
}

// Both T1 and the arc have FixedFrame set in their character settings, but it has a meaning just
// for T1. So the size goes to the arc and T2, and T1 keeps 10.
TEST_F(CharExtArcTest, FontSizeOfSeveralCountsArcTextAsNotFitted)
{
    T1->Char().FixedFrame = true;
    A->Char().FixedFrame = true; // unused by arc text
    Select({T1, A, T2});
    Ext->SetFontSize(20);
    EXPECT_EQ(Arc().FontSize, 20);
    EXPECT_EQ(T2->Char().FontSize, 20);
    EXPECT_EQ(T1->Char().FontSize, 10);
    EXPECT_EQ(Steps(), 1);
    // The lock applies to arc texts as it does to others: the name passes over the arc and reaches
    // T2.
    A->Flags().Locked = true;
    Ext->SetFontName("IPAMincho");
    EXPECT_NE(Arc().FontName, "IPAMincho") << "locked";
    EXPECT_EQ(T2->Char().FontName, "IPAMincho");
    EXPECT_EQ(Steps(), 2);
    // Two steps are taken back, the name and then the size, which returns the arc to its initial
    // 10 points.
    Editor->Undo();
    Editor->Undo();
    EXPECT_EQ(Arc().FontSize, 10);
}

// Gives the two sets of settings different values, so a state read from the wrong set shows up in
// the name, size, frame or underline.
TEST_F(CharExtArcTest, PanelStateReadsTheArcSettings)
{
    Arc().FontName = "IPAMincho";
    Arc().FontSize = 18;
    Arc().CharShift = csRight;
    Arc().Bold = true;
    A->Char().FontName = "IPAGothic";
    A->Char().FontSize = 40;
    A->Char().FixedFrame = true;
    A->Char().Underline = true;
    TCharPanelState state;
    Select({A});
    ASSERT_TRUE(Ext->GetPanelState(state));
    EXPECT_TRUE(state.Single);
    // The unused settings say fitted, but the arc reports a free frame, and for that reason its
    // font size is valid too.
    EXPECT_FALSE(state.FixedFrame);
    EXPECT_EQ(state.FontName, "IPAMincho");
    EXPECT_TRUE(state.FontSizeValid);
    EXPECT_EQ(state.FontSize, 18);
    EXPECT_EQ(state.CharShift, csRight);
    EXPECT_FALSE(state.VAlignValid) << "no vertical alignment on an arc";
    EXPECT_TRUE(state.Bold);
    EXPECT_FALSE(state.Underline);

    T1->Char().FontName = "IPAMincho";
    T1->Char().FontSize = 18;
    // The text is compared by its character settings and the arc by its arc settings. Both hold
    // the same name and 18 points, so the shared values are shown, although the arc's unused set
    // says 40.
    Select({T1, A});
    ASSERT_TRUE(Ext->GetPanelState(state));
    EXPECT_EQ(state.FontName, "IPAMincho");
    EXPECT_EQ(state.FontSize, 18);
}

// Selects T2 first and T1 last, so T1 is the newest. Its settings are taken whole: italic and the
// left margin carry over, and T2's bold is not mixed in.
TEST_F(CharExtTest, SetAsDefaultGivesNewObjectsTheNewestSelectedObjectsSettings)
{
    Editor->ClearSelection();
    // With nothing selected there are no settings to take, and the function reports that by
    // returning false.
    EXPECT_FALSE(SetSelectionAsClassDefault(*Editor));
    T1->Char().Italic = true;
    T1->Margin().GetMargin(TMarginProperty::Left).Value = 300;
    T2->Char().Bold = true;
    Select({T2, T1});
    ASSERT_TRUE(SetSelectionAsClassDefault(*Editor));
    auto made = CreateDrawObjectOf<TDrawCharacter>();
    EXPECT_TRUE(made->Char().Italic);
    EXPECT_FALSE(made->Char().Bold);
    EXPECT_EQ(made->Margin().GetMargin(TMarginProperty::Left).Value, 300);
    EXPECT_TRUE(made->Text().Lines.empty()) << "the text is never a default";
    EXPECT_EQ(Steps(), 0) << "no change to the design";
}

} // namespace
