// Nothing asks while the program only draws: a box asked for inside a paint event or a
// showing-only scope is not shown, answers its safe button and is noted as a fault.

#include "platform/MessageService.h"
#include "platform/ShowingOnly.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class PaintingWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        // Taken before the move, since the service then belongs to SetMessageService. The pointer
        // is good only until another service is set, which TearDown does.
        recorder = service.get();
        SetMessageService(std::move(service));
        SetAskedWhileShowingOnlyHook([this](const QString& what) { noted << what; });
    }
    void TearDown() override
    {
        // The hook from SetUp captures this fixture and must be replaced before the fixture goes.
        // The new one captures nothing and makes any later question during drawing fail the
        // running test.
        SetAskedWhileShowingOnlyHook(
            [](const QString& what) { ADD_FAILURE() << "asked while only drawing: " << what.toStdString(); });
        SetMessageService(nullptr);
    }
    TRecordingMessageService* recorder = nullptr;
    QStringList noted;
};

// A widget whose painting asks, as a thumbnail that read a design with a missing picture did.
class TAskingWidget : public QWidget {
public:
    std::function<void()> Ask;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // Calling an empty std::function throws, and the last part of the second test paints with
        // none set.
        if (Ask)
            Ask();
    }
};

TEST_F(PaintingWatchTest, AShowingOnlyScopeAnswersEachBoxWithItsSafeButtonAndNotesIt)
{
    // The safe answer is Cancel where there is such a button, No for a plain yes or no, and Ok
    // where nothing else is offered.
    const struct {
        TMsgButtons Buttons;
        TMsgResult Safe;
    } rows[] = {
        {TMsgButtons::Ok, TMsgResult::Ok},
        {TMsgButtons::OkCancel, TMsgResult::Cancel},
        {TMsgButtons::YesNo, TMsgResult::No},
        {TMsgButtons::YesNoCancel, TMsgResult::Cancel},
        {TMsgButtons::YesCancel, TMsgResult::Cancel},
        {TMsgButtons::YesNoCancelAll, TMsgResult::Cancel},
    };
    for (const auto& row : rows) {
        // The scope lasts for one round of the loop, so it is entered and left six times and is
        // over when the loop ends.
        const TShowingOnly only;
        EXPECT_EQ(MessageService().Show(Sjis("読込みますか？"), TMsgIcon::Confirmation, row.Buttons), row.Safe)
            << int(row.Buttons);
    }
    EXPECT_TRUE(recorder->Shown.empty());
    EXPECT_EQ(noted.size(), 6);
    EXPECT_EQ(noted.front(), QStringLiteral("読込みますか？"));
    // The recording service answers Yes here and keeps the box, so the one entry in Shown comes
    // from this call alone.
    EXPECT_EQ(AskConfirmation("after", TMsgButtons::YesCancel), TMsgResult::Yes) << "outside the scope it asks";
    EXPECT_EQ(recorder->Shown.size(), 1u);
}

TEST_F(PaintingWatchTest, ABoxOrAWindowAskedForWhileAWidgetPaintsIsNotedAndNoBoxOpens)
{
    TAskingWidget widget;
    widget.resize(60, 40);
    // Starts as Ok, which this question cannot answer, so the Cancel below must come from the
    // call.
    TMsgResult answer = TMsgResult::Ok;
    widget.Ask = [&] { answer = AskConfirmation(Sjis("パスを指定して読込みますか？"), TMsgButtons::YesCancel); };
    // Paints the widget at once, so Ask has run when this returns.
    widget.grab();
    EXPECT_EQ(answer, TMsgResult::Cancel);
    EXPECT_TRUE(recorder->Shown.empty());
    EXPECT_EQ(noted, QStringList{QStringLiteral("パスを指定して読込みますか？")});

    noted.clear();
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("画像を開く"));
    // A window has no answer to give, so only its title is noted.
    widget.Ask = [&] { dialog.show(); };
    widget.grab();
    // Takes the dialog down again before the widget is painted next.
    dialog.hide();
    EXPECT_EQ(noted, QStringList{QStringLiteral("画像を開く")});

    noted.clear();
    // Painting without a question must leave nothing noted, and must also end the painting state,
    // so that the next question reaches the service again.
    widget.Ask = {};
    widget.grab();
    EXPECT_EQ(AskConfirmation("after", TMsgButtons::YesCancel), TMsgResult::Yes) << "after the painting it asks";
    EXPECT_TRUE(noted.isEmpty());
}

} // namespace
