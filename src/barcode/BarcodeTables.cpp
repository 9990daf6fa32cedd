#include "barcode/BarcodeTables.h"

namespace {

constexpr uint16_t TypeBit(TBarcodeType type)
{
    return static_cast<uint16_t>(1u << static_cast<unsigned>(type));
}

constexpr uint16_t kModulus10Types = TypeBit(TBarcodeType::Jan8) | TypeBit(TBarcodeType::Jan13) |
                                     TypeBit(TBarcodeType::Itf) | TypeBit(TBarcodeType::Nw7) |
                                     TypeBit(TBarcodeType::Code39) | TypeBit(TBarcodeType::UpcA) |
                                     TypeBit(TBarcodeType::UpcE);

} // namespace

const std::array<AnsiString, BarcodeTypeCount>& BarcodeTypeNames()
{
    static const std::array<AnsiString, BarcodeTypeCount> names = {
        Sjis("JAN8"),  Sjis("JAN13"), Sjis("ITF"),   Sjis("NW7"),        Sjis("Code39"),
        Sjis("Code128"), Sjis("UPC-A"), Sjis("UPC-E"), Sjis("UCC/EAN128"), Sjis("郵便局ｶｽﾀﾏｺｰﾄﾞ"),
    };
    return names;
}

const std::array<int32_t, BarcodeTypeCount> BarcodeMaxLength = {8, 13, 255, 255, 255, 255, 12, 12, 255, 20};

const std::array<AnsiString, CheckDigitMethodCount>& CheckDigitNames()
{
    static const std::array<AnsiString, CheckDigitMethodCount> names = {
        Sjis("なし"), Sjis("ﾓｼﾞｭﾗｽ10ｳｪｲﾄ3"), Sjis("ﾓｼﾞｭﾗｽ16"), Sjis("ﾓｼﾞｭﾗｽ43"), Sjis("ﾓｼﾞｭﾗｽ103"),
    };
    return names;
}

const std::array<uint16_t, CheckDigitMethodCount> CheckDigitTypes = {
    kModulus10Types, // none: the types that offer modulus 10 offer it too
    kModulus10Types,
    TypeBit(TBarcodeType::Nw7),
    TypeBit(TBarcodeType::Code39),
    static_cast<uint16_t>(TypeBit(TBarcodeType::Code128) | TypeBit(TBarcodeType::UccEan128)),
};

bool OffersCheckDigit(int type, int32_t method)
{
    if (type < 0 || type >= BarcodeTypeCount || method < 0 || method >= CheckDigitMethodCount)
        return false;
    return (CheckDigitTypes[static_cast<size_t>(method)] >> type) & 1u;
}

bool OffersCheckDigitPrint(int type)
{
    return type == static_cast<int>(TBarcodeType::Itf);
}

const std::array<TBarcodeDefaultRow, BarcodeTypeCount> BarcodeDefaults = {{
    {1823, 33, 1, 100, 0, 2, '\0', '\0'},  // JAN8
    {2286, 33, 1, 100, 0, 2, '\0', '\0'},  // JAN13
    {3180, 102, 1, 250, 0, 1, '\0', '\0'}, // ITF
    {1500, 50, 1, 250, 50, 1, 'A', 'A'},   // NW7
    {1500, 57, 1, 250, 57, 1, '\0', '\0'}, // Code39
    {1500, 57, 1, 100, 57, 1, 'A', '\0'},  // Code128
    {1823, 33, 1, 100, 0, 2, '\0', '\0'},  // UPC-A
    {2286, 33, 1, 100, 0, 2, '\0', '\0'},  // UPC-E
    {1500, 57, 1, 100, 57, 1, '\0', '\0'}, // UCC/EAN128
    {360, 60, 1, 100, 0, 1, '\0', '\0'},   // customer barcode
}};

const std::array<TBarcodeStandardSize, BarcodeTypeCount> BarcodeStandardSizes = {{
    {18.23f, 0.33f, 1, 100, 0.0f},    // JAN8
    {22.86f, 0.33f, 1, 100, 0.0f},    // JAN13
    {31.8f, 1.016f, 1, 250, 0.0f},    // ITF
    {15.0f, 0.495f, 1, 250, 0.495f},  // NW7
    {15.0f, 0.573f, 1, 250, 1.719f},  // Code39
    {15.0f, 0.573f, 1, 100, 1.719f},  // Code128
    {18.23f, 0.33f, 1, 100, 0.0f},    // UPC-A
    {22.86f, 0.33f, 1, 100, 0.0f},    // UPC-E
    {15.0f, 0.573f, 1, 100, 1.719f},  // UCC/EAN128
    {3.6f, 0.6f, 1, 100, 0.0f},       // customer barcode
}};
