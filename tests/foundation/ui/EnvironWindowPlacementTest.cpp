/*
 * Checks that a stored window placement survives being applied to a form and read back, for normal
 * and maximized windows. Each test fills a setting, passes it to ApplyToForm and examines the
 * form. The first also reads it back with StoreFromForm, and the last uses a rectangle reaching
 * past the primary screen.
 */
#include "foundation/ui/EnvironWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(EnvironWindowPlacement, ApplyThenStoreGivesTheSamePlacement)
{
    struct Row {
        const char* why;
        bool maximized;
        TRect bounds;
    } rows[] = {
        {"normal window", false, Rect(40, 30, 640, 430)},
        {"maximized window keeps its normal rectangle", true, Rect(50, 60, 450, 360)},
    };
    for (const Row& row : rows) {
        QWidget form;
        TEnvMainSetting setting;
        setting.Maximized = row.maximized;
        setting.Bounds = row.bounds;
        ApplyToForm(setting, form);
        form.show();
        EXPECT_EQ(form.isMaximized(), row.maximized) << row.why;

        // A fresh setting, so the values compared below can only have come from the form.
        TEnvMainSetting stored;
        StoreFromForm(stored, form);
        EXPECT_EQ(stored.Maximized, row.maximized) << row.why;
        EXPECT_EQ(stored.Bounds, row.bounds) << row.why;
    }
}

TEST(EnvironWindowPlacement, ANormalPlacementTakesTheWindowOutOfMaximized)
{
    QWidget form;
    form.setWindowState(Qt::WindowMaximized);
    form.show();
    TEnvMainSetting setting;
    setting.Maximized = false;
    setting.Bounds = Rect(10, 20, 310, 220);
    ApplyToForm(setting, form);
    EXPECT_FALSE(form.isMaximized());
    // The setting holds edges while QRect takes a size: 310 - 10 gives the width 300, and 220 - 20
    // the height 200.
    EXPECT_EQ(form.geometry(), QRect(10, 20, 300, 200));
}

// A window saved on a larger screen opens wholly on the one it is shown on now.
TEST(EnvironWindowPlacement, AWindowStoredBeyondTheScreenIsFittedIntoIt)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    QWidget form;
    TEnvMainSetting setting;
    setting.Maximized = false;
    // The rectangle is 500 wide, 400 of it past the right edge, and taller than the available
    // area, so it has to be moved sideways and cut in height.
    setting.Bounds = Rect(area.right() - 100, area.top() + 50, area.right() + 400, area.bottom() + 300);
    ApplyToForm(setting, form);
    form.show();
    EXPECT_TRUE(area.contains(form.geometry())) << "on a screen of " << area.width() << " x " << area.height();
    EXPECT_EQ(form.width(), 500) << "as wide as stored, where that fits";
    EXPECT_EQ(form.height(), area.height()) << "no taller than the screen";
}

} // namespace
