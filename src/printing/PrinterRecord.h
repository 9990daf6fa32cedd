#pragma once
// One printer as the program stores it: its device, driver and port names and its device
// settings (the stand-in for a Windows device mode), as the print settings of a design keep
// them and as the current printer is made from.

#include "platform/AnsiString.h"
#include "platform/DeviceSettings.h"
#include "platform/Stream.h"

#include <QString>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Members of the capability set, in the order of the device-mode field bits (bits 5 to 7
// have no member).
enum class TDeviceCapability {
    Orientation = 0,
    PaperSize = 1,
    PaperLength = 2,
    PaperWidth = 3,
    Scale = 4,
    Copies = 5,
    DefaultSource = 6,
    PrintQuality = 7,
    Color = 8,
    Duplex = 9,
    YResolution = 10,
    TTOption = 11,
    Collate = 12,
};
constexpr int DeviceCapabilityCount = 28;

class TDeviceCapabilities {
public:
    // The set of a device-mode field mask.
    static TDeviceCapabilities FromFields(uint32_t fields);
    bool Has(TDeviceCapability member) const { return m_members.test(static_cast<size_t>(member)); }
    bool Test(int member) const { return m_members.test(static_cast<size_t>(member)); }

private:
    std::bitset<DeviceCapabilityCount> m_members;
};

// The model's name of a printer converted for the back end; empty when it has no Unicode form
// (no printer has that name then).
QString PrinterQName(const AnsiString& name);

class TPrinterRecord {
public:
    TPrinterRecord() = default;
    // loadDefault: with the driver's default settings.
    TPrinterRecord(AnsiString device, AnsiString driver, AnsiString port, bool loadDefault);

    AnsiString DeviceName;
    AnsiString DriverName;
    AnsiString PortName;

    // The driver's default settings; none when the printer cannot be opened.
    void LoadDefaultDevMode();
    // A copy without the driver name, which then matches any driver.
    std::unique_ptr<TPrinterRecord> Clone() const;
    // The device and port names and the device mode; the driver name is not copied.
    void Assign(const TPrinterRecord& source);

    // Settings of ours; a block read in another form, or none, gives none.
    const std::optional<TDeviceSettings>& Settings() const { return m_settings; }
    void SetSettings(const TDeviceSettings& settings);
    bool HasDeviceMode() const { return m_settings || !m_foreignBlock.empty(); }
    // The settings a job on this printer takes: the record's own, else the driver's defaults.
    TDeviceSettings SettingsForJob() const;

    // The printer's own dialog over the settings; false (and the record as it was) unless the
    // user accepts it.
    bool EditProperties();
    // Long n, then n bytes of the device mode.
    void SaveToStream(TStream& stream) const;
    // A negative or oversized block raises EDataFileException before anything is read into.
    void LoadFromStream(TStream& stream);
    // The stored settings still fit the printer: the driver is the same and the settings are
    // of this program's form.
    bool IsSameDriver() const;
    TDeviceCapabilities GetCapabilities() const;
    // Raise Exception "Orientation not supported" unless the device knows orientations.
    bool GetOrientation() const;
    void SetOrientation(bool landscape);

    // The settings for editing (none without a device mode of ours).
    TDeviceSettings* MutableSettings() { return m_settings ? &*m_settings : nullptr; }

private:
    void CheckOrientationSupported() const;

    std::optional<TDeviceSettings> m_settings;
    std::vector<uint8_t> m_foreignBlock;
};
