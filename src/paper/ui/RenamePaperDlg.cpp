/*
 * Asks for a paper name and checks it against the group on each edit. RenamePaperDialog runs the
 * dialog modally; NameChanged decides whether OK can be pressed, and TryAccept stores the
 * Shift-JIS form that the caller then reads. The group is held by reference and must outlive the
 * dialog.
 */
#include "paper/ui/RenamePaperDlg.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "paper/PaperList.h"
#include "paper/ui/PaperUiText.h"
#include "platform/ForeignText.h"
#include "platform/TypedTextNote.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRenamePaperDlg::TRenamePaperDlg(const AnsiString& name, const TPaperGroup& group, QWidget* parent)
    : QDialog(parent), m_group(group)
{
    setWindowTitle(QStringLiteral("用紙名変更"));
    SetStandardFormFont(this);
    auto* message = new QLabel(QStringLiteral("新しい用紙名を入力してください"));
    m_nameEdit = new QLineEdit(ToUiText(name));
    m_usedComment = new QLabel(QStringLiteral("この用紙名は既に使われています。"));
    m_usedComment->setStyleSheet(QStringLiteral("color: red"));
    m_usedComment->hide();
    m_okButton = new QPushButton(QStringLiteral("OK"));
    m_okButton->setDefault(true);
    // textChanged is connected only after the old name is filled in, so the dialog opens with OK
    // disabled and no warning until the first edit.
    m_okButton->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_usedComment);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(m_nameEdit);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_nameEdit, &QLineEdit::textChanged, this, &TRenamePaperDlg::NameChanged);
    connect(m_okButton, &QPushButton::clicked, this, &TRenamePaperDlg::TryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TRenamePaperDlg::NameChanged()
{
    const QString typed = m_nameEdit->text();
    // The lookup uses the model form of the text, because the group's names are in that form and
    // not in Unicode.
    const bool used = m_group.FindPaper(TypedTextToModel(typed).Text) != nullptr;
    // An empty name would leave a paper nobody can find or tell apart.
    m_okButton->setEnabled(!used && !typed.isEmpty());
    m_usedComment->setVisible(used || typed.isEmpty());
}

void TRenamePaperDlg::TryAccept()
{
    TTypedTextNote note;
    m_newName = note.Take(QStringLiteral("用紙名"), m_nameEdit->text());
    note.Announce();
    accept();
}

bool RenamePaperDialog(AnsiString& name, const TPaperGroup& group)
{
    TRenamePaperDlg dialog(name, group);
    if (ExecuteModal(dialog) != QDialog::Accepted)
        return false;
    // Written only after OK, so a cancelled dialog leaves the caller's name as it was.
    name = dialog.NewName();
    return true;
}
