/*
 * Checks the helpers that forms share: enabling or disabling a whole tree of controls, placing a
 * popup near a point, and a panel whose paint callback draws over it. Positions are first computed
 * by a plain function with given sizes, then compared with where a real widget lands on the
 * primary screen. Widgets are never shown; the panel is rendered into an image instead.
 */
#include "foundation/ui/BasicForm.h"
#include "platform/Color.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(BasicForm, SetControlsEnabledRecurses)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* check = new QCheckBox(&form);
    check->setChecked(true);
    auto* group = new QGroupBox(&form);
    auto* r1 = new QRadioButton(group);
    auto* r2 = new QRadioButton(group);
    r2->setChecked(true);
    auto* inner = new QWidget(&form);
    // Two levels below the form, so it is reached only if the call descends into plain containers.
    auto* combo = new QComboBox(inner);

    SetControlsEnabled(&form, false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(edit->palette().color(QPalette::Disabled, QPalette::Base), ColorToQColor(clBtnFace));
    EXPECT_EQ(combo->palette().color(QPalette::Disabled, QPalette::Base), ColorToQColor(clBtnFace))
        << "a combo box inside a nested container";
    EXPECT_FALSE(check->isChecked()) << "a disabled check box is unchecked";
    EXPECT_TRUE(r1->isChecked()) << "a disabled radio group selects its first item";
    EXPECT_FALSE(r2->isChecked());

    SetControlsEnabled(&form, true);
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Base), ColorToQColor(clWindow));
    // Enabling does not bring back the earlier choice: r2 was selected at first, but the selection
    // made while disabling stays.
    EXPECT_TRUE(r1->isChecked());
}

TEST(BasicForm, PlaceNearPointTable)
{
    struct Row {
        TPoint p;
        TPoint at;
        const char* why;
    };
    // Form 200 x 100 on an 800 x 600 screen.
    const Row rows[] = {
        {{400, 300}, {300, 310}, "centred below the point"},
        {{790, 590}, {600, 480}, "bottom-right: above the point, flush with the right edge"},
        {{10, 10}, {0, 20}, "a negative left becomes 0"},
        {{400, 50}, {300, 60}, ""},
        {{400, 495}, {300, 385}, "would end below the screen"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(FormPositionNearPoint(r.p, 200, 100, 800, 600), r.at);
    }
    // A height of 700 fits neither way: 50 - 10 - 700 = -660, which is raised to 0.
    EXPECT_EQ(FormPositionNearPoint({400, 50}, 200, 700, 800, 600), (TPoint{300, 0})) << "above, then clamped to 0";

    QWidget popup;
    popup.resize(200, 100);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    PlaceFormNearPoint(&popup, {screen.width() - 5, screen.height() - 5});
    const TPoint expected = FormPositionNearPoint({screen.width() - 5, screen.height() - 5}, 200, 100,
                                                  screen.width(), screen.height());
    EXPECT_EQ(popup.pos(), QPoint(expected.X, expected.Y));
}

TEST(BasicForm, PaintablePanelPaintsAfterItself)
{
    TPaintablePanel panel;
    panel.resize(20, 20);
    int calls = 0;
    panel.OnPaint = [&](TPaintablePanel* sender) {
        ++calls;
        EXPECT_EQ(sender, &panel);
        // The painter is local, so it ends before the callback returns to the panel's own
        // painting.
        QPainter painter(sender);
        painter.fillRect(QRect(0, 0, 10, 10), Qt::red);
    };
    const QImage shot = panel.grab().toImage();
    // Qt may paint more than once for a grab, so the number of calls has only a lower bound.
    EXPECT_GE(calls, 1);
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::red));

    TBasicForm form;
    EXPECT_TRUE(form.PaletteChanged(false));
    SetStandardFormFont(&form);
    EXPECT_EQ(form.font().pointSize(), 9);
}

} // namespace
