#pragma once
// A printer's job settings as the program keeps them with a design: the stand-in for the
// device mode a Windows driver hands out. Its field mask uses the same bits, so capability
// sets and stored files keep their meaning; the values come from CUPS through the printer
// back end, and printing applies them to the job.

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// Bits of TDeviceSettings::Fields: which members the printer supports.
namespace DeviceField {
constexpr uint32_t Orientation = 0x00000001;
constexpr uint32_t PaperSize = 0x00000002;
constexpr uint32_t PaperLength = 0x00000004;
constexpr uint32_t PaperWidth = 0x00000008;
constexpr uint32_t Copies = 0x00000100;
constexpr uint32_t DefaultSource = 0x00000200;
constexpr uint32_t PrintQuality = 0x00000400;
constexpr uint32_t Color = 0x00000800;
constexpr uint32_t Duplex = 0x00001000;
constexpr uint32_t YResolution = 0x00002000;
constexpr uint32_t Collate = 0x00008000;
} // namespace DeviceField

// Stored numbers: 1 portrait, 2 landscape.
enum class TPaperOrientation : int16_t { Portrait = 1, Landscape = 2 };
// Stored numbers: 1 one side, 2 both sides turned on the long edge, 3 on the short edge.
enum class TDuplexMode : int16_t { Simplex = 1, LongEdge = 2, ShortEdge = 3 };

struct TDeviceSettings {
    // The queue the settings were made for, and its driver (make and model): a changed driver
    // makes stored settings useless, as a changed Windows driver does.
    QString DeviceName;
    QString DriverName;
    uint32_t Fields = 0;
    TPaperOrientation Orientation = TPaperOrientation::Portrait;
    // Windows paper id (DMPAPER_*); ids from 256 on name sizes Windows has no id for.
    uint16_t PaperSize = 0;
    // Tenths of a millimetre.
    int32_t PaperLength = 0;
    int32_t PaperWidth = 0;
    // The system's name of the paper ("A4"), which a job asks for.
    QString PaperKey;
    int16_t Copies = 1;
    // Windows bin id (DMBIN_*) and the CUPS media-source keyword it stands for.
    uint16_t DefaultSource = 0;
    QString SourceKeyword;
    // Dots per inch across and down.
    int16_t PrintQuality = 0;
    int16_t YResolution = 0;
    TDuplexMode Duplex = TDuplexMode::Simplex;
    bool Collate = false;
    // Further CUPS job options, name and value.
    std::vector<std::pair<QString, QString>> Options;

    bool Has(uint32_t field) const { return (Fields & field) != 0; }

    friend bool operator==(const TDeviceSettings&, const TDeviceSettings&) = default;
};
