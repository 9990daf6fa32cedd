// Writes deferred to the idle program: one per key and burst, in order, a failure kept to
// itself, and none lost when the application quits.

#include "platform/DeferredWrites.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(DeferredWrites, ABurstUnderOneKeyIsWrittenOnceWithItsLastValue)
{
    std::vector<std::string> written;
    // The lambda holds value by copy because the loop variable is gone when the write runs;
    // written is held by reference and must outlive processEvents.
    for (const char* value : {"1", "2", "3"})
        DeferWrite("settings", [&written, value] { written.push_back(value); });
    DeferWrite("recent", [&written] { written.push_back("recent"); });
    EXPECT_TRUE(written.empty()) << "nothing is written before the program is idle";
    EXPECT_TRUE(HasDeferredWrites());
    QCoreApplication::processEvents();
    EXPECT_EQ(written, (std::vector<std::string>{"3", "recent"}));
    EXPECT_FALSE(HasDeferredWrites());
}

TEST(DeferredWrites, AFailedWriteLeavesTheOthersDone)
{
    bool after = false;
    DeferWrite("broken", [] { throw std::runtime_error("disk full"); });
    DeferWrite("fine", [&after] { after = true; });
    // The exception thrown by the first write has to be caught where the writes are run, or it
    // would leave the event loop and the second write would be skipped.
    EXPECT_NO_THROW(QCoreApplication::processEvents());
    EXPECT_TRUE(after);
}

TEST(DeferredWrites, AWriteDeferredJustBeforeQuittingIsDoneByTheTimeTheLoopEnds)
{
    bool written = false;
    // The zero timer fires once exec runs, so the write is deferred inside the loop and the exit
    // request follows at once, with no idle turn promised in between.
    QTimer::singleShot(0, [&written] {
        DeferWrite("last", [&written] { written = true; });
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    EXPECT_TRUE(written);
}

} // namespace
