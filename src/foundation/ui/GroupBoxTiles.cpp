/*
 * Supplies the images from which group boxes are pieced together, nine for the normal look and
 * nine for the small one. DrawModel paints a whole panel per look and CutTiles slices it into a 3
 * by 3 grid. The shared set is drawn on first use, unless SetGroupBoxTiles has stored another
 * before.
 */
#include "foundation/ui/GroupBoxTiles.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <optional>

namespace {

struct TTileLook {
    int header;
    QColor body;
    QColor frame;
    QColor headerTop;
    QColor headerBottom;
};

// A whole small panel (three tiles wide, header and two rows of eight high), cut into
// tiles afterwards so that they join without seams.
QImage DrawModel(const TTileLook& look)
{
    const int w = 3 * GroupBoxTileWidth;
    const int h = look.header + 2 * GroupBoxTileHeight;
    QImage model(w, h, QImage::Format_ARGB32_Premultiplied);
    model.fill(Qt::transparent);
    QPainter painter(&model);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel shift centres the one-pixel pen on pixel middles, so the straight edges stay
    // sharp under antialiasing.
    const QRectF outline(0.5, 0.5, w - 1, h - 1);
    QPainterPath frame;
    frame.addRoundedRect(outline, 4, 4);
    painter.fillPath(frame, look.body);
    painter.save();
    // Keeps the square header band inside the rounded corners; restore() lifts the clip before the
    // frame is drawn.
    painter.setClipPath(frame);
    QLinearGradient band(0, 0, 0, look.header);
    band.setColorAt(0, look.headerTop);
    band.setColorAt(1, look.headerBottom);
    painter.fillRect(QRectF(0, 0, w, look.header), band);
    painter.restore();
    painter.setPen(QPen(look.frame, 1));
    painter.drawPath(frame);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(look.frame.lighter(115));
    painter.drawLine(1, look.header - 1, w - 2, look.header - 1);
    return model;
}

// Tiles are stored row by row from first: in the small set, which starts at 9, the centre tile is
// 9 + 1 * 3 + 1 = 13.
void CutTiles(const QImage& model, int header, TGroupBoxTileSet& tiles, int first)
{
    const int rowTop[3] = {0, header, header + GroupBoxTileHeight};
    const int rowHeight[3] = {header, GroupBoxTileHeight, GroupBoxTileHeight};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            tiles[first + row * 3 + column] =
                model.copy(column * GroupBoxTileWidth, rowTop[row], GroupBoxTileWidth, rowHeight[row]);
}

std::optional<TGroupBoxTileSet>& SharedTiles()
{
    static std::optional<TGroupBoxTileSet> tiles;
    return tiles;
}

} // namespace

TGroupBoxTileSet DrawnGroupBoxTiles()
{
    const TTileLook normal{NormalGroupBoxHeader, QColor(0xF7, 0xF7, 0xF5), QColor(0xA7, 0xB6, 0xCA),
                           QColor(0xFF, 0xFF, 0xFF), QColor(0xDA, 0xE5, 0xF5)};
    const TTileLook small{SmallGroupBoxHeader, QColor(0xD6, 0xD3, 0xC6), QColor(0x9C, 0x98, 0x88),
                          QColor(0xF2, 0xF0, 0xE8), QColor(0xC9, 0xC5, 0xB4)};
    TGroupBoxTileSet tiles;
    CutTiles(DrawModel(normal), normal.header, tiles, 0);
    CutTiles(DrawModel(small), small.header, tiles, 9);
    return tiles;
}

// The reference is to the shared set itself, so a later SetGroupBoxTiles changes what its holder
// sees.
const TGroupBoxTileSet& GroupBoxTiles()
{
    auto& tiles = SharedTiles();
    if (!tiles)
        tiles = DrawnGroupBoxTiles();
    return *tiles;
}

void SetGroupBoxTiles(const TGroupBoxTileSet& tiles)
{
    SharedTiles() = tiles;
}
