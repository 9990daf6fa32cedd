/*
 * Reads the shipped catalogue through a copy of this process's own and makes designs on its first
 * paper. A catalogue that is missing or empty gives nullptr, which the sheet function passes on.
 */
#include "CataloguePaper.h"

#include "paper/PaperCatalogueFile.h"
#include "paper/PaperList.h"
#include "support/TestSupport.h"

#include <QFileInfo>

std::unique_ptr<TPaperType> FirstCataloguePaper()
{
    // The catalogue is locked while it is read: this process's copy, not the build's.
    const QString catalogue = ProcessCopyOf(QStringLiteral(RM_PROGRAM_DATA "/Paper/LABELP.PPR"));
    if (catalogue.isEmpty())
        return nullptr;
    TPaperCatalogueFile file(QStringToSjis(QFileInfo(catalogue).path()));
    TPaperList list;
    const bool created = file.Open(list);  // true: the catalogue was missing
    if (created || list.GetCount() == 0 || list.GetGroup(0).GetCount() == 0)
        return nullptr;
    // The list owns its papers and ends with this function, so the caller gets a clone.
    std::unique_ptr<TPaperType> paper = list.GetGroup(0).GetPaper(0).Clone();
    file.Close();
    return paper;
}

std::unique_ptr<TSheetObject> NewSheetOnCataloguePaper()
{
    std::unique_ptr<TPaperType> paper = FirstCataloguePaper();
    // Checked before a sheet is made, so failure leaves nothing behind.
    if (!paper)
        return nullptr;
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), {});
    return sheet;
}
