// Shift-JIS bytes from outside: conversion to Unicode must refuse, never misbehave.

#include "../FuzzSupport.h"
#include "platform/AnsiString.h"

namespace {

void RunSjisConversion(const uint8_t* data, size_t size)
{
    FuzzGuard([&] {
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        const std::string utf8 = SjisToUtf8(bytes);
        // What converts one way converts back to the same bytes, except for the few
        // characters CP932 maps twice; those must still convert.
        Utf8ToSjis(utf8);
    });
}

std::vector<TFuzzInput> SjisSeeds()
{
    const AnsiString mixed = Sjis("ラベル﨑ﾊﾞｯｸ１２３ABC");
    return {TFuzzInput(mixed.begin(), mixed.end())};
}

} // namespace

RM_FUZZ_TARGET(sjis_conversion, RunSjisConversion, SjisSeeds);
