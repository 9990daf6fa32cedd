/*
 * Draws small pictures with QPainter instead of loading image files, and keeps them for the life
 * of the program. The two public functions hold the results in function-local statics, so drawing
 * happens at the first call, which must come after the GUI application object exists because
 * QPixmap needs it. Callers receive references to these shared pixmaps.
 */
#include "mergefields/ui/DataGridPictures.h"

#include <QPainter>
#include <array>

namespace {

constexpr int kCheckSize = 13;
constexpr int kSourceSize = 24;

QPixmap DrawCheckMark(bool on)
{
    QPixmap picture(kCheckSize, kCheckSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(128, 128, 128));
    // A one-pixel outline covers one pixel more than the width given, so 12 fills exactly pixels 0
    // to 12 of the 13.
    painter.drawRect(0, 0, kCheckSize - 1, kCheckSize - 1);
    if (on) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 128, 0), 2));
        const QPointF tick[] = {{3, 6.5}, {5.5, 9.5}, {10, 3}};
        painter.drawPolyline(tick, 3);
    }
    return picture;
}

// A sheet of paper with a folded corner and a mark of its kind: a grid, a stack of
// cylinders' lines, or text lines.
QPixmap DrawSourcePicture(TDataSourcePicture kind)
{
    QPixmap picture(kSourceSize, kSourceSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::white);
    const QPoint page[] = {{4, 1}, {15, 1}, {20, 6}, {20, 22}, {4, 22}};
    painter.drawPolygon(page, 5);
    painter.drawLine(15, 1, 15, 6);
    painter.drawLine(15, 6, 20, 6);
    switch (kind) {
    case TDataSourcePicture::Spreadsheet:
        painter.setPen(QColor(0, 128, 64));
        for (int y = 9; y <= 19; y += 5)
            painter.drawLine(7, y, 17, y);
        for (int x = 7; x <= 17; x += 5)
            painter.drawLine(x, 9, x, 19);
        break;
    case TDataSourcePicture::Database:
        painter.setPen(QColor(128, 0, 64));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(7, 8, 10, 4);
        painter.drawLine(7, 10, 7, 18);
        painter.drawLine(17, 10, 17, 18);
        // Angles are in sixteenths of a degree, counterclockwise from three o'clock: starting at
        // 180 and spanning 180 gives the lower half. The arc's box has its middle at y 18, where
        // the two side lines end.
        painter.drawArc(7, 16, 10, 4, 180 * 16, 180 * 16);
        break;
    case TDataSourcePicture::Text:
        painter.setPen(QColor(0, 64, 160));
        for (int y = 9; y <= 19; y += 3)
            painter.drawLine(7, y, y == 19 ? 13 : 17, y);
        break;
    }
    return picture;
}

} // namespace

const QPixmap& CheckMarkPicture(bool on)
{
    static const QPixmap off = DrawCheckMark(false);
    static const QPixmap checked = DrawCheckMark(true);
    return on ? checked : off;
}

const QPixmap& SourcePicture(TDataSourcePicture kind)
{
    // Indexed by the enum's value, so the order here must match the order of TDataSourcePicture,
    // and a new kind needs its own entry.
    static const std::array<QPixmap, 3> pictures{DrawSourcePicture(TDataSourcePicture::Spreadsheet),
                                                 DrawSourcePicture(TDataSourcePicture::Database),
                                                 DrawSourcePicture(TDataSourcePicture::Text)};
    return pictures[static_cast<size_t>(kind)];
}
