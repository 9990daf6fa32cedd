#pragma once
// The barcode editor fixture with its design bound to three fields (氏名 text, 金額 integer,
// 写真 picture), for the merge tool and its kind chooser.

#include "BarcodeUiFixture.h"

#include "foundation/ui/ModalDialog.h"

class TPutinSelectDlg;

class MergeToolTest : public BarcodeUiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the chooser's user: act is handed the open dialog each time one is shown.
    void ActOnChooser(std::function<void(TPutinSelectDlg& dialog)> act);
    // The names a field list shows.
    static QStringList Listed(const class QListWidget& list);
};
