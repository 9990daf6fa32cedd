/*
 * Looks through a sheet's cards, fronts before backs, for barcodes that report their symbol as
 * cut, and joins the names of the faces found into one notice.
 */
#include "barcode/BarcodeFitCheck.h"

#include "barcode/DrawBarcode.h"
#include "document/SheetObject.h"

#include <string>

namespace {

bool HasCutBarcode(const TCardObject& card)
{
    for (int i = 0; i < card.Objects.Count(); ++i) {
        // An object of another kind casts to null and is passed over; one cut barcode is enough to
        // name the face.
        const auto* barcode = dynamic_cast<const TDrawBarcode_Base*>(card.Objects[i]);
        if (barcode && !barcode->HoldsWholeSymbol())
            return true;
    }
    return false;
}

void AddCutFaces(const TCardObjList& cards, bool back, std::vector<AnsiString>& names)
{
    // An empty place is skipped but still counted, so i stays the card's own index.
    for (int i = 0; i < cards.Count(); ++i)
        if (const TCardObject* card = cards.GetItem(i); card && HasCutBarcode(*card))
            names.push_back(FaceNameInMessages(back, i));
}

} // namespace

std::vector<AnsiString> FacesWithCutBarcodes(const TSheetObject& sheet)
{
    std::vector<AnsiString> names;
    AddCutFaces(sheet.FrontCards(), false, names);
    AddCutFaces(sheet.BackCards(), true, names);
    return names;
}

std::vector<AnsiString> CutBarcodeNotices(TSheetObject& sheet, const TStepProgress&)
{
    const std::vector<AnsiString> faces = FacesWithCutBarcodes(sheet);
    if (faces.empty())
        return {};
    AnsiString list;
    // The separator goes in front of a name once the list holds one.
    for (const AnsiString& face : faces)
        list += (list.empty() ? AnsiString() : Sjis("、")) + face;
    return {Sjis("枠に収まっていないバーコードがあります：") + list + "\r" +
            Sjis("このまま印刷すると、切れたバーコードは読み取れません。")};
}
