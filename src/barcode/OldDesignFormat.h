#pragma once
// Designs of the earlier product: key = value text files in bracketed sections, in CP932.
// They are only read: the importer builds a new sheet (paper, layout, merge binding, faces
// and their objects) that saves in the design format. Nothing in such a file chooses a
// driver, reaches a server or reads a file outside the design's folders unasked.

#include "platform/AnsiString.h"
#include "platform/Exceptions.h"

#include <functional>

class TSheetObject;

RM_DECLARE_EXCEPTION(EOldFileException, Exception);

// One of the first four lines of the file carries the earlier product's marker. A file that
// cannot be read is not one.
bool IsOldDesignFile(const AnsiString& path);

// Reads the design at path into the sheet and gives the sheet that file name. A file that
// does not follow the layout raises EOldFileException path + ": 不正なデータファイルです";
// a binding that cannot connect raises Exception "データベースに接続できません".
void ImportOldDesign(TSheetObject& sheet, const AnsiString& path);

// What the import asks of the user beyond the message service: a picture file in place of
// one that could not be read. path holds the design's path on entry and the chosen file on
// return (false: none chosen). Without a chooser no picture is chosen.
struct TOldDesignHooks {
    std::function<bool(AnsiString& path)> ChoosePicture;
};
TOldDesignHooks& OldDesignHooks();

// Makes the product sheet class read these designs (OldDesignFormat()).
void InstallOldDesignFormat();
