#pragma once
// The user's data folders: nine folders that the program ships in its data folder and copies
// into the user data root (documents + "VARNEK ペルマロ３") at the first start; their paths
// live in the settings under "\DataPaths", one value per folder name.

#include "platform/AnsiString.h"

#include <QString>
#include <array>

// In the order the set-up handles them; index 5 is the paper catalogue's folder.
inline constexpr std::array<const char*, 9> DataFolderNames = {"ImageLib", "LabelLib", "MyIllust", "MyLabel", "Template",
                                                                 "Paper",    "vrinfo",   "Parts",    "manual"};
inline constexpr int PaperDataFolder = 5;

// The program's own data folders: $PERMARO3_DATA_DIR when set, else <program>/../share/permaro3
// when it exists (an installed program), else <program>/data (the build tree).
QString ProgramDataFolder();
// The folder of that name there.
QString ProgramDataFolder(const char* name);

// "\Software\VARNEK\ペルマロ３\1.0\DataPaths".
AnsiString DataPathsKey();
// The stored path of the folder, or the user data root joined with its name when none is
// stored or it cannot be read.
AnsiString DataFolderPath(const char* name);
// Stores the path; a settings failure is logged.
void SetDataFolderPath(const char* name, const AnsiString& path);
// Stores user data root + name for every folder whose value is missing or empty, so that
// paths the user chose survive a second set-up.
void WriteMissingDataFolderPaths();

// The marker that says the set-up has run: four hexadecimal digits per character of a fixed
// text, the same for every user.
AnsiString ExpectedSetupMarker();
// "SystemInfo" under the program's key; empty when it is missing or cannot be read.
AnsiString StoredSetupMarker();
void WriteSetupMarker();
