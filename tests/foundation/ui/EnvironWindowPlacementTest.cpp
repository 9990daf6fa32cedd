#include "foundation/ui/EnvironWindowPlacement.h"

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
    EXPECT_EQ(form.geometry(), QRect(10, 20, 300, 200));
}

} // namespace
