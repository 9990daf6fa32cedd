/*
 * Asks for a new name for a field and stores it in the sheet. Each edit runs NameChanged, which
 * converts the typed text just as NewName will on acceptance and enables OK only for a name that
 * is free. The dialog itself only reads the sheet, which must outlive it; RenameDataSheetField
 * makes the change after OK.
 */
#include "mergedata/ui/ChangeFieldNameDlg.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "mergedata/DataSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TChangeFieldNameDlg::TChangeFieldNameDlg(const TDataSheet& sheet, int fieldIndex, QWidget* parent)
    : QDialog(parent), m_sheet(sheet)
{
    setWindowTitle(QStringLiteral("項目名の変更"));
    SetStandardFormFont(this);
    m_nameEdit = new QLineEdit(SjisToQString(sheet.FieldDefs().GetFieldDef(fieldIndex).Name));
    m_okButton = new QPushButton(QStringLiteral("OK"));
    m_okButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("項目名を入力してください。")));
    layout->addWidget(m_nameEdit);
    layout->addLayout(buttons);
    setMinimumWidth(300);

    connect(m_nameEdit, &QLineEdit::textChanged, this, &TChangeFieldNameDlg::NameChanged);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The edit was filled before the signal was connected, so OK's first state is set by hand. The
    // field's own name counts as taken, so an unchanged name cannot be accepted.
    NameChanged();
}

AnsiString TChangeFieldNameDlg::NewName(TTypedTextNote& note) const
{
    return note.Take(QStringLiteral("項目名"), m_nameEdit->text());
}

void TChangeFieldNameDlg::NameChanged()
{
    // A field without a name could not be told apart or bound by its name.
    const bool empty = m_nameEdit->text().trimmed().isEmpty();
    // The converted name is compared, since different typed texts may be stored alike. This note
    // is dropped unannounced, or every keystroke could bring up a message.
    TTypedTextNote unshown;
    m_okButton->setEnabled(!empty && m_sheet.IndexOfFieldName(NewName(unshown)) < 0);
}

bool RenameDataSheetField(int fieldIndex, TDataSheet& sheet, QWidget* parent)
{
    TChangeFieldNameDlg dialog(sheet, fieldIndex, parent);
    if (ExecuteModal(dialog) != QDialog::Accepted)
        return false;
    // A fresh note covers just the accepted text, and it is announced once the name is stored.
    TTypedTextNote note;
    sheet.FieldDefs().GetFieldDef(fieldIndex).Name = dialog.NewName(note);
    note.Announce();
    sheet.Modified = 1;
    return true;
}
