#pragma once
// The one way the program opens a file of outside input for reading. A named pipe, a device or a
// link to one would block open(2) or a read for ever, so the file is opened without blocking and
// its descriptor kept only when fstat says it names a regular file.

#include "platform/AnsiString.h"

#include <QFile>
#include <cerrno>
#include <memory>
#include <sys/stat.h>

// The reason given for a file that opens but is no regular file (a pipe, a device, a socket).
inline constexpr int NotRegularFileError = ESPIPE;

// The descriptor of a regular file opened for reading (the caller closes it), or -1 with the
// reason in errorCode: the system's, EISDIR for a folder, NotRegularFileError for the rest.
int OpenRegularFile(const QByteArray& nativePath, int& errorCode, struct stat* info = nullptr);
int OpenRegularFile(const QString& path, int& errorCode, struct stat* info = nullptr);

// The same file as a QFile that owns the descriptor, or null with the reason in errorCode.
std::unique_ptr<QFile> OpenRegularQFile(const QString& path, int& errorCode);
// Raises EFOpenError with UnreadableFileMessage where the file does not open.
std::unique_ptr<QFile> OpenRegularQFile(const AnsiString& fileName);

// A name of the open descriptor itself, for a library that opens its files by name: it reaches
// the file that was checked, whatever the path names meanwhile.
QByteArray DescriptorPath(int descriptor);
