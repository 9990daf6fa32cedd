// The face and record navigation's combo box: "1" to a count, a million of them without an
// item each.

#include "app/ui/NumberCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <malloc.h>

namespace {

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // Glibc counts blocks from its arenas in uordblks and blocks mapped on their own in hblkhd. A
    // large array can land in either, so both are added.
    return info.uordblks + info.hblkhd;
}

TEST(NumberComboTest, ListsOneToTheCountAndSelectsTheCurrentIndex)
{
    TNumberCombo combo;
    combo.ShowNumbers(10, 3);
    EXPECT_EQ(combo.count(), 10);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("1"));
    EXPECT_EQ(combo.itemText(9), QStringLiteral("10"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("4"));
    QSignalSpy resets(combo.model(), &QAbstractItemModel::modelReset);
    combo.ShowNumbers(10, 9);
    EXPECT_EQ(resets.count(), 0) << "refilled only when the count differs";
    EXPECT_EQ(combo.currentText(), QStringLiteral("10"));
    combo.ShowNumbers(3, 0);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(3), QString()) << "nothing beyond the count";
}

TEST(NumberComboTest, AMillionRecordsCostNoItemEachShownOrListed)
{
    TNumberCombo combo;
    combo.show();
    QApplication::processEvents();
    // Taken after the combo has been shown and its events handled, so that what the first show
    // allocates does not count against the limits below.
    const size_t before = HeapInUse();
    combo.ShowNumbers(1000000, 999999);
    EXPECT_EQ(combo.count(), 1000000);
    EXPECT_EQ(combo.currentText(), QStringLiteral("1000000"));
    EXPECT_EQ(combo.itemText(41), QStringLiteral("42"));
    // The difference is unsigned: with less in use than before it would wrap to a huge number and
    // fail. A million items of about 300 bytes come to some 300 MB, far above this limit of 1 MB.
    EXPECT_LT(HeapInUse() - before, size_t{1} << 20) << "an item a record took about 300 bytes each";

    combo.showPopup();
    QApplication::processEvents();
    EXPECT_TRUE(combo.view()->isVisible());
    EXPECT_EQ(combo.view()->currentIndex().row(), 999999) << "the list opens at the current record";
    EXPECT_LT(HeapInUse() - before, size_t{16} << 20) << "the open list lays out rows of one size";
    combo.hidePopup();
}

} // namespace
