#include "barcode/BarcodeTypeOffer.h"

#include "barcode/BarcodeTables.h"

#include <algorithm>

namespace {

bool IsType(int type, TBarcodeType t)
{
    return type == static_cast<int>(t);
}

char InOffer(char c, const std::vector<char>& offer)
{
    if (offer.empty() || std::find(offer.begin(), offer.end(), c) != offer.end())
        return c;
    return offer.front();
}

} // namespace

std::vector<int32_t> OfferedCheckDigits(int type)
{
    std::vector<int32_t> methods;
    for (int32_t m = 0; m < CheckDigitMethodCount; ++m)
        if (OffersCheckDigit(type, m))
            methods.push_back(m);
    return methods;
}

int OfferedTextPositions(int type)
{
    if (type < 0 || type >= BarcodeTypeCount || IsType(type, TBarcodeType::CustomerBarcode))
        return 0;
    if (IsType(type, TBarcodeType::Jan8) || IsType(type, TBarcodeType::Jan13) || IsType(type, TBarcodeType::UpcA) ||
        IsType(type, TBarcodeType::UpcE))
        return 3;
    return 2;
}

const std::vector<char>& OfferedStartCharacters(int type)
{
    static const std::vector<char> nw7{'A', 'B', 'C', 'D'};
    static const std::vector<char> code128{'A', 'B', 'C', '*'};
    static const std::vector<char> none;
    if (IsType(type, TBarcodeType::Nw7))
        return nw7;
    if (IsType(type, TBarcodeType::Code128))
        return code128;
    return none;
}

const std::vector<char>& OfferedStopCharacters(int type)
{
    static const std::vector<char> nw7{'A', 'B', 'C', 'D'};
    static const std::vector<char> none;
    return IsType(type, TBarcodeType::Nw7) ? nw7 : none;
}

TBarcodeRecord InLineWithType(const TBarcodeRecord& record)
{
    TBarcodeRecord r = record;
    const int type = r.BarType;
    if (type >= BarcodeTypeCount)
        return r;
    const std::vector<int32_t> methods = OfferedCheckDigits(type);
    if (methods.empty())
        r.CheckDigit = 0;
    else if (std::find(methods.begin(), methods.end(), r.CheckDigit) == methods.end())
        r.CheckDigit = methods.front();
    r.StChar = InOffer(r.StChar, OfferedStartCharacters(type));
    r.EdChar = InOffer(r.EdChar, OfferedStopCharacters(type));
    if (r.VPoint < 0 || r.VPoint >= std::max(OfferedTextPositions(type), 1))
        r.VPoint = 0;
    if (IsType(type, TBarcodeType::CustomerBarcode))
        r.DrawOCR = false;
    return r;
}
