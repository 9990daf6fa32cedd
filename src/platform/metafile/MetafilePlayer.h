#pragma once
// Plays a Windows metafile (WMF or EMF) onto a QPainter: GDI's objects, mapping modes,
// device-context stack, figures, paths, text, bitmaps and clip regions, in the painter's
// coordinates. Records that do not fit their bytes, name objects outside the handle table
// or ask for impossible sizes are skipped; playback never reads outside the file.

#include "platform/metafile/WinMetafile.h"

#include <QImage>
#include <QRectF>

class QPainter;
class TCanvas;

struct TMetafilePlayOptions {
    // Bitmaps stretch smoothly (HALFTONE) until a record chooses another stretch mode.
    bool Halftone = true;
    // Upper bound of the device-context stack, so a file of endless saves stays small.
    int MaxSaveDepth = 1024;
};

// Draws the picture stretched into dest (painter coordinates). The painter's state,
// clip included, is the same afterwards; the picture paints only inside the painter's clip.
void PlayMetafile(QPainter& painter, const TWinMetafile& metafile, const QRectF& dest,
                  const TMetafilePlayOptions& options = {});

// The picture rendered into a new image of the given size over a background colour.
QImage RenderMetafile(const TWinMetafile& metafile, const QSize& size, const QColor& background = Qt::white,
                      const TMetafilePlayOptions& options = {});
