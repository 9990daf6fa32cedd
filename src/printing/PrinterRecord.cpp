/*
 * Holds a printer's names and its device mode in one of two forms: settings of this program, or
 * the raw bytes of a block that could not be parsed. The two are never held together, so whatever
 * sets one must clear the other. Saving writes the form that is there, which carries an unparsed
 * block through a load and save unchanged. Default settings and the properties dialog come from
 * the back end, which is asked by device name.
 */
#include "printing/PrinterRecord.h"

#include "foundation/BinaryRecords.h"
#include "platform/PlatformPrinters.h"
#include "printing/DeviceModeBlock.h"

namespace {

// The device-name field of a Windows device mode: what the driver check compares.
constexpr qsizetype DeviceNameBytes = 32;

} // namespace

TDeviceCapabilities TDeviceCapabilities::FromFields(uint32_t fields)
{
    TDeviceCapabilities set;
    for (int member = 0; member < DeviceCapabilityCount; ++member) {
        // Skips the three bits without a member: Scale (4) is bit 4, Copies (5) is bit 8, and the
        // last member, 27, is bit 30.
        const int bit = member < 5 ? member : member + 3;
        if (fields & (1u << bit))
            set.m_members.set(static_cast<size_t>(member));
    }
    return set;
}

QString PrinterQName(const AnsiString& name)
{
    try {
        return SjisToQString(name);
    } catch (const EConvertError&) {
        return {};
    }
}

TPrinterRecord::TPrinterRecord(AnsiString device, AnsiString driver, AnsiString port, bool loadDefault)
    : DeviceName(std::move(device)), DriverName(std::move(driver)), PortName(std::move(port))
{
    if (loadDefault)
        LoadDefaultDevMode();
}

void TPrinterRecord::LoadDefaultDevMode()
{
    // Cleared whatever the back end answers; when it has no defaults the record is left with no
    // device mode at all.
    m_foreignBlock.clear();
    m_settings = PrinterBackend().DefaultSettings(PrinterQName(DeviceName));
}

std::unique_ptr<TPrinterRecord> TPrinterRecord::Clone() const
{
    auto copy = std::make_unique<TPrinterRecord>();
    copy->Assign(*this);
    return copy;
}

// The target keeps the DriverName it had, so a caller that needs the source's must copy it as
// well, as TPrintingInfo::TakePrinter does.
void TPrinterRecord::Assign(const TPrinterRecord& source)
{
    DeviceName = source.DeviceName;
    PortName = source.PortName;
    m_settings = source.m_settings;
    m_foreignBlock = source.m_foreignBlock;
}

void TPrinterRecord::SetSettings(const TDeviceSettings& settings)
{
    m_settings = settings;
    m_foreignBlock.clear();
}

TDeviceSettings TPrinterRecord::SettingsForJob() const
{
    if (m_settings)
        return *m_settings;
    // Defaults fetched here are not kept in the record, so the next call asks the back end again.
    return PrinterBackend().DefaultSettings(PrinterQName(DeviceName)).value_or(TDeviceSettings{});
}

bool TPrinterRecord::EditProperties()
{
    // The dialog works on a copy, so an unparsed block survives a cancel; accepting replaces it
    // with settings.
    TDeviceSettings working = SettingsForJob();
    if (!PrinterBackend().EditProperties(PrinterQName(DeviceName), working))
        return false;
    SetSettings(working);
    return true;
}

void TPrinterRecord::SaveToStream(TStream& stream) const
{
    // A record with neither form writes the length 0 and no bytes.
    const std::vector<uint8_t> bytes = m_settings ? DeviceModeBytes(*m_settings) : m_foreignBlock;
    WriteLong(stream, static_cast<int32_t>(bytes.size()));
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TPrinterRecord::LoadFromStream(TStream& stream)
{
    const int32_t size = ReadLong(stream);
    // The length is checked against the rest of the stream before the buffer is allocated, so a
    // damaged file cannot ask for more memory than it has data.
    if (size < 0 || size > MaxDeviceModeBytes || size > stream.Remaining())
        throw EDataFileException(BrokenFileStructureMessage());
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    stream.ReadBuffer(bytes.data(), size);
    m_settings = ParseDeviceMode(bytes);
    m_foreignBlock.clear();
    if (!m_settings)
        m_foreignBlock = std::move(bytes);
}

bool TPrinterRecord::IsSameDriver() const
{
    if (!m_settings)
        return false;
    // A second record loads the driver's present defaults to compare with. The names compared are
    // those inside the settings, not the record's DriverName.
    const TPrinterRecord fresh(DeviceName, DriverName, PortName, true);
    if (!fresh.m_settings)
        return false;
    // Only the first 32 UTF-8 bytes of the device name count, so names that differ after that pass
    // as the same.
    return m_settings->DriverName == fresh.m_settings->DriverName &&
           m_settings->DeviceName.toUtf8().left(DeviceNameBytes) == fresh.m_settings->DeviceName.toUtf8().left(DeviceNameBytes);
}

TDeviceCapabilities TPrinterRecord::GetCapabilities() const
{
    // Without settings the mask is 0 and the set empty. CheckOrientationSupported then raises,
    // which is what lets the orientation methods use m_settings without testing it.
    return TDeviceCapabilities::FromFields(m_settings ? m_settings->Fields : 0);
}

void TPrinterRecord::CheckOrientationSupported() const
{
    if (!GetCapabilities().Has(TDeviceCapability::Orientation))
        throw Exception("Orientation not supported");
}

bool TPrinterRecord::GetOrientation() const
{
    CheckOrientationSupported();
    return m_settings->Orientation != TPaperOrientation::Portrait;
}

void TPrinterRecord::SetOrientation(bool landscape)
{
    CheckOrientationSupported();
    m_settings->Orientation = landscape ? TPaperOrientation::Landscape : TPaperOrientation::Portrait;
}
