#pragma once
// The product's sheet: a sheet with a merge binding, stored in the design file's extension
// block, that opens the binding while it is the current document, prints each label with
// its record and, in label-face merge mode, with the library design its record names. It
// also holds the real data sheet behind the sheet's data-sheet holder.

#include "document/SheetObject.h"
#include "mergedata/DataSheet.h"
#include "mergedata/SheetPutinExt.h"

#include <functional>
#include <memory>
#include <optional>

class TPutinContext;

class TRMSheetObject : public TSheetObject {
public:
    // Adds the merge extension.
    TRMSheetObject();

    static TSheetClass ClassInfo();
    TSheetClass ClassType() const override { return ClassInfo(); }

    TSheetPutinExt& PutinExt() const { return *FindExtension<TSheetPutinExt>(); }

    // A change opens or closes the merge binding.
    void SetActive(bool active) override;

    // The base flags, bit 8 in label-face merge mode, bit 9 with a binding.
    uint32_t GetSaveFlags() const override;
    // With a binding: word 1 and the binding record.
    void WriteExtension(TStream& stream, uint32_t flags) const override;
    // Bit 8 sets the merge mode; bit 9 reads a word (not checked) and a new binding.
    void ReadExtension(TStream& stream, uint32_t flags) override;

    // The older text design format, when its reader is installed.
    static bool CanImport(const AnsiString& path);
    static void ImportOld(TSheetObject& sheet, const AnsiString& path);

    // Prints one page with each label's item number (the label index through the print
    // settings' start label, iterations and start index) and the merge binding in the context.
    void PrintPage(I_GraphicsCanvas& canvas, bool printFrame, bool backSide, int32_t pageIndex) override;

private:
    struct TPageRun;
    void PrintPerLabelDesigns(TPageRun& run);
    void PrintRepeatedDesign(TPageRun& run);
    // In label-face merge mode, the library label that record r names for this drawing (empty
    // beyond the records: the face's own design); none outside that mode.
    std::optional<AnsiString> RecordLinkTag(int64_t r) const;
};

// The reader of the older text design format, installed by the subsystem that has it.
// Without one no file is of that format.
struct TOldDesignFormat {
    std::function<bool(const AnsiString& path)> IsOldDesignFile;
    std::function<void(TSheetObject& sheet, const AnsiString& path)> ImportOldDesign;
};
TOldDesignFormat& OldDesignFormat();

// The sheet's embedded data sheet, as the sheet keeps it.
class TSheetDataSheetHolder : public I_SheetDataSheet {
public:
    explicit TSheetDataSheetHolder(std::unique_ptr<TDataSheet> sheet) : DataSheet(std::move(sheet)) {}

    void SaveToStream(TStream& stream) const override { DataSheet->SaveToStream(stream); }
    bool LoadFromStream(TStream& stream) override { return DataSheet->LoadFromStream(stream); }

    std::unique_ptr<TDataSheet> DataSheet;
};

// The sheet's data sheet (created on first use). Raises ESheetObjectException
// "TSheetObject.GetDataSheet" when another holder was installed.
TDataSheet& GetSheetDataSheet(TSheetObject& sheet);
