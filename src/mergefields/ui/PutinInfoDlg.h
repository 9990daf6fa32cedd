#pragma once
// The binding dialog "差込データベース設定" ("差込データベース設定（ラベル差込専用）" for label
// placement) over a source chosen in the database chooser: the table to merge, its sort keys,
// a preview of its records, the quantity field and, for label placement, the link field. The
// table's file opens in its application, and the source may be chosen again.

#include "mergedata/PutinInfo.h"
#include "mergefields/ui/DataFileEditing.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

enum class TPutinInfoResult { Ok = 1, Cancelled = 2 };

struct TPutinInfoAnswer {
    TPutinInfoResult Result = TPutinInfoResult::Cancelled;
    // None after cancel, and after OK when the data sheet was chosen.
    std::unique_ptr<TPutinInfo> Binding;
};

class TPutinInfoDlg : public QDialog {
    Q_OBJECT
public:
    // The setting starts on the connection's first table.
    TPutinInfoDlg(bool labelOnly, std::unique_ptr<TPutinDatabase> database, QWidget* parent = nullptr);
    ~TPutinInfoDlg() override;

    // After OK: a binding of the connection with the setting and the fields chosen, opened
    // (a failure leaves it closed, as a binding reports it).
    std::unique_ptr<TPutinInfo> TakeBinding();

    TPutinDatabase& Database() const { return *m_database; }
    TEasySQL& Setting() { return m_setting; }
    // Opens a table's file in the user's application for it.
    TOpenUrl OpenUrl = OpenUrlOnDesktop;

    QLabel* KindLabel() const { return m_kindLabel; }
    QLineEdit* PathEdit() const { return m_pathEdit; }
    QComboBox* TableCombo() const { return m_tableCombo; }
    QPushButton* SortBtn() const { return m_sortBtn; }
    QPushButton* PreviewBtn() const { return m_previewBtn; }
    QComboBox* QuantityCombo() const { return m_quantityCombo; }
    QLabel* LinkLabel() const { return m_linkLabel; }
    QComboBox* LinkCombo() const { return m_linkCombo; }
    QComboBox* EditTableCombo() const { return m_editTableCombo; }
    QPushButton* EditBtn() const { return m_editBtn; }
    QPushButton* RespecifyBtn() const { return m_respecifyBtn; }
    QPushButton* OkBtn() const { return m_okBtn; }
    QPushButton* CancelBtn() const { return m_cancelBtn; }

private:
    QLayout* BuildFieldGrid();
    bool Connected() const;
    // Lists and enabling from the connection and the setting; without keepFields the
    // quantity and link fields start empty.
    void UpdateControls(bool keepFields);
    void FillFieldCombos();
    void UpdateSortButton();
    void TableChosen(int index);
    // Binds the setting to the table; one that does not open says why, its field lists empty.
    void BindTable(const AnsiString& table);
    void EditSortKeysClicked();
    void PreviewClicked();
    // The selected table's file in its application, the connection closed meanwhile.
    void EditClicked();
    // The chooser again: a new source replaces this one, the setting fitted to it.
    void RespecifyClicked();
    void ReopenQuietly();
    void OkClicked();

    bool m_labelOnly;
    std::unique_ptr<TPutinDatabase> m_database;
    TEasySQL m_setting;
    AnsiString m_quantityField;
    AnsiString m_linkField;
    bool m_updating = false;

    QLabel* m_kindLabel;
    QLineEdit* m_pathEdit;
    QComboBox* m_tableCombo;
    QPushButton* m_sortBtn;
    QPushButton* m_previewBtn;
    QComboBox* m_quantityCombo;
    QLabel* m_linkLabel;
    QComboBox* m_linkCombo;
    QComboBox* m_editTableCombo;
    QPushButton* m_editBtn;
    QPushButton* m_respecifyBtn;
    QPushButton* m_okBtn;
    QPushButton* m_cancelBtn;
};

// The database chooser, then the binding dialog on the source chosen. Choosing the data sheet
// answers Ok without a binding; cancelling either dialog answers Cancelled.
TPutinInfoAnswer ExecutePutinInfoDlg(bool labelOnly, QWidget* parent = nullptr);
