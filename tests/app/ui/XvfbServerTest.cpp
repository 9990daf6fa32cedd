// The X server of the whole-program sessions: it takes clients as soon as it names its
// display, and its end is seen at once instead of after a session's time.

#include "support/XvfbSupport.h"

#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <xcb/xcb.h>

namespace {

TEST(XvfbServer, TakesAClientAsSoonAsItNamesItsDisplay)
{
    const TXvfbServer server;
    ASSERT_FALSE(server.Display().isEmpty()) << "Xvfb comes with scripts/setup.sh; its own messages are above";
    EXPECT_TRUE(server.Running());
    xcb_connection_t* connection = xcb_connect(server.Display().toLatin1().constData(), nullptr);
    EXPECT_EQ(xcb_connection_has_error(connection), 0);
    xcb_disconnect(connection);
}

TEST(XvfbServer, ItsEndIsSeenAtOnce)
{
    const TXvfbServer server;
    ASSERT_FALSE(server.Display().isEmpty());
    const auto pid = static_cast<pid_t>(server.ProcessId());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    const QDeadlineTimer deadline(5000);
    while (server.Running() && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_FALSE(server.Running());
    EXPECT_TRUE(server.State().contains(QStringLiteral("ended"))) << server.State().toStdString();
}

} // namespace
