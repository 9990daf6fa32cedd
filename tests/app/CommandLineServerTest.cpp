// The running instance's socket: good frames are taken and answered, crafted ones dropped.

#include "AppTestSupport.h"

#include "app/CommandLineServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A plain client socket, so a test can send any bytes at all.
class TRawClient {
public:
    // The constructor can't report a failure through ASSERT, so the result of connect is kept and
    // the tests ask Connected() where it matters.
    explicit TRawClient(const QString& path) : m_fd(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        // At most sizeof sun_path - 1 bytes are copied into the zeroed address, so the path always
        // keeps its terminating null.
        std::memcpy(address.sun_path, native.constData(), std::min<size_t>(native.size(), sizeof address.sun_path - 1));
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~TRawClient() { close(m_fd); }
    TRawClient(const TRawClient&) = delete;
    TRawClient& operator=(const TRawClient&) = delete;

    bool Connected() const { return m_connected; }
    // ASSERT_EQ returns from Send alone when the write is short; the calling test goes on after
    // it.
    void Send(const std::string& bytes) const { ASSERT_EQ(write(m_fd, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // The answer byte, or -1 once the server has closed without one.
    int Answer() const
    {
        char byte = 0;
        // The read blocks until a byte comes or the server closes. The server works in the test's
        // own event loop, so events must have been processed before this is called.
        return read(m_fd, &byte, 1) == 1 ? byte : -1;
    }

private:
    int m_fd;
    bool m_connected = false;
};

// Builds the 16 bytes before a frame's names: four magic bytes, then version, sender and count,
// each with its lowest byte first. A count of 3 becomes 03 00 00 00, and 0x7FFFFFFF becomes FF FF
// FF 7F. The count is taken as given and need not match what follows, which is what the crafted
// frames use.
std::string Header(const char* magic, uint32_t version, uint32_t sender, uint32_t count)
{
    std::string frame(magic, 4);
    for (uint32_t word : {version, sender, count})
        for (int i = 0; i < 4; ++i)
            frame.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
    return frame;
}

// The server listens in the test's own thread and puts what it takes into received, so a test has
// to process events before it can see a result.
class CommandLineServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        socketPath = home.Runtime() + QStringLiteral("/test.sock");
        ASSERT_TRUE(server.Listen(socketPath)) << server.ErrorString().toStdString();
    }

    TTempHome home;
    QString socketPath;
    std::vector<TCommandLineMessage> received;
    // Declared after received, so the server is destroyed first and its handler can't reach a list
    // that is already gone.
    TCommandLineServer server{[this](const TCommandLineMessage& m) { received.push_back(m); }};
};

TEST_F(CommandLineServerTest, AStartHandsItsNamesOverAndIsAnswered)
{
    TCommandLineMessage message;
    // The second name holds the raw bytes 95 5C, the latter also being the ASCII backslash.
    // Comparing the names later shows that such bytes pass through unchanged.
    message.Names = {"/home/u/a.PMD", "/home/u/\x95\x5C.PMD"};
    bool handed = false;
    // The sender has its own thread because this one must process the server's events meanwhile.
    // handed is read only after the join, so the two threads don't race for it.
    std::thread start([&] { handed = SendCommandLine(socketPath, message); });
    ASSERT_TRUE(ProcessEventsUntil([&] { return !received.empty(); }));
    start.join();
    EXPECT_TRUE(handed);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Names, message.Names);
    EXPECT_EQ(received[0].Sender, TCommandLineSender::SecondInstance);
    EXPECT_EQ(server.DroppedCount(), 0);
}

TEST_F(CommandLineServerTest, CraftedFramesAreDroppedWithoutAnAnswer)
{
    struct Row {
        std::string bytes;
        const char* why;
    };
    // The count is the number of bytes after the header: the good frame below has 3 for "a" and
    // two nulls. The first row has 2 bytes but no null, and the last announces 3 and sends 4.
    // Strings with nulls inside need an explicit length, or they would end at the first null.
    const Row rows[] = {
        {Header("RMP3", 1, 0, 2) + "ab", "no terminator"},
        {Header("RMP3", 1, 0, 0x7FFFFFFF), "oversized: refused before anything is read or kept"},
        {Header("RMP3", 1, 0, 0), "an empty block"},
        {Header("XXXX", 1, 0, 1) + std::string(1, '\0'), "not a hand-over at all"},
        {Header("RMP3", 1, 1, 1) + std::string(1, '\0'), "the own start's data word from outside"},
        {Header("RMP3", 1, 0, 3) + std::string("a\0\0x", 4), "bytes after the frame"},
    };
    // The server's count runs on over all rows, so the expected value grows by one with each frame
    // instead of starting again.
    int dropped = 0;
    for (const Row& row : rows) {
        TRawClient client(socketPath);
        ASSERT_TRUE(client.Connected()) << row.why;
        client.Send(row.bytes);
        ++dropped;
        EXPECT_TRUE(ProcessEventsUntil([&] { return server.DroppedCount() == dropped; })) << row.why;
        // Asked only after the drop was counted: the read would otherwise wait for a server that
        // gets no events from this thread.
        EXPECT_EQ(client.Answer(), -1) << row.why;
    }
    EXPECT_TRUE(received.empty());

    TRawClient good(socketPath);
    good.Send(Header("RMP3", 1, 0, 3) + std::string("a\0\0", 3));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !received.empty(); })) << "the server still takes good frames";
    EXPECT_EQ(good.Answer(), CommandLineAck);
}

TEST_F(CommandLineServerTest, AConnectionFromAnotherUserIsDropped)
{
    // The child process below changes its user and group, which an ordinary user may not do.
    if (getuid() != 0)
        GTEST_SKIP() << "only root can start a process as another user here";
    // The socket's folder must let the other user reach it, so that the peer check itself is
    // what refuses the frame.
    TCommandLineServer open{[this](const TCommandLineMessage& m) { received.push_back(m); }};
    QTemporaryDir shared(QStringLiteral("/tmp/rm-peer-XXXXXX"));
    // A temporary folder is open to its owner only, so without this the child would fail at
    // connect and the peer check would not be reached.
    ASSERT_EQ(chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    const QString path = shared.path() + QStringLiteral("/open.sock");
    ASSERT_TRUE(open.Listen(path));
    // Connecting to a Unix socket needs write permission on its file, besides access to the
    // folder.
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0777), 0);
    // The frame and the native path are built before the fork, so that the child needs no memory
    // allocation of its own.
    const std::string frame = EncodeCommandLineFrame({TCommandLineSender::SecondInstance, {"/etc/a.PMD"}});
    const QByteArray native = QFile::encodeName(path);

    const pid_t child = fork();
    // The group is changed before the user, since a process that has given up root may no longer
    // change its group. The exit code tells how far the child came: 2 for the identity, 3 for
    // connect, 4 for the write, 5 for an unwanted answer and 0 for none.
    if (child == 0) {
        // Only plain system calls between fork and exit.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            _exit(3);
        if (write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()))
            _exit(4);
        char answer = 0;
        _exit(read(fd, &answer, 1) == 1 ? 5 : 0);
    }
    // Events are processed before waitpid, because the child stays in its read until the server
    // closes the connection.
    EXPECT_TRUE(ProcessEventsUntil([&] { return open.DroppedCount() == 1; }));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "connected, sent, and got no answer";
    EXPECT_TRUE(received.empty());
}

TEST_F(CommandLineServerTest, ThePeerCheckKnowsThisUser)
{
    int pair[2];
    // Both ends belong to this process, so the peer is certain to be the same user.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(PeerIsThisUser(pair[0]));
    close(pair[0]);
    close(pair[1]);
    EXPECT_FALSE(PeerIsThisUser(-1)) << "no socket, no peer";
}

TEST_F(CommandLineServerTest, ASocketFileLeftByAnEndedInstanceIsReplaced)
{
    TCommandLineServer next{[this](const TCommandLineMessage& m) { received.push_back(m); }};
    const QString stale = home.Runtime() + QStringLiteral("/stale.sock");
    {
        // No handler is needed, as nothing is sent to this server. The block ends it before the
        // path is used again.
        TCommandLineServer ended{nullptr};
        ASSERT_TRUE(ended.Listen(stale));
    }
    QFile leftover(stale);
    // A socket file can't be opened for writing, so success also shows that the ended server left
    // no socket here. The plain file then takes up the path that next has to listen on.
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly)) << "a file where the socket was";
    leftover.close();
    ASSERT_TRUE(next.Listen(stale));
    TCommandLineMessage message;
    // A message without names is handed over too. A frame with a count of 0 is dropped, so even an
    // empty list of names is sent as a block of some bytes.
    message.Sender = TCommandLineSender::RestoreOnly;
    bool handed = false;
    std::thread start([&] { handed = SendCommandLine(stale, message); });
    ASSERT_TRUE(ProcessEventsUntil([&] { return !received.empty(); }));
    start.join();
    EXPECT_TRUE(handed);
}

TEST(CommandLineClientTest, NobodyListeningMeansNoHandOver)
{
    TTempHome home;
    // No server was started and no file exists at this path, so the call has to come back with
    // false.
    EXPECT_FALSE(SendCommandLine(home.Runtime() + QStringLiteral("/none.sock"), {}, 100, 100));
}

} // namespace
