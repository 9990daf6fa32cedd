// Which letter keys are held down: followed from the application's key events, forgotten when
// the application loses the keyboard.

#include "platform/ui/KeyStateTracker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

void Send(QWidget& widget, QEvent::Type type, Qt::Key key, bool autoRepeat = false)
{
    // sendEvent delivers at once and through the application's event filters, so the state can be
    // checked on the next line and the widget need not be shown.
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(&widget, &event);
}

TEST(KeyStateTracker, FollowsPressesAndReleasesOfAnyWidget)
{
    TrackKeyStates();
    TrackKeyStates(); // once is enough
    QLineEdit edit;
    EXPECT_FALSE(IsKeyDown(Qt::Key_T));
    Send(edit, QEvent::KeyPress, Qt::Key_T);
    EXPECT_TRUE(IsKeyDown(Qt::Key_T));
    EXPECT_FALSE(IsKeyDown(Qt::Key_G));
    // Qt reports a held key as pairs of release and press marked as repeats, so a marked release
    // must not clear the key.
    Send(edit, QEvent::KeyRelease, Qt::Key_T, true);
    EXPECT_TRUE(IsKeyDown(Qt::Key_T)) << "an automatic repeat is no release";
    Send(edit, QEvent::KeyRelease, Qt::Key_T);
    EXPECT_FALSE(IsKeyDown(Qt::Key_T));

    Send(edit, QEvent::KeyPress, Qt::Key_G);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    // Goes to the application object, not to a widget, and no release of G follows.
    QApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(IsKeyDown(Qt::Key_G)) << "its release would go to another program";

    // Sets the state directly, without any key event.
    SetKeyDown(Qt::Key_G, true);
    EXPECT_TRUE(IsKeyDown(Qt::Key_G));
    SetKeyDown(Qt::Key_G, false);
    EXPECT_FALSE(IsKeyDown(Qt::Key_G));
}

} // namespace
