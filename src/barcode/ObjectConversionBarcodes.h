#pragma once
// The barcode side of the object conversion, kept apart from the text classes: the barcode
// and the text headers each define their own character-shift type.

#include "platform/AnsiString.h"

#include <memory>

class TDrawObject;

bool IsNumberingBarcodeObject(const TDrawObject& object);
bool IsPutinBarcodeObject(const TDrawObject& object);
// A barcode (merge: a merge barcode) with the class defaults.
std::unique_ptr<TDrawObject> NewConversionBarcode(bool merge);
// The data text of a barcode of either kind; empty for other objects.
AnsiString BarcodeDataOf(const TDrawObject& object);
// Sets it on a barcode of either kind; other objects stay.
void SetBarcodeData(TDrawObject& object, const AnsiString& data);
