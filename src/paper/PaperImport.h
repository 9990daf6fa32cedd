#pragma once
// Papers taken into the catalogue from outside: groups of another catalogue file, and guide
// pictures from a folder of metafiles named after the papers.

#include "paper/PaperList.h"
#include "platform/AnsiString.h"

#include <cstdint>

// name when the catalogue has no group of that name, else name + "(n)" with the smallest n
// from 2 that no group has.
AnsiString UniqueGroupName(const TPaperList& list, const AnsiString& name);

struct TImportCounts {
    int32_t Groups = 0;
    int64_t Papers = 0;
};

// Appends, for each name that names a group of source (the first with exactly that name), a
// new group of copies of its papers (never system papers) under a name of UniqueGroupName,
// their deferred pictures loaded from sourceStream, the stream source was read from.
TImportCounts ImportPaperGroups(TPaperList& target, const TPaperList& source, TStream& sourceStream,
                                const TStrings& names);

// The guide picture file of a paper in folder: Name + "_T.EMF". Empty for a name that holds a
// separator (it would reach outside the folder).
AnsiString GuidePictureFile(const AnsiString& folder, const AnsiString& paperName);
// Every grid and one-label paper whose guide picture file is there and holds an enhanced
// metafile takes it as its front picture; free layouts, and papers without such a file, stay.
// The number of papers changed.
int32_t ImportGuidePictures(TPaperList& list, const AnsiString& folder);
