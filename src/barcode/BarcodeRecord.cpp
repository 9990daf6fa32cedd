#include "barcode/BarcodeRecord.h"

#include "barcode/BarcodeTables.h"
#include "platform/Font.h"
#include "platform/Rounding.h"

namespace {

// 25.3999 / 72 millimetres per point.
constexpr long double kMillimetersPerPoint = 0.3527763888888889L;

int32_t Scaled(int32_t mag, float millimeters)
{
    return ClampToInt32(Round(static_cast<long double>(mag) * static_cast<long double>(millimeters) / 10.0L));
}

} // namespace

TBarcodeRecord::TBarcodeRecord() : FontName(DefaultFontFace())
{
    SetTypeDefaults();
    UpdateTextSize();
}

void TBarcodeRecord::SetTypeDefaults()
{
    if (BarType >= BarcodeTypeCount)
        return;
    const TBarcodeDefaultRow& row = BarcodeDefaults[BarType];
    BarLength.Value = row.BarLength;
    NarrowSize.Value = row.NarrowSize;
    NarrowRatio = row.NarrowRatio;
    WideRatio = row.WideRatio;
    CharGap.Value = row.CharGap;
    VPoint = row.VPoint;
    StChar = row.StChar;
    EdChar = row.EdChar;
}

void TBarcodeRecord::SetMagnification(int32_t mag)
{
    if (BarType >= BarcodeTypeCount)
        return;
    const TBarcodeStandardSize& row = BarcodeStandardSizes[BarType];
    BarLength.Value = Scaled(mag, row.BarHeight);
    NarrowSize.Value = Scaled(mag, row.Module);
    NarrowRatio = row.NarrowRatio;
    WideRatio = row.WideRatio;
    CharGap.Value = Scaled(mag, row.Gap);
    FontSize = ClampToInt32(Round(static_cast<long double>(mag) * 10.0L / 1000.0L));
    UpdateTextSize();
}

int32_t TBarcodeRecord::Magnification() const
{
    if (BarType >= BarcodeTypeCount || !(BarcodeStandardSizes[BarType].Module > 0))
        return 1000;
    return ClampToInt32(Round(NarrowSize.Value * 10.0L / static_cast<long double>(BarcodeStandardSizes[BarType].Module)));
}

void TBarcodeRecord::UpdateTextSize()
{
    FontHeight.Value = ClampToInt32(Round(FontSize * kMillimetersPerPoint * 100.0L));
    FontWidth.Value = ClampToInt32(Round(FontSize * kMillimetersPerPoint * 50.0L));
}
