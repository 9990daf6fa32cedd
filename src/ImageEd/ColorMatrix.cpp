/*
 * Builds colour matrices, chains them by multiplication and turns the result into lookup tables.
 * MatrixToChannelTables reads only the first three rows; the last row matters in products alone.
 */
#include "ImageEd/ColorMatrix.h"

#include <cmath>

TColorMatrix MakeScaleOffsetMatrix(double offset, double scale)
{
    TColorMatrix m{};
    for (int i = 0; i < 3; ++i) {
        m[i][i] = scale;
        m[i][3] = offset;
    }
    // This 1 carries the offsets of a matrix multiplied from the left into the product; with 0
    // they would vanish.
    m[3][3] = 1;
    return m;
}

TColorMatrix MakeMonotoneMatrix(int32_t red, int32_t green, int32_t blue)
{
    // 765 = 3 x 255, as the root of 585225 so that the weights are the very doubles the
    // tables were made from.
    const double sum = std::sqrt(585225.0);
    const int32_t tints[3] = {red, green, blue};
    TColorMatrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = tints[i] / sum;
    m[3][3] = 1;
    return m;
}

TColorMatrix MultiplyColorMatrix(const TColorMatrix& a, const TColorMatrix& b)
{
    TColorMatrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

TChannelTables MatrixToChannelTables(const TColorMatrix& m)
{
    TChannelTables tables;
    for (int i = 0; i < 3; ++i) {
        // The offset is shared among the three tables of an output channel: 30 makes each start at
        // 10.
        const auto start = static_cast<int32_t>(std::floor(static_cast<long double>(m[i][3]) / 3));
        for (int j = 0; j < 3; ++j) {
            const auto numerator = static_cast<int32_t>(std::floor(255.0L * static_cast<long double>(m[i][j])));
            tables[i * 3 + j] = MakeWordRamp(start, numerator, 255);
        }
    }
    return tables;
}
