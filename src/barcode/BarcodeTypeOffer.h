#pragma once
// What each symbology offers the settings panels: its check methods, its text positions, its
// start and stop letters; and the record brought in line with that offer. The panels show a
// record in line with its symbology and store the corrected values only with the user's next
// change, so that showing a selection never changes the design.

#include "barcode/BarcodeRecord.h"

#include <vector>

// The check methods the type offers, in method order; none for the customer barcode.
std::vector<int32_t> OfferedCheckDigits(int type);
// The text positions offered: 3 for JAN and UPC (above, below, below with long guards), 2 for
// the other linear symbologies, 0 for the customer barcode.
int OfferedTextPositions(int type);
// The start letters offered ("*" stands for the automatic Code 128 start), empty where the
// painter takes no start letter from the record.
const std::vector<char>& OfferedStartCharacters(int type);
// The stop letters offered (NW-7 alone).
const std::vector<char>& OfferedStopCharacters(int type);

// The record with a check method, start and stop letter and text position of the offer, and
// no text for the customer barcode. Unknown types are left as they are; the start/stop text
// flag is kept for the types that ignore it.
TBarcodeRecord InLineWithType(const TBarcodeRecord& record);
