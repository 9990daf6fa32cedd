#pragma once
// The text layout's measuring context and drawing target over the installed fonts: design
// face names are substituted by installed families, "@" faces draw double-byte characters
// upright with the font's vertical forms, and glyphs are drawn as glyph runs on a painter.

#include "document/text/CharDevice.h"
#include "platform/FontMetrics.h"
#include "platform/TextRun.h"

#include <QColor>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTransform;

// The font request a logical font of the layout stands for.
TFontRequest FontRequestFor(const TCharFont& font);

// Measures Shift-JIS text character by character (bytes without a character stand as "・").
class TQtCharMeasurer : public I_CharMeasurer {
public:
    void SelectFont(const TCharFont& font) override;
    bool GetTextExtent(const AnsiString& text, TTextExtent& extent) override;

private:
    std::optional<TTextFont> m_font;
    std::optional<TCharFont> m_selected;
};

// Characters that share the font, colour and clip are gathered into one text run, drawn when
// the font, colour or clip changes or Flush is called; nothing is drawn before that.
class TQtCharDevice : public I_CharDevice {
public:
    explicit TQtCharDevice(QPainter& painter) : m_painter(painter) {}
    TQtCharDevice(const TQtCharDevice&) = delete;
    TQtCharDevice& operator=(const TQtCharDevice&) = delete;

    void SelectFont(const TCharFont& font, TColor color) override;
    int32_t SpaceWidth() override;
    void TextOut(int32_t x, int32_t y, const AnsiString& text, const TRect& clip) override;
    void TextOutBaselineCentre(int32_t x, int32_t y, const AnsiString& text, const TRect& clip) override;
    // Draws what was gathered: its clip, transform and pen set once.
    void Flush();

private:
    void AddToRun(int32_t x, int32_t y, const AnsiString& text, const TRect& clip, bool baselineCentre);
    bool RunNeedsClip(const QTransform& frame) const;

    QPainter& m_painter;
    std::shared_ptr<const TTextFont> m_font;
    std::optional<TCharFont> m_selected;
    int32_t m_escapement = 0;
    QColor m_color;
    std::optional<TTextRun> m_run;
    TPoint m_runOrigin;
    TRect m_runClip;
    std::vector<TTextChar> m_chars;
};
