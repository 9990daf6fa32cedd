#pragma once
// Where the image browser finds pictures besides its folder tree: the image library's
// category folders named by its locator file "rmdat", and the history of folders pictures
// were taken from.

#include "platform/AnsiString.h"

#include <QString>
#include <QStringList>

// The folder the locator file "rmdat" of the library folder names on its line holding
// "DataPathName" (after "="), joined to the library folder; empty without such a line.
QString LibraryDataFolder(const QString& libraryFolder);
// The sub-folders of the library's data folder, sorted by name, as full paths.
QStringList LibraryMenuFolders(const QString& libraryFolder);

// The folder moves to the head of the history; an entry naming the same folder (compared
// as paths) is dropped first, and the history keeps at most ten folders.
void MoveFolderToHistoryHead(TStrings& history, const AnsiString& folder);
