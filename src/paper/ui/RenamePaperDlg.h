#pragma once
// "用紙名変更": a new name for a paper, unique in its group and never empty.

#include "platform/AnsiString.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TPaperGroup;

class TRenamePaperDlg : public QDialog {
    Q_OBJECT
public:
    TRenamePaperDlg(const AnsiString& name, const TPaperGroup& group, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_nameEdit; }
    QPushButton* OkButton() const { return m_okButton; }
    QLabel* UsedComment() const { return m_usedComment; }
    const AnsiString& NewName() const { return m_newName; }

private:
    void NameChanged();
    void TryAccept();

    const TPaperGroup& m_group;
    QLineEdit* m_nameEdit;
    QPushButton* m_okButton;
    QLabel* m_usedComment;
    AnsiString m_newName;
};

// True on OK; name then holds the new name.
bool RenamePaperDialog(AnsiString& name, const TPaperGroup& group);
