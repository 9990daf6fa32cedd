#include "foundation/ui/HintPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

constexpr QSize PictureSize(130, 110);
// Where the drag starts and where it is let go.
constexpr QPoint DragStart(18, 18);
constexpr QPoint DragEnd(104, 78);
constexpr QColor DragColor(0x20, 0x60, 0xC0);

enum class TShapeHint { Rectangle, Ellipse, Line };

// The mouse pointer with its tip at the point.
void DrawPointer(QPainter& painter, const QPoint& tip)
{
    const QPolygonF arrow({{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}});
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow.translated(tip));
}

// A small square where the user presses or lets go.
void DrawSpot(QPainter& painter, const QPoint& centre)
{
    painter.setPen(QPen(DragColor, 1));
    painter.setBrush(DragColor);
    painter.drawRect(QRect(centre - QPoint(2, 2), QSize(5, 5)));
}

// The way the pointer goes, dashed, with an arrow head at its end.
void DrawDrag(QPainter& painter)
{
    const QLineF way(DragStart, DragEnd);
    painter.setPen(QPen(DragColor, 1, Qt::DashLine));
    painter.drawLine(way);
    QLineF head = way;
    head.setP1(way.p2());
    head.setP2(way.p1());
    head.setLength(8);
    painter.setPen(QPen(DragColor, 1));
    for (const qreal turn : {25.0, -25.0}) {
        QLineF side = head;
        side.setAngle(head.angle() + turn);
        painter.drawLine(side);
    }
}

void DrawShape(QPainter& painter, TShapeHint shape)
{
    const QRect box(DragStart, DragEnd - QPoint(1, 1));
    painter.setBrush(Qt::NoBrush);
    switch (shape) {
    case TShapeHint::Rectangle:
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(box);
        break;
    case TShapeHint::Ellipse:
        // The rectangle the drag spans, and the ellipse that fills it.
        painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        painter.drawRect(box);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawEllipse(box);
        break;
    case TShapeHint::Line:
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(DragStart, DragEnd);
        break;
    }
}

QImage DrawHint(TShapeHint shape)
{
    QImage image(PictureSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::lightGray, 1));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    DrawShape(painter, shape);
    if (shape != TShapeHint::Line)
        DrawDrag(painter);
    DrawSpot(painter, DragStart);
    DrawSpot(painter, DragEnd);
    DrawPointer(painter, DragEnd + QPoint(3, 3));
    return image;
}

} // namespace

QImage HintPicture(const QString& hintName)
{
    if (hintName == QLatin1String("HINT_SHAPE_RECT_INSERT"))
        return DrawHint(TShapeHint::Rectangle);
    if (hintName == QLatin1String("HINT_SHAPE_ELLIPSE_INSERT"))
        return DrawHint(TShapeHint::Ellipse);
    if (hintName == QLatin1String("HINT_SHAPE_LINE_INSERT"))
        return DrawHint(TShapeHint::Line);
    return {};
}
