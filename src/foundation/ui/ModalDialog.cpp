#include "foundation/ui/ModalDialog.h"

#include "platform/ShowingOnly.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

TModalHandler& Handler()
{
    static TModalHandler handler;
    return handler;
}

// A button made the default before it stood in its dialog is not the dialog's default to Qt,
// which then, as the dialog shows, makes the first button after the focus the default: Enter
// in a value box would press "元に戻す" and throw away what was typed. The button the dialog
// chose becomes its default once it stands there.
void KeepChosenDefault(QDialog& dialog)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isDefault() && button->window() == &dialog) {
            button->setDefault(false);
            button->setDefault(true);
            return;
        }
    }
}

} // namespace

int ExecuteModal(QDialog& dialog)
{
    if (ShowingOnly()) {
        NoteAskedWhileShowingOnly(dialog.windowTitle());
        return QDialog::Rejected;
    }
    KeepChosenDefault(dialog);
    const TModalHandler handler = Handler(); // a copy: the handler may replace itself
    if (!handler)
        return dialog.exec();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QCoreApplication::processEvents();
    handler(dialog);
    dialog.hide();
    return dialog.result();
}

void SetModalHandler(TModalHandler handler)
{
    Handler() = std::move(handler);
}
