#pragma once
// File names in messages.

#include "platform/AnsiString.h"

#include <QString>

// The path as the user can read it in a message: characters without a Shift-JIS form become
// "?". Only for showing; such a path never names a file.
AnsiString DisplayablePath(const QString& path);
