// The paste special dialog: the entries by format name with the result of the current one,
// the index chosen on OK and none on Cancel, and its place on the screen.

#include "editor/ObjectTransferManager.h"
#include "editor/ui/PasteSpecialDialog.h"

#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

std::vector<const TDataFlavor*> Entries()
{
    return {&ObjectTransferManager().FormatFlavor(), &ObjectTransferManager().TextFlavor()};
}

TEST(PasteSpecialDialog, ListsTheEntriesAndSaysWhatTheCurrentOneGives)
{
    TPasteSpecialDialog dialog(Entries());
    ASSERT_EQ(dialog.List()->count(), 2);
    EXPECT_EQ(dialog.List()->item(0)->text(), QString::fromUtf8("VARNEK ペルマロ３形式"));
    EXPECT_EQ(dialog.List()->item(1)->text(), QString::fromUtf8("ﾃｷｽﾄ"));
    EXPECT_EQ(dialog.Result()->text(), QString::fromUtf8("結果: VARNEK ペルマロ３のｵﾌﾞｼﾞｪｸﾄあるいはｵﾌﾞｼﾞｪｸﾄ群"));
    dialog.List()->setCurrentRow(1);
    EXPECT_EQ(dialog.Result()->text(), QString::fromUtf8("結果: 文字ｵﾌﾞｼﾞｪｸﾄ"));
}

TEST(PasteSpecialDialog, OkAnswersTheCurrentEntryAndCancelNone)
{
    TPasteSpecialDialog dialog(Entries());
    dialog.List()->setCurrentRow(1);
    dialog.accept();
    EXPECT_EQ(dialog.ChosenIndex(), 1);
    dialog.reject();
    EXPECT_EQ(dialog.ChosenIndex(), -1);
}

struct PlaceCase {
    QRect screen;
    QSize window;
    QPoint at;
};

TEST(PasteSpecialDialog, OpensCentredAcrossAndAThirdDown)
{
    const PlaceCase cases[] = {
        {{0, 0, 1024, 768}, {400, 300}, {312, 156}},
        {{0, 0, 1025, 769}, {400, 300}, {312, 156}},
        {{1920, 0, 1280, 1024}, {300, 200}, {2410, 274}},
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(TPasteSpecialDialog::PlaceOnScreen(c.screen, c.window), c.at);
}

} // namespace
