#pragma once
// "ﾊﾞｰｺｰﾄﾞ書式": the data of a postal customer barcode (the postal code field and the address
// fields, added from a pop-up menu of the field names) or of a UCC/EAN-128 symbol (four slots
// of an application identifier and its fields).

#include "mergefields/ui/PutinFormatSettingsEditor.h"

class QMenu;

class TPutinFormatFieldSettingsEditorToBarcode : public TPutinFormatFieldSettingsEditor {
public:
    using TSelectFields = std::function<bool(const TStrings& names, AnsiString& text, QWidget* parent)>;

    // selectFields: the picker the slots' "項目選択..." buttons open.
    TPutinFormatFieldSettingsEditorToBarcode(const TBarcodePageControls& controls, const AnsiString& item,
                                             const TStrings& fieldNames, TSelectFields selectFields);
    ~TPutinFormatFieldSettingsEditorToBarcode() override;

    void LoadControls() override;
    void ControlChanged(QObject* sender) override;

    // The field names "←項目を追加" offers.
    QMenu* FieldMenu() const { return m_fieldMenu.get(); }

private:
    void LoadPostalPart();
    void LoadUccPart();
    void FillFieldMenu();
    void ShowFieldMenu();
    // False when nothing changed.
    bool TakePostalChange(QObject* sender);
    bool TakeSlotChange(QObject* sender);
    bool ChooseSlotFields(int slot);

    TBarcodePageControls m_controls;
    TSelectFields m_selectFields;
    std::unique_ptr<QMenu> m_fieldMenu;
};
