#include "foundation/ui/ModalDialog.h"

#include <QCoreApplication>

namespace {

TModalHandler& Handler()
{
    static TModalHandler handler;
    return handler;
}

} // namespace

int ExecuteModal(QDialog& dialog)
{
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
