#pragma once
// Text of a metafile: characters decoded by the selected font's character set, laid out
// from a reference point by the context's text alignment, with the record's spacing.

#include "platform/metafile/MetafilePlayback.h"

#include <QString>
#include <optional>
#include <span>
#include <vector>

// ExtTextOut options (ETO_*).
namespace textout {
constexpr uint32_t Opaque = 2, Clipped = 4, RectangleMask = 6, GlyphIndex = 0x10;
}

// One character (or surrogate pair) with its advance.
struct TGlyphRun {
    QString Text;
    double Advance = -1; // logical units, -1 when the font decides
};

// Bytes in the font's character set split into characters with their advances (one dx per byte).
std::vector<TGlyphRun> AnsiGlyphRuns(std::span<const uint8_t> bytes, const std::vector<double>& dx, uint8_t charset);
// UTF-16 text split into characters with their advances (one dx per code unit).
std::vector<TGlyphRun> WideGlyphRuns(const QString& text, const std::vector<double>& dx);

// Draws the runs at the logical reference point (or the current position under TA_UPDATECP);
// rect, with the options that name it, is filled with the background or clips the text.
void DrawMetafileText(TMetafilePlayback& playback, QPointF ref, const std::vector<TGlyphRun>& runs, uint32_t options,
                      std::optional<QRectF> rect);
