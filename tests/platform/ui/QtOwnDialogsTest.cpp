// Qt's own dialogs as the program shows them speak Japanese: the question boxes of the message
// service with the buttons the program names, and the file dialogs with Qt's translations.

#include "platform/MessageService.h"
#include "platform/ui/WidgetMessageService.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Words of the Latin alphabet a Japanese user would read as English (two letters or more).
QStringList EnglishWords(const QStringList& texts)
{
    // Single letters pass, as in a shortcut such as (A). Each hit is returned with its text, so a
    // failure shows where the word stands: "Look in:" gives two entries, one for Look and one for
    // in.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList words;
    for (const QString& text : texts)
        for (auto match = word.globalMatch(text); match.hasNext();)
            words << match.next().captured() + QStringLiteral(" in \"") + text + QLatin1Char('"');
    return words;
}

// Runs step on the first modal widget once it is up.
void WhenModalIsUp(std::function<void(QWidget&)> step)
{
    // To be called before the box is opened: the timer fires in the event loop of the modal box.
    // Callers may capture locals by reference, because they then block until the box is closed.
    QTimer::singleShot(0, [step = std::move(step)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        step(*modal);
    });
}

// Hidden buttons are left out. The texts are sorted because the order of buttons in a box depends
// on the platform's style.
QStringList ButtonTexts(const QWidget& box)
{
    QStringList texts;
    for (const QAbstractButton* button : box.findChildren<QAbstractButton*>())
        if (button->isVisible())
            texts << button->text();
    texts.sort();
    return texts;
}

// Press is the caption of the button to click, in UTF-8, and must be one of Captions; Result is
// what Show must then return.
struct TQuestionCase {
    TMsgButtons Buttons;
    QStringList Captions;
    const char* Press;
    TMsgResult Result;
};

TEST(QtOwnDialogsTest, QuestionsShowTheButtonsTheProgramNamesAndAnswerTheOnePressed)
{
    const TQuestionCase cases[] = {
        {TMsgButtons::Ok, {"OK"}, "OK", TMsgResult::Ok},
        {TMsgButtons::OkCancel, {"OK", "キャンセル"}, "キャンセル", TMsgResult::Cancel},
        {TMsgButtons::YesNo, {"いいえ", "はい"}, "いいえ", TMsgResult::No},
        {TMsgButtons::YesNoCancel, {"いいえ", "キャンセル", "はい"}, "はい", TMsgResult::Yes},
        {TMsgButtons::YesCancel, {"キャンセル", "はい"}, "キャンセル", TMsgResult::Cancel},
        {TMsgButtons::YesNoCancelAll, {"いいえ", "キャンセル", "すべていいえ", "すべてはい", "はい"}, "すべてはい",
         TMsgResult::YesToAll},
        {TMsgButtons::YesNoCancelAll, {"いいえ", "キャンセル", "すべていいえ", "すべてはい", "はい"}, "すべていいえ",
         TMsgResult::NoToAll},
    };
    TWidgetMessageService service;
    for (const TQuestionCase& c : cases) {
        QStringList shown;
        WhenModalIsUp([&](QWidget& box) {
            // The captions are read before the click, which closes the box.
            shown = ButtonTexts(box);
            for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
                if (button->text() == QString::fromUtf8(c.Press))
                    button->click();
        });
        const TMsgResult result =
            service.Show(Sjis("データが変更されています\r保存しますか"), TMsgIcon::Confirmation, c.Buttons);
        QStringList expected = c.Captions;
        // Sorted the same way as in ButtonTexts, so the order in the table does not matter.
        expected.sort();
        // Joined into one UTF-8 string, so that a failure prints readable captions.
        EXPECT_EQ(shown.join(u'|').toStdString(), expected.join(u'|').toStdString()) << c.Press;
        EXPECT_EQ(result, c.Result) << c.Press;
    }
}

TEST(QtOwnDialogsTest, AShortMessageLeavesRoomForTheWholeTitle)
{
    // The name is global to the application, so it is put back after the box; the tests that
    // follow would otherwise run under this one.
    const QString saved = QApplication::applicationName();
    QApplication::setApplicationName(QStringLiteral("VARNEK ペルマロ３"));
    TWidgetMessageService service;
    int width = 0;
    int title = 0;
    WhenModalIsUp([&](QWidget& box) {
        // The title is measured in bold, the wider case, as many window frames draw it so.
        QFont bold = box.font();
        bold.setBold(true);
        title = QFontMetrics(bold).horizontalAdvance(box.windowTitle());
        width = box.width();
        // Measured while the box is up, then closed, or Show would not return.
        box.close();
    });
    service.Show(Sjis("OK"), TMsgIcon::Error, TMsgButtons::Ok);
    QApplication::setApplicationName(saved);
    EXPECT_GT(title, 0);
    EXPECT_GE(width, title + 100) << "the frame's icon and buttons beside the title";
}

QStringList VisibleTexts(const QWidget& dialog)
{
    // Gathers what a user can read in the dialog: the title, labels, button captions with their
    // tooltips, and column headings. Hidden widgets are skipped, since their texts are never seen.
    QStringList texts{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisible())
            texts << button->text() << button->toolTip();
    for (const QHeaderView* header : dialog.findChildren<QHeaderView*>()) {
        // A header without a model has no headings to ask for.
        if (!header->isVisible() || !header->model())
            continue;
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i))
                texts << header->model()->headerData(i, header->orientation()).toString();
    }
    return texts;
}

TEST(QtOwnDialogsTest, FileDialogsShowNoEnglish)
{
    // The test main installs them as the program does.
    ASSERT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"))
        << "scripts/setup.sh installs qt6-translations-l10n";
    QTemporaryDir folder;
    for (const QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog dialog(nullptr, QStringLiteral("開く"), folder.path(), QStringLiteral("デザインファイル (*.PMD)"));
        // Qt's own dialog is forced, because the texts are read from its child widgets and a
        // native dialog has none to search.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        QStringList texts;
        // Set up before exec, which blocks until the reject below. The texts must be copied here,
        // while the widgets are still visible.
        WhenModalIsUp([&](QWidget& shown) {
            texts = VisibleTexts(shown);
            static_cast<QDialog&>(shown).reject();
        });
        dialog.exec();
        // Without this an empty list would pass as free of English.
        ASSERT_GT(texts.size(), 5);
        // The filter names the files by their extension; that is not English.
        texts.removeAll(QStringLiteral("デザインファイル (*.PMD)"));
        EXPECT_EQ(EnglishWords(texts).join(QStringLiteral("; ")).toStdString(), "");
    }
}

// The file dialog's type column: in a C or German session too.
TEST(QtOwnDialogsTest, FileTypesAreNamedInJapanese)
{
    QTemporaryDir folder;
    QFile text(folder.filePath(QStringLiteral("メモ.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("memo\n");
    // Closed first, so the file is complete on disk when its type is asked for.
    text.close();
    const QFileIconProvider icons;
    // fileName() of a QFile is the path it was opened with, so it includes the folder.
    const QStringList types = {icons.type(QFileInfo(folder.path())), icons.type(QFileInfo(text.fileName()))};
    EXPECT_EQ(types.at(0), QStringLiteral("フォルダー"));
    // The exact name is checked only for the folder; the text file's type just has to be free of
    // Latin words.
    EXPECT_EQ(EnglishWords(types).join(QStringLiteral("; ")).toStdString(), "");
}

} // namespace
