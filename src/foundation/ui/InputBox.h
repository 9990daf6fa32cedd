#pragma once
// The one-line input box of the program, run through the modal runner (ModalDialog.h), so
// that tests can type the answer.

#include "platform/AnsiString.h"

#include <QString>

class QWidget;

// Asks for a text under the title and the prompt, starting from value; false on Cancel, with
// value untouched. The typed text comes back as Shift-JIS.
bool InputQuery(const AnsiString& title, const AnsiString& prompt, AnsiString& value, QWidget* parent = nullptr);
// The same for a name of the file system: the typed text comes back as it was typed.
bool InputQuery(const AnsiString& title, const AnsiString& prompt, QString& value, QWidget* parent = nullptr);
