/*
 * Builds gradient-fill records byte by byte, plays each into a white 100 x 100 picture and
 * compares one pixel with the colour expected there. GradientFill lays out vertices and shapes,
 * Pixel wraps the record in an EMF and renders it, and Near allows for interpolation. A table of
 * rows drives them, and each row renders its own picture, so no row depends on another.
 */
#include "platform/metafile/MetafileFixtures.h"
#include "platform/metafile/MetafilePlayer.h"
#include "platform/metafile/WinMetafile.h"

#include <gtest/gtest.h>

namespace {

struct TVertex {
    int X, Y;
    QRgb Color;
};

// EMR_GRADIENTFILL of the given vertices and shapes (vertex indices, two or three per shape).
TByteBuffer GradientFill(uint32_t mode, const std::vector<TVertex>& vertices, const std::vector<uint32_t>& indices,
                         size_t perShape)
{
    // The record starts with its bounds rectangle, followed by the two counts, the mode, the
    // vertices and last the indices.
    TByteBuffer p;
    for (int v : {0, 0, 99, 99})
        PutI32(p, v);
    PutU32(p, uint32_t(vertices.size()));
    // Counts shapes, not indices: {0, 1, 2} with perShape 3 gives one triangle. perShape has to
    // agree with the mode, two indices for modes 0 and 1 and three for mode 2.
    PutU32(p, uint32_t(indices.size() / perShape));
    PutU32(p, mode);
    for (const TVertex& v : vertices) {
        PutI32(p, v.X);
        PutI32(p, v.Y);
        // Each channel is 16 bits wide with the 8-bit value in its high byte, so 255 is stored as
        // 0xFF00. The fourth value is alpha, left at 0.
        for (int channel : {qRed(v.Color), qGreen(v.Color), qBlue(v.Color), 0})
            PutU16(p, uint16_t(channel << 8));
    }
    for (uint32_t i : indices)
        PutU32(p, i);
    return p;
}

QRgb Pixel(const TByteBuffer& record, int x, int y)
{
    TEmfBuilder b;
    b.Raw(emf::EMR_GRADIENTFILL, record);
    TMetafilePlayOptions o;
    o.Halftone = false;
    return Px(RenderMetafile(TWinMetafile::FromBytes(b.File(100, 100)), QSize(100, 100), Qt::white, o), x, y);
}

// The samples lie a little inside the shapes, where the colour has already begun to change. At x =
// 12 in the box from 10 to 90 the blend is 2/80 of the way, about (249, 0, 6), which still counts
// as red. Alpha is not compared, because Px strips it while qRgb sets it.
bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 16 && std::abs(qGreen(a) - qGreen(b)) <= 16 &&
           std::abs(qBlue(a) - qBlue(b)) <= 16;
}

TEST(EmfPlayer, GradientFillShadesRectanglesAndTriangles)
{
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0), white = qRgb(255, 255, 255);
    const QRgb purple = qRgb(128, 0, 128), mean = qRgb(85, 85, 85);
    const std::vector<TVertex> box = {{10, 10, red}, {90, 90, blue}};
    const std::vector<TVertex> triangle = {{0, 0, red}, {99, 0, green}, {0, 99, blue}};
    struct TRow {
        TByteBuffer Record;
        QPoint At;
        QRgb Expected;
        const char* Why;
    };
    const TRow rows[] = {
        {GradientFill(0, box, {0, 1}, 2), {12, 50}, red, "horizontal: the left edge in the first colour"},
        {GradientFill(0, box, {0, 1}, 2), {88, 50}, blue, "horizontal: the right edge in the second"},
        {GradientFill(0, box, {0, 1}, 2), {50, 12}, purple, "horizontal: the middle column halfway"},
        {GradientFill(0, box, {0, 1}, 2), {5, 50}, white, "nothing outside the rectangle"},
        {GradientFill(1, box, {0, 1}, 2), {50, 12}, red, "vertical: the top edge in the first colour"},
        {GradientFill(1, box, {0, 1}, 2), {12, 88}, blue, "vertical: the bottom edge in the second"},
        {GradientFill(2, triangle, {0, 1, 2}, 3), {2, 2}, red, "triangle: each corner in its colour"},
        {GradientFill(2, triangle, {0, 1, 2}, 3), {96, 1}, green, "triangle: second corner"},
        {GradientFill(2, triangle, {0, 1, 2}, 3), {1, 96}, blue, "triangle: third corner"},
        {GradientFill(2, triangle, {0, 1, 2}, 3), {33, 33}, mean, "triangle: the centre in the mean colour"},
        {GradientFill(2, triangle, {0, 1, 2}, 3), {80, 80}, white, "nothing beyond the hypotenuse"},
        {GradientFill(0, box, {0, 7}, 2), {50, 50}, white, "a vertex index outside the vertices draws nothing"},
        {GradientFill(3, box, {0, 1}, 2), {50, 50}, white, "an unknown mode draws nothing"},
    };
    for (const TRow& row : rows) {
        const QRgb got = Pixel(row.Record, row.At.x(), row.At.y());
        EXPECT_TRUE(Near(got, row.Expected)) << row.Why << ": " << std::hex << got;
    }
}

} // namespace
