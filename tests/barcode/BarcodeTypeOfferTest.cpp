// What each symbology offers the panels, and a record brought in line with it.

#include "BarcodeTestSupport.h"

#include "barcode/BarcodeTypeOffer.h"

#include <gtest/gtest.h>

namespace {

// What one type has to offer. Methods holds the stored check-digit numbers in the order offered,
// and an empty Starts or Stops means that no letter is offered.
struct TOfferCase {
    TBarcodeType Type;
    std::vector<int32_t> Methods;
    int TextPositions;
    const char* Starts;
    const char* Stops;
};

// The JAN and UPC types have a third text position, VPoint 2, for digits between long guards. The
// customer barcode has neither check digits nor text.
const TOfferCase kOfferCases[] = {
    {TBarcodeType::Jan8, {0, 1}, 3, "", ""},
    {TBarcodeType::Jan13, {0, 1}, 3, "", ""},
    {TBarcodeType::Itf, {0, 1}, 2, "", ""},
    {TBarcodeType::Nw7, {0, 1, 2}, 2, "ABCD", "ABCD"},
    {TBarcodeType::Code39, {0, 1, 3}, 2, "", ""},
    {TBarcodeType::Code128, {4}, 2, "ABC*", ""},
    {TBarcodeType::UpcA, {0, 1}, 3, "", ""},
    {TBarcodeType::UpcE, {0, 1}, 3, "", ""},
    {TBarcodeType::UccEan128, {4}, 2, "", ""},
    {TBarcodeType::CustomerBarcode, {}, 0, "", ""},
};

TEST(BarcodeTypeOffer, EachTypeOffersItsMethodsPositionsAndLetters)
{
    for (const TOfferCase& c : kOfferCases) {
        const int type = static_cast<int>(c.Type);
        SCOPED_TRACE(type);
        EXPECT_EQ(OfferedCheckDigits(type), c.Methods);
        EXPECT_EQ(OfferedTextPositions(type), c.TextPositions);
        // Joining the letters into a string compares both the letters and their order, and an
        // empty list equals "".
        const auto& starts = OfferedStartCharacters(type);
        EXPECT_EQ(std::string(starts.begin(), starts.end()), c.Starts);
        const auto& stops = OfferedStopCharacters(type);
        EXPECT_EQ(std::string(stops.begin(), stops.end()), c.Stops);
    }
}

// The fields up to DrawOCR go into the record, and the Exp fields are what InLineWithType has to
// make of them.
struct TLineCase {
    const char* Why;
    TBarcodeType Type;
    int32_t CheckDigit;
    char StChar;
    char EdChar;
    int32_t VPoint;
    bool DrawOCR;
    // expected
    int32_t ExpCheckDigit;
    char ExpStChar;
    char ExpEdChar;
    int32_t ExpVPoint;
    bool ExpDrawOCR;
};

// A value that the type offers stays, and another falls back to one that it does offer: method 4
// on Code 39 becomes 0, as {0, 1, 3} lacks it, while method 0 on Code 128 becomes 4, its only one.
// VPoint 2 on ITF, which has two positions, becomes 0.
const TLineCase kLineCases[] = {
    {"Code 39 does not offer modulus 103", TBarcodeType::Code39, 4, 0, 0, 0, true, 0, 0, 0, 0, true},
    {"Code 128 has only modulus 103", TBarcodeType::Code128, 0, '*', 0, 1, true, 4, '*', 0, 1, true},
    {"Code 128 unknown start takes A", TBarcodeType::Code128, 4, 'Z', 0, 0, true, 4, 'A', 0, 0, true},
    {"NW-7 keeps D", TBarcodeType::Nw7, 2, 'D', 'B', 1, true, 2, 'D', 'B', 1, true},
    {"NW-7 without letters takes A", TBarcodeType::Nw7, 0, 0, 0, 0, true, 0, 'A', 'A', 0, true},
    {"ITF has no long guards", TBarcodeType::Itf, 1, 0, 0, 2, true, 1, 0, 0, 0, true},
    {"JAN keeps long guards", TBarcodeType::Jan13, 1, 0, 0, 2, true, 1, 0, 0, 2, true},
    {"customer barcode: no check, no text", TBarcodeType::CustomerBarcode, 1, 0, 0, 1, true, 0, 0, 0, 0, false},
    {"UCC/EAN-128 keeps its start letter", TBarcodeType::UccEan128, 0, 'B', 0, 0, true, 4, 'B', 0, 0, true},
};

TEST(BarcodeTypeOffer, RecordInLineWithItsType)
{
    for (const TLineCase& c : kLineCases) {
        SCOPED_TRACE(c.Why);
        TBarcodeRecord r = RecordOfType(c.Type);
        r.CheckDigit = c.CheckDigit;
        r.StChar = c.StChar;
        r.EdChar = c.EdChar;
        r.VPoint = c.VPoint;
        r.DrawOCR = c.DrawOCR;
        r.DrawStEdChar = false;
        const TBarcodeRecord line = InLineWithType(r);
        EXPECT_EQ(line.CheckDigit, c.ExpCheckDigit);
        EXPECT_EQ(line.StChar, c.ExpStChar);
        EXPECT_EQ(line.EdChar, c.ExpEdChar);
        EXPECT_EQ(line.VPoint, c.ExpVPoint);
        EXPECT_EQ(line.DrawOCR, c.ExpDrawOCR);
        EXPECT_FALSE(line.DrawStEdChar) << "left alone for every type";
        // A second pass must change nothing, so a record can be brought in line repeatedly.
        EXPECT_EQ(InLineWithType(line), line);
    }
    // An unknown type has no offer to follow, so the record comes back whole, with its method 3.
    TBarcodeRecord unknown;
    unknown.BarType = 12;
    unknown.CheckDigit = 3;
    EXPECT_EQ(InLineWithType(unknown), unknown);
}

} // namespace
