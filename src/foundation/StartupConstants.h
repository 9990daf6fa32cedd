#pragma once
// Process-wide constants, written once at start-up before any file is touched and read
// everywhere afterwards.

#include "platform/AnsiString.h"

#include <cstdint>

extern AnsiString ProgramFolder;  // the executable's folder with a trailing "/"
extern AnsiString AppTitle;
extern AnsiString AppName;
extern AnsiString PaperFileBaseName;
extern AnsiString DesignFileExt;
extern AnsiString PrintInfoFileExt;
extern AnsiString LabelNoun;
extern AnsiString LabelLibraryNoun;
extern AnsiString DesignFileSignature;
extern AnsiString PaperFileSignature;
extern AnsiString ClipFormatSignature;
extern AnsiString ClipDataSignature;
extern AnsiString PrintInfoSignature;
extern AnsiString LabelLibSignature;
extern uint16_t FormatVersion;

// Sets every constant above except ProgramFolder (the main control sets that).
void SetStartupConstants();
// Empties ProgramFolder and the texts above (the end of the process, and tests).
void ClearStartupConstants();
