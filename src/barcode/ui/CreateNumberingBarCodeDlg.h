#pragma once
// "バーコード新規作成": opens when a new numbering barcode has been dragged out. It asks for
// the symbology, the data (fixed text or a numbering format) and a size by magnification, and
// shows a guide to the bar widths of the chosen symbology. It works on copies of the object's
// settings and frame; the frame passes through unchanged.

#include "barcode/BarcodeProperty.h"
#include "document/ObjProperty.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TFracSpinEdit;

class TCreateNumberingBarCodeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int NumberingMaxLength = 255;
    static constexpr int32_t InitialMagnification = 1000;

    explicit TCreateNumberingBarCodeDlg(QWidget* parent = nullptr);

    // Copies both in and shows them.
    void SetProperties(const TBarcodeProperty& barcode, const TRectProperty& rect);
    // Runs the dialog on copies; OK assigns them back. True on OK.
    bool Execute(TBarcodeProperty& barcode, TRectProperty& rect);

    const TBarcodeProperty& Barcode() const { return m_barcode; }
    const TRectProperty& Rect() const { return m_rect; }

    QComboBox* BarTypeCombo;
    QLineEdit* CodeEdit;
    QCheckBox* NumberingCheck;
    QPushButton* NumberingBtn;
    TFracSpinEdit* WideRatioFracSpin;
    QTabWidget* BarSizeGuideNoteBook;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    QWidget* NewTypeGroup();
    QWidget* NewSizeGroup();
    QWidget* NewGuideBook();
    void EditorChange(QObject* control);
    void UpdateControls();

    TBarcodeProperty m_barcode;
    TRectProperty m_rect;
    bool m_updating = false;
};

// Runs the dialog on the two properties; true when OK was pressed.
bool ExecuteCreateBarcodeDlg(TBarcodeProperty& barcode, TRectProperty& rect, QWidget* parent = nullptr);
