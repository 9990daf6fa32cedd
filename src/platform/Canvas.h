#pragma once
// TCanvas: the drawing surface every part of the program paints through, with the integer
// device-unit semantics of the Windows canvas it stands in for:
// - coordinates are device pixels (of a QImage, a widget, a printer or a PDF page);
// - Rectangle/FillRect/Ellipse/RoundRect cover Left..Right-1 and Top..Bottom-1; with a clear
//   pen the filled figure is one pixel smaller in both directions;
// - LineTo does not draw its end pixel, Polyline does not draw its last point;
// - the pen, brush and font are plain public values applied when something is drawn;
// - the clip is a region in device coordinates: none (the whole device), or a region;
//   ExtSelectClipRgn combines with the modes RGN_AND/OR/XOR/DIFF/COPY.
// A world transform (scale and translation, as metafile mapping modes need) may map logical
// coordinates to device coordinates; the edge rules apply after mapping.
//
// The canvas draws over a QPainter the caller owns (a paint event, a print job) or owns a
// painter over a device. A borrowed painter gets back its own state when the canvas dies.
// Raster copy modes (XOR, NOT, AND, OR) need a raster device; elsewhere they draw as copy.

#include "platform/AnsiString.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Types.h"

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPaintDevice;

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// Binary raster operations of the pen (and of fills), in the platform's order.
enum TPenMode : uint8_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

// Brush styles; the ordinal is the hatch index design files store.
enum TBrushStyle : uint8_t {
    bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};

struct TPen {
    TColor Color = clBlack;
    int32_t Width = 1;        // device pixels (logical units under a world transform); 0 = 1
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

// Ternary raster operations of bit blits.
using TCopyMode = int32_t;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergeCopy = 0x00C000CA;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmPatCopy = 0x00F00021;
constexpr TCopyMode cmPatInvert = 0x005A0049;
constexpr TCopyMode cmPatPaint = 0x00FB0A09;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;

// Background modes (hatch gaps and text cells).
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignment flags of TextOut's reference point.
constexpr uint32_t TA_LEFT = 0;
constexpr uint32_t TA_RIGHT = 2;
constexpr uint32_t TA_CENTER = 6;
constexpr uint32_t TA_TOP = 0;
constexpr uint32_t TA_BOTTOM = 8;
constexpr uint32_t TA_BASELINE = 24;

// Stretch modes of StretchDraw/StretchDIBits.
constexpr int COLORONCOLOR = 3; // nearest pixel
constexpr int HALFTONE = 4;     // smooth

// Region combine modes and the kinds clip operations answer.
enum TRegionMode : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum TRegionKind : int { rkError = 0, rkNull = 1, rkSimple = 2, rkComplex = 3 };

// The figures an ellipse's arc gives: the open curve, closed by its chord, or by the two radii.
enum class TArcKind { Arc, Chord, Pie };

// The kind of a region: empty, one rectangle, or more.
TRegionKind RegionKind(const QRegion& region);

// The whole of a device in the units painters draw in before any transform of theirs (a
// widget's own size; an image's pixels over its pixel ratio).
QRectF DeviceArea(const QPaintDevice& device);
// The device pixels a unit of the painter's own coordinates takes beyond its world transform:
// the ratio of the display or image it draws on (a widget rendered into an image of another
// ratio draws at that image's).
qreal PixelRatioOf(const QPainter& painter);
// The whole of the painter's device in device pixels, where its combinedTransform() maps to.
QRectF DevicePixelArea(const QPainter& painter);

// TColor -> the colour drawn; clNone draws nothing (transparent).
QColor CanvasColor(TColor color);

// One text of PolyTextRect and its reference point.
struct TPolyText {
    TPoint At;
    AnsiString Text;
};

class TCanvas {
public:
    // Draws with a painter the caller owns (already begun on its device).
    explicit TCanvas(QPainter* painter);
    // Owns a painter begun on device; the device outlives the canvas.
    explicit TCanvas(QPaintDevice* device);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The painter underneath, mapping device coordinates (the world transform is not on
    // it). Code that draws on it directly (glyph runs, for instance) leaves its pen, brush
    // and composition as it found them; the clip is the canvas's.
    QPainter* Painter() const;
    // The painter for drawing that stays inside rect (device pixels): where rect lies inside
    // the canvas clip, the painter may go without it, so that a printer or PDF is given no
    // clip for that drawing.
    QPainter* PainterWithin(const TRect& rect) const;
    QPaintDevice* Device() const;
    // Dots per inch of the device.
    int PixelsPerInchX() const;
    int PixelsPerInchY() const;
    // The whole device in device pixels.
    TRect DeviceRect() const;
    // True when raster copy and pen modes take effect (image-backed devices).
    bool SupportsRasterOps() const;
    // Output canvases (the printer, the bands of a print job, exported images) receive what
    // is printed; the aids drawn only for the screen and the preview are left off there.
    void SetOutputCanvas(bool output) { m_output = output; }
    bool IsOutputCanvas() const { return m_output; }

    // Drawing state, applied at the next drawing call.
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TCopyMode CopyMode = cmSrcCopy;
    TPoint PenPos;

    // Background mode and colour. As on the platform, selecting a brush resets them: a solid
    // brush makes text cells opaque in the brush colour, any other brush transparent. Call
    // these after setting the brush to override.
    void SetBkMode(int mode);
    int GetBkMode();
    void SetBkColor(TColor color);
    TColor GetBkColor();
    void SetTextAlign(uint32_t flags) { m_textAlign = flags; }
    uint32_t GetTextAlign() const { return m_textAlign; }
    void SetStretchBltMode(int mode) { m_stretchMode = mode; }
    int GetStretchBltMode() const { return m_stretchMode; }
    // Where hatch patterns start, in device pixels.
    void SetBrushOrigin(const TPoint& origin) { m_brushOrigin = origin; }
    TPoint GetBrushOrigin() const { return m_brushOrigin; }

    // Logical -> device mapping (identity by default).
    void SetWorldTransform(const QTransform& transform);
    const QTransform& WorldTransform() const { return m_world; }

    // Lines and figures.
    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    void Polyline(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points, bool winding = false);
    void PolyBezier(const std::vector<TPoint>& points);
    // Several polygons filled as one figure (holes where they overlap under the alternate
    // rule) and outlined each.
    void PolyPolygon(const std::vector<std::vector<TPoint>>& polygons, bool winding = false);
    void PolyPolyline(const std::vector<std::vector<TPoint>>& lines);
    // Any path in logical coordinates, filled with the brush and/or stroked with the pen.
    void DrawPath(const QPainterPath& path, bool fill, bool stroke);
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r);
    // One-pixel frame in the brush colour.
    void FrameRect(const TRect& r);
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cornerWidth, int32_t cornerHeight);
    // Counter-clockwise from the radial through (x3, y3) to the radial through (x4, y4).
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
    void Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
    void Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
    // Fills a region (device coordinates) with the brush.
    void FillRgn(const QRegion& region);
    // Sets one pixel (device coordinates).
    void SetPixel(int32_t x, int32_t y, TColor color);

    // Text. (x, y) is the reference point of the text alignment (top left by default); the
    // text runs along Font.Escapement. TextOut leaves PenPos after the text (x + width, y).
    // Bytes of Shift-JIS text that do not convert are shown as U+FFFD; drawing never raises.
    void TextOut(int32_t x, int32_t y, const AnsiString& text);
    void TextOut(int32_t x, int32_t y, const QString& text);
    // Text clipped to rect; the cell background fills rect when opaque.
    void TextRect(const TRect& rect, int32_t x, int32_t y, const AnsiString& text);
    // Several texts, each at its own reference point, clipped to rect and drawn as one piece
    // of output (a line of spaced characters, for instance); the background fills rect once
    // when opaque. Each text is drawn as TextRect would draw it alone.
    void PolyTextRect(const TRect& rect, const std::vector<TPolyText>& texts);
    int32_t TextWidth(const AnsiString& text);
    int32_t TextWidth(const QString& text);
    int32_t TextHeight(const AnsiString& text);
    int32_t TextHeight(const QString& text);
    // The font as drawn on this device.
    QFont CurrentQFont();

    // Images. Source rectangles are in the image's own top-down pixel coordinates; a
    // destination with Right < Left or Bottom < Top mirrors.
    void Draw(int32_t x, int32_t y, const QImage& image);
    void StretchDraw(const TRect& dest, const QImage& image);
    void StretchDIBits(const TRect& dest, const TRect& source, const QImage& image, TCopyMode rop = cmSrcCopy);
    // Copies source part of image to dest with CopyMode.
    void CopyRect(const TRect& dest, const QImage& image, const TRect& source);
    void BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const QImage& image, int32_t sx, int32_t sy,
                TCopyMode rop);
    // Fills a rectangle by a raster operation that needs no source (cmPatCopy, cmDstInvert,
    // cmBlackness, cmWhiteness, cmPatInvert).
    void PatBlt(const TRect& r, TCopyMode rop);

    // Clipping, in device coordinates.
    bool HasClip() const { return m_hasClip; }
    // The clip region; the whole device when there is no clip.
    QRegion ClipRegion() const;
    // Copies the clip into region; answers false (region untouched) when there is none.
    bool GetClipRgn(QRegion& region) const;
    TRegionKind GetClipBox(TRect& box) const;
    // nullptr removes the clip.
    TRegionKind SelectClipRgn(const QRegion* region);
    // With no clip, the current clip counts as the whole device. A null region is valid
    // only with RGN_COPY (removes the clip); otherwise it answers rkError.
    TRegionKind ExtSelectClipRgn(const QRegion* region, TRegionMode mode);
    TRegionKind IntersectClipRect(const TRect& r);
    TRegionKind ExcludeClipRect(const TRect& r);
    TRegionKind OffsetClipRgn(int32_t dx, int32_t dy);
    // True when any pixel of r may be drawn.
    bool RectVisible(const TRect& r) const;

private:
    void Init();
    bool IdentityWorld() const { return m_worldIsIdentity; }
    QPointF MapF(double x, double y) const;
    TPoint MapPoint(int32_t x, int32_t y) const;
    QRect DeviceRectOf(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const; // normalised, exclusive
    double PenDeviceWidth() const;
    void RealizeBrushBackground();
    bool ApplyMode(TPenMode mode);      // false: draw nothing
    void ApplyCopyMode(TCopyMode rop);
    void ResetComposition();
    QPen MakeQPen(bool closedFigure) const;
    QColor ModeColor(TColor color) const;
    void FillPath(const QPainterPath& path);
    // Fills what draw draws with the brush (its hatch over the background where opaque).
    void FillShape(const std::function<void()>& draw);
    void StrokePath(const QPainterPath& path, bool closedFigure);
    static void KeepStartPixel(TPoint& a, TPoint& b);
    void DrawFigure(const QPainterPath& fill, const QPainterPath& outline);
    QRect FigureRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool& ok) const;
    // The figure of an ellipse's arc in box from the radial through start counter-clockwise to
    // the radial through end.
    QPainterPath ArcPath(const TRect& box, const TPoint& start, const TPoint& end, TArcKind kind) const;
    // The clip goes onto the painter when something is drawn, and only where the drawing may
    // pass it: labels whose contents lie inside them print without a clip.
    void ClipChanged();
    void UseClip() const;
    void UseClipFor(const QRect& deviceRect) const;
    void DrawImagePart(const QRectF& dest, const QImage& image, const QRect& source, TCopyMode rop);
    void DrawTextAt(int32_t x, int32_t y, const QString& text, const TRect* clip);

    QPainter* m_painter = nullptr;
    std::unique_ptr<QPainter> m_ownedPainter;
    QTransform m_base;                 // the painter's mapping when the canvas began
    QPointF m_thinLineShift;           // where one-pixel lines run inside their pixels
    QTransform m_world;
    bool m_worldIsIdentity = true;
    bool m_hasClip = false;
    QRegion m_clip;
    // What the painter carries: no clip, the canvas clip, or a clip the canvas has left.
    enum class TPainterClip : uint8_t { None, Canvas, Stale };
    mutable TPainterClip m_painterClip = TPainterClip::None;
    int m_bkMode = TRANSPARENT;
    TColor m_bkColor = clWhite;
    TBrush m_realizedBrush;
    bool m_brushRealized = false;
    uint32_t m_textAlign = TA_LEFT | TA_TOP;
    int m_stretchMode = COLORONCOLOR;
    TPoint m_brushOrigin;
    TFont m_cachedFont;
    QFont m_cachedQFont;
    bool m_fontCached = false;
    struct TTextMetrics {
        double Width = 0;
        double Ascent = 0;
        double Descent = 0;
        QRectF Ink; // from the baseline origin
    };
    const TTextMetrics& MetricsOf(const QString& text);
    // Where a text's baseline origin lies from its reference point, by the text alignment.
    QPointF BaselineOffset(const TTextMetrics& metrics) const;
    // The glyphs a text is drawn with, from its baseline origin.
    const QList<QGlyphRun>& GlyphsOf(const QString& text);
    void ForgetTextOfOtherFonts(const QFont& font);
    QHash<QString, TTextMetrics> m_metrics;
    QHash<QString, QList<QGlyphRun>> m_glyphs;
    QFont m_metricsFont;
    QPaintDevice* m_metricsDevice = nullptr;
    bool m_metricsValid = false;
    bool m_output = false;
};
