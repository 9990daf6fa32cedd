#pragma once
// Texts between the paper dialogs and the catalogue: the catalogue's Shift-JIS texts shown in
// the controls (with "\r" line breaks). Typed names go back as any typed text does
// (TTypedTextNote): the catalogue holds any Shift-JIS text.

#include "platform/AnsiString.h"

#include <QString>

// Never raises: bytes of a damaged catalogue show as U+FFFD.
QString ToUiText(const AnsiString& text);

