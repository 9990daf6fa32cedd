#pragma once
// "用紙追加登録": names a paper and its group before it joins the catalogue. A new group name
// is allowed; a name already used in an existing group is refused.

#include "platform/AnsiString.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPaperList;
class TPaperType;

class TAddPaperDlg : public QDialog {
    Q_OBJECT
public:
    // prompt: the message above the fields; none gives the usual one.
    TAddPaperDlg(const std::optional<AnsiString>& prompt, const TPaperList& catalogue, TPaperType& paper,
                 QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_nameEdit; }
    QComboBox* GroupCombo() const { return m_groupCombo; }
    QPushButton* OkButton() const { return m_okButton; }

private:
    void UpdateOk();
    void TryAccept();

    const TPaperList& m_catalogue;
    TPaperType& m_paper;
    QLabel* m_message;
    QLineEdit* m_nameEdit;
    QComboBox* m_groupCombo;
    QPushButton* m_okButton;
};

// True on OK; the paper's Name and Group have then been set.
bool AddPaperDialog(const std::optional<AnsiString>& prompt, const TPaperList& catalogue, TPaperType& paper);
