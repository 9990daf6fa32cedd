#pragma once
// Texts between the paper dialogs and the catalogue: the catalogue's Shift-JIS texts shown in
// the controls (with "\r" line breaks), and typed names taken back into the catalogue.

#include "platform/AnsiString.h"

#include <QString>

// Never raises: bytes of a damaged catalogue show as U+FFFD.
QString ToUiText(const AnsiString& text);

// The typed text as the catalogue stores it. A text with a character Shift-JIS cannot hold
// shows a message and answers false.
bool ToCatalogueText(const QString& text, AnsiString& result);
