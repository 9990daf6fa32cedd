// The widget side of the window placement groups (declared in foundation/Environ.h), kept
// here so that the settings model links without QtWidgets.

#include "foundation/Environ.h"

#include <QWidget>

void TEnvWindowSetting::ApplyToForm(QWidget& form) const
{
    form.setGeometry(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    if (Maximized)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
    else
        form.setWindowState(form.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

void TEnvWindowSetting::StoreFromForm(const QWidget& form)
{
    Maximized = form.windowState().testFlag(Qt::WindowMaximized);
    // The normal position survives maximizing; a window never shown has only its geometry.
    QRect normal = form.normalGeometry();
    if (!normal.isValid())
        normal = form.geometry();
    Bounds = Rect(normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height());
}
