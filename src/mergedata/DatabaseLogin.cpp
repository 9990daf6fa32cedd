/*
 * Keeps one replaceable login dialog for the whole process and passes each question to it,
 * answering false while none is installed.
 */
#include "mergedata/DatabaseLogin.h"

namespace {

TDatabaseLoginDialog& CurrentDialog()
{
    static TDatabaseLoginDialog dialog;
    return dialog;
}

} // namespace

void SetDatabaseLoginDialog(TDatabaseLoginDialog dialog)
{
    CurrentDialog() = std::move(dialog);
}

bool AskDatabaseLogin(const AnsiString& name, AnsiString& userName, AnsiString& password)
{
    const TDatabaseLoginDialog& dialog = CurrentDialog();
    return dialog && dialog(name, userName, password);
}
