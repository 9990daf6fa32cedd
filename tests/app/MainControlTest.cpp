// The main control: its extension slots, the editor state, the forwarded commands and the
// close query.

#include "AppTestSupport.h"

#include "document/SheetTestSupport.h"
#include "foundation/Environ.h"
#include "foundation/LBLEnviron.h"
#include "foundation/StartupConstants.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Logs its attachments into a shared list.
template <class Base>
class TLoggedExtension : public Base {
public:
    // The log is held by reference, so it must outlive the extension, whose destructor still
    // writes to it.
    TLoggedExtension(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~TLoggedExtension() override { m_log.push_back(m_name + " freed"); }
    void Attach(TMainControl* owner) override
    {
        // The base does its part first and the line is logged after it. A null owner means that
        // the extension is being detached.
        Base::Attach(owner);
        m_log.push_back(m_name + (owner ? " attached" : " detached"));
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class MainControlTest : public ::testing::Test {
protected:
    // A design with a file in the test's folder, current in the main control.
    TSheetObject* OpenSheet(const std::string& name, bool modified)
    {
        // The design gets a file name, so that a Yes to saving can be carried out without asking
        // for one. Whether it is marked as modified decides if closing asks about it at all.
        std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
        sheet->NewType(Grid12(), {});
        sheet->FileName = QStringToSjis(home.Path() + QStringLiteral("/") + QString::fromStdString(name));
        if (modified)
            sheet->SetModified();
        // The plain pointer is taken before the sheet moves into the list. From then on the list
        // owns it, and the pointer is good only until the design is closed.
        TSheetObject* added = sheet.get();
        main.OpenSheetList()->AddSheet(std::move(sheet));
        return added;
    }

    TTempHome home;
    TRecordedMessages messages;
    // Declared last and so destroyed first, while the recorded messages and the temporary home are
    // still there.
    TTestMainControl main;
};

TEST_F(MainControlTest, TheConstructorInstallsTheBaseExtensions)
{
    // The control makes itself known through the global pointer and links each extension back to
    // itself, so both directions are checked here.
    EXPECT_EQ(TheMainControl, &main);
    EXPECT_NE(main.SystemState(), nullptr);
    EXPECT_NE(main.OpenSheetList(), nullptr);
    EXPECT_NE(main.MousePosition(), nullptr);
    EXPECT_NE(main.WindowProcedure(), nullptr);
    EXPECT_EQ(main.AppMessage(), nullptr) << "the drop hook comes with the main window";
    EXPECT_EQ(main.OpenSheetList()->Owner(), &main);
    EXPECT_FALSE(ProgramFolder.empty());
    // The closing slash is part of the value, so a file name can be put straight behind it.
    EXPECT_EQ(ProgramFolder.back(), '/');
    EXPECT_THROW(main.ShowAbout(), EAbstractError) << "the product's system state runs the dialogs";
}

TEST_F(MainControlTest, ASlotDetachesAndFreesTheOldExtensionBeforeTheNewOneIsAttached)
{
    // Three calls cover a slot's whole life: filling it, replacing what is in it, and emptying it
    // with a null. The order in the log matters, because the old extension must be detached while
    // it still lives, and be gone before the new one comes in.
    std::vector<std::string> log;
    main.SetSystemState(std::make_unique<TLoggedExtension<TSystemState>>(log, "first"));
    main.SetSystemState(std::make_unique<TLoggedExtension<TSystemState>>(log, "second"));
    main.SetSystemState(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first attached", "first detached", "first freed", "second attached",
                                             "second detached", "second freed"}));
    EXPECT_EQ(main.SystemState(), nullptr);

    main.SetAppMessage(std::make_unique<TAppMessage>());
    EXPECT_EQ(main.Count("accept drops"), 1) << "attaching the drop hook takes drops";
    main.ResetAppMessage();
    // Detaching the hook makes the second call, so drops are switched at both ends of its life.
    EXPECT_EQ(main.Count("accept drops"), 2);
    // An extension that was never attached has no owner to reset it through, so the call throws
    // with its own name as the message.
    TAppMessage detached;
    EXPECT_EQ(MessageOf([&] { detached.resetAppMessage(); }), "resetAppMessage");
}

TEST_F(MainControlTest, ExtensionsAreOnePerClassAndFoundByClass)
{
    struct TExtra : TMainExtension {
        RM_OBJECT_EXTENSION(TExtra)
    };
    main.AddExtension(std::make_unique<TExtra>());
    ASSERT_NE(main.FindExtension<TExtra>(), nullptr);
    EXPECT_EQ(main.FindExtension<TExtra>()->Owner(), &main);
    // A second extension of the same class is refused with an exception; otherwise a search by
    // class could not tell which of the two is meant.
    EXPECT_EQ(MessageOf([&] { main.AddExtension(std::make_unique<TExtra>()); }), "TExtensionList.addExtension");
}

TEST_F(MainControlTest, TheEditorStateFollowsWhatIsVisible)
{
    struct Row {
        bool card;
        bool sheet;
        TEditorState state;
    };
    // The card editor wins when both are visible, so the last row gives one face and not the whole
    // sheet.
    const Row rows[] = {
        {false, false, TEditorState::None},
        {true, false, TEditorState::OneFace},
        {false, true, TEditorState::WholeSheet},
        {true, true, TEditorState::OneFace},
    };
    for (const Row& row : rows) {
        main.CardEditor.Visible = row.card;
        main.SheetEditor.Visible = row.sheet;
        EXPECT_EQ(main.GetEditorState(), row.state) << row.card << row.sheet;
    }
    // Taking the editors away altogether must give the same answer as hiding them, without a null
    // pointer being followed.
    main.EditingUnit().SetCardEditor(nullptr);
    main.EditingUnit().SetSheetEditor(nullptr);
    EXPECT_EQ(main.GetEditorState(), TEditorState::None) << "no editors at all";
}

TEST_F(MainControlTest, SwitchingEditorsShowsOneAndHidesTheOther)
{
    // Without a design there is nothing to show, so the switch throws; asking for None throws even
    // with a design open.
    EXPECT_EQ(MessageOf([&] { main.SetEditorState(TEditorState::OneFace); }), "TMainControl.SetEditorState")
        << "no design";
    OpenSheet("a.PMD", false);
    EXPECT_EQ(MessageOf([&] { main.SetEditorState(TEditorState::None); }), "TMainControl.SetEditorState");
    EXPECT_TRUE(main.CardEditor.Visible) << "a new design opens on one face";

    // Opening the design has recorded calls of its own, so the list is emptied before each step
    // that is checked.
    main.Calls.clear();
    main.SetEditorState(TEditorState::OneFace);
    EXPECT_TRUE(main.Calls.empty()) << "already shown: nothing happens";
    main.EditOneFace();
    EXPECT_EQ(main.Calls, std::vector<std::string>{"update"}) << "the command still refreshes once";

    main.Calls.clear();
    main.EditWholeSheet();
    // One update belongs to the switch and the other to the command, which refreshes even when the
    // state stays the same, as seen above.
    EXPECT_EQ(main.Calls, (std::vector<std::string>{"enter sheet", "update", "update"}));
    EXPECT_FALSE(main.CardEditor.Visible);
    EXPECT_TRUE(main.SheetEditor.Visible);

    main.Calls.clear();
    main.EditingUnit().EditCurrentCard();
    EXPECT_EQ(main.Calls, (std::vector<std::string>{"enter card", "focus card", "update"}))
        << "the sheet view's request to edit the picked face";
    EXPECT_TRUE(main.CardEditor.Visible);
    EXPECT_FALSE(main.SheetEditor.Visible);
}

TEST_F(MainControlTest, TheCurrentSheetsNameIsNashiWithoutOne)
{
    EXPECT_EQ(SjisToUtf8(main.GetCurrentSheetName()), "なし");
    OpenSheet("label.PMD", false);
    // The name is shown without its folder and without its extension.
    EXPECT_EQ(SjisToUtf8(main.GetCurrentSheetName()), "label");
}

TEST_F(MainControlTest, ClosingAskedYesThenCancelKeepsTheWindowAndBothDesigns)
{
    TSheetObject* first = OpenSheet("a.PMD", true);
    TSheetObject* second = OpenSheet("b.PMD", true);
    // The answers are used in the order of the designs: a is saved, then b is cancelled. Both
    // designs stay open, so an earlier Yes must not close its design before the last question is
    // answered.
    messages.Service().Answers = {TMsgResult::Yes, TMsgResult::Cancel};
    EXPECT_FALSE(main.CloseQuery());
    EXPECT_EQ(main.OpenSheetList()->Count(), 2);
    EXPECT_FALSE(first->IsModified()) << "the first was saved";
    EXPECT_TRUE(QFileInfo::exists(home.Path() + QStringLiteral("/a.PMD")));
    EXPECT_TRUE(second->IsModified());
    // The window's placement is stored only when the close is allowed, so a cancelled one must
    // leave no trace of it.
    EXPECT_EQ(main.Count("store placement"), 0);
    ASSERT_EQ(messages.Service().Shown.size(), 2u);
    EXPECT_EQ(messages.Texts()[0], "aのデータが変更されています\r保存しますか");
    EXPECT_EQ(messages.Service().Shown[0].Buttons, TMsgButtons::YesNoCancelAll) << "two left: the five buttons";
    EXPECT_EQ(messages.Service().Shown[1].Buttons, TMsgButtons::YesNoCancel) << "the last one: three";
}

TEST_F(MainControlTest, ACancelledClipboardQuestionKeepsTheWindowWithoutDesigns)
{
    OpenSheet("a.PMD", false);
    // The copied face belongs to the design that is about to close, which makes it a pointer that
    // has to be dropped.
    main.SetCopiedFace(main.OpenSheetList()->GetCurrentSheet()->FrontCards().GetItem(0));
    int asked = 0;
    // The design is unmodified, so this is the only question that is asked. Its false refuses the
    // close, although by then the designs are already gone.
    main.QueryFlushClipboard = [&] {
        ++asked;
        return false;
    };
    EXPECT_FALSE(main.CloseQuery());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(main.OpenSheetList()->Count(), 0);
    EXPECT_EQ(main.CopiedFace(), nullptr) << "the window stays, without a face of a closed design";
    EXPECT_EQ(main.Count("no sheet"), 1) << "panels hear that no design is left";
    EXPECT_EQ(main.Count("store placement"), 0);
}

TEST_F(MainControlTest, AnAllowedCloseStoresThePlacementAndTheSettings)
{
    // The settings are a global object. The test makes its own and frees it at the end, so that
    // the next test doesn't find it.
    AppEnviron = std::make_unique<TLBLEnviron>();
    AppEnviron->MainSetting().Maximized = true;
    OpenSheet("a.PMD", true);
    // No lets the modified design close without being saved, so the close goes through.
    messages.Service().Answers = {TMsgResult::No};
    main.SetCopiedFace(main.OpenSheetList()->GetCurrentSheet()->FrontCards().GetItem(0));
    EXPECT_TRUE(main.CloseQuery());
    EXPECT_EQ(main.CopiedFace(), nullptr) << "no face of a closed design stays for pasting";
    EXPECT_EQ(main.Count("store placement"), 1);
    // A second settings object is loaded from the file, so the value can't simply come from the
    // one in memory.
    TLBLEnviron reread;
    reread.Load();
    EXPECT_TRUE(reread.MainSetting().Maximized) << "the settings were written";
    AppEnviron.reset();
}

TEST_F(MainControlTest, APaperChangeLeavesNoOldFaceOfTheDesignForPasting)
{
    // The design opened last is the current one, so the first paper change works on b.PMD while
    // the copied face belongs to a.PMD.
    TSheetObject* other = OpenSheet("a.PMD", false);
    OpenSheet("b.PMD", false);
    main.SetCopiedFace(other->FrontCards().GetItem(0));
    main.ChangePaper(MakeGridPaper(1, 2), {});
    EXPECT_EQ(main.CopiedFace(), other->FrontCards().GetItem(0)) << "another design's face stays";
    main.SetCopiedFace(main.GetCurrentSheet()->FrontCards().GetItem(0));
    // New paper replaces the faces of the current design. The copied face was one of them, so the
    // control must forget it, or a later paste would read a freed object.
    main.ChangePaper(MakeGridPaper(1, 2), {});
    EXPECT_EQ(main.CopiedFace(), nullptr);
}

} // namespace
