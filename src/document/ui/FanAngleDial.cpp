/*
 * Paints an angle as a dial, turns a mouse press on it back into an angle, and ties the dial to a
 * spin edit. Painting and pressing share one centre and one orientation, so the needle points to
 * where the press was. Angles travel between the widgets as tenths of a degree and become degrees
 * only for the trigonometry. A press goes through the spin edit before the dial is set, which
 * leaves the spin edit in charge of the value.
 */
#include "document/ui/FanAngleDial.h"

#include "foundation/ui/FracSpinEdit.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr std::array<double, 5> ArcLengths = {60, 30, 40, 55, 28}; // degrees
constexpr int ArcStep = 6;                                         // pixels between the arcs
constexpr int32_t AngleLimit = 3600;

TPoint Centre(const TRect& rect)
{
    return Point(rect.Left + rect.Width() / 2, rect.Top + rect.Height() / 2);
}

TPoint OnDial(const TPoint& centre, double radius, double degrees)
{
    // Adding 90 moves zero from the left to the top. With centre (55, 55) and radius 50, 0 degrees
    // gives (55, 5) and 90 degrees gives (105, 55).
    const double a = (degrees + 90) * std::numbers::pi / 180;
    return Point(static_cast<int32_t>(std::lround(centre.X - radius * std::cos(a))),
                 static_cast<int32_t>(std::lround(centre.Y - radius * std::sin(a))));
}

// The clockwise span, in degrees, of an arc of the length placed by the mode.
void ArcSpan(double angle, double length, TFanDialMode mode, double& from, double& to)
{
    switch (mode) {
    case TFanDialMode::StartAt:
        from = angle;
        break;
    case TFanDialMode::EndAt:
        from = angle - length;
        break;
    // The given length is ignored: every arc spans 120 degrees, 60 to each side of the angle.
    case TFanDialMode::Around:
        from = angle - 60;
        length = 120;
        break;
    // Centres the arc on the angle, so angle 0 with length 60 runs from -30 to 30.
    default:
        from = angle - length / 2;
        break;
    }
    to = from + length;
}

} // namespace

void DrawFanAngleDial(TCanvas& canvas, const TRect& rect, int32_t angle, TFanDialMode mode)
{
    const int32_t m = std::min(rect.Width(), rect.Height());
    const TPoint c = Centre(rect);
    // Leaves 5 pixels around the disc: a side of 110 gives radius 50. Sides below 12 give no
    // positive radius, and nothing is drawn.
    const int32_t radius = (m - 10) / 2;
    if (radius <= 0)
        return;
    canvas.Pen = TPen{clBlack, 1, psSolid, pmCopy};
    canvas.Brush = TBrush{clWhite, bsSolid};
    canvas.Ellipse(c.X - radius, c.Y - radius, c.X + radius, c.Y + radius);
    const double degrees = angle / 10.0;
    canvas.Pen = TPen{clSilver, 2, psSolid, pmCopy};
    int32_t r = radius;
    for (double length : ArcLengths) {
        // Each arc lies inside the one before: radius 50 gives 44, 38, 32, 26 and 20. A small dial
        // shows fewer arcs, since the loop stops once no radius is left.
        r -= ArcStep;
        if (r <= 0)
            break;
        double from = 0;
        double to = 0;
        ArcSpan(degrees, length, mode, from, to);
        // The canvas turns counter-clockwise from the first radial to the second.
        const TPoint start = OnDial(c, radius, to);
        // Both points lie on the disc's rim rather than on the arc, as they only give the
        // directions in which it starts and ends.
        const TPoint end = OnDial(c, radius, from);
        canvas.Arc(c.X - r, c.Y - r, c.X + r, c.Y + r, start.X, start.Y, end.X, end.Y);
    }
    canvas.Pen = TPen{clRed, 1, psSolid, pmCopy};
    // Dividing by 1.8 instead of 2 makes the needle longer than the radius: 55.6 against 50 for a
    // side of 110, so its tip passes the rim.
    const TPoint tip = OnDial(c, (m - 10) / 1.8, degrees);
    canvas.MoveTo(c.X, c.Y);
    canvas.LineTo(tip.X, tip.Y);
}

int32_t FanAngleFromPoint(const TPoint& point, const TRect& rect)
{
    const TPoint c = Centre(rect);
    // With y pointing down, atan2 grows clockwise from the right, between -180 and 180. After the
    // shift by 90 the result runs from -900 to 2700, and a press exactly on the centre gives 900.
    const double degrees = std::atan2(point.Y - c.Y, point.X - c.X) * 180 / std::numbers::pi;
    return ClampToInt32(Round((degrees + 90) * 10));
}

// --- TFanAngleDialBox

TFanAngleDialBox::TFanAngleDialBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaintBox"));
    setCursor(Qt::PointingHandCursor);
}

void TFanAngleDialBox::SetAngle(int32_t angle)
{
    if (angle == m_angle)
        return;
    m_angle = angle;
    update();
}

void TFanAngleDialBox::paintEvent(QPaintEvent*)
{
    TCanvas canvas(this);
    DrawFanAngleDial(canvas, Rect(0, 0, width(), height()), m_angle, TFanDialMode::CentredOn);
}

void TFanAngleDialBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (OnPress)
        OnPress(FanAngleFromPoint(Point(at.x(), at.y()), Rect(0, 0, width(), height())));
}

// --- the controls

TFanAngleControls NewFanAngleControls(QWidget* parent, std::function<void(int32_t angle)> onChange)
{
    TFanAngleControls controls;
    controls.Caption = new QLabel(QStringLiteral("基準角度"), parent);
    auto* spin = new TFracSpinEdit(parent);
    spin->setObjectName(QStringLiteral("BaseAngleSpin"));
    spin->SetFraction(1);
    spin->SetSpinOptions({TFracSpinOption::fsBaseSpin, TFracSpinOption::fsFrac1Spin});
    spin->SetMinValue(-AngleLimit);
    spin->SetMaxValue(AngleLimit);
    spin->SetUnitLabel(QStringLiteral("度"));
    controls.Caption->setBuddy(spin);
    auto* dial = new TFanAngleDialBox(parent);
    // Each callback holds a plain pointer to the other widget, so neither may be deleted while the
    // other can still fire.
    spin->OnChange = [dial, onChange](TFracSpinEdit* sender) {
        dial->SetAngle(sender->Value());
        if (onChange)
            onChange(sender->Value());
    };
    dial->OnPress = [spin, dial, onChange](int32_t angle) {
        spin->SetValue(angle);
        // Reads the value back, so the dial and the listener get what the spin edit kept, not the
        // raw pressed angle.
        dial->SetAngle(spin->Value());
        if (onChange)
            onChange(spin->Value());
    };
    controls.BaseAngleSpin = spin;
    controls.PaintBox = dial;
    return controls;
}
