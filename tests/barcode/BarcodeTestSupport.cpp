#include "BarcodeTestSupport.h"

#include "barcode/BarcodeGraphicsElement.h"
#include "foundation/GraphicsContext.h"
#include "support/PixelSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QTransform>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

// A square frame that holds the symbol and its text whichever way it is turned.
float FrameSideMillimeters(const TBarcodeRecord& r)
{
    const int32_t along = r.NarrowSize.Value * 115 + r.FontWidth.Value;
    const int32_t across = r.BarLength.Value + r.NarrowSize.Value * 7 + r.FontHeight.Value + r.FontSpace.Value;
    return static_cast<float>(std::max(along, across)) / 100.0f + 1.0f;
}

// InkBox over scan lines: the pictures of a symbol at printer resolution are large.
TRect ScanInkBox(const QImage& rgb32)
{
    const int w = rgb32.width(), h = rgb32.height();
    int l = w, t = h, r = -1, b = -1;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = y;
            }
    }
    return r < 0 ? TRect{} : TRect{l, t, r + 1, b + 1};
}

// Grey pictures decode faster; Qt's own conversion goes through colour management.
QImage Grey(const QImage& rgb32)
{
    QImage grey(rgb32.size(), QImage::Format_Grayscale8);
    grey.setDotsPerMeterX(rgb32.dotsPerMeterX());
    grey.setDotsPerMeterY(rgb32.dotsPerMeterY());
    for (int y = 0; y < rgb32.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < rgb32.width(); ++x)
            out[x] = static_cast<uchar>(qGray(in[x]));
    }
    return grey;
}

QString RunProgram(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TBarcodeRecord RecordOfType(TBarcodeType type, int32_t checkDigit)
{
    TBarcodeRecord record;
    record.BarType = static_cast<uint8_t>(type);
    record.SetTypeDefaults();
    record.CheckDigit = checkDigit;
    return record;
}

std::string ModulesFromHex(const std::string& hex, size_t count)
{
    std::string modules;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else
            continue;
        for (int bit = 3; bit >= 0; --bit)
            modules += ((v >> bit) & 1) ? '1' : '0';
    }
    if (modules.size() > count)
        modules.resize(count);
    return modules;
}

QString PicturePath(const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/barcode-pictures");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

QString SavePicture(const QImage& image, const QString& name)
{
    const QString path = PicturePath(name);
    image.save(path);
    return path;
}

QImage DrawElement(const TBarcodeRecord& record, const AnsiString& text, const TFloatRect& rect, int dpi, bool output,
                   QSize size)
{
    QImage image = WhiteImage(size.width(), size.height(), dpi);
    {
        TCanvas canvas(&image);
        canvas.SetOutputCanvas(output);
        TCanvasWrapper wrapper(canvas, {0, 0}, {static_cast<float>(dpi), static_cast<float>(dpi)});
        wrapper.drawElement(std::make_unique<TBarcodeGraphicsElement>(rect, text, record));
    }
    return image;
}

QImage RenderBarcode(const TBarcodeRecord& record, const AnsiString& text, const QString& name, int dpi,
                     int marginPixels)
{
    const float side = FrameSideMillimeters(record);
    const int pixels = static_cast<int>(side * dpi / 25.3999f) + 2;
    const QImage canvasImage = DrawElement(record, text, FloatRect(0, 0, side, side), dpi, true, QSize(pixels, pixels));
    const TRect ink = ScanInkBox(canvasImage);
    QImage result = WhiteImage(std::max(0, ink.Width()) + 2 * marginPixels,
                               std::max(0, ink.Height()) + 2 * marginPixels, dpi);
    if (!ink.IsEmpty()) {
        QPainter painter(&result);
        painter.drawImage(QPoint(marginPixels, marginPixels), canvasImage, ink.ToQRect());
    }
    if (!name.isEmpty())
        SavePicture(Grey(result), name);
    return result;
}

std::string ReadModules(const QImage& image, int direction, int moduleWidth, size_t count)
{
    const QImage upright = image.transformed(QTransform().rotate(-90.0 * direction)).convertToFormat(QImage::Format_RGB32);
    const TRect ink = ScanInkBox(upright);
    if (ink.IsEmpty())
        return {};
    const int y = (ink.Top + ink.Bottom) / 2;
    const auto dark = [&](int x) { return x < upright.width() && qGray(upright.pixel(x, y)) < 128; };
    int x0 = ink.Left;
    while (x0 < ink.Right && !dark(x0))
        ++x0;
    std::string modules;
    for (size_t i = 0; i < count; ++i)
        modules += dark(x0 + static_cast<int>(i) * moduleWidth + moduleWidth / 2) ? '1' : '0';
    return modules;
}

std::vector<TDecodedSymbol> DecodeWithZbar(const QStringList& files)
{
    QStringList arguments = {QStringLiteral("--xml"), QStringLiteral("--nodbus"), QStringLiteral("-q"),
                             QStringLiteral("-Supca.enable"), QStringLiteral("-Supce.enable")};
    arguments += files;
    const QString xml = RunProgram(QStringLiteral("zbarimg"), arguments);
    std::vector<TDecodedSymbol> symbols;
    QXmlStreamReader reader(xml);
    QString file;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("source")) {
            file = reader.attributes().value(QLatin1String("href")).toString();
        } else if (reader.name() == QLatin1String("symbol")) {
            TDecodedSymbol symbol;
            symbol.File = file;
            symbol.Type = reader.attributes().value(QLatin1String("type")).toString();
            symbol.Orientation = reader.attributes().value(QLatin1String("orientation")).toString();
            symbols.push_back(symbol);
        } else if (reader.name() == QLatin1String("data") && !symbols.empty()) {
            symbols.back().Data = reader.readElementText();
        }
    }
    return symbols;
}

std::string ZintModules(const QString& symbology, const QString& data, size_t count)
{
    int exitCode = 0;
    const QString dump = RunProgram(QStringLiteral("zint"),
                                    {QStringLiteral("-b"), symbology, QStringLiteral("-d"), data,
                                     QStringLiteral("--dump")},
                                    &exitCode);
    if (exitCode != 0)
        return {};
    return ModulesFromHex(dump.trimmed().toStdString(), count);
}

TNoPrinterScope::TNoPrinterScope()
{
    SetPlatformPrinters(nullptr);
}

TNoPrinterScope::~TNoPrinterScope()
{
    SetPlatformPrinters(nullptr);
}
