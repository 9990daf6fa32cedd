#pragma once
// 4 x 4 colour matrices applied to the column (red, green, blue, 1), and the nine 16-bit
// channel tables a matrix becomes, so that a pixel costs nine lookups. Channel index 0 is
// red, 1 green, 2 blue.

#include "ImageEd/LookupTables.h"

#include <array>

using TColorMatrix = std::array<std::array<double, 4>, 4>;
// The table of output channel i and input channel j at index i x 3 + j.
using TChannelTables = std::array<TWordTable, 9>;

// Scale on the diagonal, offset in the last column.
TColorMatrix MakeScaleOffsetMatrix(double offset, double scale);
// Each output channel becomes its tint component (0..255) times the mean of the three
// inputs, divided by 255.
TColorMatrix MakeMonotoneMatrix(int32_t red, int32_t green, int32_t blue);
// A x B: B applied first, then A.
TColorMatrix MultiplyColorMatrix(const TColorMatrix& a, const TColorMatrix& b);
// Table (i, j) is the word ramp from floor(M[i][3] / 3) with the numerator floor(255 M[i][j])
// over 255, both formed in extended precision: the double nearest 1/3 gives 84, not 85.
TChannelTables MatrixToChannelTables(const TColorMatrix& m);
