/*
 * Ties a sheet's print settings to its design file: saving and opening run the base class first
 * and touch the side file only when that worked. The class record carries this class's creator and
 * opener, with the base class's import functions.
 */
#include "mergedata/GYSheetObject.h"

namespace {

std::unique_ptr<TSheetObject> CreateGYSheet()
{
    return std::make_unique<TGYSheetObject>();
}

} // namespace

TSheetClass TGYSheetObject::ClassInfo()
{
    static const TSheetClassInfo info{"TGYSheetObject", &CreateGYSheet, &TGYSheetObject::Open,
                                      &TRMSheetObject::CanImport, &TRMSheetObject::ImportOld};
    return &info;
}

bool TGYSheetObject::SaveToFile(const AnsiString& path)
{
    const bool saved = TRMSheetObject::SaveToFile(path);
    if (saved)
        PrintingInfo().SaveToFile(path);
    return saved;
}

std::unique_ptr<TSheetObject> TGYSheetObject::Open(const AnsiString& path, bool quiet)
{
    std::unique_ptr<TSheetObject> sheet = TSheetObject::Open(path, quiet);
    if (sheet)
        sheet->PrintingInfo().LoadFromFile(path);
    return sheet;
}
