#pragma once
// The data files a merge binding reads, each with its state now: a workbook's, an Access
// database's or a text file's own path; in a folder, the file of the bound table (a text
// table's whole name, a dBASE or Paradox table's base name, so its memo and code-page files
// too), and for a statement or a binding without a table every file there. Another program
// that rewrites a file in place, renames another over its name or removes it changes the
// state. A source that is no file of its own (a data source, an alias, the design's data
// sheet) reads none.

#include "platform/AnsiString.h"
#include "platform/FileIdentity.h"

#include <optional>
#include <vector>

class TPutinDatabase;
class TSQLSetting;

struct TBoundFile {
    AnsiString Path;
    std::optional<TFileIdentity> Identity; // none: nothing is there

    friend bool operator==(const TBoundFile&, const TBoundFile&) = default;
};
using TBoundFiles = std::vector<TBoundFile>;

// One look at each file: a constant number of system calls whatever the records.
TBoundFiles BoundFilesOf(const TPutinDatabase& database, const TSQLSetting* setting);

// The first file whose state differs between the two (one there in only one of them
// included); empty when none does.
AnsiString FirstChangedFile(const TBoundFiles& before, const TBoundFiles& now);
