#pragma once
// The device context a metafile draws through: selected objects, mapping, colours, modes,
// the current position and the clip, and the stack that SaveDC and RestoreDC keep.

#include "platform/metafile/GdiObjects.h"

#include <QPointF>
#include <QTransform>
#include <optional>

// Mapping modes (MM_*) as records store them.
enum class TMapMode : uint32_t {
    Text = 1, LoMetric = 2, HiMetric = 3, LoEnglish = 4, HiEnglish = 5, Twips = 6, Isotropic = 7, Anisotropic = 8,
};

// Binary raster operations of pens and brushes (R2_*) as records store them.
enum class TRop2 : uint32_t {
    Black = 1, NotCopyPen = 4, Not = 6, XorPen = 7, MaskPen = 9, Nop = 11, CopyPen = 13, MergePen = 15, White = 16,
};

// Text alignment flags (TA_*).
namespace textalign {
constexpr uint32_t UpdateCp = 1, Right = 2, Center = 6, HorizontalMask = 6;
constexpr uint32_t Bottom = 8, Baseline = 24, VerticalMask = 24;
} // namespace textalign

struct TDeviceContext {
    TGdiPen Pen;
    TGdiBrush Brush;
    TGdiFont Font;
    TGdiPalette Palette;
    TMapMode MapMode = TMapMode::Text;
    QPointF WinOrg{0, 0}, WinExt{1, 1}, VpOrg{0, 0}, VpExt{1, 1};
    QTransform World;
    QColor TextColor = Qt::black, BkColor = Qt::white;
    bool OpaqueBackground = true;       // BkMode OPAQUE
    Qt::FillRule FillRule = Qt::OddEvenFill; // PolyFillMode ALTERNATE
    TRop2 Rop2 = TRop2::CopyPen;
    bool Halftone = false;              // StretchBltMode HALFTONE
    uint32_t TextAlign = 0;
    QPointF Current;
    std::optional<QPainterPath> Clip; // target coordinates
    bool Clockwise = false;

    // A COLORREF, or an index into the selected palette.
    QColor Color(uint32_t ref) const;
    // A LOGPEN's or LOGBRUSH's fields as the player keeps them.
    TGdiPen LogPen(uint32_t style, int32_t width, uint32_t colorRef) const;
    TGdiBrush LogBrush(uint32_t style, uint32_t colorRef, uint32_t hatch) const;
    // Pens, brushes, fonts and palettes; regions and empty slots change nothing here.
    void Select(const TGdiObject& object);
    void SelectStock(uint32_t index);
};

// The stock brush or pen of a stock object index (without its flag bit), if it is one.
std::optional<TGdiBrush> StockBrush(uint32_t index);
std::optional<TGdiPen> StockPen(uint32_t index);

// Saves beyond the depth limit are counted, not kept, so a file of endless saves stays small
// and its restores still pair with the right saves.
class TDcStack {
public:
    explicit TDcStack(int maxDepth) : m_maxDepth(maxDepth) {}

    void Save(const TDeviceContext& dc);
    // Restores to the n-th save (n > 0) or n levels back (n < 0); nothing when the stack
    // does not reach that far or only dropped saves are undone.
    std::optional<TDeviceContext> Restore(int32_t n);

private:
    int m_maxDepth;
    std::vector<TDeviceContext> m_saved;
    int m_dropped = 0;
};
