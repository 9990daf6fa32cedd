#pragma once
// Helpers of the barcode tests: rendering a record at printer resolution the way a
// decoder needs it, and the two outside programs that check what was drawn (zbarimg
// decodes the pictures, zint gives the standard's modules). Both run as programs.

#include "barcode/BarcodeRecord.h"
#include "barcode/BarcodeTables.h"
#include "foundation/Coordinate.h"
#include "platform/PlatformPrinters.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

// A new record of type with its type defaults and check-digit method.
TBarcodeRecord RecordOfType(TBarcodeType type, int32_t checkDigit = 0);

// zint's dump of one row ("A4 DE 9D ...", padded to whole nibbles) -> count modules of
// '1' and '0'.
std::string ModulesFromHex(const std::string& hex, size_t count);

// Draws record and text as a barcode element in rect (millimetres) on a white image of
// size pixels at dpi; output marks the canvas as an output canvas.
QImage DrawElement(const TBarcodeRecord& record, const AnsiString& text, const TFloatRect& rect, int dpi, bool output,
                   QSize size);

// Renders record and text at dpi on an output canvas (white, the frame large enough for
// the symbol in any direction), cut to the drawing plus a quiet margin of marginPixels on
// every side. Saved as <name>.png in the pictures folder when name is not empty.
QImage RenderBarcode(const TBarcodeRecord& record, const AnsiString& text, const QString& name, int dpi = 600,
                     int marginPixels = 100);

// Where pictures go: a folder beside the test executable, in the build tree.
QString PicturePath(const QString& name);
QString SavePicture(const QImage& image, const QString& name);

// The picture turned back by direction quarter turns, so that the symbol reads from left to
// right.
QImage Upright(const QImage& image, int direction);
// The widths of the alternating dark and light runs along row y of an upright picture,
// from its first dark pixel to its last.
std::vector<int> RunWidths(const QImage& upright, int y);

// The modules along the middle row of the drawing, turned back by direction quarter turns:
// count modules of moduleWidth pixels from the first dark column.
std::string ReadModules(const QImage& image, int direction, int moduleWidth, size_t count);

struct TDecodedSymbol {
    QString File;
    QString Type;        // "EAN-13", "UPC-E", ...
    std::string Data;    // the bytes read
    QString Orientation; // UP, RIGHT, DOWN, LEFT
    QString Modifiers;   // "GS1" after a leading FNC1
};
// zbarimg over every file at once (in a few processes), UPC-A and UPC-E enabled, with
// the decoder settings given ("i25.min-length=2").
std::vector<TDecodedSymbol> DecodeWithZbar(const QStringList& files, const QStringList& settings = {});

// The runs of a module row ('1' bar), from its first bar to its last.
std::vector<int> ModuleRuns(const std::string& modules);
// Narrow ('n') and wide ('w') runs: wide is more than one and a half of the shortest.
std::string RunClasses(const std::vector<int>& runs);

// zint --dump of one symbol: each row's modules ('1' bar), padded to whole nibbles; empty
// when zint refuses the data.
std::vector<std::string> ZintRows(const QString& symbology, const QString& data);
// The first count modules of the first row.
std::string ZintModules(const QString& symbology, const QString& data, size_t count);

// The customer barcode at 600 dpi: bars of 0.6 mm, a third of its 3.6 mm height.
inline constexpr int kCustomerBar600 = 14;
inline constexpr int kCustomerUnit600 = 28;
// The bar kinds ('1' long, '2' upper, '3' lower, '4' timing) of an upright customer barcode,
// the only ink of the picture, bar by bar.
std::string ReadFourState(const QImage& upright);
// zint's four-state bars of the data, position by position.
std::string ZintFourState(const char* data);

// No printer: the screen layout assumes 600 dpi, whatever printers the process was given.
class TNoPrinterScope {
public:
    TNoPrinterScope();
    ~TNoPrinterScope();
    TNoPrinterScope(const TNoPrinterScope&) = delete;
    TNoPrinterScope& operator=(const TNoPrinterScope&) = delete;
};
