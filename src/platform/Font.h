#pragma once
// TFont is the logical font of the platform canvas, in the form design files store it:
// a Windows face name in Shift-JIS and sizes in device units. Converting it to a QFont
// substitutes the face by an installed Japanese font and applies the height convention:
//   Height < 0  -> the character (em) height is -Height
//   Height > 0  -> the cell height (ascent + descent) is Height
//   Height == 0 -> a default height of 12 pixels at 96 dpi
// Escapement and orientation are not part of the QFont; the canvas rotates the text.

#include "platform/AnsiString.h"
#include "platform/Color.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>

// Font weights as the files store them.
constexpr int32_t FW_DONTCARE = 0;
constexpr int32_t FW_THIN = 100;
constexpr int32_t FW_LIGHT = 300;
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_MEDIUM = 500;
constexpr int32_t FW_SEMIBOLD = 600;
constexpr int32_t FW_BOLD = 700;
constexpr int32_t FW_HEAVY = 900;

constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t SYMBOL_CHARSET = 2;
constexpr uint8_t SHIFTJIS_CHARSET = 128;

class TFont {
public:
    TFont();

    AnsiString Name;                  // Windows face name, Shift-JIS ("ＭＳ ゴシック")
    int32_t Height = 0;               // device units, sign convention above
    int32_t Width = 0;                // average character width in device units; 0 = natural
    int32_t Escapement = 0;           // text direction, tenths of a degree counter-clockwise
    int32_t Orientation = 0;          // glyph rotation, tenths of a degree (kept, drawn as Escapement)
    int32_t Weight = FW_NORMAL;       // 100..900; 0 means normal
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    uint8_t Charset = SHIFTJIS_CHARSET;
    TColor Color = clBlack;           // text colour used by TCanvas::TextOut

    bool IsBold() const { return Weight >= FW_SEMIBOLD; }
    void SetBold(bool bold) { Weight = bold ? FW_BOLD : FW_NORMAL; }

    // The installed family this face is drawn with.
    QString FamilyName() const;

    // The QFont for a device of dpiY dots per inch. Pixel sizes of the result are device
    // pixels of that device; dpiY only matters for Height == 0.
    QFont ToQFont(int dpiY = 96) const;

    friend bool operator==(const TFont&, const TFont&) = default;
};

// The default face of new text: "ＭＳ ゴシック" in Shift-JIS.
const AnsiString& DefaultFontFace();

// Windows face (Shift-JIS) -> installed family. The fixed table first; a face that is
// installed under its own name is used as it is; anything else falls back to IPAGothic.
QString SubstituteFontFace(const AnsiString& sjisFace);
// The same for a face already converted to Unicode.
QString SubstituteFontFace(const QString& face);
// The Windows faces of the fixed table whose stand-in family is installed: designs and
// users name them, so they count as usable fonts.
QStringList SubstitutedFontFaces();

// The em (pixel) size of a font whose cell height is cellHeight device pixels.
int EmHeightForCellHeight(const QFont& font, int cellHeight);
