// The print-settings side file: "VRK-PI", the version word and the settings record.

#include "foundation/BinaryRecords.h"
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "platform/MessageService.h"
#include "platform/ModelFiles.h"
#include "printing/PrintingInfo.h"

#include <optional>

namespace {

namespace InfoFlag {
// These bits make up the first long of the stored record, so they belong to the file layout:
// renumbering one would make existing side files load with other settings.
constexpr uint32_t PrintFrame = 0x0001;
constexpr uint32_t ViaBitmap = 0x0002;
constexpr uint32_t Mirror = 0x0004;
constexpr uint32_t Flag3 = 0x0008;
constexpr uint32_t Collate = 0x0010;
constexpr uint32_t PrintTombo = 0x0020;
constexpr int SidesShift = 6;
// The side choice takes two bits and so holds 0 to 3. A value of 2 is stored as 0x0080, and
// LoadFromStream masks and shifts it back to 2.
constexpr uint32_t Sides = 0x00C0;
constexpr uint32_t SidesInPasses = 0x0100;
constexpr uint32_t ConfirmSides = 0x0200;
constexpr uint32_t FromLastSheet = 0x0400;
constexpr uint32_t VertReverse = 0x0800;
// This bit and the three after it also tell the reader that a value follows at the end of the
// record.
constexpr uint32_t StartLabel = 0x1000;
constexpr uint32_t PageList = 0x2000;
constexpr uint32_t PageNumber = 0x4000;
constexpr uint32_t NumberingStart = 0x8000;
} // namespace InfoFlag

// The record as read, before any of it reaches the settings.
struct TInfoRecord {
    uint32_t Flags = 0;
    TPrinterRecord Printer;
    int32_t StartIndex = 0;
    int32_t Count = 0;
    int32_t Iterations = 0;
    int32_t Copies = 0;
    TCoordValue VertAdjust;
    TCoordValue HorzAdjust;
    std::optional<int32_t> StartLabel;
    AnsiString PageList;
    std::optional<int32_t> NumberingStart;

    bool Has(uint32_t flag) const { return (Flags & flag) != 0; }
};

// The record has no tags to find the way back by, so the reads must keep exactly the order and
// widths that SaveToStream writes; one read more or less shifts everything after it.
TInfoRecord ReadInfoRecord(TStream& stream)
{
    TInfoRecord r;
    r.Flags = static_cast<uint32_t>(ReadLong(stream));
    r.Printer.DeviceName = ReadString(stream);
    r.Printer.DriverName = ReadString(stream);
    r.Printer.PortName = ReadString(stream);
    r.StartIndex = ReadLong(stream);
    r.Count = ReadLong(stream);
    r.Iterations = ReadLong(stream);
    r.Copies = ReadLong(stream);
    r.VertAdjust.LoadFromStream(stream);
    r.HorzAdjust.LoadFromStream(stream);
    r.Printer.LoadFromStream(stream);
    if (r.Has(InfoFlag::StartLabel))
        r.StartLabel = ReadLong(stream);
    if (r.Has(InfoFlag::PageList))
        r.PageList = ReadString(stream);
    // The word is read and dropped, because the flag alone carries the setting. Without this read,
    // NumberingStart would be taken from the wrong bytes.
    if (r.Has(InfoFlag::PageNumber))
        ReadWord(stream);
    if (r.Has(InfoFlag::NumberingStart))
        r.NumberingStart = ReadLong(stream);
    return r;
}

} // namespace

AnsiString TPrintingInfo::GetInfoFileName(const AnsiString& designPath)
{
    if (designPath.empty())
        return {};
    // Only the file name has an extension: a dot in a folder's name is no extension.
    const size_t slash = designPath.rfind(PathDelim);
    const size_t dot = designPath.rfind('.');
    // For a file "card" in a folder "v1.2" the last dot lies before the last delimiter, so the
    // extension is appended instead of the path being cut at "v1".
    const bool hasExtension = dot != AnsiString::npos && (slash == AnsiString::npos || dot > slash);
    return (hasExtension ? designPath.substr(0, dot) : designPath) + "." + PrintInfoFileExt;
}

void TPrintingInfo::SaveToStream(TStream& stream) const
{
    // The shift binds tighter than the mask, so a side value above 3 is cut to its two bits: 4
    // would otherwise become 0x0100 and set SidesInPasses.
    uint32_t flags = (PrintFrame ? InfoFlag::PrintFrame : 0) | (ViaBitmap ? InfoFlag::ViaBitmap : 0) |
                     (Mirror ? InfoFlag::Mirror : 0) | (Flag3 ? InfoFlag::Flag3 : 0) |
                     (Collate ? InfoFlag::Collate : 0) | (PrintTombo ? InfoFlag::PrintTombo : 0) |
                     (static_cast<uint32_t>(PrintSides) << InfoFlag::SidesShift & InfoFlag::Sides) |
                     (SidesInPasses ? InfoFlag::SidesInPasses : 0) | (ConfirmSides ? InfoFlag::ConfirmSides : 0) |
                     (FromLastSheet ? InfoFlag::FromLastSheet : 0) | (VertReverse ? InfoFlag::VertReverse : 0) |
                     (StartLabel > 0 ? InfoFlag::StartLabel : 0) | (!PageList.empty() ? InfoFlag::PageList : 0) |
                     (PrintPageNumber ? InfoFlag::PageNumber : 0) | (NumberingStart != 0 ? InfoFlag::NumberingStart : 0);
    WriteLong(stream, static_cast<int32_t>(flags));
    // With no printer chosen an empty record is written in its place, which keeps the layout the
    // same for the reader.
    const TPrinterRecord none;
    const TPrinterRecord& printer = m_printer ? *m_printer : none;
    WriteString(stream, printer.DeviceName);
    WriteString(stream, printer.DriverName);
    WriteString(stream, printer.PortName);
    WriteLong(stream, StartIndex);
    WriteLong(stream, Count);
    WriteLong(stream, Iterations);
    WriteLong(stream, Copies);
    VertAdjust.SaveToStream(stream);
    HorzAdjust.SaveToStream(stream);
    printer.SaveToStream(stream);
    // The tests use the flags already written, not the settings, so the bits and the trailing
    // values cannot disagree.
    if (flags & InfoFlag::StartLabel)
        WriteLong(stream, StartLabel);
    if (flags & InfoFlag::PageList)
        WriteString(stream, PageList);
    if (flags & InfoFlag::PageNumber)
        WriteWord(stream, 1);
    if (flags & InfoFlag::NumberingStart)
        WriteLong(stream, NumberingStart);
}

void TPrintingInfo::LoadFromStream(TStream& stream)
{
    // Read whole first: a damaged record leaves the settings as they were.
    const TInfoRecord r = ReadInfoRecord(stream);
    PrintFrame = r.Has(InfoFlag::PrintFrame);
    Mirror = r.Has(InfoFlag::Mirror);
    // Mirroring forces bitmap output, even when the record has 0x0004 set without 0x0002. Mirror
    // must be assigned before this line, which reads it.
    ViaBitmap = r.Has(InfoFlag::ViaBitmap) || Mirror;
    Flag3 = r.Has(InfoFlag::Flag3);
    Collate = r.Has(InfoFlag::Collate);
    PrintTombo = r.Has(InfoFlag::PrintTombo);
    PrintSides = static_cast<TPrintSides>((r.Flags & InfoFlag::Sides) >> InfoFlag::SidesShift);
    SidesInPasses = r.Has(InfoFlag::SidesInPasses);
    ConfirmSides = r.Has(InfoFlag::ConfirmSides);
    FromLastSheet = r.Has(InfoFlag::FromLastSheet);
    VertReverse = r.Has(InfoFlag::VertReverse);
    StartIndex = r.StartIndex;
    Count = r.Count;
    Iterations = r.Iterations;
    Copies = r.Copies;
    VertAdjust.Assign(r.VertAdjust);
    HorzAdjust.Assign(r.HorzAdjust);
    TakePrinter(r.Printer);
    // A missing start label or numbering start keeps the present value, while a missing page list
    // empties the list.
    StartLabel = r.StartLabel.value_or(StartLabel);
    PageList = r.PageList;
    PrintPageNumber = r.Has(InfoFlag::PageNumber);
    NumberingStart = r.NumberingStart.value_or(NumberingStart);
}

void TPrintingInfo::WriteInfoFile(TStream& stream) const
{
    WriteFileHeader(stream, PrintInfoSignature);
    SaveToStream(stream);
}

// Returns false with the settings untouched for a foreign signature or a version above
// FormatVersion; equal and lower versions are read. Used becomes true only after the whole record
// has loaded; SaveToFile deletes the side file while it is false.
bool TPrintingInfo::ReadInfoFile(TStream& stream)
{
    const TFileHeader header = ReadFileHeader(stream, PrintInfoSignature);
    if (header.Signature != PrintInfoSignature || header.Version > FormatVersion)
        return false;
    LoadFromStream(stream);
    Used = true;
    return true;
}

void TPrintingInfo::LoadFromFile(const AnsiString& designPath)
{
    const AnsiString name = GetInfoFileName(designPath);
    // By its own bytes: it sits beside a design whose name Qt may not spell.
    if (!FileFactsOf(name).IsFile)
        return;
    try {
        TFileStream stream(name, TFileMode::fmOpenRead);
        // Another program's file of that name, or one of a later version, is left alone.
        ReadInfoFile(stream);
    } catch (const Exception&) {
        // A damaged side file costs only the stored settings.
    }
}

void TPrintingInfo::SaveToFile(const AnsiString& designPath)
{
    const AnsiString name = GetInfoFileName(designPath);
    if (name.empty())
        return;
    // Unused settings remove the side file, so the next load of the design finds none to apply.
    if (!Used) {
        RemoveFile(name);
        return;
    }
    try {
        TSafeFileStream stream(name);
        WriteInfoFile(stream);
        // Comes last, so an exception while writing skips it.
        stream.Commit();
    } catch (const Exception&) {
        MessageService().Show(Sjis("印刷情報ファイルが作成できません"), TMsgIcon::None, TMsgButtons::Ok);
    }
}
