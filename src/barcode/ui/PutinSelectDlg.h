#pragma once
// "差込項目選択": asks, after a merge object's frame was dragged, which kind of merge object
// to make (text, barcode, image, arc text) and what it shows: a field of the design's binding
// or a macro. It edits the properties the merge tool hands in and answers the class to create.

#include "mergefields/ui/PutinPropEditor.h"

#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class TBarcodeProperty;
class TCardObject;
class TFanAngleDialBox;
class TFanShapedCharProperty;
class TFracSpinEdit;
class TMyRadioGroup;
class TPutinProperty;
struct TDrawObjClass;

enum class TPutinKind { Text = 0, Barcode = 1, Image = 2, ArcText = 3 };
inline constexpr int PutinKindCount = 4;

class TPutinSelectDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t InitialMagnification = 1000;

    // The properties and the face stay the caller's and must outlive the dialog.
    TPutinSelectDlg(TPutinProperty& putin, TBarcodeProperty& barcode, TFanShapedCharProperty& arcText,
                    TCardObject& card, QWidget* parent = nullptr);
    ~TPutinSelectDlg() override;

    // Shows the kind's page and binds its page to a fresh plain binding of the kind's fields.
    void SelectKind(TPutinKind kind);
    TPutinKind Kind() const;
    // The class OK chose; none before OK.
    const TDrawObjClass* ChosenClass() const { return m_chosen; }

    TMyRadioGroup* PutinKind;
    QStackedWidget* PageControl;
    TMyRadioGroup* CharSelector;
    QListWidget* CharFieldList;
    QPlainTextEdit* Char_MacroWizMemo;
    QWidget* Char_MacroWizPanel;
    QComboBox* Char_MacroWizCombo;
    QTabBar* Char_MacroWizTab;
    TMyRadioGroup* BarSelector;
    QListWidget* BarFieldList;
    QPlainTextEdit* Bar_MacroWizMemo;
    QWidget* Bar_MacroWizPanel;
    QComboBox* Bar_MacroWizCombo;
    QTabBar* Bar_MacroWizTab;
    QComboBox* BarTypeCombo;
    TFracSpinEdit* WideRatioFracSpin;
    QTabWidget* BarSizeGuideNoteBook;
    QListWidget* ImageFieldList;
    TMyRadioGroup* FanShapedCharSelector;
    QListWidget* FanShapedCharFieldList;
    QPlainTextEdit* FanShapedChar_MacroWizMemo;
    // Tenths of a degree; it and the dial write the arc text's base angle.
    TFracSpinEdit* BaseAngleSpin;
    TFanAngleDialBox* PaintBox;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    struct TBindingPage {
        QWidget* Page;
        TMyRadioGroup* Selector;
        QListWidget* Fields;
        QPlainTextEdit* Memo;
        QWidget* WizardPanel;
        QComboBox* WizardCombo;
        QTabBar* WizardTab;
        QStackedWidget* Notebook;

        // The page editor's controls.
        TPutinPropControls Controls() const;
    };
    TBindingPage NewBindingPage(const QString& objectPrefix);
    // The macro side of a binding page: the wizards' tabs, combo and panel over the memo.
    QWidget* NewMacroPage(TBindingPage& page, const QString& objectPrefix);
    QWidget* NewKindGroup();
    QWidget* NewBarcodePage();
    QWidget* NewImagePage();
    QWidget* NewArcTextPage();
    void OKBtnClick();
    void BarTypeChange();
    // The barcode wizard shown decides the type its data is made for.
    void TakeWizardBarcodeType();
    // A JAN-8 or JAN-13 chosen by the digits the field holds in the current record.
    void ProposeTypeOfField();
    void StoreBarcode();

    TPutinProperty& m_putin;
    TBarcodeProperty& m_barcode;
    TFanShapedCharProperty& m_arcText;
    TCardObject& m_card;
    TBindingPage m_barPage{};
    TBindingPage m_arcPage{};
    std::array<std::unique_ptr<TPutinPropEditor>, PutinKindCount> m_editors;
    const TDrawObjClass* m_chosen = nullptr;
};

// Runs the chooser over the properties for the face: the class of the merge object to make,
// or none when cancelled. On OK the binding holds the chosen field or macro; the barcode's
// type and magnification are written whether or not OK succeeded, the arc text's base angle
// as it is set (arcText may be none when the caller makes no arc text).
const TDrawObjClass* ExecutePutinSelectDlg(TPutinProperty& putin, TBarcodeProperty& barcode,
                                           TFanShapedCharProperty* arcText,
                                           TCardObject& card);
