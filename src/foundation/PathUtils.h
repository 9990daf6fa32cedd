#pragma once
// Path and folder helpers on model paths (Shift-JIS). The separator is "/".

#include "platform/AnsiString.h"

constexpr char PathDelim = '/';

// Removes one leading separator (character-wise).
AnsiString StripLeadingBackslash(const AnsiString& name);
// folder + "/" + name with exactly the separator the folder lacks; an empty folder gives the
// name and an empty name the folder. Only one leading separator of the name is dropped.
AnsiString PathCombine(const AnsiString& folder, const AnsiString& name);
// The name holds one of \ / : * ? " < > | (kept to the set that is also invalid on Windows,
// so that names survive an exchange of files).
bool HasInvalidFileNameChar(const AnsiString& name);
// The path exists and is a folder.
bool IsDirectory(const AnsiString& path);
// Shortcuts are symbolic links: a link resolves to its target (absolute), anything else
// comes back unchanged.
AnsiString ResolveShortcut(const AnsiString& path);

enum class TSpecialFolder { Desktop, Documents, Pictures, Music, Videos, Downloads, Home, AppConfig, AppData, Fonts, Temp };

// The user's documents folder (XDG), or the home folder when there is none, whatever their
// names. Never the program's own folder, which is read-only once installed.
AnsiString GetMyDocumentsFolder();
// That folder's path, or the home folder when the system names none.
AnsiString GetSpecialFolder(TSpecialFolder folder);
// The documents folder + AppTitle, whether or not it exists yet.
AnsiString UserDataRoot();
