/*
 * Drives TPerformer, an undo history that owns its operations, and TOpeSequence, which runs
 * several operations as one. Logging operations append to the shared g_log when they are done,
 * undone, fail or are freed, so the tests compare the exact order of calls and not just the
 * counts. RunSteps replays a table on one history, while the other tests build theirs by hand to
 * look at raw pointers, sequences and a failing undo. Since g_log outlives each test and
 * destructors write to it too, it must be cleared before the calls whose log is compared.
 */
#include "foundation/Performer.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

// Every call of every operation, in order: "+A" done, "-A" undone, "*" with notify,
// "~A" freed, "!A" failed.
std::string g_log;

// Both overrides call the base first and log afterwards, so a failing operation throws only after
// the base part of Doit has run. The destructor logs as well, which makes the moment of freeing
// visible among the calls.
class TLogOp : public TObjOperation {
public:
    explicit TLogOp(std::string name, bool fails = false) : m_name(std::move(name)), m_fails(fails) {}
    ~TLogOp() override { g_log += "~" + m_name + " "; }
    void Doit(bool notify) override
    {
        TObjOperation::Doit(notify);
        if (m_fails) {
            g_log += "!" + m_name + " ";
            throw std::runtime_error("failed " + m_name);
        }
        g_log += "+" + m_name + (notify ? "*" : "") + " ";
    }
    void Undoit(bool notify) override
    {
        TObjOperation::Undoit(notify);
        g_log += "-" + m_name + (notify ? "*" : "") + " ";
    }

private:
    std::string m_name;
    bool m_fails;
};

// One step of a table: P name (perform), PF name (perform one that fails), U, R, N (nil),
// C (clear); then the expected log, position, redo count and modified flag.
struct Step {
    // Besides the actions above, "UX" and "RX" stand for an undo and a redo that must throw
    // EListError.
    const char* action;
    const char* name;
    const char* log;
    int position;
    int redo;
    bool modified;
    const char* why;
};

// One history lives through the whole table, so each row starts from the state the row before it
// left, and rows cannot be reordered or removed alone. The log is cleared before each step and so
// holds just that step's calls.
void RunSteps(const std::vector<Step>& steps)
{
    TPerformer history;
    EXPECT_FALSE(history.IsModified()) << "a new history";
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.action) + " " + s.name + ": " + s.why);
        g_log.clear();
        const std::string a = s.action;
        if (a == "P")
            history.Perform(std::make_unique<TLogOp>(s.name));
        else if (a == "PF") {
            EXPECT_THROW(history.Perform(std::make_unique<TLogOp>(s.name, true)), std::runtime_error);
        } else if (a == "U")
            history.Undo();
        else if (a == "R")
            history.Redo();
        else if (a == "N")
            history.Perform(nullptr);
        else if (a == "C")
            history.Clear();
        else if (a == "UX") {
            EXPECT_THROW(history.Undo(), EListError);
        } else if (a == "RX") {
            EXPECT_THROW(history.Redo(), EListError);
        }
        EXPECT_EQ(g_log, s.log);
        EXPECT_EQ(history.GetPosition(), s.position);
        EXPECT_EQ(history.GetRedoCount(), s.redo);
        EXPECT_EQ(history.IsModified(), s.modified);
        // CanUndo and CanRedo have no columns of their own; they must agree with the expected
        // position and redo count.
        EXPECT_EQ(history.CanUndo(), s.position > 0);
        EXPECT_EQ(history.CanRedo(), s.redo > 0);
    }
    g_log.clear();
}

TEST(Performer, DoUndoRedoTable)
{
    // Position counts the done operations and redo the undone ones kept behind them. After A and B
    // are performed and B undone they are 1 and 1; performing C then frees B and gives 2 and 0. In
    // these rows the modified flag is true exactly when the position is above 0.
    RunSteps({
        {"UX", "", "", 0, 0, false, "undo on an empty history raises"},
        {"RX", "", "", 0, 0, false, "redo on an empty history raises"},
        {"P", "A", "+A* ", 1, 0, true, "one perform modifies"},
        {"U", "", "-A* ", 0, 1, false, "undoing it is unmodified again"},
        {"R", "", "+A* ", 1, 0, true, ""},
        {"P", "B", "+B* ", 2, 0, true, ""},
        {"U", "", "-B* ", 1, 1, true, ""},
        {"N", "", "", 1, 1, true, "nil changes nothing: the redo tail stays"},
        {"P", "C", "~B +C* ", 2, 0, true, "perform frees the redo tail: A, C"},
        {"PF", "D", "!D ~D ", 2, 0, true, "a failed perform leaves no trace"},
        {"U", "", "-C* ", 1, 1, true, "undo reaches C, not the failed D"},
        {"U", "", "-A* ", 0, 2, false, ""},
        {"UX", "", "", 0, 2, false, "undo beyond the start raises"},
        {"R", "", "+A* ", 1, 1, true, "undo twice, redo once: A done, C undone"},
        {"R", "", "+C* ", 2, 0, true, ""},
        {"RX", "", "", 2, 0, true, "redo beyond the end raises"},
        {"C", "", "~C ~A ", 0, 0, false, "clear frees from the last to the first"},
    });
}

TEST(Performer, FailedPerformKeepsEarlierHistory)
{
    RunSteps({
        {"P", "A", "+A* ", 1, 0, true, ""},
        {"P", "B", "+B* ", 2, 0, true, ""},
        {"U", "", "-B* ", 1, 1, true, ""},
        {"PF", "X", "~B !X ~X ", 1, 0, true, "the redo tail goes before the new operation runs"},
        {"U", "", "-A* ", 0, 1, false, "A is the operation undone"},
    });
}

// Doit is inherited, so performing succeeds and only the undo throws, after the base Undoit has
// run.
class TFailingUndo : public TObjOperation {
public:
    void Undoit(bool notify) override
    {
        TObjOperation::Undoit(notify);
        throw std::runtime_error("undo failed");
    }
};

TEST(Performer, FailedUndoKeepsThePosition)
{
    TPerformer history;
    history.Perform(std::make_unique<TFailingUndo>());
    EXPECT_THROW(history.Undo(), std::runtime_error);
    EXPECT_EQ(history.GetPosition(), 1) << "still counted as done";
    EXPECT_EQ(history.GetRedoCount(), 0);
}

TEST(Performer, GetDoneOperation)
{
    TPerformer history;
    EXPECT_THROW(history.GetDoneOperation(0), EListError);
    auto a = std::make_unique<TLogOp>("A");
    auto b = std::make_unique<TLogOp>("B");
    // The raw pointers are taken before the moves empty a and b. They stay valid while the history
    // holds the operations, which includes B after its undo, and must not be used after Clear.
    TObjOperation* pa = a.get();
    TObjOperation* pb = b.get();
    history.Perform(std::move(a));
    history.Perform(std::move(b));
    // Index 0 is the operation done last and higher indexes go back in time, so with two done
    // operations index 2 is already out of range.
    EXPECT_EQ(history.GetDoneOperation(0), pb);
    EXPECT_EQ(history.GetDoneOperation(1), pa);
    EXPECT_THROW(history.GetDoneOperation(2), EListError);
    history.Undo();
    EXPECT_EQ(history.GetDoneOperation(0), pa) << "counted from the position, not the end";
    EXPECT_TRUE(pa->Done());
    EXPECT_FALSE(pb->Done());
    history.Clear();
    g_log.clear();
}

TEST(Performer, SequencePartsWithoutNotify)
{
    TPerformer history;
    auto seq = std::make_unique<TOpeSequence>();
    seq->Add(std::make_unique<TLogOp>("P1"));
    seq->Add(std::make_unique<TLogOp>("P2"));
    seq->Add(std::make_unique<TLogOp>("P3"));
    TOpeSequence* s = seq.get();
    g_log.clear();
    history.Perform(std::move(seq));
    // The entries lack the "*" that operations performed directly by the history get in the
    // tables: the sequence runs its parts with notify false.
    EXPECT_EQ(g_log, "+P1 +P2 +P3 ");
    EXPECT_TRUE(s->Done());
    g_log.clear();
    history.Undo();
    EXPECT_EQ(g_log, "-P3 -P2 -P1 ");
    EXPECT_FALSE(s->Done());
    g_log.clear();
    history.Clear();
    EXPECT_EQ(g_log, "~P1 ~P2 ~P3 ") << "parts freed first to last";
}

TEST(Performer, FailingPartUndoesTheDoneParts)
{
    TPerformer history;
    auto seq = std::make_unique<TOpeSequence>();
    seq->Add(std::make_unique<TLogOp>("P1"));
    seq->Add(std::make_unique<TLogOp>("P2"));
    seq->Add(std::make_unique<TLogOp>("P3", true));
    seq->Add(std::make_unique<TLogOp>("P4"));
    g_log.clear();
    EXPECT_THROW(history.Perform(std::move(seq)), std::runtime_error);
    // P3 throws, so P4 is never run, and P2 and P1 are undone in reverse order. P3 itself is not
    // undone, as it did not complete. The sequence is then freed with its four parts, and the
    // history keeps nothing of it.
    EXPECT_EQ(g_log, "+P1 +P2 !P3 -P2 -P1 ~P1 ~P2 ~P3 ~P4 ");
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_FALSE(history.IsModified());
    g_log.clear();
}

} // namespace
