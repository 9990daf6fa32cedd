#pragma once
// "ナンバリング設定" of numbering barcodes: the format, written or built from the number
// settings, the initial value and the step; barcodes print half-width only.

#include "document/ui/NumberingDialogBase.h"

class TNumberFormatGroup;
class TPM3SGroupBoxPanel;

class TNumberDlg2 : public TNumberingDialogBase {
    Q_OBJECT
public:
    explicit TNumberDlg2(TDateTime moment, QWidget* parent = nullptr);

    TPM3SGroupBoxPanel* FormatGroup; // "ナンバリングの書式設定"
    TNumberFormatGroup* NumberSettings;
};

// Runs the dialog on the property, whose full-width flag stays as it is; true, with the
// values stored back, on OK.
bool ExecuteNumberDlg2(TNumberingProperty& property, QWidget* parent = nullptr);
