#pragma once
// "ユーザ名とパスワードの入力": the user name and password a data source wants, asked when it
// refused a connection without them. What is typed stays in memory with the connection.

#include "platform/AnsiString.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);

    // Shows the data source's name and the given texts with OK disabled; on OK copies the
    // edits back and answers true, otherwise leaves them and answers false.
    bool Execute(const AnsiString& name, AnsiString& userName, AnsiString& password);

    QLabel* NamePanel() const { return m_namePanel; }
    QLineEdit* UserNameEdit() const { return m_userNameEdit; }
    QLineEdit* PasswordEdit() const { return m_passwordEdit; }
    QPushButton* OKBtn() const { return m_okButton; }
    QPushButton* CancelBtn() const { return m_cancelButton; }

private:
    void EditChange();

    QLabel* m_namePanel;
    QLineEdit* m_userNameEdit;
    QLineEdit* m_passwordEdit;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

// The login question the merge engines ask (mergedata/DatabaseLogin.h).
bool AskDatabaseLoginDialog(const AnsiString& name, AnsiString& userName, AnsiString& password);
