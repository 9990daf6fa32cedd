/*
 * Checks how a picture's format code is found from the first four bytes at a stream's current
 * position. The table pairs heads that match with near misses, where 255 is the answer for no
 * known format. DetectImageFormat only reports that code, while CheckImageFormat raises
 * EHyperGraphicException for it.
 */
#include "document/illust/HyperGraphic.h"
#include "platform/Stream.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TDetectRow {
    const char* bytes;
    uint8_t code;
    const char* why;
};

const TDetectRow DetectRows[] = {
    {"D7 CD C6 9A 00", 0, "placeable WMF"},
    {"D7 CD C6 00", 255, "placeable WMF key needs its fourth byte"},
    {"01 00 00 00 6C", 1, "EMF header record type"},
    {"01 00 00 01", 255, "database BMP form is not EMF"},
    {"42 4D 12 34", 2, "BMP, bytes 3-4 any"},
    {"42 4E 00 00", 255, "BN is not BMP"},
    {"00 00 01 00", 3, "icon"},
    {"00 00 00 00", 3, "ICO row takes 00 as third byte too"},
    {"00 00 02 00", 255, "cursor file"},
    {"00 00 01 01", 255, "ICO needs a zero fourth byte"},
    {"FF D8 FF E0", 4, "JPEG"},
    {"FF D9 FF E0", 255, "FF D9 is not a JPEG start"},
    {"47 49 46 38", 5, "GIF8"},
    {"47 49 46 00", 5, "GIF, version bytes not looked at"},
    {"49 49 2A 00", 6, "little-endian TIFF"},
    {"49 49 2A 01", 255, "II* needs a zero fourth byte"},
    {"4D 4D 00 2A", 6, "big-endian TIFF"},
    {"4D 4D 2A 00", 255, "MM with little-endian magic"},
    {"89 50 4E 47", 255, "PNG is not a design image"},
    {"42 4D", 255, "fewer than four bytes"},
};

TEST(ImageFormat, DetectTable)
{
    for (const auto& row : DetectRows) {
        // The AA in front puts the head at offset 1, so a detector reading from the start of the
        // stream would miss the known formats.
        TMemoryStream s(HexBytes(std::string("AA ") + row.bytes));
        s.SetPosition(1); // detection works at the current position
        TImageHead head;
        EXPECT_EQ(DetectImageFormat(s, head), row.code) << row.why;
        EXPECT_EQ(s.GetPosition(), 1) << row.why;
    }
}

TEST(ImageFormat, DetectAnswersTheFourBytes)
{
    TMemoryStream s(HexBytes("47 49 46 38 39 61"));
    TImageHead head;
    DetectImageFormat(s, head);
    EXPECT_EQ(ToHex(Bytes(head.begin(), head.end())), "47 49 46 38");
}

TEST(ImageFormat, EmptyStreamRaisesFileIsEmpty)
{
    TMemoryStream s(HexBytes("42 4D 00 00"));
    // Four bytes exist but none lie ahead of position 4, and that counts as empty. The two-byte
    // row in the table differs: something is left to read, so it answers 255 without raising.
    s.SetPosition(4);
    TImageHead head;
    try {
        DetectImageFormat(s, head);
        FAIL();
    } catch (const EHyperGraphicException& e) {
        EXPECT_EQ(e.Message(), Sjis("ファイルが空です"));
    }
}

TEST(ImageFormat, CheckRefusesUnknown)
{
    TMemoryStream s(HexBytes("89 50 4E 47 0D 0A"));
    try {
        CheckImageFormat(s);
        FAIL();
    } catch (const EHyperGraphicException& e) {
        EXPECT_EQ(e.Message(), Sjis("サポートしていない画像形式です"));
    }
    TMemoryStream gif(HexBytes("47 49 46 38 39 61"));
    EXPECT_EQ(CheckImageFormat(gif), 5);
}

} // namespace
