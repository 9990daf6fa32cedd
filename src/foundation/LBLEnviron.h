#pragma once
// This application's settings: the settings root bound to the program's own key, with the
// five user data folders.

#include "foundation/Environ.h"

#include <vector>

// "\Software\VARNEK\ペルマロ３\1.0", the key of every setting of the program.
AnsiString LBLBaseKey();

// One of the user's data folders: the settings dialog's caption, the folder name (also the
// value name under "\DataPaths" and the default sub-folder name) and the path index. The
// dialog keeps its own controls for each row.
struct TUserDirectory {
    AnsiString Caption;
    AnsiString FolderName;
    int Index = 0;
};

// The five folders in index order: 0 designs, 1 registered images, 2 templates, 3 image
// library, 4 paper catalogue.
const std::vector<TUserDirectory>& UserDirectories();

class TLBLPathSettings : public TEnvPathSettings {
    RM_OBJECT_EXTENSION(TLBLPathSettings)
public:
    TLBLPathSettings();
    std::unique_ptr<TObjectExtension> Clone() const override;
    AnsiString GetDocumentFolder() const override;   // path 0
    AnsiString GetUserImageFolder() const override;  // path 1
};

class TLBLEnviron : public TEnviron {
public:
    TLBLEnviron();
};
