#pragma once
// The text layout's measuring context and drawing target over the installed fonts: design
// face names are substituted by installed families, "@" faces draw double-byte characters
// upright with the font's vertical forms, and glyphs are drawn as glyph runs on a painter.

#include "document/text/CharDevice.h"
#include "platform/FontMetrics.h"

#include <QColor>
#include <optional>
#include <vector>

class QPainter;

// The font request a logical font of the layout stands for.
TFontRequest FontRequestFor(const TCharFont& font);
// Shift-JIS text as characters of a run (double-byte characters are the wide ones).
std::vector<TTextChar> TextCharsOf(const AnsiString& text);

class TQtCharMeasurer : public I_CharMeasurer {
public:
    void SelectFont(const TCharFont& font) override;
    bool GetTextExtent(const AnsiString& text, TTextExtent& extent) override;

private:
    std::optional<TTextFont> m_font;
};

class TQtCharDevice : public I_CharDevice {
public:
    explicit TQtCharDevice(QPainter& painter) : m_painter(painter) {}

    void SelectFont(const TCharFont& font, TColor color) override;
    int32_t SpaceWidth() override;
    void TextOut(int32_t x, int32_t y, const AnsiString& text, const TRect& clip) override;

private:
    QPainter& m_painter;
    std::optional<TTextFont> m_font;
    int32_t m_escapement = 0;
    QColor m_color;
};
