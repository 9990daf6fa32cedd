// The editing unit: which changes reach the views, in which order, and what they leave
// behind (the printer selection, the drawing context, the paper change).

#include "document/DrawRectShape.h"
#include "document/SheetTestSupport.h"
#include "editor/EditingUnit.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// Everything that happens, in order, as one line: "A.sheet(s1) B.sheet(s1) printer(s1)".
struct TEventLog {
    std::string Text;
    // Names go by address, so an object must be entered before an event mentions it. One that is
    // not entered shows as "?", and a null pointer as "none".
    std::map<const void*, std::string> Names;

    void Add(const std::string& event) { Text += (Text.empty() ? "" : " ") + event; }
    std::string Name(const void* p) const
    {
        if (!p)
            return "none";
        const auto found = Names.find(p);
        return found == Names.end() ? "?" : found->second;
    }
};

// Print settings are made by a factory that gets no log, so the log is reached through this
// pointer. It is valid only between SetUp and TearDown.
TEventLog* g_log = nullptr;

// Every label its own face.
TSheetLayout PerLabel()
{
    TSheetLayout layout;
    layout.PerLabelDesigns = 1;
    return layout;
}

// Print settings whose stored printer selection is seen in the log.
class TLoggingPrintSettings : public TSheetPrintSettings {
public:
    void SelectStoredPrinter() override
    {
        // The sheets live on after TearDown has cleared the pointer, so it may be null here.
        if (g_log)
            g_log->Add("printer(" + g_log->Name(this) + ")");
    }
};

// Writes each notification to the log under its own name. It needs the unit only to read the
// drawing context while being destroyed.
class TLoggingListener : public I_EditingUnitListener {
public:
    TLoggingListener(std::string name, TEditingUnit* unit) : Name(std::move(name)), Unit(unit) {}

    void UnitDestroyed() override
    {
        // The context still exists while the views are told.
        g_log->Add(Name + ".destroyed(" + std::to_string(Unit->GetDrawingContext().ItemNumber) + ")");
    }
    void SheetChanged(TSheetObject* sheet) override
    {
        // Logged before OnSheet runs, so a view that leaves from inside the callback still shows
        // that it was told.
        g_log->Add(Name + ".sheet(" + g_log->Name(sheet) + ")");
        if (OnSheet)
            OnSheet();
    }
    void CardChanged(TCardObject* card) override { g_log->Add(Name + ".card(" + g_log->Name(card) + ")"); }
    void ContextChanged() override { g_log->Add(Name + ".context"); }

    std::string Name;
    TEditingUnit* Unit;
    // Empty unless a row sets it; used to change the list of listeners while the unit is going
    // through it.
    std::function<void()> OnSheet;
};

// Logs both hooks. No expected text holds "changed" or "edit", so a call to either makes the row
// fail.
class TTestUnit : public TEditingUnit {
public:
    void Changed() override { g_log->Add("changed"); }
    void EditCurrentCard() override { g_log->Add("edit"); }
};

class TFakeView : public I_EditorView {
public:
    bool Visible = false;
    bool GetVisible() const override { return Visible; }
    void SetVisible(bool visible) override { Visible = visible; }
};

// Public throughout: the rows of the event table reach into it.
class EditingUnitTest : public ::testing::Test {
public:
    void SetUp() override
    {
        g_log = &log;
        // Must be set before the first sheet is made, since the new sheets get their print
        // settings from it.
        SheetManager().PrintSettingsFactory = [] { return std::make_unique<TLoggingPrintSettings>(); };
        sheet = MakeSheet("s1");
        other = MakeSheet("s2");
        unit = std::make_unique<TTestUnit>();
        a = std::make_unique<TLoggingListener>("A", unit.get());
        b = std::make_unique<TLoggingListener>("B", unit.get());
        // A is added before B, and the expected texts rely on the views being told in that order.
        unit->AddListener(a.get());
        unit->AddListener(b.get());
    }
    void TearDown() override
    {
        // Goes first, because destroying the unit still calls both listeners and they write to the
        // log. Resetting is harmless when a row has already destroyed the unit.
        unit.reset();
        SheetManager().PrintSettingsFactory = nullptr;
        g_log = nullptr;
    }

    // Makes a sheet with a face for each of its 12 labels. The names can be entered only after
    // NewType has made the faces; they run from s1.f0 to s1.f11.
    std::unique_ptr<TSheetObject> MakeSheet(const std::string& name)
    {
        auto s = SheetManager().NewSheet();
        s->NewType(Grid12(), PerLabel());
        log.Names[s.get()] = name;
        log.Names[&s->PrintingInfo()] = name;
        for (int i = 0; i < s->FrontCards().Count(); ++i)
            log.Names[s->FrontCards().GetItem(i)] = name + ".f" + std::to_string(i);
        return s;
    }

    // Runs action on a unit prepared by before, and answers what action alone caused.
    std::string Caused(const std::function<void(EditingUnitTest&)>& before,
                       const std::function<void(EditingUnitTest&)>& action)
    {
        if (before)
            before(*this);
        // Drops what the set-up and the before step logged, so that only the action's events are
        // compared.
        log.Text.clear();
        action(*this);
        return log.Text;
    }

    TCardObject* Face(TSheetObject& s, int i) { return s.FrontCards().GetItem(i); }

    TEventLog log;
    std::unique_ptr<TSheetObject> sheet;
    std::unique_ptr<TSheetObject> other;
    // Destroyed after a and b if left to the members' order, which is why TearDown resets it while
    // they still exist.
    std::unique_ptr<TTestUnit> unit;
    std::unique_ptr<TLoggingListener> a;
    std::unique_ptr<TLoggingListener> b;
};

using Step = std::function<void(EditingUnitTest&)>;

// The two steps get the fixture itself; before may be null when the fresh state is enough. The
// text must match the whole log, so an extra event fails as well as a missing one.
struct EventRow {
    Step before;
    Step action;
    const char* caused;
    const char* why;
};

// Declared ahead because the table below names it.
void ShowS1(EditingUnitTest& t);

const EventRow kEvents[] = {
    {nullptr, [](auto& t) { t.unit->SetSheet(t.sheet.get()); }, "printer(s1) A.sheet(s1) B.sheet(s1)",
     "a new sheet selects its stored printer first, then every view hears it in order"},
    {ShowS1, [](auto& t) { t.unit->SetSheet(t.sheet.get()); }, "",
     "the current sheet again: nobody told, the printer left alone"},
    {ShowS1, [](auto& t) { t.unit->SetSheet(t.other.get()); }, "printer(s2) A.sheet(s2) B.sheet(s2)",
     "switching designs selects the other design's printer"},
    {ShowS1, [](auto& t) { t.unit->SetSheet(nullptr); }, "A.sheet(none) B.sheet(none)",
     "no sheet: no printer to select"},
    {nullptr, [](auto& t) { t.unit->SetCard(t.Face(*t.sheet, 3)); }, "A.card(s1.f3) B.card(s1.f3)", ""},
    {[](auto& t) { t.unit->SetCard(t.Face(*t.sheet, 3)); }, [](auto& t) { t.unit->SetCard(t.Face(*t.sheet, 3)); },
     "", "the current face again"},
    {[](auto& t) { t.unit->SetCard(t.Face(*t.sheet, 3)); }, [](auto& t) { t.unit->SetCard(nullptr); },
     "A.card(none) B.card(none)", ""},
    {ShowS1, [](auto& t) { t.unit->SetRecordIndex(5); }, "A.context B.context", "the merge record changes"},
    {nullptr, [](auto& t) { t.unit->SetRecordIndex(5); }, "", "no sheet: no record to show"},
    {[](auto& t) {
         // Starts on face 2, so the return to s1.f0 is a visible change. That name in the expected
         // text also shows that the first face is the same object as before, since a newly made
         // one would have no name.
         ShowS1(t);
         t.unit->SetCard(t.Face(*t.sheet, 2));
     },
     [](auto& t) { t.unit->ChangePaper(MakeGridPaper(2, 5), PerLabel()); },
     "A.sheet(none) B.sheet(none) A.card(none) B.card(none) printer(s1) A.sheet(s1) B.sheet(s1) "
     "A.card(s1.f0) B.card(s1.f0)",
     "a paper change lets go of the sheet and the face, then shows the sheet from its first face"},
    {nullptr, [](auto& t) { t.unit->ChangePaper(MakeGridPaper(2, 5), PerLabel()); }, "",
     "no sheet: nothing to re-paper"},
    {[](auto& t) { t.unit->RemoveListener(t.a.get()); }, [](auto& t) { t.unit->SetSheet(t.sheet.get()); },
     "printer(s1) B.sheet(s1)", "a view that left hears nothing"},
    {[](auto& t) { t.a->OnSheet = [&t] { t.unit->RemoveListener(t.b.get()); }; },
     [](auto& t) { t.unit->SetSheet(t.sheet.get()); }, "printer(s1) A.sheet(s1)",
     "a view dropped while another is told is not told any more"},
    {[](auto& t) { t.a->OnSheet = [&t] { t.unit->RemoveListener(t.a.get()); }; },
     [](auto& t) {
         // A leaves during the sheet event, yet B after it is still told. The second call shows
         // that A is really gone, as only B hears of the face.
         t.unit->SetSheet(t.sheet.get());
         t.unit->SetCard(t.Face(*t.sheet, 0));
     },
     "printer(s1) A.sheet(s1) B.sheet(s1) B.card(s1.f0)", "a view may leave while it is told"},
    {[](auto& t) { t.unit->SetRecordIndex(0); }, [](auto& t) { t.unit.reset(); },
     "A.destroyed(0) B.destroyed(0)", "destroying the unit tells every view once, in order"},
    {[](auto& t) {
         // The sheet has to come first, because a record index is ignored without one and the
         // context would still say 0.
         ShowS1(t);
         t.unit->SetRecordIndex(7);
     },
     [](auto& t) { t.unit.reset(); }, "A.destroyed(7) B.destroyed(7)", "... with the drawing context still there"},
};

void ShowS1(EditingUnitTest& t)
{
    t.unit->SetSheet(t.sheet.get());
}

TEST_F(EditingUnitTest, EventTable)
{
    for (const auto& row : kEvents) {
        SCOPED_TRACE(row.why);
        // Gives each row new sheets, a new unit and new listeners. The first TearDown undoes the
        // SetUp that the framework has already run.
        TearDown();
        SetUp();
        EXPECT_EQ(Caused(row.before, row.action), row.caused);
    }
}

TEST_F(EditingUnitTest, RecordIndexReachesTheContextOnlyWithASheet)
{
    // Written directly to the context, so the ignored call below can be told from one that stores
    // 9 or resets to 0.
    unit->GetDrawingContext().ItemNumber = 3;
    unit->SetRecordIndex(9);
    EXPECT_EQ(unit->GetDrawingContext().ItemNumber, 3);
    unit->SetSheet(sheet.get());
    unit->SetRecordIndex(9);
    EXPECT_EQ(unit->GetDrawingContext().ItemNumber, 9);
}

TEST_F(EditingUnitTest, PaperChangeMarksTheSheetAndLeavesNothingToUndo)
{
    sheet->Layout.DoubleSided = 1;
    // Passing no paper keeps the 12 labels and applies only the changed layout, which adds the
    // back faces.
    sheet->NewType(nullptr, sheet->Layout);
    ASSERT_EQ(sheet->BackCards().Count(), 12);
    // Clears the mark left by the preparation, so the later check can only be met by what follows.
    sheet->ClearModified();
    // Gives face 0 something to undo; otherwise the empty history at the end would prove nothing.
    Face(*sheet, 0)->AddObject(std::make_unique<TDrawRectShape>());
    ASSERT_TRUE(Face(*sheet, 0)->Performer().CanUndo());
    unit->SetSheet(sheet.get());
    // Any face but the first would do, so that the return to face 0 can be seen.
    unit->SetCard(Face(*sheet, 4));

    // A grid of 2 by 5 gives 10 faces instead of 12. The layout passed here does not set
    // DoubleSided, and the design must keep its own value.
    unit->ChangePaper(MakeGridPaper(2, 5), PerLabel());
    EXPECT_EQ(unit->GetSheet(), sheet.get());
    EXPECT_EQ(unit->GetCard(), Face(*sheet, 0)) << "the first front face";
    EXPECT_EQ(sheet->FrontCards().Count(), 10);
    EXPECT_EQ(sheet->BackCards().Count(), 10) << "a double-sided design keeps its back faces";
    EXPECT_EQ(sheet->Layout.DoubleSided, 1);
    EXPECT_TRUE(sheet->IsModified());
    for (const auto& card : sheet->FrontCards())
        EXPECT_FALSE(card->Performer().CanUndo()) << "no face can undo the paper change";
    // Only the history is emptied; the object added before the change is still on the face.
    EXPECT_EQ(Face(*sheet, 0)->Objects.Count(), 1) << "the first faces keep their designs";
}

TEST_F(EditingUnitTest, EditorVisibilityGoesToTheViewsThatAreSet)
{
    EXPECT_FALSE(unit->GetSheetEditorVisible()) << "no sheet view set: not shown, no crash";
    EXPECT_FALSE(unit->GetCardEditorVisible());
    // With no view set the two calls have nothing to reach and must simply return.
    unit->SetSheetEditorVisible(true);
    unit->SetCardEditorVisible(true);

    // A local object, so the unit only borrows it. It is gone before TearDown destroys the unit,
    // whose destructor therefore must not call it.
    TFakeView face;
    unit->SetCardEditor(&face);
    unit->SetCardEditorVisible(true);
    EXPECT_TRUE(face.Visible);
    EXPECT_TRUE(unit->GetCardEditorVisible());
    unit->SetCardEditorVisible(false);
    EXPECT_FALSE(unit->GetCardEditorVisible());
}

} // namespace
