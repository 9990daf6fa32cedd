/*
 * Puts a recording message service behind the free dialog functions, so each call is answered from
 * a queue and kept for checking.
 */
#include "platform/MessageService.h"

#include <gtest/gtest.h>

namespace {

class MessageServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        // Taken before the move below leaves service empty; this pointer does not own the
        // recorder.
        recorder = service.get();
        SetMessageService(std::move(service));
    }
    void TearDown() override { SetMessageService(nullptr); }
    TRecordingMessageService* recorder = nullptr;
};

TEST_F(MessageServiceTest, RecordsTextsAndAnswersFromTheQueue)
{
    recorder->Answers = {TMsgResult::No};
    EXPECT_EQ(AskConfirmation(Sjis("保存しますか？"), TMsgButtons::YesNoCancel), TMsgResult::No);
    // Queue empty: the first button.
    EXPECT_EQ(AskConfirmation("again", TMsgButtons::YesNoCancel), TMsgResult::Yes);
    ShowError(Sjis("データファイルが不正です"));
    // An ASSERT, because the checks below index up to Shown[2].
    ASSERT_EQ(recorder->Shown.size(), 3u);
    EXPECT_EQ(recorder->Shown[0].Text, Sjis("保存しますか？"));
    EXPECT_EQ(recorder->Shown[2].Icon, TMsgIcon::Error);
    EXPECT_EQ(recorder->Shown[2].Buttons, TMsgButtons::Ok);
}

} // namespace
