#pragma once
// The data grid's own pictures, drawn once: the check marks "DVCHECK0" (off) and "DVCHECK1"
// (on) of column 0, and neutral pictures of the three kinds of source file.

#include <QPixmap>

enum class TDataSourcePicture { Spreadsheet, Database, Text };

const QPixmap& CheckMarkPicture(bool on);
const QPixmap& SourcePicture(TDataSourcePicture kind);
