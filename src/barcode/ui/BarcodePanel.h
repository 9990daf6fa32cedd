#pragma once
// The controls of one barcode settings panel of the main window: the numbering-barcode panel
// (names beginning with "BC_") or the merge-barcode panel ("PI_BC_"), which has no data edit.
// TBarcodePropertyEditor binds them to the selected barcodes.

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TFracSpinEdit;

enum class TBarcodePanelKind { Numbering = 0, Merge = 1 };

class TBarcodePanel : public QWidget {
    Q_OBJECT
public:
    TBarcodePanel(TBarcodePanelKind kind, QWidget* parent = nullptr);

    TBarcodePanelKind Kind() const { return m_kind; }
    // Every control the editor enables and disables together.
    QList<QWidget*> Controls() const;

    // Numbering panel only (none on the merge panel).
    QLineEdit* CodeEdit = nullptr;
    QCheckBox* NumberingCheck = nullptr;
    QPushButton* NumberingBtn = nullptr;

    QComboBox* BarTypeCombo;
    TFracSpinEdit* WideRatioFracSpin;
    QPushButton* WideRatioBtn;
    std::array<QToolButton*, 4> RotateBtns;
    QDoubleSpinBox* BarLengthSpin;
    QDoubleSpinBox* NarrowSizeSpin;
    QSpinBox* NarrowRatioSpin;
    QSpinBox* WideRatioSpin;
    QLabel* WideBarSizeLabel;
    QDoubleSpinBox* CharGapSpin;
    QComboBox* CheckDigitCombo;
    QCheckBox* CheckDigitPrint;
    QComboBox* StCharCombo;
    QComboBox* EdCharCombo;
    QCheckBox* DrawStEdCharCheck;
    QCheckBox* DrawOCRCheck;
    QComboBox* FontNameCombo;
    QComboBox* FontSizeCombo;
    QDoubleSpinBox* FontWidthSpin;
    QDoubleSpinBox* FontHeightSpin;
    std::array<QToolButton*, 3> VPointBtns;
    // Left, centre, right, spread: the alignment's order.
    std::array<QToolButton*, 4> ShiftBtns;
    QDoubleSpinBox* FontSpaceSpin;
    QComboBox* LineKindCombo;
    QDoubleSpinBox* LineWidthSpin;
    std::array<QToolButton*, 4> DefaultBtns;

private:
    template <class W>
    W* Named(W* widget, const char* name);
    QDoubleSpinBox* LengthSpin(const char* name);
    QToolButton* SpeedButton(const char* name, const QString& text, bool checkable);
    QWidget* NewCodeGroup();
    QWidget* NewBarGroup();
    QWidget* NewCheckGroup();
    QWidget* NewTextGroup();
    QWidget* NewFrameGroup();

    TBarcodePanelKind m_kind;
    QString m_prefix;
};
