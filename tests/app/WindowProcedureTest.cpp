// The main window's procedure: the hand-over received, the deferred open step, wheel steps
// and the window's smallest size.

#include "AppTestSupport.h"

#include "app/WindowProcedure.h"
#include "platform/ModelPath.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs a window procedure inside a test control that notes its calls and holds posted steps until
// RunPosted. A test can therefore look at the state between receiving names and opening them.
class WindowProcedureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The control takes ownership of the list, so the plain pointer is taken before the move.
        // It is valid only as long as main keeps this list.
        auto list = std::make_unique<TRecordingOpenSheetList>();
        opened = list.get();
        main.SetOpenSheetList(std::move(list));
    }

    // Asked from main at each call, because some tests replace the procedure and a kept reference
    // would then dangle.
    TWindowProcedure& Procedure() { return *main.WindowProcedure(); }
    void Receive(TCommandLineSender sender, TCommandLineNames names)
    {
        Procedure().ReceiveCommandLine({sender, std::move(names)});
    }
    // The list receives paths as model text; they are decoded here so that the tests can compare
    // them with UTF-8 literals.
    std::vector<std::string> OpenedUtf8() const
    {
        std::vector<std::string> paths;
        for (const AnsiString& path : opened->Opened)
            paths.push_back(SjisToUtf8(path));
        return paths;
    }

    TTempHome home;  // the recent files go to its settings
    TRecordedMessages messages;
    TTestMainControl main;
    TRecordingOpenSheetList* opened = nullptr;
};

TEST_F(WindowProcedureTest, NamesAreTakenAtOnceAndOpenedLaterInOrder)
{
    Receive(TCommandLineSender::SecondInstance, {"/d/b.PMD", "/d/\xE3\x83\x9A.PMD"});
    EXPECT_TRUE(opened->Opened.empty()) << "nothing opens before the posted step";
    // Two names in one hand-over make a single posted step, not one for each file.
    ASSERT_EQ(main.Posted.size(), 1u);
    EXPECT_FALSE(Procedure().ReceivedAtStartup());
    main.RunPosted();
    EXPECT_EQ(OpenedUtf8(), (std::vector<std::string>{"/d/b.PMD", "/d/ペ.PMD"}));
    EXPECT_EQ(main.Calls, (std::vector<std::string>{"restore", "front", "update", "opaque"}))
        << "a later start's names show the window, the window refreshes once and ends opaque";
}

TEST_F(WindowProcedureTest, TwoHandOversBeforeTheStepOpenEachFileOnceInOrder)
{
    Receive(TCommandLineSender::SecondInstance, {"/a.PMD"});
    Receive(TCommandLineSender::SecondInstance, {"/b.PMD", "/c.PMD"});
    // RunPosted returns the number of steps it ran. The two hand-overs keep a step each, and
    // neither opens the names of the other again.
    EXPECT_EQ(main.RunPosted(), 2);
    EXPECT_EQ(OpenedUtf8(), (std::vector<std::string>{"/a.PMD", "/b.PMD", "/c.PMD"}));
    EXPECT_EQ(main.Count("update"), 2) << "one refresh a hand-over";
}

TEST_F(WindowProcedureTest, OnlyTheOwnStartsFirstSwitchKeepsTheWindowHidden)
{
    // sender and names go in; hidden and opened are what must come out. The last row is the odd
    // one: a switch with no name after it is dropped like the first row's, yet the window is not
    // kept hidden.
    struct Row {
        TCommandLineSender sender;
        TCommandLineNames names;
        bool hidden;
        std::vector<std::string> opened;
        const char* why;
    };
    const Row rows[] = {
        {TCommandLineSender::OwnStartup, {"-hidden", "/d/a.PMD"}, true, {"/d/a.PMD"}, "a switch is no name"},
        {TCommandLineSender::OwnStartup, {"/d/a.PMD"}, false, {"/d/a.PMD"}, "an absolute path is a name"},
        {TCommandLineSender::OwnStartup, {"/d/a.PMD", "-x"}, false, {"/d/a.PMD", "-x"}, "only the first can be a switch"},
        {TCommandLineSender::OwnStartup, {"-"}, false, {"-"}, "a lone dash is a name"},
        {TCommandLineSender::OwnStartup, {"--help"}, false, {}, "a switch alone starts as without names"},
    };
    for (const Row& row : rows) {
        // A new control for each row, because StartsHidden keeps its value once a start has set
        // it, as the end of this test shows.
        TTestMainControl fresh;
        auto list = std::make_unique<TRecordingOpenSheetList>();
        TRecordingOpenSheetList* recorded = list.get();
        fresh.SetOpenSheetList(std::move(list));
        fresh.WindowProcedure()->ReceiveCommandLine({row.sender, row.names});
        EXPECT_EQ(fresh.WindowProcedure()->StartsHidden(), row.hidden) << row.why;
        fresh.RunPosted();
        std::vector<std::string> paths;
        for (const AnsiString& path : recorded->Opened)
            paths.push_back(SjisToUtf8(path));
        EXPECT_EQ(paths, row.opened) << row.why;
        EXPECT_EQ(fresh.Count("restore"), 0) << row.why << ": the own start shows the window itself";
    }
    // From here the fixture's own control is used, and it receives first its own start and then a
    // later one. The count of "restore" adds up over both, so 0 and then 1 means that only the
    // second hand-over showed the window.
    Receive(TCommandLineSender::OwnStartup, {"-hidden", "/d/b.PMD"});
    main.RunPosted();
    EXPECT_EQ(main.Count("restore"), 0);
    Receive(TCommandLineSender::SecondInstance, {"-hidden", "/d/a.PMD"});
    EXPECT_TRUE(Procedure().StartsHidden()) << "a later start does not change how this one started";
    main.RunPosted();
    EXPECT_EQ(main.Count("restore"), 1) << "but its hand-over shows the hidden window";
}

TEST_F(WindowProcedureTest, ARestoreRequestOnlyShowsTheWindow)
{
    Receive(TCommandLineSender::RestoreOnly, {});
    // Nothing is posted, since there is nothing to open: the window is restored within the call
    // itself.
    EXPECT_TRUE(main.Posted.empty());
    EXPECT_EQ(main.Calls, std::vector<std::string>{"restore"});
}

TEST_F(WindowProcedureTest, TheOwnStartWithoutNamesStartsWithoutFiles)
{
    // Stands for a user who leaves the start dialog without a document: false from
    // StartWithoutFiles makes the procedure close the program.
    struct TClosingProcedure : TWindowProcedure {
        bool StartWithoutFiles() override { return false; }
    };
    Receive(TCommandLineSender::OwnStartup, {});
    main.RunPosted();
    EXPECT_EQ(main.Count("close"), 0) << "the base starts with an empty window";
    EXPECT_EQ(main.Count("update"), 0);

    main.SetWindowProcedure(std::make_unique<TClosingProcedure>());
    Receive(TCommandLineSender::OwnStartup, {});
    main.RunPosted();
    EXPECT_EQ(main.Count("close"), 1) << "leaving the start dialog without a document ends the program";
    // The window is made opaque after the close request as well, so this step comes last on every
    // path tested here.
    EXPECT_EQ(main.Calls.back(), "opaque");

    // Cleared because Count would still find the "close" of the step before. The closing procedure
    // stays in place, so a later start that wrongly asked StartWithoutFiles would show up as a new
    // "close".
    main.Calls.clear();
    Receive(TCommandLineSender::SecondInstance, {});
    main.RunPosted();
    EXPECT_EQ(main.Count("close"), 0) << "a later start's empty list does nothing";
}

TEST_F(WindowProcedureTest, WhileADialogIsUpEveryHandOverWaitsForItWithoutAMessage)
{
    main.ModalUp = true;
    Receive(TCommandLineSender::SecondInstance, {"/d/a.PMD"});
    Receive(TCommandLineSender::SecondInstance, {"/d/b.PMD", "/d/c.PMD"});
    // The posted steps do run while the dialog is up, but they open nothing and keep their names.
    // The third hand-over then joins names that are already waiting.
    main.RunPosted();
    Receive(TCommandLineSender::SecondInstance, {"/d/d.PMD"});
    main.RunPosted();
    EXPECT_TRUE(opened->Opened.empty());
    EXPECT_TRUE(messages.Texts().empty()) << "no box a start: it would stack over the dialog and hold it";
    EXPECT_EQ(main.Count("activate modal"), 3) << "each start brings the dialog to the front";
    EXPECT_TRUE(Procedure().HasPendingCommandLine());

    // A retry made too early must leave the waiting names as they are, or the next one would have
    // nothing to open.
    Procedure().RetryPendingCommandLine();
    EXPECT_TRUE(opened->Opened.empty()) << "the dialog is still up";
    main.ModalUp = false;
    // This retry opens the files itself; no posted step is run before the check.
    Procedure().RetryPendingCommandLine();
    EXPECT_EQ(OpenedUtf8(), (std::vector<std::string>{"/d/a.PMD", "/d/b.PMD", "/d/c.PMD", "/d/d.PMD"}))
        << "every start's files, once the dialog has gone, in the order handed over";
    EXPECT_FALSE(Procedure().HasPendingCommandLine());
    // Tries both ways in which a file could be opened a second time: another retry and a posted
    // step left over.
    Procedure().RetryPendingCommandLine();
    main.RunPosted();
    EXPECT_EQ(opened->Opened.size(), 4u) << "and only once";
}

TEST_F(WindowProcedureTest, TheWindowEndsOpaqueEvenWhenOpeningFails)
{
    // The exception is thrown inside the posted step. It has to be caught there and shown as a
    // message, and the window must still be made opaque afterwards.
    opened->ThrowOnOpen = true;
    Receive(TCommandLineSender::OwnStartup, {"/d/a.PMD"});
    main.RunPosted();
    EXPECT_EQ(main.Calls.back(), "opaque");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"broken"}) << "the failure is said, not lost in the loop";
}

TEST_F(WindowProcedureTest, EveryNameTheSystemHoldsIsOpenedByItsOwnBytes)
{
    // The list mixes a plain name with ones that Shift-JIS cannot hold and one whose bytes are not
    // valid UTF-8.
    const TCommandLineNames given = {"/d/\xF0\x9F\x98\x80.PMD", "/d/ok.PMD", "/d/\xFF\xFE.PMD", "/d/案内\xE3\x80\x9C2024.PMD",
                                     "/d/jos\xC3\xA9.PMD"};
    Receive(TCommandLineSender::SecondInstance, given);
    main.RunPosted();
    TCommandLineNames reached;
    // Converted back to the system's bytes, since decoding to UTF-8 for the comparison would
    // change the name that is not UTF-8.
    for (const AnsiString& path : opened->Opened)
        reached.push_back(ModelPathToNative(path).toStdString());
    EXPECT_EQ(reached, given);
    // A plain ASCII name is the same in model text as in the system's bytes.
    EXPECT_EQ(opened->Opened[1], "/d/ok.PMD");
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(main.Count("update"), 1);
}

TEST(AbsoluteCommandLineTest, RelativeNamesBecomeAbsoluteBeforeTheyLeave)
{
    // given and folder are the sender's parameters and working folder, sent is what leaves it. A
    // relative name means something only in the sender's folder, and the receiving program may run
    // in another.
    struct Row {
        TCommandLineNames given;
        std::string folder;
        TCommandLineNames sent;
        const char* why;
    };
    // The folder is put in front as text and the path is not tidied. "/home/u/../a.PMD" keeps its
    // "..", because if /home/u is a link, shortening it to "/home/a.PMD" could name a different
    // file.
    const Row rows[] = {
        {{"a.PMD", "sub/b.PMD"}, "/home/u", {"/home/u/a.PMD", "/home/u/sub/b.PMD"}, "relative names"},
        {{"/abs/a.PMD"}, "/home/u", {"/abs/a.PMD"}, "an absolute name stays"},
        {{"../a.PMD"}, "/home/u/", {"/home/u/../a.PMD"}, "no second separator; links in the path keep their meaning"},
        {{"-hidden", "a.PMD"}, "/w", {"-hidden", "/w/a.PMD"}, "a first switch stays"},
        {{"a.PMD", "-x"}, "/w", {"/w/a.PMD", "/w/-x"}, "a later dash starts a name"},
        {{"", "a.PMD"}, "/w", {"/w/a.PMD"}, "an empty parameter is left out"},
        {{"a.PMD"}, "", {"a.PMD"}, "no working folder known"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AbsoluteCommandLine(row.given, row.folder), row.sent) << row.why;
}

TEST(AbsoluteCommandLineTest, AFirstFileWhoseNameBeginsWithADashIsAName)
{
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString();
    // Opening for writing creates the file, and its presence is what turns a first parameter with
    // a dash from a switch into a name.
    QFile lead(folder.filePath(QStringLiteral("-lead.pmd")));
    ASSERT_TRUE(lead.open(QIODevice::WriteOnly));
    EXPECT_EQ(AbsoluteCommandLine({"-lead.pmd", "b.PMD"}, path),
              (TCommandLineNames{path + "/-lead.pmd", path + "/b.PMD"}));
    EXPECT_EQ(AbsoluteCommandLine({"-hidden", "b.PMD"}, path), (TCommandLineNames{"-hidden", path + "/b.PMD"}))
        << "no such file: a switch";
}

TEST_F(WindowProcedureTest, FullWheelNotchesScrollTheCurrentEditor)
{
    // deltas are given to HandleWheel one after the other, 120 being a full notch; steps are the
    // scroll calls expected, with the opposite sign.
    struct Row {
        std::vector<int> deltas;
        std::vector<int32_t> steps;
        const char* why;
    };
    // Two movements of -100 make -200: one step is taken and -80 stays over. A third makes -180,
    // which gives the second step and leaves -60. The row 30, -30, 90 adds up to 90 and so gives
    // none.
    const Row rows[] = {
        {{-120}, {1}, "a notch towards the user scrolls down one step"},
        {{120}, {-1}, "away from the user scrolls up"},
        {{240}, {-2}, "two notches at once"},
        {{60, 60}, {-1}, "half notches add up"},
        {{30, -30, 90}, {}, "back and forth: no full notch"},
        {{-100, -100}, {1}, "the rest waits for the next movement"},
        {{-100, -100, -100}, {1, 1}, "and counts there"},
    };
    main.CardEditor.Visible = true;
    for (const Row& row : rows) {
        // A new procedure starts without a rest. Otherwise the -80 left by one row would count
        // towards the first movement of the next.
        main.SetWindowProcedure(std::make_unique<TWindowProcedure>());
        main.CardScrolled.clear();
        for (int delta : row.deltas)
            EXPECT_TRUE(Procedure().HandleWheel(delta)) << row.why;
        EXPECT_EQ(main.CardScrolled, row.steps) << row.why;
    }
    main.CardEditor.Visible = false;
    main.SheetEditor.Visible = true;
    // The 60 left over from the last row does not matter here: -180 is still one step.
    Procedure().HandleWheel(-120);
    EXPECT_EQ(main.SheetEditor.Scrolled, std::vector<int32_t>{1}) << "whole-sheet editing scrolls the sheet";
    main.SheetEditor.Visible = false;
    main.CardScrolled.clear();
    EXPECT_TRUE(Procedure().HandleWheel(-120)) << "consumed without an editor";
    EXPECT_TRUE(main.CardScrolled.empty());
}

TEST(WindowProcedureSizeTest, TheProductWindowIsAtLeast400By300)
{
    // The base procedure sets no minimum of its own; the limit belongs to the derived one.
    EXPECT_EQ(TWindowProcedure().MinimumTrackSize(), (TPoint{0, 0}));
    EXPECT_EQ(TV3WindowProcedure().MinimumTrackSize(), (TPoint{400, 300}));
}

} // namespace
