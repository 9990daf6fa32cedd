#pragma once
// A file embedded as a package: the compound file an item keeps for it, with the file's
// bytes in its native data and, as its cached picture, a DIB of the file's own picture when
// the file is an image the program reads, else an icon of its type with its name.

#include "document/ole/OleStorage.h"
#include "platform/AnsiString.h"

#include <QImage>

// Files larger than this are not embedded (a design holds them in memory, twice while saved).
constexpr int64_t OleMaxPackageFile = int64_t(64) * 1024 * 1024;

// Raises the file's read errors, and EOleError "ファイルが大きすぎます" beyond the limit.
TOleBytes MakePackageStorage(const AnsiString& path, uint32_t aspect);

// The picture a package of that file shows: its pixels when it is an image (of the kinds an
// image object takes, or a PNG), else the icon.
QImage PackagePicture(const AnsiString& path);
// A file icon: a page with the type's extension and the name below it.
QImage PackageIcon(const QString& fileName);
