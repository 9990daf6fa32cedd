/*
 * Asks for a user name and password for a named data source and hands them back through the
 * caller's strings. Execute fills the controls, runs the dialog modally and copies the edits out
 * only on acceptance. Between those steps EditChange keeps the OK button in line with the two
 * edits.
 */
#include "mergedata/ui/PasswordDlg.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "platform/TypedTextNote.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPasswordDlg::TPasswordDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ユーザ名とパスワードの入力"));
    SetStandardFormFont(this);
    m_namePanel = new QLabel;
    m_namePanel->setObjectName(QStringLiteral("NamePanel"));
    m_namePanel->setFrameShape(QFrame::Panel);
    m_namePanel->setFrameShadow(QFrame::Sunken);
    m_namePanel->setAlignment(Qt::AlignCenter);
    // A label otherwise guesses whether its text is rich text; a data source name containing tags
    // is to be shown literally.
    m_namePanel->setTextFormat(Qt::PlainText);
    m_userNameEdit = new QLineEdit;
    m_userNameEdit->setObjectName(QStringLiteral("UserNameEdit"));
    m_passwordEdit = new QLineEdit;
    m_passwordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_okButton = new QPushButton(QStringLiteral("OK"));
    m_okButton->setObjectName(QStringLiteral("OKBtn"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    m_cancelButton->setObjectName(QStringLiteral("CancelBtn"));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("ユーザ名")), 0, 0);
    fields->addWidget(m_userNameEdit, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("パスワード")), 1, 0);
    fields->addWidget(m_passwordEdit, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_namePanel);
    layout->addWidget(new QLabel(QStringLiteral("このデータベースに接続するにはユーザ名かパスワード")));
    layout->addWidget(new QLabel(QStringLiteral("あるいはその両方が必要です")));
    layout->addLayout(fields);
    layout->addWidget(new QLabel(QStringLiteral("※パスワード入力は「*」文字で表示されます。")));
    layout->addLayout(buttons);
    // Taken once the layout is complete, since the size hint depends on the widgets in it.
    setFixedSize(sizeHint());

    connect(m_userNameEdit, &QLineEdit::textChanged, this, &TPasswordDlg::EditChange);
    connect(m_passwordEdit, &QLineEdit::textChanged, this, &TPasswordDlg::EditChange);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// One filled edit is enough, as the source may want only a name or only a password.
void TPasswordDlg::EditChange()
{
    m_okButton->setEnabled(!m_userNameEdit->text().isEmpty() || !m_passwordEdit->text().isEmpty());
}

bool TPasswordDlg::Execute(const AnsiString& name, AnsiString& userName, AnsiString& password)
{
    m_namePanel->setText(SjisToQString(name));
    m_userNameEdit->setText(SjisToQString(userName));
    m_passwordEdit->setText(SjisToQString(password));
    // Must follow the setText calls: they signal textChanged, and EditChange would enable OK for
    // prefilled texts. OK thus stays disabled until the user changes something.
    m_okButton->setEnabled(false);
    if (ExecuteModal(*this) != QDialog::Accepted)
        return false;
    // Reached only after OK, so a cancelled dialog leaves the caller's strings alone. The password
    // goes through TakeSecret, apart from the plain name, and Announce follows once both are
    // taken.
    TTypedTextNote note;
    userName = note.Take(QStringLiteral("ユーザ名"), m_userNameEdit->text());
    password = note.TakeSecret(QStringLiteral("パスワード"), m_passwordEdit->text());
    note.Announce();
    return true;
}

bool AskDatabaseLoginDialog(const AnsiString& name, AnsiString& userName, AnsiString& password)
{
    TPasswordDlg dialog;
    return dialog.Execute(name, userName, password);
}
