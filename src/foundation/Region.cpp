/*
 * Builds pixel regions, shares them between copies and applies them as clips to a canvas. TRegion
 * holds a pointer to its data and clones it before a change if the data may be shared. Ellipses
 * and rounded rectangles both come from RoundedRows, which works out one span per pixel row.
 * TCanvasClipper saves the current clip at each push and puts it back at the matching pop. Its
 * regions are relative to Origin, which is added on the way to the canvas and subtracted on the
 * way back. A TRegion without data means no clipping, whereas an empty region clips everything
 * away.
 */
#include "foundation/Region.h"

#include "platform/Rounding.h"

#include <QDebug>

#include <cmath>
#include <vector>

namespace {

int ComplexityOf(const QRegion& region)
{
    // Tested first because an empty region has no rectangles and would otherwise count as complex.
    if (region.isEmpty())
        return RegionEmpty;
    return region.rectCount() == 1 ? RegionSimple : RegionComplex;
}

// A clip selection's result as 0/1/2; an error raises.
int SelectionResult(TRegionKind kind)
{
    switch (kind) {
    case rkNull:
        return RegionEmpty;
    case rkSimple:
        return RegionSimple;
    case rkComplex:
        return RegionComplex;
    default:
        throw ERegionException(Sjis("クリップリージョンを設定できません"));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------

std::shared_ptr<I_RgnData> TRgnData::Clone() const
{
    // The clone starts with its complexity unknown and works it out when first asked.
    return std::make_shared<TRgnData>(m_region);
}

void TRgnData::UpdateComplexity()
{
    m_complexity = ComplexityOf(m_region);
    m_complexityUnknown = false;
}

int TRgnData::GetComplexity()
{
    if (m_complexityUnknown)
        UpdateComplexity();
    return m_complexity;
}

void TRgnData::Combine(const QRegion& other, TRegionMode mode)
{
    switch (mode) {
    case RGN_AND:
        m_region = m_region.intersected(other);
        break;
    case RGN_OR:
        m_region = m_region.united(other);
        break;
    case RGN_XOR:
        m_region = m_region.xored(other);
        break;
    case RGN_DIFF:
        m_region = m_region.subtracted(other);
        break;
    case RGN_COPY:
        m_region = other;
        break;
    default:
        // Raised before anything is assigned, so an unknown mode leaves the region as it was.
        throw ERegionException(Sjis("リージョン操作エラー"));
    }
    UpdateComplexity();
}

void TRgnData::Offset(const TPoint& amount)
{
    m_region.translate(amount.X, amount.Y);
    UpdateComplexity();
}

void TRgnData::GetBox(TRect& box) const
{
    box = m_region.isEmpty() ? TRect{} : TRect::FromQRect(m_region.boundingRect());
}

// ---------------------------------------------------------------------------------------

TRegion TRegion::FromQRegion(QRegion region)
{
    TRegion result;
    result.m_data = std::make_shared<TRgnData>(std::move(region));
    return result;
}

TRegion TRegion::CreateRect(const TRect& rect)
{
    return FromQRegion(rect.IsEmpty() ? QRegion() : QRegion(rect.ToQRect()));
}

namespace {

// The pixel rows of a rectangle whose corners are quarters of an ellipse of cornerWidth x
// cornerHeight (the whole rectangle's size: an ellipse), as one band per run of equal rows.
// Qt's regions from curved polygons take seconds for the sizes printing reaches (an ellipse
// 8000 pixels across); rows are made in one pass.
QRegion RoundedRows(const TRect& r, double cornerWidth, double cornerHeight, int32_t fromY, int32_t toY)
{
    std::vector<QRect> rows;
    const double rx = cornerWidth / 2;
    const double ry = cornerHeight / 2;
    // Rows outside fromY to toY are skipped, but the curve is still measured from the whole
    // rectangle, so a partial figure matches the same rows of the full one.
    for (int32_t y = std::max(r.Top, fromY); y < std::min(r.Bottom, toY); ++y) {
        // Each row is measured at its centre. dy is the distance into the corner as a share of its
        // height: 0 on the straight part, near 1 at the outermost row.
        const double yc = y + 0.5;
        double dy = 0;
        if (ry > 0 && yc < r.Top + ry)
            dy = (r.Top + ry - yc) / ry;
        else if (ry > 0 && yc > r.Bottom - ry)
            dy = (yc - (r.Bottom - ry)) / ry;
        if (dy >= 1)
            continue;
        // For a 4 x 4 ellipse at 0,0, row 0 has dy 0.75 and inset 0.68, giving x1 = 1 and x2 = 3.
        // Row 1 has dy 0.25 and inset 0.06, giving 0 and 4. Rows 1 and 2 are equal and join, so
        // the figure takes three rectangles.
        const double inset = rx * (1 - std::sqrt(1 - dy * dy));
        const auto x1 = static_cast<int32_t>(std::lround(r.Left + inset));
        const auto x2 = static_cast<int32_t>(std::lround(r.Right - inset));
        if (x2 <= x1)
            continue;
        // QRect's right and bottom are inclusive, hence x2 - 1 and y - 1.
        if (!rows.empty() && rows.back().left() == x1 && rows.back().right() == x2 - 1 &&
            rows.back().bottom() == y - 1)
            rows.back().setBottom(y);
        else // a row over the whole coordinate range ends at the widest a QRect holds
            rows.emplace_back(x1, y, ClampToInt32(int64_t{x2} - x1), 1);
    }
    QRegion region;
    // setRects expects rectangles sorted from top to bottom without overlap, which the loop yields
    // by going down one row at a time.
    region.setRects(rows.data(), static_cast<int>(rows.size()));
    return region;
}

} // namespace

TRegion TRegion::CreateEllipse(const TRect& bounds)
{
    if (bounds.IsEmpty())
        return FromQRegion(QRegion());
    // The sizes are subtracted as double because the difference of two far-apart 32-bit
    // coordinates can overflow an int.
    return FromQRegion(RoundedRows(bounds, static_cast<double>(bounds.Right) - bounds.Left,
                                   static_cast<double>(bounds.Bottom) - bounds.Top, bounds.Top, bounds.Bottom));
}

TRegion TRegion::CreateRoundRect(const TRect& rect, const TPoint& corner, const TRect* rows)
{
    if (rect.IsEmpty())
        return FromQRegion(QRegion());
    const double width = static_cast<double>(rect.Right) - rect.Left;
    const double height = static_cast<double>(rect.Bottom) - rect.Top;
    // A negative corner counts as positive, and one larger than the rectangle is cut to its size:
    // a corner 50 wide on a rectangle 20 wide becomes 20, so the two curves meet in the middle.
    const double cw = std::min(std::abs(static_cast<double>(corner.X)), width);
    const double ch = std::min(std::abs(static_cast<double>(corner.Y)), height);
    return FromQRegion(RoundedRows(rect, cw, ch, rows ? rows->Top : rect.Top, rows ? rows->Bottom : rect.Bottom));
}

TRegion TRegion::CreateFromCanvasClip(const TCanvas& canvas, const TPoint& origin)
{
    QRegion clip;
    if (!canvas.GetClipRgn(clip))
        return TRegion();
    TRegion result = FromQRegion(std::move(clip));
    if (origin.X != 0 || origin.Y != 0)
        result.Offset({-origin.X, -origin.Y});
    return result;
}

void TRegion::Assign(const TRegion& other)
{
    m_data = other.m_data;
    m_shared = m_data != nullptr;
    // Both sides are marked, since either may be changed first. The mark is no count: after one
    // side has cloned, the other stays marked and clones once too when it changes.
    if (m_data)
        other.m_shared = true;
}

void TRegion::MakeUnique()
{
    if (m_shared && m_data)
        m_data = m_data->Clone();
    m_shared = false;
}

void TRegion::getBounds(TRect& bounds) const
{
    if (!m_data)
        throw ERegionException("TRegion.getBounds");
    m_data->GetBox(bounds);
}

void TRegion::Offset(const TPoint& amount)
{
    if (!m_data)
        return;
    // Without this the move would show in every copy that shares the data.
    MakeUnique();
    m_data->Offset(amount);
}

void TRegion::Combine(const TRegion& other, TRegionMode mode)
{
    if (!m_data || !other.m_data)
        throw ERegionException(Sjis("リージョン操作エラー"));
    MakeUnique();
    m_data->Combine(other.m_data->GetHandle(), mode);
}

// ---------------------------------------------------------------------------------------

TCanvasClipper::TCanvasClipper(TCanvas& canvas, const TPoint& origin) : Origin(origin), m_canvas(canvas) {}

TCanvasClipper::~TCanvasClipper()
{
    // Only the oldest entry holds the clip from before the first push, so the later ones are
    // dropped without touching the canvas.
    while (m_saved.size() > 1)
        PopClip(false);
    if (m_saved.empty())
        return;
    try {
        PopClip(true);
    } catch (const std::exception& e) {
        qWarning("clip restore failed: %s", e.what());
    }
}

int TCanvasClipper::PushClip(const TRegion* region, TRegionMode mode)
{
    // Taken before the selection below replaces the clip. With Origin 10,20, a clip starting at
    // 10,20 is saved as starting at 0,0.
    TRegion saved = TRegion::CreateFromCanvasClip(m_canvas, Origin);
    TRegion moved;
    const TRegion* selected = region;
    if (region && region->HasData() && (Origin.X != 0 || Origin.Y != 0)) {
        // The caller's region stays where it is: Offset on the copy clones the data first.
        moved = *region;
        moved.Offset(Origin);
        selected = &moved;
    }
    const int result = SelectionResult(m_canvas.ExtSelectClipRgn(selected ? selected->GetHandle() : nullptr, mode));
    // Saved only once the selection has succeeded, so a push that raises adds no entry and needs
    // no pop.
    m_saved.push_back(std::move(saved));
    return result;
}

int TCanvasClipper::pushClipRgn(const TRegion* region)
{
    return PushClip(region, RGN_AND);
}

int TCanvasClipper::pushClipRgn(std::unique_ptr<TRegion> region)
{
    return PushClip(region.get(), RGN_AND);
}

int TCanvasClipper::PopClip(bool restore)
{
    if (m_saved.empty())
        throw ERegionException(Sjis("popClipRgnエラー"));
    TRegion saved = std::move(m_saved.back());
    m_saved.pop_back();
    // 255 lies outside the 0 to 2 results and tells that no clip was selected.
    if (!restore)
        return 255;
    // Origin must be the same as at the push, or the clip is restored in the wrong place.
    if (saved.HasData() && (Origin.X != 0 || Origin.Y != 0))
        saved.Offset(Origin);
    return SelectionResult(m_canvas.ExtSelectClipRgn(saved.GetHandle(), RGN_COPY));
}

int TCanvasClipper::popClipRgn()
{
    return PopClip(true);
}
