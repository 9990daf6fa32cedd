#pragma once
// The file system's primitives on model paths, by the exact bytes each path stands for, so a
// name that is not UTF-8 (which Qt's file classes cannot reach) is found, made, listed,
// renamed and removed like any other.

#include "platform/AnsiString.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <vector>

struct TFileFacts {
    bool Exists = false; // something is there (a dangling link too, when links are not followed)
    bool IsFolder = false;
    bool IsFile = false;
    bool IsLink = false;
    int64_t Size = 0;
    int64_t ModifiedMs = 0;
};

// What is at the path; with followLinks false a link is described itself.
TFileFacts FileFactsOf(const AnsiString& path, bool followLinks = true);
bool FileExists(const AnsiString& path);
// Makes the folder and the folders above it that are missing; true when it is there.
bool MakeFolderPath(const AnsiString& path);
bool RemoveFile(const AnsiString& path);
// Renames, never replacing a file already at to; false with errno set.
bool RenameFile(const AnsiString& from, const AnsiString& to);
// Gives the file the modification time (milliseconds since the epoch).
bool SetFileModified(const AnsiString& path, int64_t modifiedMs);

// A name by which Qt's file classes (QLockFile, QSaveFile, QDir) reach the folder, given as
// the system's bytes: its own name when Qt names it exactly, else, for a name that is not
// UTF-8, the folder through a descriptor held open for the rest of the run
// (/proc/<pid>/fd/N), made first when it is missing. Only for files of the program's own
// (settings, lists); such a name is never stored.
QString QtReachableFolder(const QByteArray& nativeFolder);

// The file's address (file://), holding the name's exact bytes: a name that is not UTF-8 is
// percent-encoded byte by byte. Relative paths are taken from the working folder.
QUrl ModelPathToUrl(const AnsiString& path);

struct TFolderEntry {
    AnsiString Name; // the entry's own name, as a model path
    TFileFacts Facts; // links not followed
    TFileFacts Target; // links followed
};
// The folder's entries without "." and "..", by the order of their bytes; empty when the
// folder cannot be read.
std::vector<TFolderEntry> ListFolder(const AnsiString& folder);
