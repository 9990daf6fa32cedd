#include "platform/image/Bitmap.h"

void TBitmap::Draw(TCanvas&, const TRect&)
{
    throw EInvalidGraphicOperation(AnsiString("TBitmap.Draw"));
}
