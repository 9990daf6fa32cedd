#pragma once
// The question for a data source's user name and password, asked when a connection is
// refused for want of them. The dialogs library installs the dialog; until then nobody is
// asked and the refusal stands.

#include "platform/AnsiString.h"

#include <functional>

// Fills the two texts and answers true on OK; leaves them as they were otherwise.
using TDatabaseLoginDialog = std::function<bool(const AnsiString& name, AnsiString& userName, AnsiString& password)>;

// None removes it.
void SetDatabaseLoginDialog(TDatabaseLoginDialog dialog);
bool AskDatabaseLogin(const AnsiString& name, AnsiString& userName, AnsiString& password);
