/*
 * Runs a dialog through the installed handler, or through its own event loop without one; the
 * handler's code also becomes the dialog's result.
 */
#include "foundation/ui/ModalRun.h"

namespace {

TModalHandler& Handler()
{
    static TModalHandler handler;
    return handler;
}

} // namespace

int RunModal(QDialog& dialog)
{
    if (Handler()) {
        const int result = Handler()(dialog);
        dialog.setResult(result);
        return result;
    }
    return dialog.exec();
}

TModalHandler SetModalHandler(TModalHandler handler)
{
    TModalHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
