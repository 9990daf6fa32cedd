/*
 * Draws the guide pictures and supplies their texts. A symbology code is mapped to a page, and the
 * page number indexes both the sample table and the text table, so these must stay in the same
 * order. For a picture the sample becomes a barcode record, is rendered into a large white image,
 * cut to its dark pixels, fitted into the page and then marked. The dimensions written beside it
 * come from the standard size table, not from the pixels.
 */
#include "barcode/ui/BarcodeGuidePictures.h"

#include "barcode/BarcodeGraphicsElement.h"
#include "barcode/BarcodeTables.h"
#include "barcode/BarcodeTypeOffer.h"
#include "foundation/GraphicsContext.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

// Also sets the resolution given to the canvas wrapper in DrawSymbol: 8 × 25.3999 is about 203
// dots per inch.
constexpr float kPixelsPerMillimeter = 8.0f;
constexpr QSize kPictureSize(420, 230);
constexpr QColor kMarkColor(0x20, 0x60, 0xC0);

struct TGuideSample {
    const char* Name;
    TBarcodeType Type;
    const char* Data;
};

const std::array<TGuideSample, BarcodeGuidePageCount> kSamples = {{
    {"JAN/UPC", TBarcodeType::Jan13, "4901234567894"},
    {"ITF", TBarcodeType::Itf, "123456"},
    {"NW7", TBarcodeType::Nw7, "1234"},
    {"Code39", TBarcodeType::Code39, "AB12"},
    {"Code128", TBarcodeType::Code128, "Ab-123"},
    {"JPC", TBarcodeType::CustomerBarcode, "1000001"},
}};

// The type has to be set before its defaults are taken, and InLineWithType comes last so that it
// sees the finished record.
TBarcodeRecord SampleRecord(const TGuideSample& sample)
{
    TBarcodeRecord r;
    r.BarType = static_cast<uint8_t>(sample.Type);
    r.SetTypeDefaults();
    r.SetMagnification(1000);
    if (sample.Type == TBarcodeType::Jan13)
        r.CheckDigit = 1;
    return InLineWithType(r);
}

// Reads each line as QRgb, so the image must be in a 32-bit format. Pixels of grey 128 or lighter
// do not count, and an image without ink gives an empty box.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qGray(line[x]) < 128)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

// The symbol at its standard size, cut to its ink.
QImage DrawSymbol(const TGuideSample& sample, const TBarcodeRecord& record)
{
    constexpr float kFrameWidth = 140.0f;
    const float frameHeight = static_cast<float>(record.BarLength.Value) / 100.0f + 8.0f;
    QImage image(static_cast<int>((kFrameWidth + 4) * kPixelsPerMillimeter),
                 static_cast<int>((frameHeight + 4) * kPixelsPerMillimeter), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the canvas and its wrapper before the pixels are read below.
        TCanvas canvas(&image);
        canvas.SetOutputCanvas(true);
        const float dpi = kPixelsPerMillimeter * 25.3999f;
        TCanvasWrapper wrapper(canvas, {0, 0}, {dpi, dpi});
        wrapper.drawElement(std::make_unique<TBarcodeGraphicsElement>(FloatRect(2, 2, 2 + kFrameWidth, 2 + frameHeight),
                                                                      sample.Data, record));
    }
    const QRect ink = InkBox(image);
    return ink.isEmpty() ? QImage() : image.copy(ink);
}

// Each head is two strokes running back 6 pixels along the line and 3 to either side. For a line
// from (0,0) to (0,60), d is (0,6) and n is (-3,0), so the strokes end at (-3,6) and (3,6). The
// lower bound of 1.0 avoids a division by zero when both ends meet.
void DrawArrow(QPainter& painter, QPointF from, QPointF to)
{
    painter.drawLine(from, to);
    for (const auto& [tip, back] : {std::pair{from, to}, std::pair{to, from}}) {
        const QPointF d = (back - tip) / std::max(1.0, QLineF(tip, back).length()) * 6.0;
        const QPointF n(-d.y() / 2, d.x() / 2);
        painter.drawLine(tip, tip + d + n);
        painter.drawLine(tip, tip + d - n);
    }
}

QString Millimeters(double value)
{
    return QString::number(value, 'g', 4) + QStringLiteral("mm");
}

void DrawMarks(QPainter& painter, const QRect& ink, const TBarcodeStandardSize& size)
{
    painter.setPen(QPen(kMarkColor, 1));
    // These offsets fit the margins BarcodeGuidePicture keeps free: 150 pixels in width and 60 in
    // height, for the arrow and up to two lines of text.
    const int x = ink.right() + 14;
    DrawArrow(painter, QPointF(x, ink.top()), QPointF(x, ink.bottom()));
    painter.drawText(QPointF(x + 8, ink.center().y() + 5), QStringLiteral("高さ ") + Millimeters(size.BarHeight));
    const int y = ink.bottom() + 22;
    painter.drawText(QPointF(ink.left(), y), QStringLiteral("細ﾊﾞｰの幅 ") + Millimeters(size.Module));
    // WideRatio is in hundredths of the narrow bar, so 250 is written as 2.5. At 100 there is no
    // separate wide bar to describe.
    if (size.WideRatio != 100)
        painter.drawText(QPointF(ink.left(), y + 18),
                         QStringLiteral("太ﾊﾞｰの幅 = 細ﾊﾞｰ × %1").arg(size.WideRatio / 100.0, 0, 'f', 1));
}

} // namespace

int BarcodeGuidePage(int type)
{
    // Indexed by symbology code. Entries left out of the list would be zero and so lead to the
    // first page, as do codes out of range.
    static constexpr std::array<int, BarcodeTypeCount> pages = {0, 0, 1, 2, 3, 4, 0, 0, 4, 5};
    return type >= 0 && type < BarcodeTypeCount ? pages[static_cast<size_t>(type)] : 0;
}

// The page is used as an index unchecked and must be from 0 to BarcodeGuidePageCount - 1.
QString BarcodeGuidePageName(int page)
{
    return QString::fromLatin1(kSamples[static_cast<size_t>(page)].Name);
}

QImage BarcodeGuidePicture(int page)
{
    const TGuideSample& sample = kSamples[static_cast<size_t>(page)];
    const TBarcodeRecord record = SampleRecord(sample);
    QImage image(kPictureSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage symbol = DrawSymbol(sample, record);
    if (symbol.isNull())
        return image;
    // Large symbols are shown smaller; the marks give the real sizes.
    const QSize room(kPictureSize.width() - 150, kPictureSize.height() - 60);
    // The room is 270 × 170 pixels. A symbol of 300 × 200 is bounded to that and, keeping its
    // proportions, becomes 255 × 170; one that fits already is not enlarged.
    const QSize shown = symbol.size().boundedTo(room).expandedTo(QSize(1, 1));
    const QSize fitted = symbol.size().scaled(shown, Qt::KeepAspectRatio);
    const QRect ink(QPoint(12, 12), fitted);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(ink, symbol);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawMarks(painter, ink, BarcodeStandardSizes[record.BarType]);
    return image;
}

QString BarcodeGuideText(int page)
{
    static const std::array<const char*, BarcodeGuidePageCount> texts = {
        "JAN、UPCの標準ｻｲｽﾞは細ﾊﾞｰ0.33mmです。倍率0.8～2.0の範囲で使うと読み取りが安定します。",
        "ITFは太ﾊﾞｰと細ﾊﾞｰの2種類の幅で表します。太ﾊﾞｰは細ﾊﾞｰの2～3倍にします。",
        "NW7はｽﾀｰﾄ/ｽﾄｯﾌﾟ文字A～Dで始まり終わります。文字と文字の間にｷﾞｬｯﾌﾟが入ります。",
        "Code39は太ﾊﾞｰと細ﾊﾞｰで1文字を表し、文字の間にｷﾞｬｯﾌﾟが入ります。",
        "Code128はﾊﾞｰの幅を4段階で使い分けます。ﾁｪｯｸ文字は自動で付きます。",
        "郵便局ｶｽﾀﾏﾊﾞｰｺｰﾄﾞは高さの違う3種類のﾊﾞｰで郵便番号と住所の番地を表します。",
    };
    return QString::fromUtf8(texts[static_cast<size_t>(page)]);
}
