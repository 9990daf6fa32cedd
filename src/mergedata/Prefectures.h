#pragma once
// The 47 prefectures, shared by the macro language and the postal-code dictionary.

#include "platform/AnsiString.h"

#include <array>

// In the order of their prefecture codes: entry k - 1 is the prefecture of code k
// (1 北海道 .. 13 東京都 .. 47 沖縄県).
const std::array<AnsiString, 47>& PrefectureNames();
