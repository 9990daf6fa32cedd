#pragma once
// The product's sheet: a sheet with a merge binding, stored in the design file's extension
// block, and the real data sheet behind the sheet's data-sheet holder.

#include "document/SheetObject.h"
#include "mergedata/DataSheet.h"
#include "mergedata/SheetPutinExt.h"

#include <memory>

class TRMSheetObject : public TSheetObject {
public:
    // Adds the merge extension.
    TRMSheetObject();

    static TSheetClass ClassInfo();
    TSheetClass ClassType() const override { return ClassInfo(); }

    TSheetPutinExt& PutinExt() const { return *FindExtension<TSheetPutinExt>(); }

    // The base flags, bit 8 in label-face merge mode, bit 9 with a binding.
    uint32_t GetSaveFlags() const override;
    // With a binding: word 1 and the binding record.
    void WriteExtension(TStream& stream, uint32_t flags) const override;
    // Bit 8 sets the merge mode; bit 9 reads a word (not checked) and a new binding.
    void ReadExtension(TStream& stream, uint32_t flags) override;
};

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
