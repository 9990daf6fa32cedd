// Shift-JIS bytes from outside: conversion to Unicode must refuse, never misbehave. Text of
// other programs' files, Unicode or of another code page: its conversion always gives valid
// Shift-JIS, and the encoding test of a file's first bytes always decides.

#include "../FuzzSupport.h"
#include "mergedata/CSVEncoding.h"
#include "platform/AnsiString.h"
#include "platform/ForeignText.h"

#include <cstdlib>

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

// The code pages the readers name; the input's first byte picks one (or UTF-8).
constexpr const char* kForeignCodePages[] = {"CP1251", "CP1252", "CP866", "CP437", "EUC-JP-MS", "CP850"};

void RunForeignText(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t pick = data[0] % (std::size(kForeignCodePages) + 1);
    const TSjisConversion converted =
        pick == 0 ? ForeignUtf8ToSjis(text) : CodePageTextToSjis(text, kForeignCodePages[pick - 1]);
    // Raises EConvertError, which the fuzzer reports, when the text is no valid Shift-JIS.
    (void)SjisToUtf8(converted.Text);
    (void)EncodingOfText(text, (data[0] & 0x80) != 0);
}

std::vector<TFuzzInput> ForeignTextSeeds()
{
    const auto seed = [](char pick, std::string_view text) {
        TFuzzInput bytes(1, static_cast<uint8_t>(pick));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    return {seed(0, "住所−〜한😀 café ¥\xC2\xA0\xFF"), seed(1, "\xCC\xEE\xF1\xEA\xE2\xE0"), seed(2, "\xA3 caf\xE9"),
            seed(3, "\x8C\xAE\xE1"), seed(5, "\xA4\xA2\xB0\xA1\x8E\xB1\x8F\xA1\xA1\xA4")};
}

} // namespace

RM_FUZZ_TARGET(sjis_conversion, RunSjisConversion, SjisSeeds);
RM_FUZZ_TARGET(foreign_text, RunForeignText, ForeignTextSeeds);
