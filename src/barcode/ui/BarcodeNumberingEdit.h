#pragma once
// The numbering settings of a barcode ("設定..." on the panel and in the creation dialog):
// the numbering dialog on its start, step and format.

class QWidget;
class TBarcodeProperty;

// True, with the start, step and format stored back, when the user confirmed.
bool EditBarcodeNumbering(TBarcodeProperty& property, QWidget* parent);
