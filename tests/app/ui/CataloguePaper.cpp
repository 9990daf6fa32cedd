#include "CataloguePaper.h"

#include "paper/PaperCatalogueFile.h"
#include "paper/PaperList.h"

std::unique_ptr<TPaperType> FirstCataloguePaper()
{
    TPaperCatalogueFile file(QStringToSjis(QStringLiteral(RM_PROGRAM_DATA "/Paper")));
    TPaperList list;
    const bool created = file.Open(list);  // true: the catalogue was missing
    if (created || list.GetCount() == 0 || list.GetGroup(0).GetCount() == 0)
        return nullptr;
    std::unique_ptr<TPaperType> paper = list.GetGroup(0).GetPaper(0).Clone();
    file.Close();
    return paper;
}

std::unique_ptr<TSheetObject> NewSheetOnCataloguePaper()
{
    std::unique_ptr<TPaperType> paper = FirstCataloguePaper();
    if (!paper)
        return nullptr;
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), {});
    return sheet;
}
