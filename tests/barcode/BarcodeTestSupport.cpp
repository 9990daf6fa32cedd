/*
 * Makes barcode pictures for the tests and turns them back into something comparable. A record and
 * its text are drawn by DrawElement; RenderBarcode trims that drawing to its ink and adds a
 * margin. The result is read here as modules, run widths or four-state bars, or goes as a saved
 * file to zbarimg, while zint supplies independent patterns to compare with. RunWidths and
 * ReadFourState expect a picture already turned by Upright, whereas ReadModules turns it itself.
 * Both programs are started by name, and one that can't run yields no symbols or rows.
 */
#include "BarcodeTestSupport.h"

#include "barcode/BarcodeGraphicsElement.h"
#include "foundation/GraphicsContext.h"
#include "support/PixelSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QSizeF>
#include <QTransform>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>

namespace {

// A first guess at the frame along and across the symbol, in millimetres: eight narrow
// widths a character beyond the quiet zones, guards and start and stop characters.
QSizeF FrameGuess(const TBarcodeRecord& r, const AnsiString& text)
{
    // At least 16 characters are counted, so short and empty texts get a usable frame too. With 12
    // digits, a module of 33 and a font width of 176, the length is 33 * (8 * 16 + 140) + 176 =
    // 9020, or 91.2 mm with the extra millimetre.
    const int64_t characters = static_cast<int64_t>(std::max<size_t>(text.size(), 16));
    const int64_t bearer = 4 * static_cast<int64_t>(r.BearerWidth.Value);
    const int64_t along = r.NarrowSize.Value * (8 * characters + 140) + r.FontWidth.Value + bearer;
    const int64_t across =
        r.BarLength.Value + r.NarrowSize.Value * 7 + r.FontHeight.Value + r.FontSpace.Value + bearer;
    return {along / 100.0 + 1.0, across / 100.0 + 1.0};
}

// InkBox over scan lines: the pictures of a symbol at printer resolution are large.
TRect ScanInkBox(const QImage& rgb32)
{
    const int w = rgb32.width(), h = rgb32.height();
    // The box starts inside out, so the first ink pixel sets all four sides, and r still being -1
    // at the end means that there was no ink.
    int l = w, t = h, r = -1, b = -1;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
        // The mask drops the top byte, which holds no colour, so any pixel that isn't pure white
        // counts as ink.
        for (int x = 0; x < w; ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = y;
            }
    }
    // Right and bottom lie one past the last ink pixel, so that width and height are plain
    // differences.
    return r < 0 ? TRect{} : TRect{l, t, r + 1, b + 1};
}

// Grey pictures decode faster; Qt's own conversion goes through colour management.
QImage Grey(const QImage& rgb32)
{
    QImage grey(rgb32.size(), QImage::Format_Grayscale8);
    // A new image has a resolution of its own, so the source's is carried over for the saved file.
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

// Waits up to two minutes, then kills the process and waits again, so that it has ended before the
// caller reads its output.
void WaitFor(QProcess& process)
{
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
}

QString RunProgram(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    WaitFor(process);
    // A crashed or killed program reports -1, so its partial output can't pass for a success.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// zbarimg's XML: a source element per file, a symbol element per symbol found; data that
// holds control characters (GS between GS1 elements) comes in base64.
std::vector<TDecodedSymbol> ParseZbarXml(const QString& xml)
{
    std::vector<TDecodedSymbol> symbols;
    QXmlStreamReader reader(xml);
    // Kept across elements: every symbol gets the file of the source element read last.
    QString file;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("source")) {
            file = attributes.value(QLatin1String("href")).toString();
        } else if (reader.name() == QLatin1String("symbol")) {
            TDecodedSymbol symbol;
            symbol.File = file;
            symbol.Type = attributes.value(QLatin1String("type")).toString();
            symbol.Orientation = attributes.value(QLatin1String("orientation")).toString();
            symbol.Modifiers = attributes.value(QLatin1String("modifiers")).toString();
            // The symbol is stored before its data is read, and the data element that follows
            // fills in the last one stored. Data ahead of any symbol is skipped.
            symbols.push_back(symbol);
        } else if (reader.name() == QLatin1String("data") && !symbols.empty()) {
            const bool base64 = attributes.value(QLatin1String("format")) == QLatin1String("base64");
            const QString text = reader.readElementText();
            symbols.back().Data = base64 ? QByteArray::fromBase64(text.trimmed().toLatin1()).toStdString()
                                         : text.toStdString();
        }
    }
    return symbols;
}

} // namespace

// BarType has to be set before SetTypeDefaults, which picks its row by it. The check digit method
// is stored as given, whether or not the type offers it.
TBarcodeRecord RecordOfType(TBarcodeType type, int32_t checkDigit)
{
    TBarcodeRecord record;
    record.BarType = static_cast<uint8_t>(type);
    record.SetTypeDefaults();
    record.CheckDigit = checkDigit;
    return record;
}

// Each hex digit becomes four modules, highest bit first: "A5" gives 10100101, and with a count of
// 6, 101001. Other characters, such as spaces between bytes, are skipped. A count beyond the
// digits adds nothing, and npos keeps them all.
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

// Light modules outside the first and last bar are dropped, so the runs start and end with a bar
// and bars sit at even indexes: 0011011100 gives 2, 1, 3. Without a dark module there are no runs.
std::vector<int> ModuleRuns(const std::string& modules)
{
    std::vector<int> runs;
    const size_t first = modules.find('1');
    const size_t last = modules.rfind('1');
    if (first == std::string::npos)
        return runs;
    for (size_t i = first; i <= last;) {
        size_t end = i;
        while (end <= last && modules[end] == modules[i])
            ++end;
        runs.push_back(static_cast<int>(end - i));
        i = end;
    }
    return runs;
}

// A run is wide when it exceeds one and a half times the shortest, compared in whole numbers: 2,
// 5, 3 gives "nwn", as 2 * 3 is not over 3 * 2. This suits symbols with two widths; more widths
// would fall together.
std::string RunClasses(const std::vector<int>& runs)
{
    if (runs.empty())
        return {};
    const int shortest = *std::min_element(runs.begin(), runs.end());
    std::string classes;
    for (const int run : runs)
        classes += 2 * run > 3 * shortest ? 'w' : 'n';
    return classes;
}

QString PicturePath(const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/barcode-pictures");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

// A picture of the same name is overwritten, so each case needs its own name.
QString SavePicture(const QImage& image, const QString& name)
{
    const QString path = PicturePath(name);
    image.save(path);
    return path;
}

// The rectangle is in millimetres and the size in pixels; the caller must make them agree at this
// dpi, or the drawing is cut off or leaves space.
QImage DrawElement(const TBarcodeRecord& record, const AnsiString& text, const TFloatRect& rect, int dpi, bool output,
                   QSize size)
{
    QImage image = WhiteImage(size.width(), size.height(), dpi);
    {
        // The inner block ends the wrapper first, then the canvas it draws on, before the image is
        // returned.
        TCanvas canvas(&image);
        canvas.SetOutputCanvas(output);
        TCanvasWrapper wrapper(canvas, {0, 0}, {static_cast<float>(dpi), static_cast<float>(dpi)});
        wrapper.drawElement(std::make_unique<TBarcodeGraphicsElement>(rect, text, record));
    }
    return image;
}

namespace {

// The symbol runs from the frame's near end: right in direction 0, down in 1, left in 2,
// up in 3. The frame ends a pixel or two before the picture's edge.
bool ReachesFarEnd(const TRect& ink, const QSize& size, int32_t direction)
{
    // Blank pixels may remain at the right and bottom because the picture is a little larger than
    // the frame. Directions 2 and 3 end at coordinate 0, where frame and picture start together,
    // so their tolerance is smaller.
    switch (direction) {
    case 1:
        return ink.Bottom >= size.height() - 3;
    case 2:
        return ink.Left <= 1;
    case 3:
        return ink.Top <= 1;
    default:
        return ink.Right >= size.width() - 3;
    }
}

} // namespace

// Draws as on output, enlarges the frame until the symbol ends inside it, then cuts out the ink
// and sets it in a white margin. The margin stands in for the quiet zone lost in trimming, which a
// decoder needs.
QImage RenderBarcode(const TBarcodeRecord& record, const AnsiString& text, const QString& name, int dpi,
                     int marginPixels)
{
    const auto pixels = [&](double millimeters) { return static_cast<int>(millimeters * dpi / 25.3999) + 2; };
    QSizeF frame = FrameGuess(record, text);
    QImage canvasImage;
    TRect ink;
    // Pictures at printer resolution are large: the frame grows along the symbol only
    // while the drawing reaches its edge.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The frame is kept as length by height of an unturned symbol and swapped only for quarter
        // turns, so doubling its width below lengthens the symbol's direction in every rotation.
        const QSizeF turned = record.Rotate == 1 || record.Rotate == 3 ? frame.transposed() : frame;
        const QSize size(pixels(turned.width()), pixels(turned.height()));
        const TFloatRect rect =
            FloatRect(0, 0, static_cast<float>(turned.width()), static_cast<float>(turned.height()));
        canvasImage = DrawElement(record, text, rect, dpi, true, size);
        ink = ScanInkBox(canvasImage);
        // Without ink a larger frame is not tried. If the ink keeps reaching the edge, the fifth
        // drawing, at 16 times the first length, is used as it is.
        if (ink.IsEmpty() || !ReachesFarEnd(ink, size, record.Rotate))
            break;
        frame.setWidth(frame.width() * 2);
    }
    // An empty drawing gives a white square of twice the margin.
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

// Direction counts clockwise quarter turns, so a symbol running down (1) is turned back by 90
// degrees to run right. The conversion matters because ScanInkBox and RunWidths read scan lines as
// 32-bit pixels.
QImage Upright(const QImage& image, int direction)
{
    return image.transformed(QTransform().rotate(-90.0 * direction)).convertToFormat(QImage::Format_RGB32);
}

// The pixel counterpart of ModuleRuns: widths alternate bar and space, starting and ending with a
// bar. A row outside the picture, or one without dark pixels, gives no runs.
std::vector<int> RunWidths(const QImage& upright, int y)
{
    std::vector<int> runs;
    if (y < 0 || y >= upright.height())
        return runs;
    const auto* line = reinterpret_cast<const QRgb*>(upright.constScanLine(y));
    const auto dark = [&](int x) { return qGray(line[x]) < 128; };
    int first = 0, last = upright.width() - 1;
    while (first <= last && !dark(first))
        ++first;
    while (last >= first && !dark(last))
        --last;
    for (int x = first; x <= last;) {
        const bool d = dark(x);
        int end = x;
        while (end <= last && dark(end) == d)
            ++end;
        runs.push_back(end - x);
        x = end;
    }
    return runs;
}

std::string ReadModules(const QImage& image, int direction, int moduleWidth, size_t count)
{
    const QImage upright = Upright(image, direction);
    const TRect ink = ScanInkBox(upright);
    if (ink.IsEmpty())
        return {};
    const int y = (ink.Top + ink.Bottom) / 2;
    const auto dark = [&](int x) { return x < upright.width() && qGray(upright.pixel(x, y)) < 128; };
    // Ink elsewhere, such as text, may reach further left than the bars, so module 0 starts at the
    // first dark pixel of this row.
    int x0 = ink.Left;
    while (x0 < ink.Right && !dark(x0))
        ++x0;
    std::string modules;
    // Each module is sampled at its centre, with a width of 8 at 4, 12, 20 and so on from the
    // first bar, so blurred edges don't matter. Positions past the picture read as light.
    for (size_t i = 0; i < count; ++i)
        modules += dark(x0 + static_cast<int>(i) * moduleWidth + moduleWidth / 2) ? '1' : '0';
    return modules;
}

std::vector<TDecodedSymbol> DecodeWithZbar(const QStringList& files, const QStringList& settings)
{
    QStringList arguments = {QStringLiteral("--xml"), QStringLiteral("--nodbus"), QStringLiteral("-q"),
                             QStringLiteral("-Supca.enable"), QStringLiteral("-Supce.enable")};
    for (const QString& setting : settings)
        arguments << QStringLiteral("-S") + setting;
    // Decoding 600 dpi pictures takes most of the time: a few processes share them.
    const int processes = std::clamp(static_cast<int>(files.size()) / 16, 1, 3);
    std::vector<std::unique_ptr<QProcess>> running;
    // Under 32 files one process runs, from 32 two, from 48 three. Files are dealt out in turn, so
    // the symbols come back grouped by process, not in the order of the files; match them by File.
    for (int p = 0; p < processes; ++p) {
        QStringList share = arguments;
        for (int i = p; i < files.size(); i += processes)
            share << files[i];
        running.push_back(std::make_unique<QProcess>());
        running.back()->start(QStringLiteral("zbarimg"), share);
    }
    std::vector<TDecodedSymbol> symbols;
    // All processes are already running at this point, so waiting for them one by one still lets
    // them work side by side.
    for (const auto& process : running) {
        WaitFor(*process);
        const std::vector<TDecodedSymbol> found = ParseZbarXml(QString::fromUtf8(process->readAllStandardOutput()));
        symbols.insert(symbols.end(), found.begin(), found.end());
    }
    return symbols;
}

// Gives one string per line of the hex dump, or none when zint reports an error. Rows may end in
// padding zeros, since hex digits hold four modules each: 95 modules take 24 digits, or 96 bits.
std::vector<std::string> ZintRows(const QString& symbology, const QString& data)
{
    int exitCode = 0;
    const QString dump = RunProgram(QStringLiteral("zint"),
                                    {QStringLiteral("-b"), symbology, QStringLiteral("-d"), data,
                                     QStringLiteral("--dump")},
                                    &exitCode);
    std::vector<std::string> rows;
    if (exitCode != 0)
        return rows;
    for (const QString& line : dump.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows.push_back(ModulesFromHex(line.trimmed().toStdString(), std::string::npos));
    return rows;
}

// Takes the first row alone, and the count cuts off the padding described at ZintRows.
std::string ZintModules(const QString& symbology, const QString& data, size_t count)
{
    const std::vector<std::string> rows = ZintRows(symbology, data);
    return rows.empty() ? std::string() : rows.front().substr(0, count);
}

TNoPrinterScope::TNoPrinterScope()
{
    SetPrinterBackend(nullptr);
}

// Sets no backend again instead of restoring an earlier one, so a printer installed during a test
// doesn't reach the next.
TNoPrinterScope::~TNoPrinterScope()
{
    SetPrinterBackend(nullptr);
}

std::string ReadFourState(const QImage& upright)
{
    // Every bar crosses the middle third; its top and bottom thirds tell its kind. Read bar
    // by bar, so that any resolution reads.
    const TRect ink = InkBox(upright);
    // The thirds are right only if some bar reaches the top of the ink and some bar the bottom.
    // With a height of 36, the samples lie 6, 18 and 30 pixels down.
    const int unit = (ink.Bottom - ink.Top) / 3;
    const auto dark = [&](int x, int y) { return qGray(upright.pixel(x, y)) < 128; };
    const int middle = ink.Top + unit * 3 / 2;
    std::string bars;
    for (int x = ink.Left; x < ink.Right;) {
        if (!dark(x, middle)) {
            ++x;
            continue;
        }
        int end = x;
        while (end < ink.Right && dark(end, middle))
            ++end;
        const int centre = (x + end) / 2;
        const bool top = dark(centre, ink.Top + unit / 2);
        const bool bottom = dark(centre, ink.Top + unit * 5 / 2);
        // 1 is a full bar, 2 reaches up, 3 reaches down and 4 has the middle third alone.
        bars += top && bottom ? '1' : top ? '2' : bottom ? '3' : '4';
        x = end;
    }
    return bars;
}

// Gives zint's bars in the digits ReadFourState uses, so the two strings compare directly. A
// refused value returns a message, which then shows up in the failed comparison.
std::string ZintFourState(const char* data)
{
    const std::vector<std::string> zint = ZintRows(QStringLiteral("JAPANPOST"), QLatin1String(data));
    std::string columns;
    if (zint.size() != 3)
        return "zint refused " + std::string(data);
    // The middle row is dark for every bar, with bars on even columns and gaps between, so its
    // first light even column ends the symbol.
    for (size_t x = 0; x < zint[1].size() && zint[1][x] == '1'; x += 2)
        columns += zint[0][x] == '1' ? (zint[2][x] == '1' ? '1' : '2') : (zint[2][x] == '1' ? '3' : '4');
    return columns;
}
