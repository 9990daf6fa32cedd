#pragma once
// The two parts of the barcode dialogs that size a new barcode: the magnification of the
// standard size, and the guide pages that show the standard bar widths of each symbology.

class QGroupBox;
class QTabWidget;
class QWidget;
class TFracSpinEdit;

// "簡易設定": "標準ｻｲｽﾞの" [spin] "倍にする", in thousandths (100 .. 10000). The spin is
// handed out through spin.
QGroupBox* NewBarcodeMagnificationGroup(QWidget* parent, TFracSpinEdit*& spin);
// One page per guide (BarcodeGuidePageCount), named after its family.
QTabWidget* NewBarcodeGuideBook(QWidget* parent);
