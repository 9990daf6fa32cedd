#pragma once
// The program's names, file signatures and format version, and the one value set at start-up:
// the program's folder.

#include "platform/AnsiString.h"

#include <cstdint>

// The executable's folder with a trailing "/"; the main control sets it.
extern AnsiString ProgramFolder;

// Inline, so that they are made before any later object of a unit that includes this header.
inline const AnsiString AppTitle = Sjis("VARNEK ペルマロ３");
inline const AnsiString AppName = AppTitle;
inline const AnsiString PaperFileBaseName = "LABELP";
inline const AnsiString DesignFileExt = "PMD";
inline const AnsiString PrintInfoFileExt = "PMI";
inline const AnsiString LabelNoun = Sjis("ラベル");
inline const AnsiString LabelLibraryNoun = Sjis("ラベルライブラリ");
inline const AnsiString DesignFileSignature = "VRK-DT";
inline const AnsiString PaperFileSignature = "VRK-PP";
inline const AnsiString ClipFormatSignature = "VRK-CF";
inline const AnsiString ClipDataSignature = "VRK-CD";
inline const AnsiString PrintInfoSignature = "VRK-PI";
inline const AnsiString LabelLibSignature = "VRK-LB";
inline constexpr uint16_t FormatVersion = 400;
