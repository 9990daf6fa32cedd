#pragma once
// The integer tables the colour passes and the fade mask read: every pixel costs a lookup
// instead of arithmetic. Divisions truncate toward zero, so entry k is exactly
// start + (k x numerator) / denominator.

#include <array>
#include <cstdint>
#include <vector>

using TByteTable = std::array<uint8_t, 256>;
using TWordTable = std::array<int16_t, 256>;

// Entries clamped to 0..255.
TByteTable MakeByteRamp(int32_t start, int32_t numerator, int32_t denominator);
// Not clamped.
TWordTable MakeWordRamp(int32_t start, int32_t numerator, int32_t denominator);
// n + 1 entries (n 0..255) rising smoothly from 0 at k = 0 to height at k = n:
// floor(height x (3 n k^2 - 2 k^3) / n^3); n = 0 gives the one entry 0.
std::vector<uint8_t> MakeSmoothStepTable(int32_t n, int32_t height);
