/*
 * Checks how TTypedTextNote gives back typed text in its Shift_JIS form and keeps track of what
 * had to be replaced. The tests hand Take a box's label and text, then look at the returned text,
 * at Message, or at what Announce puts up. A recording service stands in for the message box
 * during each test, so announcements can be counted.
 */
#include "platform/TypedTextNote.h"

#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <gtest/gtest.h>

namespace {

class TypedTextNoteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The raw pointer is taken before the move because ownership passes to SetMessageService;
        // use it only until TearDown clears the service.
        auto service = std::make_unique<TRecordingMessageService>();
        messages = service.get();
        SetMessageService(std::move(service));
    }
    void TearDown() override { SetMessageService(nullptr); }

    // The note as the message box shows it.
    static QString Shown(const AnsiString& message) { return ModelPathToDisplay(message); }

    TRecordingMessageService* messages = nullptr;
};

TEST_F(TypedTextNoteTest, NamesEachBoxAndItsCharactersOnce)
{
    TTypedTextNote note;
    EXPECT_EQ(note.Take(QStringLiteral("項目名"), QStringLiteral("김김é")), "??e");
    EXPECT_EQ(note.Take(QStringLiteral("既定値"), QStringLiteral("祝\U0001F389")), Sjis("祝?"));
    EXPECT_EQ(note.Take(QStringLiteral("書式"), QStringLiteral("1\u301C2")), Sjis("1～2")) << "an equal form is no change";
    // The count is 4: 김 twice, é and U+1F389. The list still names 김 once, and 書式 gets no line.
    EXPECT_EQ(Shown(note.Message()), QStringLiteral("入力された文字のうち 4 文字は使用できないため、近い文字か「?」に置き換えました。"
                                                    "\r「項目名」：김 é\r「既定値」：\U0001F389"));
}

// The note counts the characters the user sees: a keycap and a family of joined people are two.
TEST_F(TypedTextNoteTest, CountsTheCharactersTheUserSees)
{
    TTypedTextNote note;
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // The family is five code points, three people and two joiners, yet gives a single question
    // mark.
    EXPECT_EQ(note.Take(QStringLiteral("既定値"), QStringLiteral("1\uFE0F\u20E3") + family), "??");
    EXPECT_EQ(Shown(note.Message()), QStringLiteral("入力された文字のうち 2 文字は使用できないため、近い文字か「?」に置き換えました。"
                                                    "\r「既定値」：1\uFE0F\u20E3 ") + family);
}

TEST_F(TypedTextNoteTest, ABoxTypedAgainIsNotedAsItsLatestText)
{
    TTypedTextNote note;
    for (const QString& keystroke : {QStringLiteral("김"), QStringLiteral("김ﾃ"), QStringLiteral("김ﾃｽ")})
        note.Take(QStringLiteral("文字"), keystroke);
    // Three Takes under one label count 김 once, so a later Take replaces the box's entry instead
    // of adding to it.
    EXPECT_EQ(Shown(note.Message()),
              QStringLiteral("入力された文字のうち 1 文字は使用できないため、近い文字か「?」に置き換えました。\r「文字」：김"));
    note.Take(QStringLiteral("文字"), QStringLiteral("ﾃｽ"));
    EXPECT_TRUE(note.Empty()) << "the mended text leaves nothing to tell";
}

TEST_F(TypedTextNoteTest, APasswordIsCountedNeverShown)
{
    TTypedTextNote note;
    // é becomes e and 김 becomes ?, the two changes counted below; p is kept and not counted.
    EXPECT_EQ(note.TakeSecret(QStringLiteral("パスワード"), QStringLiteral("pé김")), "pe?");
    const QString shown = Shown(note.Message());
    EXPECT_TRUE(shown.endsWith(QStringLiteral("「パスワード」：2 文字"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("é")) || shown.contains(QStringLiteral("김")) || shown.contains('p'));
}

TEST_F(TypedTextNoteTest, AnnouncesOnceAndOnlyWhenSomethingChanged)
{
    TTypedTextNote note;
    note.Take(QStringLiteral("文字"), QStringLiteral("ラベル"));
    note.Announce();
    EXPECT_TRUE(messages->Shown.empty());
    note.Take(QStringLiteral("文字"), QStringLiteral("김"));
    note.Announce();
    // Nothing was taken since the last call, so this one must stay silent.
    note.Announce();
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(messages->Shown[0].Icon, TMsgIcon::Information);
}

} // namespace
