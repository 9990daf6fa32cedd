#pragma once
// Record rewriting: walks a metafile's records, lets callbacks change the pens and brushes
// it creates and the stock objects it selects, and answers the rewritten metafile (same
// kind, same size). Registered shapes recolour their pictures this way. Extended pens and
// pattern brushes pass unchanged.

#include "platform/metafile/WinMetafile.h"

#include <functional>
#include <optional>

// A pen as CREATEPEN / META_CREATEPENINDIRECT hold it (colour is a COLORREF).
struct TMetafileLogPen {
    uint32_t Style = 0;
    int32_t Width = 0;
    uint32_t Color = 0;
};

// A brush as CREATEBRUSHINDIRECT / META_CREATEBRUSHINDIRECT hold it.
struct TMetafileLogBrush {
    uint32_t Style = 0; // 0 solid, 1 hollow, 2 hatched
    uint32_t Color = 0;
    uint32_t Hatch = 0;
};

struct TMetafileRecolor {
    std::function<void(TMetafileLogPen&)> Pen;
    std::function<void(TMetafileLogBrush&)> Brush;
    // An EMF's selection of a stock object (index without the high bit) may become another.
    std::function<uint32_t(uint32_t)> StockObject;
    // Objects selected before the first record, in place of the device context's black pen
    // and white brush, so that drawing with the defaults is recoloured too.
    std::optional<TMetafileLogPen> InitialPen;
    std::optional<TMetafileLogBrush> InitialBrush;
    // An EMF's selection of a stock pen, or of a stock brush other than the hollow one, selects
    // the initial pen or brush instead (when there is one), so stock objects are recoloured too.
    bool StockAsInitial = false;
};

// Stock object indices (without the high bit) the callbacks may answer.
constexpr uint32_t StockWhiteBrush = 0, StockBlackBrush = 4, StockNullBrush = 5, StockWhitePen = 6,
                   StockBlackPen = 7, StockNullPen = 8;

TWinMetafile RewriteMetafile(const TWinMetafile& source, const TMetafileRecolor& recolor);

// The recolouring of a registered shape: no outline anywhere (created pens become null
// pens, stock pens and the default pen too) and every brush a brush of the given colour and
// style (TBrushStyle order: 0 solid, 1 clear, 2..7 the hatches).
TMetafileRecolor SilhouetteRecolor(uint32_t colorRef, int brushStyle);
