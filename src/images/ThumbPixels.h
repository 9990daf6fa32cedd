#pragma once
// The colours of thumbnails in a grid: the grey of a disabled grid, and a thumbnail with an
// alpha channel laid over the cell's colour.

#include <QImage>

// A disabled grid's picture, opaque: a pixel without alpha becomes the grey
// (R + G + B) / 6 + 150, one with alpha (R + G + B) / 3 - alpha + 275, at most 255, so that
// what is transparent turns white.
QImage GreyThumbnail(const QImage& thumbnail);

// A thumbnail with an alpha channel over the colour, opaque: each channel
// alpha x source / 255 + background x (255 - alpha) / 255. One without alpha stays as it is.
QImage BlendThumbnail(const QImage& thumbnail, QRgb background);
