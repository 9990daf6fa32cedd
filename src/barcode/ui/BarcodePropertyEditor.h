#pragma once
// Binds one barcode settings panel to the barcodes of the face editor: it shows the settings
// of the target object in line with its symbology, and applies each control change to every
// selected barcode (numbering and merge alike) as one undoable step. The corrections shown
// for a symbology are stored with that step, never by showing alone.

#include "barcode/BarcodeRecord.h"
#include "barcode/ui/BarcodePanel.h"

#include <QObject>
#include <memory>

class TBarcodeProperty;
class TCardEditor;
class TDrawBarcode_Base;
class TDrawObject;
class TEnviron;
class TFontNameSelector;
class TFontSizeSelector;
class TLineProperty;
class QAbstractButton;

class TBarcodePropertyEditor : public QObject {
    Q_OBJECT
public:
    static constexpr int32_t InitialMagnification = 1000;

    // environ: the settings that keep the font history and the hints shown once.
    TBarcodePropertyEditor(TCardEditor* editor, TBarcodePanel& panel, TEnviron& environ);
    ~TBarcodePropertyEditor() override;

    // A barcode object shows its settings; anything else (or none) disables the panel.
    void SetTarget(TDrawObject* target);
    TDrawBarcode_Base* Target() const { return m_target; }
    // The target's settings again (after an undo, a change elsewhere).
    void FillPanel();
    void UpdateWideBarLabel();
    // The common handler of every control.
    void ControlChange(QObject* control);

    // The record as the panel shows it: in line with its symbology, the text cell from the
    // size when one is set.
    static TBarcodeRecord Corrected(const TBarcodeRecord& record);

private:
    void Connect();
    void ConnectButton(QAbstractButton* button);
    void EnablePanel(bool enabled);
    // Applies the control's change to the clones of one object; answers whether it was a frame
    // control (the line clone then changed, not the barcode clone).
    bool Apply(QObject* control, TBarcodeProperty& barcode, TLineProperty& line, const TDrawBarcode_Base& object) const;
    bool ApplyToRecord(QObject* control, TBarcodeRecord& record) const;
    bool ApplyDefaults(QObject* control, TBarcodeRecord& record, const TDrawBarcode_Base& object) const;
    // The numbering dialog and the hints run once per change, before the objects change.
    bool AskBeforeChange(QObject* control);
    void FillCode(const TBarcodeProperty& barcode, const TBarcodeRecord& record);
    void FillBars(const TBarcodeRecord& record);
    void FillCheckDigit(const TBarcodeRecord& record);
    void FillLetters(const TBarcodeRecord& record);
    void FillText(const TBarcodeRecord& record);
    void FillFrame(const TLineProperty& line);

    TCardEditor* m_editor;
    TBarcodePanel& m_panel;
    TEnviron& m_environ;
    std::unique_ptr<TFontNameSelector> m_fontNames;
    std::unique_ptr<TFontSizeSelector> m_fontSizes;
    TDrawBarcode_Base* m_target = nullptr;
    bool m_filling = false;
    // The numbering dialog's answer for the change under way.
    std::unique_ptr<TBarcodeProperty> m_numbering;
};
