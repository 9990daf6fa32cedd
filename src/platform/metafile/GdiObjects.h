#pragma once
// The GDI objects a metafile creates and selects, as the player keeps them, and the handle
// table they live in. EMF records name the slot of a new object; WMF objects take the
// lowest free one.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <variant>
#include <vector>

// Pen style bits (PS_*): the kind in the low nibble, end cap, join and type above it.
namespace penstyle {
constexpr uint32_t Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5, UserStyle = 7, Alternate = 8;
constexpr uint32_t KindMask = 0x0F;
constexpr uint32_t CapSquare = 0x100, CapFlat = 0x200, CapMask = 0xF00;
constexpr uint32_t JoinBevel = 0x1000, JoinMiter = 0x2000, JoinMask = 0xF000;
constexpr uint32_t Geometric = 0x10000;
} // namespace penstyle

// Brush styles (BS_*).
namespace brushstyle {
constexpr uint32_t Solid = 0, Null = 1, Hatched = 2, Pattern = 3, DibPattern = 5, DibPatternPt = 6;
}

struct TGdiPen {
    uint32_t Style = 0; // penstyle bits
    double Width = 0;   // logical units
    QColor Color = Qt::black;
    bool Extended = false;
    std::vector<double> Dashes; // user style, logical units
};

struct TGdiBrush {
    uint32_t Style = brushstyle::Solid;
    QColor Color = Qt::white;
    uint32_t Hatch = 0; // HS_* for hatched brushes
    QImage Pattern;
};

struct TGdiFont {
    int32_t Height = 0, Width = 0, Escapement = 0, Weight = 400;
    bool Italic = false, Underline = false, StrikeOut = false;
    uint8_t Charset = 1;
    QString Face;
};

struct TGdiPalette {
    QList<QRgb> Colors;
};

// EMF regions are in device units, WMF regions in logical units.
struct TGdiRegion {
    QPainterPath Path;
};

using TGdiObject = std::variant<std::monostate, TGdiPen, TGdiBrush, TGdiFont, TGdiPalette, TGdiRegion>;

// Handles live in a map filled on demand: a header may declare 65535 of them, and the mask
// maker plays one picture once per tile.
class TGdiObjectTable {
public:
    // EMF reserves index 0 for the picture itself.
    TGdiObjectTable(uint32_t handleCount, bool enhanced) : m_handleCount(handleCount), m_enhanced(enhanced) {}

    // The object at index, null when the slot is empty or outside the table.
    TGdiObject* Find(uint32_t index);
    // The slot at a valid index, created empty when missing; null outside the table.
    TGdiObject* Slot(uint32_t index);
    // Stores an object at the index an EMF record names.
    void Put(uint32_t index, TGdiObject object);
    // Stores a WMF object in the lowest free slot; a full table drops it.
    void PutInLowestFree(TGdiObject object);
    void Delete(uint32_t index);

private:
    bool ValidHandle(uint32_t index) const { return index < m_handleCount && !(m_enhanced && index == 0); }

    uint32_t m_handleCount;
    bool m_enhanced;
    std::unordered_map<uint32_t, TGdiObject> m_objects;
    uint32_t m_lowestFree = 0;
};
