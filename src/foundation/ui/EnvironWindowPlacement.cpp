#include "foundation/ui/EnvironWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// The work area of the screen the rectangle opens on: the one under its middle, else the
// primary one.
TRect WorkAreaFor(const TRect& rect)
{
    QScreen* screen = QGuiApplication::screenAt(rect.ToQRect().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? TRect::FromQRect(screen->availableGeometry()) : TRect{};
}

} // namespace

void ApplyToForm(const TEnvWindowSetting& setting, QWidget& form)
{
    const TRect bounds = FitWindowRect(setting.Bounds, WorkAreaFor(setting.Bounds));
    form.setGeometry(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    if (setting.Maximized)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
    else
        form.setWindowState(form.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

void StoreFromForm(TEnvWindowSetting& setting, const QWidget& form)
{
    setting.Maximized = form.windowState().testFlag(Qt::WindowMaximized);
    // The normal position survives maximizing; a window never shown has only its geometry.
    QRect normal = form.normalGeometry();
    if (!normal.isValid())
        normal = form.geometry();
    setting.Bounds = Rect(normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height());
}
