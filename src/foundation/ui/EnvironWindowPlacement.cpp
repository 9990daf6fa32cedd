#include "foundation/ui/EnvironWindowPlacement.h"

#include <QWidget>

void ApplyToForm(const TEnvWindowSetting& setting, QWidget& form)
{
    const TRect& bounds = setting.Bounds;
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
