#include "mergedata/RMSheetObject.h"

#include "foundation/BinaryRecords.h"

namespace {

std::unique_ptr<TSheetObject> CreateRMSheet()
{
    return std::make_unique<TRMSheetObject>();
}

} // namespace

TRMSheetObject::TRMSheetObject()
{
    AddExtension(std::make_unique<TSheetPutinExt>());
}

TSheetClass TRMSheetObject::ClassInfo()
{
    static const TSheetClassInfo info{"TRMSheetObject", &CreateRMSheet, &TSheetObject::Open,
                                      &TSheetObject::CanImport, &TSheetObject::ImportOld};
    return &info;
}

uint32_t TRMSheetObject::GetSaveFlags() const
{
    uint32_t flags = TSheetObject::GetSaveFlags();
    if (PutinExt().LibraryPlacement)
        flags |= sfLibraryPlacement;
    if (PutinExt().PutinInfo())
        flags |= sfPutinInfo;
    return flags;
}

void TRMSheetObject::WriteExtension(TStream& stream, uint32_t flags) const
{
    TSheetObject::WriteExtension(stream, flags);
    if (const TPutinInfo* info = PutinExt().PutinInfo()) {
        WriteWord(stream, 1);
        info->SaveToStream(stream);
    }
}

void TRMSheetObject::ReadExtension(TStream& stream, uint32_t flags)
{
    TSheetObject::ReadExtension(stream, flags);
    if (flags & sfLibraryPlacement)
        PutinExt().LibraryPlacement = 1;
    if (flags & sfPutinInfo) {
        ReadWord(stream);
        auto info = std::make_unique<TPutinInfo>();
        info->LoadFromStream(stream);
        PutinExt().SetPutinInfo(std::move(info));
    }
}

TDataSheet& GetSheetDataSheet(TSheetObject& sheet)
{
    auto* holder = dynamic_cast<TSheetDataSheetHolder*>(&sheet.GetDataSheet());
    if (!holder)
        throw ESheetObjectException(AnsiString("TSheetObject.GetDataSheet"));
    return *holder->DataSheet;
}
