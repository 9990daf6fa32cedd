/*
 * Recognises an older design by a marker near its top, and imports one by loading its text lines
 * and handing them to TOldDesignReader. InstallOldDesignFormat puts both functions into the shared
 * format slot, so it has to run before such designs can be read through that slot.
 */
#include "barcode/OldDesignFormat.h"

#include "barcode/OldDesignReader.h"
#include "document/SheetObject.h"
#include "foundation/TextLines.h"
#include "mergedata/RMSheetObject.h"
#include "platform/Stream.h"

#include <algorithm>

namespace {

// The lines the marker may stand in, read from at most this many bytes.
constexpr int kMarkerLines = 4;
constexpr int64_t kMarkerBytes = 64 * 1024;

} // namespace

bool IsOldDesignFile(const AnsiString& path)
{
    try {
        TFileStream file(path, TFileMode::fmOpenRead);
        // An empty file gives an empty buffer, so the read is skipped and no marker is found.
        std::string head(static_cast<size_t>(std::clamp<int64_t>(file.Remaining(), 0, kMarkerBytes)), '\0');
        if (!head.empty())
            file.ReadBuffer(head.data(), static_cast<int64_t>(head.size()));
        const TStrings lines = SplitTextLines(head);
        const AnsiString marker = Sjis("ﾌﾟﾙﾒﾘ!!タグ・ワークス");
        const size_t count = std::min<size_t>(lines.size(), kMarkerLines);
        return std::any_of(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count),
                           [&](const AnsiString& line) { return line.find(marker) != AnsiString::npos; });
    } catch (const std::exception&) {
        return false;
    }
}

void ImportOldDesign(TSheetObject& sheet, const AnsiString& path)
{
    std::unique_ptr<TTextLines> lines;
    try {
        TFileStream file(path, TFileMode::fmOpenRead);
        lines = std::make_unique<TTextLines>(file);
    } catch (const Exception&) {
        throw EOldFileExceptionFor(path);
    }
    TOldDesignReader(sheet, path, *lines).ReadDesign();
    // Set last, so a failed import leaves the sheet's previous file name in place.
    sheet.FileName = path;
}

TOldDesignHooks& OldDesignHooks()
{
    static TOldDesignHooks hooks;
    return hooks;
}

void InstallOldDesignFormat()
{
    OldDesignFormat() = TOldDesignFormat{&IsOldDesignFile, &ImportOldDesign};
}
