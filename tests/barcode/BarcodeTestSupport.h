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

// The modules along the middle row of the drawing, turned back by direction quarter turns:
// count modules of moduleWidth pixels from the first dark column.
std::string ReadModules(const QImage& image, int direction, int moduleWidth, size_t count);

struct TDecodedSymbol {
    QString File;
    QString Type;        // "EAN-13", "UPC-E", ...
    QString Data;
    QString Orientation; // UP, RIGHT, DOWN, LEFT
};
// zbarimg over every file at once, UPC-A and UPC-E enabled.
std::vector<TDecodedSymbol> DecodeWithZbar(const QStringList& files);

// zint --dump of one symbol; empty when zint refuses the data.
std::string ZintModules(const QString& symbology, const QString& data, size_t count);

// No printer: the screen layout assumes 600 dpi, whatever printers the process was given.
class TNoPrinterScope {
public:
    TNoPrinterScope();
    ~TNoPrinterScope();
    TNoPrinterScope(const TNoPrinterScope&) = delete;
    TNoPrinterScope& operator=(const TNoPrinterScope&) = delete;
};
