/*
 * Keeps the drawing state a metafile changes as it plays, and the stack that saves and restores
 * that state. Selecting an object copies it into the context, so the context doesn't depend on the
 * object it came from. Colours are resolved against the palette selected when a pen or brush is
 * made, not when it is used. Stock indices are tried as brushes, then pens, then the palette and
 * the fonts.
 */
#include "platform/metafile/DeviceContext.h"

#include <algorithm>
#include <cmath>

namespace {

QColor Gray(int v)
{
    return QColor(v, v, v);
}

TGdiBrush SolidBrush(QColor color)
{
    return TGdiBrush{brushstyle::Solid, color, 0, {}};
}

TGdiPen CosmeticPen(uint32_t style, QColor color)
{
    return TGdiPen{style, 0, color, false, {}};
}

} // namespace

QColor TDeviceContext::Color(uint32_t ref) const
{
    // A high byte of 1 marks a palette index: 0x01000003 gives the fourth palette colour, or black
    // when the palette is shorter. Otherwise red is the lowest byte, so 0x000000FF is pure red.
    if ((ref >> 24) == 1) {
        const uint32_t index = ref & 0xFFFF;
        if (index < uint32_t(Palette.Colors.size()))
            return QColor(Palette.Colors[index]);
        return Qt::black;
    }
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

void TDeviceContext::Select(const TGdiObject& object)
{
    if (auto* pen = std::get_if<TGdiPen>(&object))
        Pen = *pen;
    else if (auto* brush = std::get_if<TGdiBrush>(&object))
        Brush = *brush;
    else if (auto* font = std::get_if<TGdiFont>(&object))
        Font = *font;
    else if (auto* palette = std::get_if<TGdiPalette>(&object))
        Palette = *palette;
}

std::optional<TGdiBrush> StockBrush(uint32_t index)
{
    switch (index) {
    case 0:
    case 18: return SolidBrush(Qt::white);
    case 1: return SolidBrush(Gray(0xC0));
    case 2: return SolidBrush(Gray(0x80));
    case 3: return SolidBrush(Gray(0x40));
    case 4: return SolidBrush(Qt::black);
    case 5: return TGdiBrush{brushstyle::Null, Qt::black, 0, {}};
    default: return std::nullopt;
    }
}

std::optional<TGdiPen> StockPen(uint32_t index)
{
    switch (index) {
    case 6: return CosmeticPen(0, Qt::white);
    case 7:
    case 19: return CosmeticPen(0, Qt::black);
    case 8: return CosmeticPen(penstyle::Null, Qt::black);
    default: return std::nullopt;
    }
}

TGdiPen TDeviceContext::LogPen(uint32_t style, int32_t width, uint32_t colorRef) const
{
    // A negative width counts by its size; the conversion to double comes first because the lowest
    // int32_t has no positive counterpart.
    return TGdiPen{style, std::abs(double(width)), Color(colorRef), false, {}};
}

TGdiBrush TDeviceContext::LogBrush(uint32_t style, uint32_t colorRef, uint32_t hatch) const
{
    return TGdiBrush{style, Color(colorRef), hatch, {}};
}

void TDeviceContext::SelectStock(uint32_t index)
{
    // The order matters: 15 lies inside the font range 10 to 17, so the palette must be tested
    // before the fonts. An index that fits none of these changes nothing.
    if (std::optional<TGdiBrush> brush = StockBrush(index))
        Brush = std::move(*brush);
    else if (std::optional<TGdiPen> pen = StockPen(index))
        Pen = std::move(*pen);
    else if (index == 15)
        Palette = TGdiPalette{}; // DEFAULT_PALETTE
    else if (index >= 10 && index <= 17)
        Font = TGdiFont{};
}

void TDcStack::Save(const TDeviceContext& dc)
{
    if (int(m_saved.size()) < m_maxDepth)
        m_saved.push_back(dc);
    else
        ++m_dropped;
}

std::optional<TDeviceContext> TDcStack::Restore(int32_t n)
{
    // Both forms of n become a number of levels to undo, counting dropped saves too. With 3 kept,
    // 2 dropped and n = 2, that is 3 + 2 - 2 + 1 = 4 levels: the 2 dropped ones go first, then 2
    // kept ones, which returns the second save. Widening before the negation keeps the lowest
    // int32_t from overflowing.
    int64_t levels = n < 0 ? -int64_t(n) : int64_t(m_saved.size()) + m_dropped - n + 1;
    if (n == 0 || levels <= 0)
        return std::nullopt;
    // Saves dropped beyond the depth limit are undone first: they were the latest.
    const int64_t dropped = std::min<int64_t>(levels, m_dropped);
    m_dropped -= int(dropped);
    levels -= dropped;
    if (levels <= 0 || levels > int64_t(m_saved.size()))
        return std::nullopt;
    TDeviceContext restored = m_saved[m_saved.size() - levels];
    // The restored save leaves the stack together with those above it, so the same save can't be
    // restored twice.
    m_saved.resize(m_saved.size() - levels);
    return restored;
}
