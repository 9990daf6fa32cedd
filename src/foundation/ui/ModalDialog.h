#pragma once
// Every modal dialog of the program runs through one place, so that a test can act as the
// user of a dialog that a function opens and closes by itself.

#include <QDialog>
#include <functional>

// Runs the dialog modally and answers its result (QDialog::Accepted or Rejected). The button
// the dialog made its default stays the default. While the program only draws
// (platform/ShowingOnly.h) no dialog runs: Rejected, and the fault is noted.
int ExecuteModal(QDialog& dialog);

// While a handler is installed, ExecuteModal shows the dialog and hands it to the handler
// instead of running its own event loop; the dialog's result when the handler returns is the
// answer (Rejected unless the handler made it close with another). Handlers may open further
// dialogs; those come back to the same handler. An empty function removes it.
using TModalHandler = std::function<void(QDialog& dialog)>;
void SetModalHandler(TModalHandler handler);
