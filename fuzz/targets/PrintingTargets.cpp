// Print-settings side files beside designs: "VRK-PI" with its record and the device-settings
// block, which may be ours, a Windows device mode from elsewhere, or anything. The page list
// such a file (or the user) gives, read against a last page.

#include "../FuzzSupport.h"
#include "printing/PageList.h"
#include "printing/PrintingInfo.h"

#include <algorithm>
#include <cstdlib>

namespace {

TDeviceSettings SomeSettings()
{
    TDeviceSettings s;
    s.DeviceName = QStringLiteral("Trays");
    s.DriverName = QStringLiteral("Test Tray Printer");
    s.Fields = DeviceField::Orientation | DeviceField::PaperSize | DeviceField::DefaultSource;
    s.Orientation = TPaperOrientation::Landscape;
    s.PaperSize = 13;
    s.PaperWidth = 1820;
    s.PaperLength = 2570;
    s.PaperKey = QStringLiteral("B5");
    s.DefaultSource = 4;
    s.SourceKeyword = QStringLiteral("manual");
    s.Options = {{QStringLiteral("print-color-mode"), QStringLiteral("monochrome")}};
    return s;
}

// A block not of ours, as a Windows device mode from a file made elsewhere: kept as read.
std::unique_ptr<TPrinterRecord> WithForeignBlock()
{
    std::vector<uint8_t> windows(156, 0);
    const char device[] = "HP LaserJet 4";
    std::copy(device, device + sizeof device - 1, windows.begin());
    TMemoryStream block;
    const int32_t size = static_cast<int32_t>(windows.size());
    const uint8_t length[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), 0, 0};
    block.WriteBuffer(length, 4);
    block.WriteBuffer(windows.data(), size);
    block.SetPosition(0);
    auto printer = std::make_unique<TPrinterRecord>("HP LaserJet 4", "", "LPT1:", false);
    printer->LoadFromStream(block);
    return printer;
}

TFuzzInput SideFile(bool everything, bool foreign)
{
    TPrintingInfo info;
    if (foreign) {
        info.SetPrinterRecord(WithForeignBlock());
    } else {
        auto printer = std::make_unique<TPrinterRecord>("Trays", "", "", false);
        printer->SetSettings(SomeSettings());
        info.SetPrinterRecord(std::move(printer));
    }
    if (everything) {
        info.SetMirrorPrinting(true);
        info.PrintSides = TPrintSides::Both;
        info.StartLabel = 3;
        info.PageList = "1-3,5";
        info.PrintPageNumber = true;
        info.NumberingStart = 7;
        info.VertAdjust.Value = -120;
    }
    return WrittenBy([&](TStream& s) { info.WriteInfoFile(s); });
}

std::vector<uint8_t> Rewritten(const TPrintingInfo& info)
{
    return WrittenBy([&](TStream& s) { info.WriteInfoFile(s); });
}

void RunSideFile(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        TPrintingInfo info;
        if (!info.ReadInfoFile(s))
            return;
        // What was read is written so that it reads back the same.
        const std::vector<uint8_t> once = Rewritten(info);
        TMemoryStream again(once);
        TPrintingInfo back;
        back.ReadInfoFile(again);
        if (Rewritten(back) != once)
            std::abort();
    });
}

std::vector<TFuzzInput> SideFileSeeds()
{
    return {SideFile(false, false), SideFile(true, false), SideFile(true, true)};
}

// The first four bytes (little-endian) are the last page, the rest the list.
void RunPageList(const uint8_t* data, size_t size)
{
    if (size < 4)
        return;
    const int32_t lastPage = static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24);
    const TPageSelection selection = ParsePageList(AnsiString(data + 4, data + size), lastPage);
    const int64_t count = selection.Count();
    if (count > 0 && (!selection.Contains(selection.NthPage(0)) || selection.NthPage(count - 1) > lastPage ||
                      selection.NthPage(count) != -1))
        std::abort();
    // The list as the job keeps it names the same pages.
    const TPageSelection again = ParsePageList(selection.Normalized, lastPage);
    if (again.Count() != count || again.Normalized != selection.Normalized)
        std::abort();
}

TFuzzInput PageListInput(int32_t lastPage, const char* list)
{
    TFuzzInput input{static_cast<uint8_t>(lastPage), static_cast<uint8_t>(lastPage >> 8),
                     static_cast<uint8_t>(lastPage >> 16), static_cast<uint8_t>(lastPage >> 24)};
    const AnsiString text = Sjis(list);
    input.insert(input.end(), text.begin(), text.end());
    return input;
}

std::vector<TFuzzInput> PageListSeeds()
{
    return {PageListInput(10, "1-3,5"), PageListInput(2000000000, "0-2000000000, 7"),
            PageListInput(4, "３－４，１"), PageListInput(0, "-5,9-,2-1")};
}

} // namespace

RM_FUZZ_TARGET(print_info, RunSideFile, SideFileSeeds);
RM_FUZZ_TARGET(page_list, RunPageList, PageListSeeds);
