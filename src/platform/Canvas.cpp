/*
 * Gives GDI-style drawing calls on top of a QPainter. Logical coordinates go through m_world here
 * and never through the painter's own transform, so shapes reach the painter already in device
 * pixels. Figures become paths that pass through ApplyMode, a fill and a stroke, then
 * ResetComposition; text uses measurements and glyphs cached for the current font and device. Pen,
 * Brush and Font are plain state read at each call, so work that depends on them is brought up to
 * date lazily. The clip is lazy too: changes are only noted, and the painter receives them when
 * something is about to be drawn.
 */
#include "platform/Canvas.h"

#include "platform/Exceptions.h"
#include "platform/Rounding.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

Qt::BrushStyle HatchPattern(TBrushStyle style)
{
    switch (style) {
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

// Relies on the hatch styles being consecutive enum values from bsHorizontal to bsDiagCross.
bool IsHatch(TBrushStyle style)
{
    return style >= bsHorizontal && style <= bsDiagCross;
}

// The clamp makes a coordinate thrown far out by the world transform stop at the int32 limit
// instead of wrapping round to the other side.
int32_t RoundToInt(double v)
{
    return ClampToInt32(Round(static_cast<long double>(v)));
}

// Text to draw: damaged bytes never stop the paint.
QString DisplayText(const AnsiString& text)
{
    return SjisToDisplayText(text);
}

// The glyphs of several texts, gathered into one run per font (and per text where the text's
// underline or strike-out must stay its own).
class TGlyphGathering {
public:
    // Each glyph position is shifted by its text's origin, so that texts placed at different
    // points can share one run drawn from a common anchor.
    void Add(const QList<QGlyphRun>& runs, QPointF origin, bool apart)
    {
        // With apart, the search for a matching part begins behind the parts that existed before
        // this text. If three parts are there already, it starts at index 3, so runs of this text
        // may join each other but not those of an earlier text.
        const size_t ownFirst = apart ? m_parts.size() : 0;
        for (const QGlyphRun& run : runs) {
            TPart& part = PartFor(run, ownFirst);
            part.Glyphs.append(run.glyphIndexes());
            for (const QPointF& position : run.positions())
                part.Positions.append(position + origin);
        }
    }

    void Draw(QPainter& painter, QPointF at) const
    {
        for (const TPart& part : m_parts) {
            QGlyphRun run;
            run.setRawFont(part.Font);
            run.setFlags(part.Flags);
            run.setGlyphIndexes(part.Glyphs);
            run.setPositions(part.Positions);
            painter.drawGlyphRun(at, run);
        }
    }

private:
    struct TPart {
        QRawFont Font;
        QGlyphRun::GlyphRunFlags Flags;
        QList<quint32> Glyphs;
        QList<QPointF> Positions;
    };

    // The reference points into m_parts and lasts only until the next part is added; Add finishes
    // with it before asking again.
    TPart& PartFor(const QGlyphRun& run, size_t first)
    {
        for (size_t i = first; i < m_parts.size(); ++i)
            if (m_parts[i].Font == run.rawFont() && m_parts[i].Flags == run.flags())
                return m_parts[i];
        return m_parts.emplace_back(TPart{run.rawFont(), run.flags(), {}, {}});
    }

    std::vector<TPart> m_parts;
};

} // namespace

TRegionKind RegionKind(const QRegion& region)
{
    if (region.isEmpty())
        return rkNull;
    return region.rectCount() == 1 ? rkSimple : rkComplex;
}

namespace {

// Images and pixmaps count their size in pixels, every other device in logical units.
bool SizedInPixels(const QPaintDevice& device)
{
    return device.devType() == QInternal::Image || device.devType() == QInternal::Pixmap;
}

} // namespace

// Gives the device's size in logical units. An image 200 pixels wide with a device pixel ratio of
// 2 is divided down to 100, while a widget's width is taken as it is.
QRectF DeviceArea(const QPaintDevice& device)
{
    const qreal ratio = SizedInPixels(device) ? device.devicePixelRatioF() : 1;
    return {0, 0, device.width() / ratio, device.height() / ratio};
}

// Multiplying by the inverse of the world transform leaves only what the painter applies after it,
// such as the device pixel ratio. The length of the first row is used rather than m11 alone, so a
// rotation in that remainder does not change the result.
qreal PixelRatioOf(const QPainter& painter)
{
    const QTransform beyondWorld = painter.worldTransform().inverted() * painter.combinedTransform();
    return std::hypot(beyondWorld.m11(), beyondWorld.m12());
}

// Turns the logical area back into pixels: 100 units at a ratio of 2 give 200. A painter without a
// device gives an empty rectangle.
QRectF DevicePixelArea(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (!device)
        return {};
    const QRectF area = DeviceArea(*device);
    const qreal ratio = PixelRatioOf(painter);
    return {0, 0, area.width() * ratio, area.height() * ratio};
}

// clNone becomes a fully transparent colour, so painting with it in the ordinary mode leaves the
// destination unchanged.
QColor CanvasColor(TColor color)
{
    if (color == clNone)
        return QColor(0, 0, 0, 0);
    return ColorToQColor(color);
}

// ---------------------------------------------------------------------------------------
// Life cycle

TCanvas::TCanvas(QPainter* painter) : m_painter(painter)
{
    if (!m_painter) {
        // Nothing to draw on: an inactive painter makes every call a no-op.
        m_ownedPainter = std::make_unique<QPainter>();
        m_painter = m_ownedPainter.get();
    } else if (m_painter->isActive()) {
        // Paired with the restore in the destructor, so that a borrowed painter gets back its own
        // pen, clip, hints and transform.
        m_painter->save();
        if (m_painter->hasClipping()) {
            // The clip already on the painter becomes the canvas's starting clip. It is in force
            // at this moment, hence the state Canvas and no need to set it again.
            m_hasClip = true;
            m_clip = m_painter->clipRegion();
            m_painterClip = TPainterClip::Canvas;
        }
    }
    Init();
}

TCanvas::TCanvas(QPaintDevice* device)
{
    m_ownedPainter = std::make_unique<QPainter>();
    // Without a device the painter stays inactive, and the drawing calls test for that and return.
    if (device)
        m_ownedPainter->begin(device);
    m_painter = m_ownedPainter.get();
    Init();
}

void TCanvas::Init()
{
    if (!m_painter || !m_painter->isActive())
        return;
    // Kept so that DeviceRect can express the device's area in the coordinates that were in force
    // when the canvas took over the painter.
    m_base = m_painter->worldTransform();
    // On a raster device of another pixel ratio a canvas pixel covers several device pixels, or
    // a fraction more than one; one-pixel lines then run through the middle of their canvas
    // pixels, so that a line along a widget's edge is not left to the clip's rounding.
    if (SupportsRasterOps() && std::abs(PixelRatioOf(*m_painter) - 1) > 1e-6)
        m_thinLineShift = QPointF(0.5, 0.5);
    // Figures are given in whole pixels and must cover them fully, so shapes are drawn without
    // smoothing; only text keeps it. DrawImagePart turns image smoothing on for single calls and
    // off again.
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->setBackgroundMode(Qt::TransparentMode);
}

TCanvas::~TCanvas()
{
    if (!m_painter || !m_painter->isActive())
        return;
    // An owned painter must end before its device can be painted on by another one; a borrowed
    // painter only returns to the state saved by the constructor.
    if (m_ownedPainter)
        m_ownedPainter->end();
    else
        m_painter->restore();
}

QPaintDevice* TCanvas::Device() const
{
    return m_painter ? m_painter->device() : nullptr;
}

int TCanvas::PixelsPerInchX() const
{
    QPaintDevice* device = Device();
    return device ? device->logicalDpiX() : 96;
}

int TCanvas::PixelsPerInchY() const
{
    QPaintDevice* device = Device();
    return device ? device->logicalDpiY() : 96;
}

// On a device of 100 x 50 whose painter arrived translated by (10, 20), the result runs from (-10,
// -20) to (90, 30): the whole device as seen from the canvas's coordinates.
TRect TCanvas::DeviceRect() const
{
    QPaintDevice* device = Device();
    if (!device)
        return {};
    const QRect whole = DeviceArea(*device).toAlignedRect();
    return TRect::FromQRect(m_base.isIdentity() ? whole : m_base.inverted().mapRect(whole));
}

bool TCanvas::SupportsRasterOps() const
{
    // The PDF engine claims raster operations but cannot combine with what is on the page.
    return m_painter && m_painter->isActive() && m_painter->paintEngine() &&
           m_painter->paintEngine()->type() == QPaintEngine::Raster;
}

// ---------------------------------------------------------------------------------------
// State

void TCanvas::RealizeBrushBackground()
{
    // Choosing a different brush resets the background: a solid brush makes it opaque in the
    // brush's colour, another style makes it transparent. As Brush is a plain field, the change is
    // noticed here by comparison at the next use. A background mode set afterwards lasts until the
    // brush differs again.
    if (m_brushRealized && Brush == m_realizedBrush)
        return;
    m_realizedBrush = Brush;
    m_brushRealized = true;
    if (Brush.Style == bsSolid) {
        m_bkMode = OPAQUE;
        m_bkColor = Brush.Color;
    } else {
        m_bkMode = TRANSPARENT;
    }
}

void TCanvas::SetBkMode(int mode)
{
    // A pending brush change must be taken in first; otherwise it would be applied at the next
    // drawing call and overwrite the mode set here. SetBkColor keeps the same order for the
    // colour.
    RealizeBrushBackground();
    m_bkMode = mode == OPAQUE ? OPAQUE : TRANSPARENT;
}

int TCanvas::GetBkMode()
{
    RealizeBrushBackground();
    return m_bkMode;
}

void TCanvas::SetBkColor(TColor color)
{
    RealizeBrushBackground();
    m_bkColor = color;
}

TColor TCanvas::GetBkColor()
{
    RealizeBrushBackground();
    return m_bkColor;
}

void TCanvas::SetWorldTransform(const QTransform& transform)
{
    m_world = transform;
    m_worldIsIdentity = transform.isIdentity();
    // CurrentQFont scales the font's pixel size by this transform, so the cached font no longer
    // fits.
    m_fontCached = false;
}

// Keeps the fraction, for curves and arc directions, where rounding each point as MapPoint does
// would bend the shape.
QPointF TCanvas::MapF(double x, double y) const
{
    return m_worldIsIdentity ? QPointF(x, y) : m_world.map(QPointF(x, y));
}

TPoint TCanvas::MapPoint(int32_t x, int32_t y) const
{
    if (m_worldIsIdentity)
        return {x, y};
    const QPointF p = m_world.map(QPointF(x, y));
    return {RoundToInt(p.x()), RoundToInt(p.y())};
}

QRect TCanvas::DeviceRectOf(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    // The corners may come in any order, for a caller's swapped rectangle or a mirroring
    // transform; the minimum and maximum below put them right.
    const TPoint a = MapPoint(x1, y1);
    const TPoint b = MapPoint(x2, y2);
    const int64_t l = std::min(a.X, b.X), r = std::max(a.X, b.X);
    const int64_t t = std::min(a.Y, b.Y), btm = std::max(a.Y, b.Y);
    // The limit of 2^28 keeps the later width and height sums inside int: the widest possible
    // rectangle is 2^29.
    const auto clampQ = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(1 << 28), 1 << 28)); };
    // Right and bottom are exclusive in the canvas's rectangles but inclusive in QRect's corner
    // form, hence the -1. From (10, 10) to (20, 15) gives columns 10 to 19 and rows 10 to 14, and
    // equal corners give a width of 0, which callers treat as empty.
    return QRect(QPoint(clampQ(l), clampQ(t)), QPoint(clampQ(r) - 1, clampQ(btm) - 1));
}

double TCanvas::PenDeviceWidth() const
{
    double w = Pen.Width <= 1 ? 1.0 : Pen.Width;
    // A pen of width 0 stays one pixel wide at any scale. Other widths grow by the square root of
    // the area scale: with a 3 x 2 transform that is about 2.45, so a width of 4 becomes 10. The
    // result is never below one pixel.
    if (!m_worldIsIdentity && Pen.Width > 0) {
        const double scale = std::sqrt(std::abs(m_world.determinant()));
        w = std::max(1.0, std::round(Pen.Width * scale));
    }
    return w;
}

// pmBlack and pmWhite are done by replacing the colour and painting normally, so they also work on
// devices without raster operations. Brush colours pass through here as well, not only the pen's.
QColor TCanvas::ModeColor(TColor color) const
{
    if (Pen.Mode == pmBlack)
        return Qt::black;
    if (Pen.Mode == pmWhite)
        return Qt::white;
    return CanvasColor(color);
}

// Returns false for pmNop, which tells the caller to draw nothing. After true the painter may be
// left in a raster operation, so the caller must finish with ResetComposition or the next drawing
// inherits it.
bool TCanvas::ApplyMode(TPenMode mode)
{
    if (mode == pmNop)
        return false;
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    switch (mode) {
    case pmNot:
        composition = QPainter::RasterOp_NotDestination;
        break;
    case pmNotCopy:
        composition = QPainter::RasterOp_NotSource;
        break;
    case pmMergePenNot:
        composition = QPainter::RasterOp_SourceOrNotDestination;
        break;
    case pmMaskPenNot:
        composition = QPainter::RasterOp_SourceAndNotDestination;
        break;
    case pmMergeNotPen:
        composition = QPainter::RasterOp_NotSourceOrDestination;
        break;
    case pmMaskNotPen:
        composition = QPainter::RasterOp_NotSourceAndDestination;
        break;
    case pmMerge:
        composition = QPainter::RasterOp_SourceOrDestination;
        break;
    case pmNotMerge:
        composition = QPainter::RasterOp_NotSourceAndNotDestination;
        break;
    case pmMask:
        composition = QPainter::RasterOp_SourceAndDestination;
        break;
    case pmNotMask:
        composition = QPainter::RasterOp_NotSourceOrNotDestination;
        break;
    case pmXor:
        composition = QPainter::RasterOp_SourceXorDestination;
        break;
    case pmNotXor:
        composition = QPainter::RasterOp_NotSourceXorDestination;
        break;
    default:
        break;
    }
    // A PDF or printer cannot combine with what is already on the page, so the shape is painted
    // there in its plain colour instead.
    if (composition != QPainter::CompositionMode_SourceOver && !SupportsRasterOps())
        composition = QPainter::CompositionMode_SourceOver;
    m_painter->setCompositionMode(composition);
    return true;
}

void TCanvas::ResetComposition()
{
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Codes not listed here, cmSrcCopy among them, are drawn in the ordinary mode, in which an image's
// alpha channel still blends.
void TCanvas::ApplyCopyMode(TCopyMode rop)
{
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    switch (rop) {
    case cmSrcInvert:
        composition = QPainter::RasterOp_SourceXorDestination;
        break;
    case cmSrcAnd:
        composition = QPainter::RasterOp_SourceAndDestination;
        break;
    case cmSrcPaint:
        composition = QPainter::RasterOp_SourceOrDestination;
        break;
    case cmNotSrcCopy:
        composition = QPainter::RasterOp_NotSource;
        break;
    case cmSrcErase:
        composition = QPainter::RasterOp_SourceAndNotDestination;
        break;
    case cmNotSrcErase:
        composition = QPainter::RasterOp_NotSourceAndNotDestination;
        break;
    case cmMergePaint:
        composition = QPainter::RasterOp_NotSourceOrDestination;
        break;
    default:
        break;
    }
    if (composition != QPainter::CompositionMode_SourceOver && !SupportsRasterOps())
        composition = QPainter::CompositionMode_SourceOver;
    m_painter->setCompositionMode(composition);
}

QPen TCanvas::MakeQPen(bool closedFigure) const
{
    const double width = PenDeviceWidth();
    QPen pen(ModeColor(Pen.Color));
    // A cosmetic pen keeps its one-pixel width whatever transform the painter carries. Width 0 is
    // how Qt writes such a pen.
    const bool cosmetic = width <= 1.0;
    pen.setWidthF(cosmetic ? 0.0 : width);
    pen.setCosmetic(cosmetic);
    if (cosmetic) {
        // A one-pixel line leaves out its end point.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        QList<qreal> dashes;
        // Qt counts dash lengths in pen widths, which for this pen are pixels: psDash draws 18
        // pixels and leaves out 6.
        switch (Pen.Style) {
        case psDash:
            dashes = {18, 6};
            break;
        case psDot:
            dashes = {3, 3};
            break;
        case psDashDot:
            dashes = {9, 6, 3, 6};
            break;
        case psDashDotDot:
            dashes = {9, 3, 3, 3, 3, 3};
            break;
        default:
            break;
        }
        if (!dashes.isEmpty())
            pen.setDashPattern(dashes);
    } else {
        // Wide pens draw solid whatever their style, with round ends and joins.
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    (void)closedFigure;
    return pen;
}

void TCanvas::FillPath(const QPainterPath& path)
{
    UseClip();
    FillShape([&] { m_painter->drawPath(path); });
}

// Takes the drawing as a callback because it may have to run twice. It sets no clip itself: the
// caller chooses between UseClip and UseClipFor beforehand.
void TCanvas::FillShape(const std::function<void()>& draw)
{
    if (Brush.Style == bsClear)
        return;
    RealizeBrushBackground();
    // Unchanged pen and brush stay as they are, so that a printer or PDF is not given the same
    // state once more for every shape.
    const auto use = [this](const QBrush& brush) {
        if (m_painter->brush() != brush)
            m_painter->setBrush(brush);
    };
    if (m_painter->pen().style() != Qt::NoPen)
        m_painter->setPen(Qt::NoPen);
    if (IsHatch(Brush.Style)) {
        // A hatch brush paints only its lines, so an opaque background needs a first pass in the
        // background colour, with the pattern then drawn over it.
        if (m_bkMode == OPAQUE) {
            use(QBrush(ModeColor(m_bkColor)));
            draw();
        }
        // The pattern is anchored to one fixed origin rather than to each shape, so the hatch
        // lines of neighbouring shapes meet.
        m_painter->setBrushOrigin(QPointF(m_brushOrigin.X, m_brushOrigin.Y));
        use(QBrush(ModeColor(Brush.Color), HatchPattern(Brush.Style)));
    } else {
        use(QBrush(ModeColor(Brush.Color)));
    }
    draw();
}

void TCanvas::StrokePath(const QPainterPath& path, bool closedFigure)
{
    if (Pen.Style == psClear)
        return;
    UseClip();
    RealizeBrushBackground();
    // Only one-pixel pens have gaps to fill, since MakeQPen draws wide ones solid. The range test
    // relies on the dashed styles being consecutive enum values.
    const bool dashed = Pen.Style >= psDash && Pen.Style <= psDashDotDot && PenDeviceWidth() <= 1.0;
    // In Qt's opaque mode the gaps between dashes are painted with the background brush, as an
    // opaque background mode requires.
    if (dashed && m_bkMode == OPAQUE) {
        m_painter->setBackgroundMode(Qt::OpaqueMode);
        m_painter->setBackground(QBrush(CanvasColor(m_bkColor)));
    }
    const QPen pen = MakeQPen(closedFigure);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPath(pen.isCosmetic() && !m_thinLineShift.isNull() ? path.translated(m_thinLineShift) : path);
    // The painter is left without pen and with a transparent background; an opaque mode left on
    // would put a background behind text and patterns drawn later.
    m_painter->setPen(Qt::NoPen);
    m_painter->setBackgroundMode(Qt::TransparentMode);
}

// The outline is drawn after the fill so that it lies on top. Both stand under the pen's mode,
// which in GDI governs the interior of a figure too, so ApplyMode is called once for the pair.
void TCanvas::DrawFigure(const QPainterPath& fill, const QPainterPath& outline)
{
    if (!m_painter->isActive() || !ApplyMode(Pen.Mode))
        return;
    FillPath(fill);
    StrokePath(outline, true);
    ResetComposition();
}

// ok is false when the two corners fall on the same pixel column or row after mapping; such a
// figure is not drawn at all.
QRect TCanvas::FigureRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool& ok) const
{
    const QRect r = DeviceRectOf(x1, y1, x2, y2);
    ok = r.width() > 0 && r.height() > 0;
    return r;
}

// The path of a figure of device rectangle r (pixels r.left..r.right): the stroke runs on
// the outermost pixels, or inside by half the pen with psInsideFrame.
// Curves rasterise half a pixel further left than straight edges, hence the shift.
static QRectF OutlineRect(const QRect& r, double penWidth, bool insideFrame, bool curved = false)
{
    // For a figure ten pixels wide from 0, a one-pixel pen gives w = 9, so the path runs from 0 to
    // 9 and the stroke lies on the first and last pixel. A five-pixel pen with psInsideFrame is
    // inset by 2 and gives w = 5, so the path runs from 2 to 7 and half the pen still fits on
    // either side.
    const double inset = insideFrame && penWidth > 1.0 ? (penWidth - 1.0) / 2.0 : 0.0;
    const double w = std::max(0.0, r.width() - 1.0 - 2 * inset);
    const double h = std::max(0.0, r.height() - 1.0 - 2 * inset);
    const double shift = curved ? 0.5 : 0.0;
    return QRectF(r.left() + inset + shift, r.top() + inset + shift, w, h);
}

// ---------------------------------------------------------------------------------------
// Lines and figures

void TCanvas::MoveTo(int32_t x, int32_t y)
{
    PenPos = {x, y};
}

void TCanvas::LineTo(int32_t x, int32_t y)
{
    const TPoint from = PenPos;
    // The position moves on even when nothing is drawn, with a clear pen or pmNop for instance, so
    // that a following LineTo starts in the right place.
    PenPos = {x, y};
    if (!m_painter->isActive() || Pen.Style == psClear || !ApplyMode(Pen.Mode))
        return;
    TPoint a = MapPoint(from.X, from.Y);
    TPoint b = MapPoint(x, y);
    if (PenDeviceWidth() <= 1.0)
        KeepStartPixel(a, b);
    QPainterPath path(QPointF(a.X, a.Y));
    path.lineTo(b.X, b.Y);
    StrokePath(path, false);
    ResetComposition();
}

// Qt walks a one-pixel line from its left end (its top end when it is steep) and leaves out
// the other end, whichever way it was given; the platform draws the start and leaves out the
// end. A straight or diagonal line given the other way is moved back one pixel along itself,
// which gives exactly the platform's pixels.
void TCanvas::KeepStartPixel(TPoint& a, TPoint& b)
{
    const int32_t dx = b.X - a.X;
    const int32_t dy = b.Y - a.Y;
    const bool reversed = std::abs(dx) >= std::abs(dy) ? dx < 0 : dy < 0;
    // Other slopes are left alone, because one whole pixel along the line exists only for
    // horizontal, vertical and exactly diagonal ones.
    if (!reversed || (dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy)))
        return;
    // For a line from (10, 5) to (4, 5) the step is (-1, 0) and the ends become (11, 5) and (5,
    // 5). Qt then draws pixels 5 to 10 and leaves out 11, so the start pixel 10 is drawn and the
    // end pixel 4 is not.
    const TPoint step{(dx > 0) - (dx < 0), (dy > 0) - (dy < 0)};
    a = {a.X - step.X, a.Y - step.Y};
    b = {b.X - step.X, b.Y - step.Y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    // ApplyMode stands last in the condition because it changes the painter: a call that returns
    // for one of the other reasons has left no raster operation behind.
    if (points.size() < 2 || !m_painter->isActive() || Pen.Style == psClear || !ApplyMode(Pen.Mode))
        return;
    TPoint p = MapPoint(points[0].X, points[0].Y);
    QPainterPath path(QPointF(p.X, p.Y));
    for (size_t i = 1; i < points.size(); ++i) {
        p = MapPoint(points[i].X, points[i].Y);
        path.lineTo(p.X, p.Y);
    }
    StrokePath(path, false);
    ResetComposition();
}

void TCanvas::PolyBezier(const std::vector<TPoint>& points)
{
    // The list must hold a start point and three more for each curve, so 4, 7 or 10 points are
    // accepted. A list of another length is refused as a whole and not drawn in part.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0 || !m_painter->isActive() ||
        Pen.Style == psClear || !ApplyMode(Pen.Mode))
        return;
    const QPointF start = MapF(points[0].X, points[0].Y);
    QPainterPath path(start);
    // Each round takes two control points and an end point, and the next curve starts where this
    // one ended. With 7 points i is 1, then 4.
    for (size_t i = 1; i + 2 < points.size(); i += 3) {
        path.cubicTo(MapF(points[i].X, points[i].Y), MapF(points[i + 1].X, points[i + 1].Y),
                     MapF(points[i + 2].X, points[i + 2].Y));
    }
    StrokePath(path, false);
    ResetComposition();
}

void TCanvas::Polygon(const std::vector<TPoint>& points, bool winding)
{
    if (points.size() < 2)
        return;
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const TPoint& point : points) {
        const TPoint p = MapPoint(point.X, point.Y);
        polygon << QPointF(p.X, p.Y);
    }
    QPainterPath path;
    path.addPolygon(polygon);
    // Joins the last point to the first, so the caller need not repeat the first point for the
    // outline to close.
    path.closeSubpath();
    path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    DrawFigure(path, path);
}

void TCanvas::PolyPolygon(const std::vector<std::vector<TPoint>>& polygons, bool winding)
{
    // The polygons share one path so that the fill rule applies across them: with the odd-even
    // rule a polygon inside another cuts a hole, which separate drawing would fill in.
    QPainterPath path;
    path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const auto& points : polygons) {
        if (points.size() < 2)
            continue;
        QPolygonF polygon;
        for (const TPoint& point : points) {
            const TPoint p = MapPoint(point.X, point.Y);
            polygon << QPointF(p.X, p.Y);
        }
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    if (!path.isEmpty())
        DrawFigure(path, path);
}

void TCanvas::PolyPolyline(const std::vector<std::vector<TPoint>>& lines)
{
    for (const auto& points : lines)
        Polyline(points);
}

void TCanvas::DrawPath(const QPainterPath& logical, bool fill, bool stroke)
{
    if (!m_painter->isActive() || logical.isEmpty() || !ApplyMode(Pen.Mode))
        return;
    // The path is mapped as a whole and not rounded to pixels, so curves and fractional
    // coordinates keep their form.
    const QPainterPath path = m_worldIsIdentity ? logical : m_world.map(logical);
    if (fill)
        FillPath(path);
    if (stroke)
        StrokePath(path, false);
    ResetComposition();
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    bool ok;
    const QRect r = FigureRect(x1, y1, x2, y2, ok);
    if (!ok)
        return;
    QPainterPath path;
    path.addRect(OutlineRect(r, PenDeviceWidth(), Pen.Style == psInsideFrame));
    // Without a pen the outline path serves as the fill, which is one pixel smaller to the right
    // and below: a rectangle ten pixels wide fills nine.
    if (Pen.Style == psClear) {
        DrawFigure(path, path);
        return;
    }
    // Under a one-pixel pen the interior stops inside the frame, so that raster modes touch
    // every pixel once.
    QPainterPath fill;
    // A frame ten pixels wide leaves an interior of eight. The maximum with 0 covers figures one
    // pixel wide, which are all frame. Under a wide pen the fill takes the full rectangle and the
    // stroke is painted over its edge.
    if (PenDeviceWidth() <= 1.0)
        fill.addRect(QRectF(r.left() + 1, r.top() + 1, std::max(0, r.width() - 2), std::max(0, r.height() - 2)));
    else
        fill.addRect(QRectF(r.left(), r.top(), r.width(), r.height()));
    DrawFigure(fill, path);
}

void TCanvas::FillRect(const TRect& rect)
{
    if (!m_painter->isActive() || Brush.Style == bsClear)
        return;
    const QRect r = DeviceRectOf(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (r.isEmpty())
        return;
    // ModeColor looks at Pen.Mode even for the brush, so with pmBlack left in place the rectangle
    // would come out black. The caller's mode is put back afterwards.
    const TPenMode saved = Pen.Mode;
    Pen.Mode = pmCopy; // a fill is a pattern copy, not a pen operation
    ResetComposition();
    // A rectangle wholly inside a rectangular clip can be filled without setting that clip, which
    // spares a printer or PDF a change of state for each fill.
    UseClipFor(r);
    FillShape([&] { m_painter->drawRect(QRectF(r.left(), r.top(), r.width(), r.height())); });
    Pen.Mode = saved;
}

void TCanvas::FrameRect(const TRect& rect)
{
    if (!m_painter->isActive())
        return;
    const QRect r = DeviceRectOf(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (r.isEmpty())
        return;
    // The frame takes the brush's colour, not the pen's, and is one pixel thick at any scale
    // because it is made of four filled strips.
    const QColor color = CanvasColor(Brush.Color);
    ResetComposition();
    UseClip();
    m_painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
    m_painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
    m_painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
    m_painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    bool ok;
    const QRect r = FigureRect(x1, y1, x2, y2, ok);
    if (!ok)
        return;
    QPainterPath path;
    // The half-pixel shift for curves belongs to the stroke; without a pen the ellipse is only
    // filled and goes unshifted.
    path.addEllipse(OutlineRect(r, PenDeviceWidth(), Pen.Style == psInsideFrame, Pen.Style != psClear));
    DrawFigure(path, path);
}

void TCanvas::RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cornerWidth, int32_t cornerHeight)
{
    bool ok;
    const QRect r = FigureRect(x1, y1, x2, y2, ok);
    if (!ok)
        return;
    // The corner sizes are the full width and height of the corner ellipse, while Qt wants radii,
    // so they are halved when the path is built: a corner of 20 has a radius of 10. A negative
    // size counts as its absolute value.
    double cw = std::abs(cornerWidth), ch = std::abs(cornerHeight);
    if (!m_worldIsIdentity) {
        cw *= std::abs(m_world.m11());
        ch *= std::abs(m_world.m22());
    }
    const QRectF outline = OutlineRect(r, PenDeviceWidth(), Pen.Style == psInsideFrame, Pen.Style != psClear);
    // Corners larger than the figure are cut down to its size, at which the rounded rectangle
    // becomes an ellipse.
    cw = std::min(cw, outline.width());
    ch = std::min(ch, outline.height());
    QPainterPath path;
    path.addRoundedRect(outline, cw / 2.0, ch / 2.0);
    DrawFigure(path, path);
}

QPainterPath TCanvas::ArcPath(const TRect& box, const TPoint& start, const TPoint& end, TArcKind kind) const
{
    bool ok;
    const QRect r = FigureRect(box.Left, box.Top, box.Right, box.Bottom, ok);
    QPainterPath path;
    if (!ok)
        return path;
    const QRectF e = OutlineRect(r, PenDeviceWidth(), Pen.Style == psInsideFrame, Pen.Style != psClear);
    const QPointF centre = e.center();
    // The two points need not lie on the ellipse: only their direction from its centre counts.
    const QPointF p3 = MapF(start.X, start.Y);
    const QPointF p4 = MapF(end.X, end.Y);
    // Angles counter-clockwise as seen on the device (y grows downwards).
    const double a3 = std::atan2(-(p3.y() - centre.y()), p3.x() - centre.x()) * 180.0 / M_PI;
    const double a4 = std::atan2(-(p4.y() - centre.y()), p4.x() - centre.x()) * 180.0 / M_PI;
    // The arc runs counter-clockwise from start to end. From 170 to -170 degrees the difference is
    // -340, which becomes a span of 20. Equal directions give 0 and so a full turn of 360.
    double span = a4 - a3;
    if (span <= 0)
        span += 360.0;
    if (kind == TArcKind::Pie) {
        // Starting at the centre makes arcTo add the first straight side, and closing the path
        // adds the second. The other kinds start on the arc itself, as a line from the centre
        // would otherwise appear.
        path.moveTo(centre);
        path.arcTo(e, a3, span);
        path.closeSubpath();
    } else {
        path.arcMoveTo(e, a3);
        path.arcTo(e, a3, span);
        if (kind == TArcKind::Chord)
            path.closeSubpath();
    }
    return path;
}

void TCanvas::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    const QPainterPath path = ArcPath({x1, y1, x2, y2}, {x3, y3}, {x4, y4}, TArcKind::Arc);
    if (path.isEmpty() || !m_painter->isActive() || !ApplyMode(Pen.Mode))
        return;
    // An arc has no interior, so it takes the steps of DrawFigure without the fill.
    StrokePath(path, false);
    ResetComposition();
}

void TCanvas::Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    const QPainterPath path = ArcPath({x1, y1, x2, y2}, {x3, y3}, {x4, y4}, TArcKind::Chord);
    if (!path.isEmpty())
        DrawFigure(path, path);
}

void TCanvas::Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    const QPainterPath path = ArcPath({x1, y1, x2, y2}, {x3, y3}, {x4, y4}, TArcKind::Pie);
    if (!path.isEmpty())
        DrawFigure(path, path);
}

void TCanvas::FillRgn(const QRegion& region)
{
    if (!m_painter->isActive() || Brush.Style == bsClear || region.isEmpty())
        return;
    // The region is taken in device pixels, like the clip regions, and does not go through
    // m_world.
    QPainterPath path;
    path.addRegion(region);
    ResetComposition();
    const TPenMode saved = Pen.Mode;
    Pen.Mode = pmCopy;
    FillPath(path);
    Pen.Mode = saved;
}

void TCanvas::SetPixel(int32_t x, int32_t y, TColor color)
{
    if (!m_painter->isActive())
        return;
    UseClip();
    ResetComposition();
    m_painter->fillRect(QRect(x, y, 1, 1), CanvasColor(color));
}

// ---------------------------------------------------------------------------------------
// Text

QFont TCanvas::CurrentQFont()
{
    // Font is a plain field that callers change freely, so a change is found by comparing it with
    // the copy the cached font was made from.
    if (!m_fontCached || !(Font == m_cachedFont)) {
        m_cachedFont = Font;
        m_cachedQFont = Font.ToQFont(PixelsPerInchY());
        // The painter does not know m_world, so the scale must go into the font itself: 12 pixels
        // at a vertical scale of 2.5 become 30. A scale of 0 in m22, as under a quarter turn,
        // leaves the size as it was, and the lower limit of 1 is there because Qt refuses a pixel
        // size of 0.
        if (!m_worldIsIdentity) {
            const double sy = std::abs(m_world.m22());
            if (sy > 0)
                m_cachedQFont.setPixelSize(std::max(1, static_cast<int>(std::lround(m_cachedQFont.pixelSize() * sy))));
        }
        m_fontCached = true;
    }
    return m_cachedQFont;
}

void TCanvas::ForgetTextOfOtherFonts(const QFont& font)
{
    QPaintDevice* device = Device();
    // Measured and shaped once per text for the font and device in use: labels print the same
    // digits and words again and again.
    if (m_metricsValid && m_metricsDevice == device && m_metricsFont == font)
        return;
    // Both caches use the text alone as their key, so entries of another font or device would
    // otherwise be returned as if they belonged to this one.
    m_metrics.clear();
    m_glyphs.clear();
    m_metricsFont = font;
    m_metricsDevice = device;
    m_metricsValid = true;
}

// The returned reference points into the cache, and the next new text may move or drop it, so it
// must be used before another text is measured.
const TCanvas::TTextMetrics& TCanvas::MetricsOf(const QString& text)
{
    const QFont font = CurrentQFont();
    ForgetTextOfOtherFonts(font);
    auto found = m_metrics.constFind(text);
    if (found == m_metrics.constEnd()) {
        // The cache is emptied as a whole when it holds 256 texts, which bounds its memory without
        // tracking which entries are still in use.
        if (m_metrics.size() >= 256)
            m_metrics.clear();
        const QFontMetricsF metrics(font, Device());
        found = m_metrics.insert(text, TTextMetrics{metrics.horizontalAdvance(text), metrics.ascent(),
                                                    metrics.descent(), metrics.boundingRect(text)});
    }
    return found.value();
}

const QList<QGlyphRun>& TCanvas::GlyphsOf(const QString& text)
{
    const QFont font = CurrentQFont();
    ForgetTextOfOtherFonts(font);
    auto found = m_glyphs.constFind(text);
    if (found != m_glyphs.constEnd())
        return found.value();
    if (m_glyphs.size() >= 256)
        m_glyphs.clear();
    // Shaped as QPainter::drawText shapes it: one unwrapped line of the font on this device.
    QTextLayout layout(text, font, Device());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(static_cast<int>(text.size()));
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (QGlyphRun& run : runs) {
        // The layout counts glyph positions from the top of the line. Taking off the ascent makes
        // them count from the baseline, so the runs can be drawn at the same kind of point as
        // drawText takes.
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position.ry() -= line.ascent();
        run.setPositions(positions);
    }
    return m_glyphs.insert(text, runs).value();
}

QPointF TCanvas::BaselineOffset(const TTextMetrics& metrics) const
{
    double dx = 0;
    // The bits of TA_CENTER include those of TA_RIGHT, and those of TA_BASELINE include TA_BOTTOM,
    // so the fuller value must be tested first and in all its bits. For a text 40 wide, centring
    // gives -20 and right alignment -40.
    if ((m_textAlign & TA_CENTER) == TA_CENTER)
        dx = -metrics.Width / 2.0;
    else if (m_textAlign & TA_RIGHT)
        dx = -metrics.Width;
    // The default puts the reference point at the top of the text, so the baseline lies one ascent
    // below it. With an ascent of 12 and a descent of 3 the result is 12 for the top, 0 for the
    // baseline and -3 for the bottom.
    double baseline = metrics.Ascent;
    if ((m_textAlign & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (m_textAlign & TA_BOTTOM)
        baseline = -metrics.Descent;
    return {dx, baseline};
}

void TCanvas::DrawTextAt(int32_t x, int32_t y, const QString& text, const TRect* clip)
{
    if (!m_painter->isActive())
        return;
    UseClip();
    RealizeBrushBackground();
    const QFont font = CurrentQFont();
    const TTextMetrics& metrics = MetricsOf(text);
    const double width = metrics.Width;
    const double ascent = metrics.Ascent;
    const double descent = metrics.Descent;
    const QPointF offset = BaselineOffset(metrics);
    const double dx = offset.x();
    const double baseline = offset.y();

    const TPoint origin = MapPoint(x, y);
    ResetComposition();
    // The clip rectangle is mapped to device pixels here because it is compared and set before the
    // painter is moved to the text's origin.
    const QRect c = clip ? DeviceRectOf(clip->Left, clip->Top, clip->Right, clip->Bottom) : QRect();
    if (Font.Escapement == 0 && m_bkMode != OPAQUE) {
        // Unturned text whose ink lies inside its clip, if it has one, needs neither a clip
        // nor a state of its own: a printer or PDF then gets no state change per text.
        const QPointF at(origin.X + dx, origin.Y + baseline);
        // Two spare pixels on each side allow for smoothed edges that reach a little beyond the
        // measured ink.
        const QRectF ink = metrics.Ink.translated(at).adjusted(-2, -2, 2, 2);
        if (!clip || QRectF(c).contains(ink)) {
            if (m_painter->font() != font)
                m_painter->setFont(font);
            const QColor color = CanvasColor(Font.Color);
            if (m_painter->pen() != QPen(color))
                m_painter->setPen(color);
            m_painter->drawText(at, text);
            return;
        }
    }
    // The restore at the end also brings back the clip that UseClip set, so m_painterClip still
    // tells the truth after the temporary clip below.
    m_painter->save();
    if (clip) {
        // With a clip rectangle an opaque background fills all of it, not only the part behind the
        // text. This happens before the painter is moved or turned, since c is in device pixels.
        if (m_bkMode == OPAQUE)
            m_painter->fillRect(c, CanvasColor(m_bkColor));
        m_painter->setClipRect(c, m_hasClip ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    m_painter->translate(origin.X, origin.Y);
    // Escapement counts tenths of a degree counter-clockwise, while Qt turns clockwise for
    // positive angles: 900 becomes -90.
    if (Font.Escapement != 0)
        m_painter->rotate(-Font.Escapement / 10.0);
    if (m_bkMode == OPAQUE && !clip)
        m_painter->fillRect(QRectF(dx, baseline - ascent, width, ascent + descent), CanvasColor(m_bkColor));
    m_painter->setFont(font);
    m_painter->setPen(CanvasColor(Font.Color));
    m_painter->drawText(QPointF(dx, baseline), text);
    m_painter->restore();
}

void TCanvas::TextOut(int32_t x, int32_t y, const QString& text)
{
    DrawTextAt(x, y, text, nullptr);
    PenPos = {x + TextWidth(text), y};
}

void TCanvas::TextOut(int32_t x, int32_t y, const AnsiString& text)
{
    TextOut(x, y, DisplayText(text));
}

void TCanvas::TextRect(const TRect& rect, int32_t x, int32_t y, const AnsiString& text)
{
    DrawTextAt(x, y, DisplayText(text), &rect);
}

void TCanvas::PolyTextRect(const TRect& rect, const std::vector<TPolyText>& texts)
{
    if (!m_painter->isActive() || texts.empty())
        return;
    RealizeBrushBackground();
    const QRect clip = DeviceRectOf(rect.Left, rect.Top, rect.Right, rect.Bottom);
    UseClipFor(clip); // nothing is drawn outside rect
    // The texts are placed from the first one's reference point, along the escapement.
    const TPoint first = MapPoint(texts.front().At.X, texts.front().At.Y);
    const QPointF anchor(first.X, first.Y);
    // The drawing below turns everything about the anchor, so the distances between the texts are
    // first turned back; otherwise they would be turned twice. With an escapement of 900, a text
    // 30 pixels above the first lies at (0, -30) on the device and at (30, 0) along the line of
    // text.
    QTransform turn;
    turn.rotate(-Font.Escapement / 10.0);
    const QTransform fromDevice = turn.inverted();
    const bool apart = Font.Underline || Font.StrikeOut;
    // As with one text: unturned ink inside the clip needs neither a clip nor a state of its own.
    bool inkInside = Font.Escapement == 0 && m_bkMode != OPAQUE;
    TGlyphGathering glyphs;
    for (const TPolyText& text : texts) {
        const QString shown = DisplayText(text.Text);
        const TPoint at = MapPoint(text.At.X, text.At.Y);
        const TTextMetrics& metrics = MetricsOf(shown);
        const QPointF origin = fromDevice.map(QPointF(at.X, at.Y) - anchor) + BaselineOffset(metrics);
        // One text that might reach outside the clip is enough to send the whole group down the
        // clipped path, as the glyphs of all texts are drawn together.
        inkInside = inkInside && QRectF(clip).contains(metrics.Ink.translated(anchor + origin).adjusted(-2, -2, 2, 2));
        glyphs.Add(GlyphsOf(shown), origin, apart);
    }
    ResetComposition();
    const QColor color = CanvasColor(Font.Color);
    if (inkInside) {
        if (m_painter->pen() != QPen(color))
            m_painter->setPen(color);
        // No font is set on the painter, because each glyph run carries its own.
        glyphs.Draw(*m_painter, anchor);
        return;
    }
    m_painter->save();
    if (m_bkMode == OPAQUE)
        m_painter->fillRect(clip, CanvasColor(m_bkColor));
    // The painter is asked here rather than m_hasClip, since UseClipFor may have left the canvas's
    // clip off. It does so only when clip lies wholly inside it, and then replacing loses nothing.
    m_painter->setClipRect(clip, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    m_painter->translate(anchor);
    if (Font.Escapement != 0)
        m_painter->rotate(-Font.Escapement / 10.0);
    m_painter->setPen(color);
    // The painter has already been moved to the anchor, so the runs are drawn at its origin.
    glyphs.Draw(*m_painter, QPointF());
    m_painter->restore();
}

int32_t TCanvas::TextWidth(const QString& text)
{
    const QFontMetrics metrics(CurrentQFont(), Device());
    return metrics.horizontalAdvance(text);
}

int32_t TCanvas::TextWidth(const AnsiString& text)
{
    return TextWidth(DisplayText(text));
}

// The height is a property of the font, ascent plus descent without line spacing, so the text
// itself does not matter and an empty one gives the same value.
int32_t TCanvas::TextHeight(const QString&)
{
    const QFontMetrics metrics(CurrentQFont(), Device());
    return metrics.ascent() + metrics.descent();
}

int32_t TCanvas::TextHeight(const AnsiString& text)
{
    return TextHeight(DisplayText(text));
}

// ---------------------------------------------------------------------------------------
// Images

void TCanvas::DrawImagePart(const QRectF& dest, const QImage& image, const QRect& source, TCopyMode rop)
{
    if (!m_painter->isActive() || image.isNull() || source.isEmpty() || dest.isEmpty())
        return;
    UseClip();
    ApplyCopyMode(rop);
    // Smooth scaling is used only in HALFTONE mode; otherwise pixels are repeated or dropped,
    // which keeps hard edges such as those of bar codes sharp.
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, m_stretchMode == HALFTONE);
    if (rop != cmSrcCopy && image.hasAlphaChannel() && SupportsRasterOps()) {
        // Raster operations combine colour bits; an alpha channel would take part in them.
        const QImage opaque = image.copy(source).convertToFormat(QImage::Format_RGB32);
        // The opaque copy holds just the source part, so its whole area is now the source and the
        // old offsets no longer apply.
        m_painter->drawImage(dest, opaque, QRectF(opaque.rect()));
    } else {
        m_painter->drawImage(dest, image, QRectF(source));
    }
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    ResetComposition();
}

void TCanvas::Draw(int32_t x, int32_t y, const QImage& image)
{
    StretchDIBits(TRect{x, y, x + image.width(), y + image.height()}, TRect{0, 0, image.width(), image.height()},
                  image, cmSrcCopy);
}

void TCanvas::StretchDraw(const TRect& dest, const QImage& image)
{
    StretchDIBits(dest, TRect{0, 0, image.width(), image.height()}, image, cmSrcCopy);
}

void TCanvas::StretchDIBits(const TRect& dest, const TRect& source, const QImage& image, TCopyMode rop)
{
    if (image.isNull())
        return;
    // These operations do not use the image's pixels, so they are handed to PatBlt with the
    // destination alone.
    switch (rop) {
    case cmBlackness:
    case cmWhiteness:
    case cmDstInvert:
    case cmPatCopy:
    case cmPatInvert:
        PatBlt(dest, rop);
        return;
    default:
        break;
    }
    const TPoint a = MapPoint(dest.Left, dest.Top);
    const TPoint b = MapPoint(dest.Right, dest.Bottom);
    // The image is mirrored when exactly one of the two rectangles runs backwards. A destination
    // from 100 to 0 with a source from 0 to 50 is mirrored; with a source from 50 to 0 the two
    // reversals cancel.
    const bool mirrorX = (b.X < a.X) != (source.Right < source.Left);
    const bool mirrorY = (b.Y < a.Y) != (source.Bottom < source.Top);
    const QRect d = DeviceRectOf(dest.Left, dest.Top, dest.Right, dest.Bottom);
    QRect s(QPoint(std::min(source.Left, source.Right), std::min(source.Top, source.Bottom)),
            QPoint(std::max(source.Left, source.Right) - 1, std::max(source.Top, source.Bottom) - 1));
    if (d.isEmpty() || s.isEmpty())
        return;
    const QRectF destF(d.left(), d.top(), d.width(), d.height());
    if (mirrorX || mirrorY) {
        // Only the source part is copied before mirroring, so the copy's whole area becomes the
        // source; s would no longer point at the right pixels.
        const QImage part = image.copy(s).mirrored(mirrorX, mirrorY);
        DrawImagePart(destF, part, part.rect(), rop);
    } else {
        DrawImagePart(destF, image, s, rop);
    }
}

void TCanvas::CopyRect(const TRect& dest, const QImage& image, const TRect& source)
{
    StretchDIBits(dest, source, image, CopyMode);
}

void TCanvas::BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const QImage& image, int32_t sx,
                     int32_t sy, TCopyMode rop)
{
    const TRect dest{x, y, x + width, y + height};
    // Without an image only the operations of PatBlt remain, and a code that needs a source ends
    // there as a plain brush fill.
    if (image.isNull()) {
        PatBlt(dest, rop);
        return;
    }
    StretchDIBits(dest, TRect{sx, sy, sx + width, sy + height}, image, rop);
}

void TCanvas::PatBlt(const TRect& rect, TCopyMode rop)
{
    if (!m_painter->isActive())
        return;
    UseClip();
    const QRect r = DeviceRectOf(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (r.isEmpty())
        return;
    switch (rop) {
    case cmBlackness:
        ResetComposition();
        m_painter->fillRect(r, Qt::black);
        break;
    case cmWhiteness:
        ResetComposition();
        m_painter->fillRect(r, Qt::white);
        break;
    case cmDstInvert:
        // Inverting has no substitute on a device without raster operations, so nothing is drawn
        // there.
        if (SupportsRasterOps()) {
            m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
            m_painter->fillRect(r, Qt::black);
            ResetComposition();
        }
        break;
    case cmPatInvert: {
        if (Brush.Style == bsClear)
            break;
        // Where raster operations are not available the brush is painted normally instead of being
        // combined with the destination.
        if (SupportsRasterOps())
            m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPainterPath path;
        path.addRect(QRectF(r));
        // Keeps ModeColor from replacing the brush's colour with black or white while the pattern
        // is filled.
        const TPenMode saved = Pen.Mode;
        Pen.Mode = pmCopy;
        FillPath(path);
        Pen.Mode = saved;
        ResetComposition();
        break;
    }
    default:
        FillRect(rect);
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Clipping

void TCanvas::ClipChanged()
{
    // Only a clip actually set on the painter can go out of date. In the state None the next
    // UseClip sees from m_hasClip whether one has to be set.
    if (m_painterClip == TPainterClip::Canvas)
        m_painterClip = TPainterClip::Stale;
}

// Brings the painter's clip into line with the canvas's just before drawing. Several clip changes
// in a row therefore cost the painter one change, and none if nothing is drawn in between.
void TCanvas::UseClip() const
{
    if (!m_painter->isActive())
        return;
    if (m_hasClip && m_painterClip != TPainterClip::Canvas) {
        m_painter->setClipRegion(m_clip, Qt::ReplaceClip);
        m_painterClip = TPainterClip::Canvas;
    } else if (!m_hasClip && m_painterClip != TPainterClip::None) {
        m_painter->setClipping(false);
        m_painterClip = TPainterClip::None;
    }
}

void TCanvas::UseClipFor(const QRect& deviceRect) const
{
    // When one clip rectangle contains the whole drawing, clipping would cut nothing off. The
    // caller must then really stay inside deviceRect, because the painter may have no clip at all.
    const bool inside = m_hasClip && m_clip.rectCount() == 1 && m_clip.boundingRect().contains(deviceRect);
    if (!inside) {
        // With no clip, a clip of several rectangles or a drawing that reaches outside, the exact
        // clip has to be in force.
        UseClip();
    } else if (m_painterClip == TPainterClip::Stale && m_painter->isActive()) {
        // An outdated clip could still cut into the drawing, so it is switched off; an up-to-date
        // one may stay, as it contains the rectangle anyway.
        m_painter->setClipping(false);
        m_painterClip = TPainterClip::None;
    }
}

QPainter* TCanvas::Painter() const
{
    // Whoever draws with the painter directly passes no other check, so the canvas's clip must be
    // in force before it is handed out.
    UseClip();
    return m_painter;
}

QPainter* TCanvas::PainterWithin(const TRect& rect) const
{
    // rect is taken in device pixels, without m_world, and the caller must not draw outside it.
    UseClipFor(rect.ToQRect());
    return m_painter;
}

QRegion TCanvas::ClipRegion() const
{
    // Without a clip the whole device counts as the region, which gives the combining calls
    // something to start from.
    if (m_hasClip)
        return m_clip;
    return QRegion(DeviceRect().ToQRect());
}

bool TCanvas::GetClipRgn(QRegion& region) const
{
    // On false the caller's region is left untouched.
    if (!m_hasClip)
        return false;
    region = m_clip;
    return true;
}

TRegionKind TCanvas::GetClipBox(TRect& box) const
{
    const QRegion clip = ClipRegion();
    if (clip.isEmpty()) {
        box = {};
        return rkNull;
    }
    box = TRect::FromQRect(clip.boundingRect());
    return RegionKind(clip);
}

TRegionKind TCanvas::SelectClipRgn(const QRegion* region)
{
    return ExtSelectClipRgn(region, RGN_COPY);
}

TRegionKind TCanvas::ExtSelectClipRgn(const QRegion* region, TRegionMode mode)
{
    if (!region) {
        // A missing region means "no clip", which makes sense only as a replacement; combining
        // with it is an error and leaves the clip unchanged.
        if (mode != RGN_COPY)
            return rkError;
        m_hasClip = false;
        m_clip = QRegion();
        ClipChanged();
        return rkSimple;
    }
    // On a canvas without a clip this is the whole device, so RGN_DIFF there yields everything
    // except the given region.
    const QRegion current = ClipRegion();
    QRegion result;
    switch (mode) {
    case RGN_AND:
        result = current.intersected(*region);
        break;
    case RGN_OR:
        result = current.united(*region);
        break;
    case RGN_XOR:
        result = current.xored(*region);
        break;
    case RGN_DIFF:
        result = current.subtracted(*region);
        break;
    case RGN_COPY:
        result = *region;
        break;
    default:
        return rkError;
    }
    // Set even when the result is empty: an empty clip hides everything, unlike having no clip,
    // which hides nothing.
    m_hasClip = true;
    m_clip = result;
    ClipChanged();
    return RegionKind(m_clip);
}

TRegionKind TCanvas::IntersectClipRect(const TRect& r)
{
    // The rectangle is logical and goes through m_world here, while ExtSelectClipRgn expects
    // device pixels.
    const QRegion region(DeviceRectOf(r.Left, r.Top, r.Right, r.Bottom));
    return ExtSelectClipRgn(&region, RGN_AND);
}

TRegionKind TCanvas::ExcludeClipRect(const TRect& r)
{
    const QRegion region(DeviceRectOf(r.Left, r.Top, r.Right, r.Bottom));
    return ExtSelectClipRgn(&region, RGN_DIFF);
}

TRegionKind TCanvas::OffsetClipRgn(int32_t dx, int32_t dy)
{
    if (!m_hasClip)
        return rkSimple;
    // The distances are device pixels and are not scaled by m_world.
    m_clip.translate(dx, dy);
    ClipChanged();
    return RegionKind(m_clip);
}

bool TCanvas::RectVisible(const TRect& r) const
{
    const QRect device = DeviceRectOf(r.Left, r.Top, r.Right, r.Bottom);
    if (device.isEmpty())
        return false;
    // Tested against the region itself and not its bounding box, so a rectangle lying in a gap of
    // a complex clip counts as hidden.
    return ClipRegion().intersects(device);
}
