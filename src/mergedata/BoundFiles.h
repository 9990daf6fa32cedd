#pragma once
// The data files a merge binding reads, each with its state and the digest of its bytes: a
// workbook's, an Access database's or a text file's own path; in a folder, the file of the
// bound table (a text table's whole name, a dBASE or Paradox table's base name, so its memo
// and code-page files too), and for a statement or a binding without a table every file
// there. Another program that rewrites a file in place, renames another over its name or
// removes it changes them; one that only touches it, or writes the same bytes again, does
// not. A source that is no file of its own (a data source, an alias, the design's data sheet)
// reads none.

#include "platform/AnsiString.h"
#include "platform/FileIdentity.h"

#include <optional>
#include <vector>

class TPutinDatabase;
class TSQLSetting;

struct TBoundFile {
    AnsiString Path;
    std::optional<TFileIdentity> Identity; // none: nothing is there
    std::optional<uint64_t> Digest;        // of the bytes of a plain file
};
using TBoundFiles = std::vector<TBoundFile>;

class TBoundFileSet {
public:
    // Looks for the binding's files as they are now (listing their folder where the table
    // kind needs it): taken before the binding reads them.
    static TBoundFileSet Of(const TPutinDatabase& database, const TSQLSetting* setting);
    // Once the binding has read them (so from the system's cache): the digest of each file
    // still in the state taken, none for one written meanwhile, which any later state then
    // shows changed.
    void TakeDigests();

    // The first file whose bytes differ from those taken, or that came or went; empty when
    // none did. Asks the system about each file, and about the folder when the files were
    // listed, once; lists the folder again only when the folder itself changed, and reads a
    // file again only when its state changed at its size. What it finds the same it takes as
    // the state to compare with next, so that a touched file or a busy folder costs the
    // same on every later check.
    AnsiString FirstChanged(const TPutinDatabase& database, const TSQLSetting* setting);

    const TBoundFiles& Files() const { return m_files; }

private:
    TBoundFiles m_files;
    std::optional<TFileIdentity> m_folder; // the listed folder's state when the files were found in it
    bool m_listed = false;
};

// How many folders were listed for bound files since the process began, for the tests that
// bound how often a print looks at the folder.
uint64_t BoundFolderListingCount();
