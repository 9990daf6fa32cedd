// Barcode data text from merge sources: any bytes, under any stored record settings, must
// encode and draw (a symbol, the cross or nothing), never misbehave.

#include "../FuzzSupport.h"
#include "barcode/BarcodeDispatcher.h"
#include "barcode/BarcodeGeometry.h"

#include <QImage>

namespace {

// Five bytes of record settings, then the data text.
constexpr size_t kSettingBytes = 5;
// The closing '\0' is an entry like the others: sizeof gives 8, so indexes 0 to 7 are all
// reachable.
constexpr char kStartCharacters[] = {'A', 'B', 'C', 'D', 'E', '*', 'a', '\0'};

// Folds each byte into its field's range by remainder or bit mask, so no input is turned away for
// its settings.
TBarcodeRecord RecordOf(const uint8_t* settings)
{
    TBarcodeRecord record;
    // The extra one lets the type run from 0 up to and including BarcodeTypeCount.
    record.BarType = static_cast<uint8_t>(settings[0] % (BarcodeTypeCount + 1));
    // Needs the type set first, and comes before the remaining fields so that the input's values
    // have the last word.
    record.SetTypeDefaults();
    // Gives -1 to 5: byte 0 becomes -1 and byte 5 becomes 4.
    record.CheckDigit = settings[1] % 7 - 1;
    record.StChar = kStartCharacters[settings[2] % sizeof(kStartCharacters)];
    record.EdChar = kStartCharacters[settings[3] % sizeof(kStartCharacters)];
    const uint8_t flags = settings[4];
    record.DrawStEdChar = flags & 1;
    record.CheckDigitPrint = flags & 2;
    record.DrawOCR = flags & 4;
    // Bits 3-4 hold VPoint and bits 5-6 hold Rotate; bit 7 switches the narrow ratio and the
    // bearer width together. Flags 0x8F give VPoint 1, Rotate 0, ratio 0 and width 50.
    record.VPoint = (flags >> 3) % 4;
    record.Rotate = (flags >> 5) % 4;
    record.NarrowRatio = flags & 0x80 ? 0 : 1;
    record.BearerWidth.Value = flags & 0x80 ? 50 : 0;
    return record;
}

// Input shorter than the settings is skipped, while exactly five bytes draw an empty text.
void RunBarcodeData(const uint8_t* data, size_t size)
{
    if (size < kSettingBytes)
        return;
    FuzzGuard([&] {
        const TBarcodeRecord record = RecordOf(data);
        const AnsiString text(reinterpret_cast<const char*>(data + kSettingBytes), size - kSettingBytes);
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        TCanvas canvas(&image);
        // Bars of a pixel or two: long data stays cheap to draw.
        const long double pixelSize = PixelSizeForDpi(96);
        // Both output modes draw on the same image, the second over the first.
        for (const bool output : {false, true})
            DrawBarcodeOfType(record.BarType, canvas, {0, 0, 160, 120}, record, text, pixelSize, output);
    });
}

// The reverse of RecordOf: the method is stored one higher because reading takes one off, so -1
// fits in a byte as 0. Start and stop are indexes into kStartCharacters, not characters: 5 means
// '*'.
TFuzzInput Input(TBarcodeType type, int32_t method, uint8_t start, uint8_t stop, uint8_t flags, std::string_view text)
{
    TFuzzInput input = TextInput(text);
    const uint8_t settings[kSettingBytes] = {static_cast<uint8_t>(type), static_cast<uint8_t>(method + 1), start, stop,
                                             flags};
    input.insert(input.begin(), settings, settings + kSettingBytes);
    return input;
}

std::vector<TFuzzInput> BarcodeDataSeeds()
{
    // Turns on the three drawing flags, and the 8 sets VPoint to 1.
    constexpr uint8_t shown = 1 | 2 | 4 | 8;
    return {
        Input(TBarcodeType::Jan13, 1, 0, 0, shown, "123456789012"),
        Input(TBarcodeType::Itf, 1, 0, 0, shown | 0x80, "(49)123456789012"),
        Input(TBarcodeType::Nw7, 2, 0, 0, shown, "12345"),
        Input(TBarcodeType::Code39, 3, 0, 0, shown, "ABC CODE-39"),
        Input(TBarcodeType::Code128, 4, 5, 0, shown, "ab<FNC1>cd<SHIFT><NUL>12345"),
        Input(TBarcodeType::Code128, 4, 1, 0, shown, "<FNC1<X><CODEC>12"),
        Input(TBarcodeType::UccEan128, 4, 5, 0, shown, "(10)ABC(21)123"),
        Input(TBarcodeType::CustomerBarcode, 0, 0, 0, shown, "12345678-9-10-A102"),
    };
}

} // namespace

RM_FUZZ_TARGET(barcode_data, RunBarcodeData, BarcodeDataSeeds);
