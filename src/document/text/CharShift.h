#pragma once
// How a text sits in its box: horizontal shift (csInterval spreads it over the box) and
// vertical shift. Text objects keep two bits of it, barcodes a whole word, so the type is wide
// enough to carry any stored value back unchanged.

#include <cstdint>

enum TCharShift : int32_t { csLeft = 0, csCenter = 1, csRight = 2, csInterval = 3 };
enum TCharVShift : uint8_t { csTop = 0, csMiddle = 1, csBottom = 2 };
