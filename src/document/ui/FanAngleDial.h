#pragma once
// The base-angle dial of text on an arc: a white disc, silver arcs standing for a line of text
// placed by the mode, and a red needle at the angle. Angles are tenths of a degree clockwise
// from the top, as the arc layout takes them: the point at angle a and radius r is
// (cx - r cos(a + 90°), cy - r sin(a + 90°)).

#include "platform/Types.h"

#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;
class TCanvas;
class TFracSpinEdit;

// Where the arcs lie relative to the angle.
enum class TFanDialMode : int { StartAt = 0, CentredOn = 1, EndAt = 2, Around = 3 };

void DrawFanAngleDial(TCanvas& canvas, const TRect& rect, int32_t angle, TFanDialMode mode);
// The angle of the point seen from the rectangle's centre: top 0, right 900, bottom 1800,
// left 2700 (the upper left quarter gives negative angles).
int32_t FanAngleFromPoint(const TPoint& point, const TRect& rect);

// The paint box showing the dial, centred on its angle; a press answers the angle pressed.
class TFanAngleDialBox : public QWidget {
    Q_OBJECT
public:
    explicit TFanAngleDialBox(QWidget* parent = nullptr);

    int32_t Angle() const { return m_angle; }
    // Repaints.
    void SetAngle(int32_t angle);

    std::function<void(int32_t angle)> OnPress;

    QSize sizeHint() const override { return {110, 110}; }
    QSize minimumSizeHint() const override { return {80, 80}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int32_t m_angle = 0;
};

// The base angle's spin edit ("基準角度", tenths of a degree from -360 to 360 "度") and its
// dial, each following the other; onChange hears every new angle.
struct TFanAngleControls {
    QLabel* Caption = nullptr;
    TFracSpinEdit* BaseAngleSpin = nullptr;
    TFanAngleDialBox* PaintBox = nullptr;
};
TFanAngleControls NewFanAngleControls(QWidget* parent, std::function<void(int32_t angle)> onChange);
