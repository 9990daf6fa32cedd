// The login question of a data source and the window shown while a query runs, driven as
// a user would.
#include "foundation/ui/ControlTestSupport.h"
#include "mergedata/DatabaseLogin.h"
#include "mergedata/QueryingWindow.h"
#include "mergedata/ui/PasswordDlg.h"
#include "mergedata/ui/QueryingDlg.h"
#include "mergedata/ui/ReadProgressDlg.h"
#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(PasswordDlg, OpensWithOkDisabledAndEitherTextEnablesIt)
{
    AnsiString user;
    AnsiString password;
    // Set at the end of the answer, because Execute returns false for a rejected dialog and so
    // cannot show by itself that the checks inside ran.
    bool checked = false;
    TModalAnswer answer([&](QDialog& dialog) {
        auto& form = dynamic_cast<TPasswordDlg&>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("ユーザ名とパスワードの入力"));
        EXPECT_EQ(form.NamePanel()->text(), QStringLiteral("売上データ"));
        EXPECT_EQ(form.PasswordEdit()->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(form.OKBtn()->isEnabled());
        EXPECT_TRUE(TextsFit(form));
        SaveScreenshot(form, QStringLiteral("password-dialog"));
        const struct {
            const char* user;
            const char* password;
            bool enabled;
        } cases[] = {{"", "s", true}, {"u", "", true}, {"u", "s", true}, {"", "", false}};
        // The last row empties both edits again, so OK is disabled when the loop ends and only the
        // keystrokes typed below can enable it.
        for (const auto& c : cases) {
            form.UserNameEdit()->setText(QString::fromUtf8(c.user));
            form.PasswordEdit()->setText(QString::fromUtf8(c.password));
            EXPECT_EQ(form.OKBtn()->isEnabled(), c.enabled) << c.user << "/" << c.password;
        }
        ShowActive(form);
        form.PasswordEdit()->setFocus();
        TypeText(form.PasswordEdit(), QStringLiteral("pw"));
        EXPECT_TRUE(form.OKBtn()->isEnabled());
        checked = true;
        return int(QDialog::Rejected);
    });
    TPasswordDlg dialog;
    EXPECT_FALSE(dialog.Execute(Sjis("売上データ"), user, password));
    EXPECT_TRUE(checked);
}

TEST(PasswordDlg, OkGivesBothTextsBackAndCancelKeepsTheCallers)
{
    for (const bool ok : {true, false}) {
        TModalAnswer answer([ok](QDialog& dialog) {
            auto& form = dynamic_cast<TPasswordDlg&>(dialog);
            EXPECT_EQ(form.UserNameEdit()->text(), QStringLiteral("前の人"));
            form.UserNameEdit()->setText(QStringLiteral("山田"));
            form.PasswordEdit()->setText(QStringLiteral("a;b}c"));
            if (ok)
                form.OKBtn()->click();
            else
                form.CancelBtn()->click();
            // The click has already closed the dialog, so its own result goes on as the answer
            // instead of a fixed value.
            return form.result();
        });
        // AskDatabaseLogin reaches the dialog through this registered function, so it is set
        // before the call and taken out straight after, leaving nothing behind for the next pass
        // or test.
        SetDatabaseLoginDialog(&AskDatabaseLoginDialog);
        AnsiString user = Sjis("前の人");
        AnsiString password = "old";
        EXPECT_EQ(AskDatabaseLogin("db", user, password), ok);
        SetDatabaseLoginDialog(nullptr);
        // After Cancel the typed 山田 is dropped and the caller still has 前の人 and old; after OK the
        // password comes back with its ; and } unchanged.
        EXPECT_EQ(user, Sjis(ok ? "山田" : "前の人"));
        EXPECT_EQ(password, ok ? "a;b}c" : "old");
    }
}

// A read shows nothing for its first moment, then a modal dialog of how far it is, whose
// button stops it; the dialog goes with the read.
TEST(ReadProgressDlg, ShowsALongReadAndItsButtonStopsIt)
{
    TReadProgressDlg window;
    window.BeginRead(Sjis("名簿.csv"), 1000);
    EXPECT_TRUE(window.ShowRead(10));
    EXPECT_EQ(window.Dialog(), nullptr) << "a short read shows no dialog";
    // Waiting 50 ms past the limit makes the next ShowRead the one that opens the dialog; the call
    // at 10 came too early for it.
    QThread::msleep(TReadProgressDlg::ShowAfterMs + 50);
    EXPECT_TRUE(window.ShowRead(500));
    QProgressDialog* dialog = window.Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->labelText(), QStringLiteral("「名簿.csv」を読み込んでいます"));
    // 500 of the 1000 announced to BeginRead is half, whatever scale the bar uses internally.
    EXPECT_EQ(dialog->value(), dialog->maximum() / 2);
    EXPECT_TRUE(TextsFit(*dialog));
    SaveScreenshot(*dialog, QStringLiteral("read-progress-dialog"));
    // The click itself returns nothing to the reader; the stop is learnt from the false of the
    // next ShowRead.
    dialog->findChild<QPushButton*>()->click();
    EXPECT_FALSE(window.ShowRead(600)) << "the button stops the read";
    window.EndRead();
    EXPECT_EQ(window.Dialog(), nullptr);
}

TEST(QueryingDlg, DisablesTheOtherWindowsAndReenablesOnlyThoseItDisabled)
{
    QWidget open;
    QWidget alreadyDisabled;
    alreadyDisabled.setEnabled(false);
    open.show();
    alreadyDisabled.show();
    TQueryingDlg querying;
    querying.ShowQuerying();
    EXPECT_TRUE(querying.isVisible());
    EXPECT_FALSE(querying.isModal());
    EXPECT_TRUE(querying.isEnabled());
    EXPECT_FALSE(open.isEnabled());
    EXPECT_TRUE(TextsFit(querying));
    SaveScreenshot(querying, QStringLiteral("querying-dialog"));
    querying.ShowQuerying(); // nested: the outer scope decides
    querying.HideQuerying();
    // Two shows and one hide leave one show open, so the other window must stay disabled until the
    // second hide.
    EXPECT_FALSE(open.isEnabled());
    querying.HideQuerying();
    EXPECT_FALSE(querying.isVisible());
    EXPECT_TRUE(open.isEnabled());
    // This window was off before the query, so enabling every window at the end would wrongly turn
    // it on.
    EXPECT_FALSE(alreadyDisabled.isEnabled());
    querying.HideQuerying(); // one too many changes nothing
    EXPECT_TRUE(open.isEnabled());
}

TEST(QueryingDlg, TheProgramsWindowShowsForAQueryingScope)
{
    QWidget main;
    main.show();
    SetQueryingWindow(&ProgramQueryingWindow());
    {
        // The scope shows the registered window while it lives, so the window has to be registered
        // before it, and the checks of the open state sit inside the braces.
        TQueryingScope scope;
        EXPECT_TRUE(GetQueryingDlg().isVisible());
        EXPECT_EQ(GetQueryingDlg().windowTitle(), QStringLiteral("問合せ実行中"));
        EXPECT_FALSE(main.isEnabled());
    }
    SetQueryingWindow(nullptr);
    EXPECT_FALSE(GetQueryingDlg().isVisible());
    EXPECT_TRUE(main.isEnabled());
}

} // namespace
