#pragma once
// The barcode editor fixture with its design bound to three fields (氏名 text, 金額 integer,
// 写真 picture), for the merge tool and its kind chooser.

#include "BarcodeUiFixture.h"

#include "foundation/ui/ModalDialog.h"

class QComboBox;
class QTabBar;
class QWidget;
class TPutinSelectDlg;

// What a user does on a wizard page of the chooser. Opens the wizard of that title on a
// merge page: its category's tab, then its entry in the combo box; answers its page.
QWidget* OpenWizard(QTabBar& tabs, QComboBox& combo, QWidget& panel, const char* category, const char* title);
// Types into an edit or an editable combo box of the page.
void TypeOnPage(QWidget& page, const char* name, const char* text);
void ChooseOnPage(QWidget& page, const char* name, const char* entry);
// Clicks a button of a radio group of the page.
void ClickOnPage(QWidget& page, const char* group, int button);

class MergeToolTest : public BarcodeUiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the chooser's user: act is handed the open dialog each time one is shown.
    void ActOnChooser(std::function<void(TPutinSelectDlg& dialog)> act);
    // The names a field list shows.
    static QStringList Listed(const class QListWidget& list);
};
