// Copy in one running program and paste in another, on one X server: the test starts Xvfb,
// a first child that copies and keeps serving the clipboard, then a second child that pastes;
// the second has no live data object, so the objects come from the object data. A descriptor
// of a later version is refused there with its message.

#include "document/DrawGroup.h"
#include "document/character/DrawCharacter.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ObjectClipData.h"
#include "editor/ObjectTransferManager.h"
#include "platform/MessageService.h"
#include "support/XvfbSupport.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <gtest/gtest.h>
#include <cstdio>
#include <unistd.h>

namespace {

// Carries the scenario name from the parent test to both children through their environment.
constexpr const char* ScenarioVariable = "RM_CLIPBOARD_SCENARIO";

// One object of every kind the program has, a group among them.
std::vector<std::unique_ptr<TDrawObject>> EveryKind()
{
    // The order matters: OneText takes index 2, and the reader expects the group at index 3.
    std::vector<std::unique_ptr<TDrawObject>> objects;
    auto rectangle = std::make_unique<TDrawRectangle>();
    rectangle->Frame() = TCoordRect(100, 200, 3000, 2000);
    rectangle->Fill().BrushStyle = bsSolid;
    objects.push_back(std::move(rectangle));
    auto ellipse = std::make_unique<TDrawEllipse>();
    ellipse->Frame() = TCoordRect(0, 0, 1500, 900);
    objects.push_back(std::move(ellipse));
    auto text = std::make_unique<TDrawCharacter>();
    text->Frame() = TCoordRect(500, 500, 4000, 1500);
    text->Text().Lines = {"AB", Sjis("ラベル")};
    objects.push_back(std::move(text));
    auto group = std::make_unique<TDrawGroup>();
    auto line = std::make_unique<TDrawLine>();
    line->Ends().End = TCoordPoint(2000, 1000);
    group->AddChild(std::move(line));
    group->AddChild(std::make_unique<TDrawRectangle>());
    objects.push_back(std::move(group));
    return objects;
}

// The text object alone.
std::vector<std::unique_ptr<TDrawObject>> OneText()
{
    std::vector<std::unique_ptr<TDrawObject>> text;
    // Moves the text object out of a temporary list; the other objects are destroyed with that
    // list at the end of the statement.
    text.push_back(std::move(EveryKind()[2]));
    return text;
}

// Writes the objects in the clipboard's own block format. Comparing two blocks compares the
// objects with all that the format stores, without a comparison for each kind. The vector keeps
// owning the objects; the list gets plain pointers.
QByteArray BlockOf(const std::vector<std::unique_ptr<TDrawObject>>& objects)
{
    TDrawObjList list;
    for (const auto& object : objects)
        list.Add(object.get());
    return WriteClipObjects(list);
}

// Empty when the variable is not set, which the callers treat like every-kind, their last branch.
QString Scenario()
{
    return qEnvironmentVariable(ScenarioVariable);
}

// Copies, tells the test it is ready, and serves the clipboard until its input closes.
void CopyAndServe()
{
    // Builds the clipboard data by hand because CopyToClipboard would write the current version.
    // The object block is a good one, so a refusal can come only from the descriptor. The
    // clipboard takes ownership of the QMimeData.
    if (Scenario() == "later-version") {
        auto data = new QMimeData();
        data->setData("VRK-CF", EncodeClipDescriptor({401, 0, 99, 0}));
        data->setData("VRK-CD", BlockOf(EveryKind()));
        QGuiApplication::clipboard()->setMimeData(data);
    } else if (Scenario() == "one-text") {
        ObjectTransferManager().CopyToClipboard(OneText(), TCoordSystem{16, 16, 1, 1, 0, 0});
    } else {
        ObjectTransferManager().CopyToClipboard(EveryKind(), TCoordSystem{16, 16, 1, 1, 0, 0});
    }
    std::printf("READY\n");
    // Output to a pipe is buffered, so without the flush the parent would not see READY while this
    // process sits in its loop.
    std::fflush(stdout);
    // On X the program that copied must answer each paste request itself, so an event loop has to
    // run until the reader has finished. When the parent closes the pipe, end of file makes the
    // input readable and the notifier ends the loop.
    QEventLoop loop;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    loop.exec();
}


// The parameter is the scenario name; each one gets its own server and its own pair of children.
class ClipboardBetweenProcesses : public ::testing::TestWithParam<const char*> {};

TEST_P(ClipboardBetweenProcesses, UnderXvfb)
{
    // The children run tests of this same program; this stops a child from starting servers and
    // children in turn.
    if (qEnvironmentVariableIsSet(XvfbChildVariable))
        GTEST_SKIP() << "this is a child on the X server";
    // Declared before the child processes, so it is destroyed after them and they do not lose
    // their display while running.
    const TXvfbServer server;
    ASSERT_FALSE(server.Display().isEmpty()) << "Xvfb comes with scripts/setup.sh";
    const QString scenario = QString(ScenarioVariable) + "=" + GetParam();
    const auto owner = server.Child("ClipboardOnX.Owner", {scenario});
    owner->start();
    ASSERT_TRUE(owner->waitForStarted(XvfbProcessTimeout));
    QByteArray said;
    // READY may arrive in pieces, so output is collected until it is complete. The wait also ends
    // the loop when it times out or the child has exited.
    while (!said.contains("READY\n") && owner->waitForReadyRead(XvfbProcessTimeout))
        said += owner->readAllStandardOutput();
    const auto reader = server.Child("ClipboardOnX.Reader", {scenario});
    // Runs the reader only once the clipboard is being served. Otherwise the text stays empty, and
    // the check on READY is left until the owner has been shut down.
    const QString read = said.contains("READY\n") ? RunChildToEnd(*reader) : QString();
    // Tells the owner to stop. It must come after the reader has ended, because the clipboard
    // contents go away with the owner.
    owner->closeWriteChannel();
    owner->waitForFinished(XvfbProcessTimeout);
    // Adds the rest of the owner's output, which holds its test result; ChildPassed below needs
    // it.
    said += owner->readAllStandardOutput();
    ASSERT_TRUE(said.contains("READY\n")) << said.toStdString() << owner->readAllStandardError().toStdString();
    EXPECT_TRUE(ChildPassed(read, 1)) << read.toStdString();
    EXPECT_TRUE(ChildPassed(QString::fromLocal8Bit(said), 1)) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ClipboardBetweenProcesses, ::testing::Values("every-kind", "later-version", "one-text"));

// The two halves that run inside the children. In a normal run they are skipped, since alone they
// have no partner and no server.
class ClipboardOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(XvfbChildVariable))
            GTEST_SKIP() << "run by ClipboardBetweenProcesses";
        // On another platform plugin the clipboard might not leave the process, and the test would
        // prove nothing about X.
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    }
};

TEST_F(ClipboardOnX, Owner)
{
    CopyAndServe();
}

TEST_F(ClipboardOnX, Reader)
{
    auto service = std::make_unique<TRecordingMessageService>();
    // Ownership moves to SetMessageService on the next line, so this pointer is good only until
    // the service is replaced at the end.
    TRecordingMessageService* messages = service.get();
    SetMessageService(std::move(service));
    // Holds for the later version too: the formats are on offer, and the refusal comes only from
    // Paste.
    ASSERT_TRUE(ObjectTransferManager().CanPaste());
    TDroppedObjects pasted = ObjectTransferManager().Paste();
    if (Scenario() == "later-version") {
        EXPECT_TRUE(pasted.Objects.empty() && !pasted.Shape);
        ASSERT_EQ(messages->Shown.size(), 1u);
        EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), "データのバージョンが違います");
    } else if (Scenario() == "one-text") {
        // Other programs read the lines; the program itself still reads its own data first.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("AB\nラベル"));
        ASSERT_EQ(pasted.Objects.size(), 1u);
        EXPECT_EQ(BlockOf(pasted.Objects), BlockOf(OneText()));
    } else {
        EXPECT_TRUE(messages->Shown.empty());
        ASSERT_EQ(pasted.Objects.size(), 4u);
        // Equal blocks mean that the objects came through with the same order and stored settings.
        EXPECT_EQ(BlockOf(pasted.Objects), BlockOf(EveryKind()));
        EXPECT_NE(dynamic_cast<TDrawGroup*>(pasted.Objects[3].get()), nullptr);
    }
    SetMessageService(nullptr);
}

} // namespace
