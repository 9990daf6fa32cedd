#pragma once
// The start-up's set-up of the user's data: on the first start for a user the program's data
// folders are copied into the user data root, their paths stored and the design file type
// registered, and the program goes on to its window (no installer makes that first start
// here); on later starts a missing paper folder is made again from the program's own and
// newer program files replace unchanged copies.

#include "app/DataTreeCopy.h"
#include "platform/AnsiString.h"

#include <QString>

struct TSetupResult {
    // A set-up ran on this start.
    bool SetUp = false;
    // What could not be copied or created; shown to the user.
    TStrings Failures;
};

// Sets the application title and runs RunFirstRunCheck. progress may be nullptr.
TSetupResult StartupSetup(I_SetupProgress* progress);
TSetupResult RunFirstRunCheck(I_SetupProgress* progress);

// Stores the missing data folder paths, copies the program's folders without overwriting
// and registers the file type; answers what failed.
TStrings FirstRunSetup(I_SetupProgress* progress, TDataManifest& manifest);
// Answers whether all nine folders exist; paperPresent tells about the paper folder.
bool CheckDataFolders(bool& paperPresent);
// Makes the paper folder again (where DataPaths says, else in the user data root) from the
// program's own paper folder; answers what failed.
TStrings RepairPaperFolder(TDataManifest& manifest);
// Creates missing data folders and brings newer program files over; answers what failed.
TStrings SyncDataFolders(TDataManifest& manifest);

// The information shown when the paper folder is missing.
AnsiString MissingPaperFolderMessage();
// One message for what could not be copied (the first ten, then how many more).
AnsiString CopyFailureMessage(const TStrings& failures);
