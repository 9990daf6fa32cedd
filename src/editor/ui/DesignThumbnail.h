#pragma once
// The picture of a design file: its first label face as the face preview shows it in a
// hidden panel (the face fitted in with its aspect kept). Thumbnails of templates and of
// recent designs are made here; nothing is asked or shown while the file is read.

#include "platform/AnsiString.h"
#include "platform/image/Bitmap.h"

#include <memory>

class TSheetObject;

// The face in a panel of width x height client pixels, smoothed when asked; none when the
// file does not open, holds no face or the face has no size.
std::unique_ptr<TBitmap> RenderDesignThumbnail(const AnsiString& path, int width, int height, bool smooth = false);
// The same for a design already read (the caller keeps it).
std::unique_ptr<TBitmap> RenderSheetThumbnail(TSheetObject& sheet, int width, int height, bool smooth = false);
