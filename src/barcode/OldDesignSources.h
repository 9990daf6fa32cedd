#pragma once
// What an older design names outside itself: its pictures and its merge database. Both are
// Windows paths written by another machine; only what lies in a known place is used.

#include "platform/AnsiString.h"

// The file a "Picture" value names, read silently only when it is relative (".\...") and
// stays inside the folder one level above the design's folder once "\" is read as "/" and
// ".." resolved (links included). Absolute, drive, UNC, URL and other values answer false.
bool ResolveOldPicturePath(const AnsiString& value, const AnsiString& designPath, AnsiString& resolved);

// The file ("DBQ=") or folder ("DefaultDir=") of an ODBC connection text; every other key
// is dropped. Empty when it names neither.
AnsiString OldConnectionPath(const AnsiString& connection);
// The data source ("DSN=") of an ODBC connection text: one of the user's own listed sources,
// reached by its name alone; empty when it names none.
AnsiString OldConnectionDataSource(const AnsiString& connection);

// A database path with "\" read as "/", accepted only as an absolute local path (no drive,
// UNC or URL); empty otherwise.
AnsiString LocalDatabasePath(const AnsiString& path);
