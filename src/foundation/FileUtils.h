#pragma once
// File copying for paper import and backups, and whether a folder takes files.

#include "platform/AnsiString.h"

#include <QString>

// Copies source to destination in blocks of 8192 bytes, through a temporary file that
// replaces the destination only when the copy is complete. keepDate gives the copy the
// source's modification time.
// Raises EFOpenError (source + "がオープンできません", then on its own line the system's reason)
// when the source cannot be read, and EFCreateError (destination + "が作成できません", with the
// reason on its own line when a write failed) when the destination cannot be written or
// names the source itself (the same file by another path or hard link): copying a file
// onto itself would truncate it before it is read.
void CopyFileBuffered(const AnsiString& source, const AnsiString& destination, bool keepDate);

// Both paths name one existing file (the same device and inode, links followed).
bool IsSameExistingFile(const AnsiString& a, const AnsiString& b);

// Whether a file can be written into the folder now: one block is written, flushed and
// removed, so that a read-only folder and a full disk both answer false.
bool FolderTakesFiles(const QString& folder);
