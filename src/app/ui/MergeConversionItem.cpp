/*
 * Splits an item's number into conversion and field: 9999 asks for field processing of a barcode,
 * while 8002 is a text conversion whose field name comes from the caption.
 */
#include "app/ui/MergeConversionItem.h"

#include "app/ui/V3DrawModes.h"
#include "platform/AnsiString.h"

std::optional<TMergeConversionRequest> MergeConversionOf(int data, const QString& caption)
{
    TMergeConversionRequest request;
    switch (data / 1000) {
    case 8:
        request.Kind = TMergeConversionKind::Text;
        break;
    case 9:
        request.Kind = TMergeConversionKind::Barcode;
        break;
    case 13:
        request.Kind = TMergeConversionKind::Image;
        break;
    default:
        return std::nullopt;
    }
    request.FieldProcessing = data % 1000 == FieldProcessingItem;
    // Halves the doubled ampersands, so "A&&B" gives the field "A&B".
    if (!request.FieldProcessing)
        request.Field = QStringToSjis(QString(caption).replace(QStringLiteral("&&"), QStringLiteral("&")));
    return request;
}
