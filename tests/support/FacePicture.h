#pragma once
// A face drawn as the editor draws it, without the editor: its objects over the face's
// colour (white, or another to tell a transparent white from an opaque one) at a whole
// number of pixels a millimetre, for checking what the face shows where.

#include "document/CardObject.h"
#include "document/DrawingContext.h"
#include "platform/Canvas.h"

#include <QImage>

namespace face_picture {

inline QImage FacePicture(const TCardObject& face, int pixelsPerMm, QRgb background = qRgb(255, 255, 255))
{
    const TLabelGeometry g = face.GetGeometry();
    QImage picture(g.Width * pixelsPerMm / 100, g.Height * pixelsPerMm / 100, QImage::Format_RGB32);
    picture.fill(background);
    TCanvas canvas(&picture);
    // 100 units of 1/100 mm are pixelsPerMm pixels.
    const TCoordSystem system{100, 100, pixelsPerMm, pixelsPerMm, 0, 0};
    TDrawingContext context;
    face.PaintFaceObjects(system, canvas, {0, 0}, nullptr, context);
    return picture;
}

// The pixel of the face at a point given in 1/100 mm.
inline QRgb FacePixel(const QImage& picture, int pixelsPerMm, TPoint at)
{
    return picture.pixel(at.X * pixelsPerMm / 100, at.Y * pixelsPerMm / 100) | 0xFF000000u;
}

} // namespace face_picture
