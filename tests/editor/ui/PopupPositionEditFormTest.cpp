// The position pop-up over a face editor: what it shows of the selection in mm, which
// geometry edit a typed value becomes (one undoable step), and when it stays disabled.

#include "FaceEditorFixture.h"

#include "document/DrawGroup.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEdRectExt.h"
#include "editor/ui/PopupPositionEditForm.h"
#include "foundation/ui/FracSpinEdit.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

class PopupPositionEditFormTest : public FaceEditorTest {
protected:
    void SetUp() override
    {
        FaceEditorTest::SetUp();
        Editor->addExtension(std::make_unique<TCardEdRectExt>(TRectExtMode::Text));
        Form = std::make_unique<TPopupPositionEditForm>(*Editor, View->Window.get());
    }
    void TearDown() override
    {
        Form.reset();
        FaceEditorTest::TearDown();
    }
    void Select(std::initializer_list<TDrawObject*> objects)
    {
        Editor->ClearSelection();
        for (TDrawObject* o : objects)
            Editor->AddSelection(o);
        Form->UpdateFromSelection();
    }
    // The six edits' texts: left, top, right, bottom, width, height.
    std::string Shown() const
    {
        std::string s;
        for (TPositionEdge e : {TPositionEdge::Left, TPositionEdge::Top, TPositionEdge::Right, TPositionEdge::Bottom})
            s += Form->PositionEdit(e)->Edit()->text().toStdString() + " ";
        s += Form->SizeEdit(TSizeSide::Width)->Edit()->text().toStdString() + " ";
        return s + Form->SizeEdit(TSizeSide::Height)->Edit()->text().toStdString();
    }
    static void Type(TFracSpinEdit* edit, const char* text)
    {
        edit->Edit()->setText(QString::fromLatin1(text));
        edit->ApplyText();
    }
    bool AllEnabled(bool enabled) const
    {
        for (TPositionEdge e : {TPositionEdge::Left, TPositionEdge::Top, TPositionEdge::Right, TPositionEdge::Bottom})
            if (Form->PositionEdit(e)->Enabled() != enabled)
                return false;
        return Form->SizeEdit(TSizeSide::Width)->Enabled() == enabled &&
               Form->SizeEdit(TSizeSide::Height)->Enabled() == enabled &&
               Form->TopLeftGroup()->isEnabled() == enabled && Form->BottomRightGroup()->isEnabled() == enabled;
    }

    std::unique_ptr<TPopupPositionEditForm> Form;
};

TEST_F(PopupPositionEditFormTest, ShowsTheBoxOfTheSelectionInMillimetres)
{
    Select({R1});
    EXPECT_EQ(Shown(), "8.00 8.00 24.00 16.00 16.00 8.00");
    EXPECT_TRUE(AllEnabled(true));
    EXPECT_EQ(Form->TopLeftGroup()->title(), QStringLiteral("左上位置"));
    EXPECT_EQ(Form->BottomRightGroup()->title(), QStringLiteral("右下位置"));
    EXPECT_EQ(Form->PositionEdit(TPositionEdge::Left)->MaxValue(), 2400) << "left stops at the right edge";
    EXPECT_EQ(Form->PositionEdit(TPositionEdge::Top)->MaxValue(), 1600);
    EXPECT_EQ(Form->PositionEdit(TPositionEdge::Right)->MinValue(), 800);
    EXPECT_EQ(Form->PositionEdit(TPositionEdge::Bottom)->MinValue(), 800);

    Select({R1, R2});
    EXPECT_EQ(Shown(), "32.00 8.00 48.00 24.00 16.00 16.00") << "the one selected last wins";

    Select({Line});
    EXPECT_EQ(Shown(), "56.00 24.00 72.00 32.00 16.00 8.00");
    EXPECT_EQ(Form->TopLeftGroup()->title(), QStringLiteral("開始位置"));
    EXPECT_EQ(Form->BottomRightGroup()->title(), QStringLiteral("終了位置"));
    EXPECT_EQ(Form->PositionEdit(TPositionEdge::Left)->MaxValue(), 50000) << "a start may lie right of the end";
    EXPECT_EQ(Form->PositionEdit(TPositionEdge::Right)->MinValue(), -50000);

    Select({Line, R1});
    EXPECT_EQ(Shown(), "8.00 8.00 24.00 16.00 16.00 8.00");
    EXPECT_TRUE(Form->ShowsLine()) << "a line among them keeps the line titles";
}

struct TTypedCase {
    const char* Why;
    bool Size;
    int Tag;
    const char* Typed;
    TRect Expected;
};

// R1 is 800, 800, 2400, 1600.
const TTypedCase TypedCases[] = {
    {"left 5.00 mm smaller moves the left edge out by 500", false, 0, "3.00", {300, 800, 2400, 1600}},
    {"left larger moves it in", false, 0, "10.50", {1050, 800, 2400, 1600}},
    {"left beyond the right edge stops there", false, 0, "30.00", {2400, 800, 2400, 1600}},
    {"top smaller", false, 1, "7.00", {800, 700, 2400, 1600}},
    {"top larger", false, 1, "9.00", {800, 900, 2400, 1600}},
    {"right smaller moves it in", false, 2, "20.00", {800, 800, 2000, 1600}},
    {"right larger moves it out", false, 2, "25.00", {800, 800, 2500, 1600}},
    {"bottom smaller", false, 3, "15.00", {800, 800, 2400, 1500}},
    {"bottom larger", false, 3, "20.00", {800, 800, 2400, 2000}},
    {"width set about the middle", true, 0, "20.00", {600, 800, 2600, 1600}},
    {"height set about the middle", true, 1, "4.00", {800, 1000, 2400, 1400}},
};

} // namespace

TEST_F(PopupPositionEditFormTest, ATypedValueIsOneUndoableGeometryEdit)
{
    for (const TTypedCase& c : TypedCases) {
        SCOPED_TRACE(c.Why);
        Select({R1});
        TFracSpinEdit* edit = c.Size ? Form->SizeEdit(static_cast<TSizeSide>(c.Tag))
                                     : Form->PositionEdit(static_cast<TPositionEdge>(c.Tag));
        Type(edit, c.Typed);
        EXPECT_EQ(R1->Frame().AsRect(), c.Expected);
        EXPECT_EQ(Steps(), 1);
        EXPECT_EQ(Form->ShownBox(), c.Expected) << "the pop-up shows the new state";
        Editor->Undo();
        EXPECT_EQ(R1->Frame().AsRect(), TRect(800, 800, 2400, 1600));
        Face->Performer().Clear();
    }
    Select({R1});
    Type(Form->PositionEdit(TPositionEdge::Left), "8.00");
    EXPECT_EQ(Steps(), 0) << "the same value changes nothing";
}

TEST_F(PopupPositionEditFormTest, AlineEndTypedPastTheOtherEnd)
{
    auto* line = static_cast<TDrawLine*>(Line);
    Select({Line});
    Type(Form->PositionEdit(TPositionEdge::Left), "80.00");
    EXPECT_EQ(line->Ends().Start.X.Value, 8000);
    EXPECT_EQ(line->Ends().End.X.Value, 7200);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(PopupPositionEditFormTest, NothingOrALockedObjectSelectedDisablesEverything)
{
    Select({});
    EXPECT_TRUE(AllEnabled(false));
    EXPECT_EQ(Shown(), "0.00 0.00 0.00 0.00 0.00 0.00");
    Select({R1, R3});
    EXPECT_TRUE(AllEnabled(false));
    EXPECT_EQ(Shown(), "8.00 8.00 24.00 16.00 16.00 8.00") << "the unlocked object's box";
    Select({R3});
    EXPECT_EQ(Shown(), "0.00 0.00 0.00 0.00 0.00 0.00");
    Select({R1});
    EXPECT_TRUE(AllEnabled(true));
}

TEST_F(PopupPositionEditFormTest, LockedObjectsAreUntouchedByATypedValue)
{
    Select({R1});
    Editor->AddSelection(R3); // typed before the pop-up heard of the locked one
    Type(Form->SizeEdit(TSizeSide::Width), "20.00");
    EXPECT_EQ(R1->Frame().AsRect(), TRect(600, 800, 2600, 1600));
    EXPECT_EQ(R3->Frame().AsRect(), TRect(5600, 800, 7200, 1600));
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(AllEnabled(false)) << "and the refresh after it disables the edits";
}

TEST_F(PopupPositionEditFormTest, AGroupShowsItsBox)
{
    TDrawObjList members;
    members.Add(R1);
    members.Add(R2);
    Face->GroupObjects(members);
    TDrawObject* group = nullptr;
    for (TDrawObject* o : Face->Objects)
        if (dynamic_cast<TDrawGroup*>(o))
            group = o;
    ASSERT_NE(group, nullptr);
    Select({group});
    EXPECT_EQ(Shown(), "8.00 8.00 48.00 24.00 40.00 16.00");
}

TEST_F(PopupPositionEditFormTest, ShownByTheButtonAndHiddenByClose)
{
    QWidget* host = View->Window.get();
    QWidget side(host);
    side.setGeometry(400, 10, 150, 300);
    QPushButton button(&side);
    button.setGeometry(10, 200, 80, 24);
    Select({R1});
    Form->ShowBy(side, button);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->geometry(), QRect(400 - TPopupPositionEditForm::FormWidth - 3,
                                      10 + 224 - TPopupPositionEditForm::FormHeight + 8,
                                      TPopupPositionEditForm::FormWidth, TPopupPositionEditForm::FormHeight));
    Form->CloseButton()->click();
    EXPECT_FALSE(Form->isVisible());
}
