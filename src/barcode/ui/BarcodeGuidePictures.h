#pragma once
// The guide pages of the barcode creation dialog: per symbology family a sample symbol at its
// standard size with the bar height and bar widths marked, and a short text.

#include <QImage>
#include <QString>

constexpr int BarcodeGuidePageCount = 6;

// Page per symbology code: JAN and UPC share the first, Code 128 and UCC/EAN-128 the fifth.
int BarcodeGuidePage(int type);
// "JAN/UPC", "ITF", "NW7", "Code39", "Code128", "JPC".
QString BarcodeGuidePageName(int page);
// The sample drawn for this program from the standard sizes, about 8 pixels per millimetre.
QImage BarcodeGuidePicture(int page);
QString BarcodeGuideText(int page);
