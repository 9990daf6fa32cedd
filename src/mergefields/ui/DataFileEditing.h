#pragma once
// A merge source's data file opened in the user's application for it, as the data grid and
// the binding dialog offer it: only an existing regular file of an extension its kind reads
// opens, and never through a shell command. The desktop's opener returns at once, so a box
// the user closes when done stands in for waiting on the application.

#include "platform/AnsiString.h"

#include <QUrl>
#include <functional>

using TOpenUrl = std::function<bool(const QUrl&)>;

// QDesktopServices::openUrl.
bool OpenUrlOnDesktop(const QUrl& url);

// The canonical path of the file that holds the table of a source of the kind at the path:
// the Access database or the workbook itself, or the table's file in the folder of a Paradox,
// dBASE or text source (the table then a plain file name). Empty when there is no such
// regular file or its extension is not one the kind reads.
AnsiString OpenableDataFile(int kind, const AnsiString& path, const AnsiString& table);

// Opens the file through openUrl, then shows "編集が終わったら OK を押してください。"; "編集できません"
// when the file is empty or does not open. True when it opened.
bool EditDataFile(const AnsiString& file, const TOpenUrl& openUrl);
