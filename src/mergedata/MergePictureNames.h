#pragma once
// The files merge pictures are named by. A cell read from a Unicode source (a workbook, a
// UTF-8 list, a database) is model text in which a character Shift-JIS lacks took its near
// form or "?": the picture folder's entries are matched by the same conversion of their own
// names, so "?祝い.png" finds 🎉祝い.png and "案内～地図.jpg" finds 案内〜地図.jpg.

#include "platform/AnsiString.h"

struct TMergePicturePath {
    AnsiString Path;
    // Entries of one folder whose names read as the same part of the path, when more than
    // one does: the path is then left as given, since none of them is surely the one meant.
    int Alike = 0;
};

// folder + "/" + relative, each part of relative the entry of that name when there is one,
// else the one entry of its folder whose name converts to it. A part "." stays in its folder
// and ".." goes to the folder above by name, as Windows makes a full path.
TMergePicturePath FindMergePicturePath(const AnsiString& folder, const AnsiString& relative);
// The image file of the folder whose base name converts to base (FindIllustFile's extensions,
// and its choice among them); folder + "/" + base when none does.
TMergePicturePath FindMergePictureOfBaseName(const AnsiString& folder, const AnsiString& base);
