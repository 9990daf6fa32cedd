/*
 * Fills insert-tool records with plain functions: one makes the creator for a drag, one inserts at
 * once at the middle of the view, and the merge text tool adds a third that makes a creator with a
 * preset field. Field names for the direct insertion arrive as QString and are turned to Shift-JIS
 * before they reach the document code.
 */
#include "barcode/ui/PutinInsertTools.h"

#include "barcode/ui/BarcodeCreators.h"
#include "barcode/ui/PutinCreator.h"
#include "editor/ui/CardEditor.h"
#include "mergefields/PutinIllustCreator.h"
#include "mergefields/ui/MergeTextInsert.h"

namespace {

template <class TCreator>
std::unique_ptr<TDrawObjCreator> MakeCreator(I_ObjectGestureSite& site)
{
    return std::make_unique<TCreator>(site);
}

} // namespace

TMainInsertTool MergeTextInsertTool()
{
    return {&MakeCreator<TDrawPutinCharCreator>,
            [](TCardEditor& editor, const QString& field) {
                InsertMergeTextAtViewCentre(editor, QStringToSjis(field));
            },
            [](I_ObjectGestureSite& site, const std::string& field) -> std::unique_ptr<TDrawObjCreator> {
                // The field arrives as a byte string already and is passed on without conversion.
                return std::make_unique<TDrawPutinCharCreator>(site, field);
            }};
}

TMainInsertTool MergeBarcodeInsertTool()
{
    return {&MakeCreator<TDrawPutinBarcodeCreator>,
            [](TCardEditor& editor, const QString& field) { InsertPutinBarcode(editor, QStringToSjis(field)); }};
}

TMainInsertTool NumberingBarcodeInsertTool()
{
    return {&MakeCreator<TDrawNumberingBarcodeCreator>,
            [](TCardEditor& editor, const QString&) { InsertNumberingBarcode(editor); }};
}

TMainInsertTool MergeImageInsertTool()
{
    return {&MakeCreator<TDrawPutinIllustCreator>, [](TCardEditor& editor, const QString& field) {
                // Without a face in the editor the command does nothing.
                if (TCardObject* card = editor.GetCard())
                    InsertPutinIllustObject(*card, editor.GetPageSize(), editor.GetStoredViewCenter(),
                                            editor.VirtualExtent(), QStringToSjis(field));
            }};
}
