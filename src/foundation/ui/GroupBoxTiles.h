#pragma once
// The pictures the titled group panels are made of: nine tiles per kind (top-left, top,
// top-right, left, centre, right, bottom-left, bottom, bottom-right), the normal kind's
// first, the small kind's after them. They are the program's own, drawn here: a rounded
// frame with a light header band.

#include <QImage>
#include <array>

using TGroupBoxTileSet = std::array<QImage, 18>;

constexpr int GroupBoxTileWidth = 8;
constexpr int GroupBoxTileHeight = 8;
constexpr int NormalGroupBoxHeader = 17;
constexpr int SmallGroupBoxHeader = 14;

// The program's own tiles.
TGroupBoxTileSet DrawnGroupBoxTiles();
// The tiles every group panel draws with, made the first time they are needed.
const TGroupBoxTileSet& GroupBoxTiles();
// Puts other tiles in their place (tests draw with solid colours to check the placing).
void SetGroupBoxTiles(const TGroupBoxTileSet& tiles);
