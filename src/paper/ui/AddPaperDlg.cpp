/*
 * Asks for the name and group under which a paper is to be added and refuses a name its group
 * already has. The fields start with the paper's present values, and UpdateOk keeps OK disabled
 * while either is empty. TryAccept does the check against the catalogue and writes to the paper
 * just before closing, so cancelling leaves the paper unchanged.
 */
#include "paper/ui/AddPaperDlg.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "paper/PaperList.h"
#include "paper/ui/PaperUiText.h"
#include "platform/TypedTextNote.h"
#include "platform/MessageService.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAddPaperDlg::TAddPaperDlg(const std::optional<AnsiString>& prompt, const TPaperList& catalogue,
                           TPaperType& paper, QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue), m_paper(paper)
{
    setWindowTitle(QStringLiteral("用紙追加登録"));
    SetStandardFormFont(this);
    m_message = new QLabel(prompt ? ToUiText(*prompt) : QStringLiteral("登録する用紙名を指定してください"));
    m_nameEdit = new QLineEdit(ToUiText(paper.Name));
    m_groupCombo = new QComboBox;
    m_groupCombo->setEditable(true);
    // Pressing Enter on a typed group must not add it to the list, which shows the catalogue's
    // groups.
    m_groupCombo->setInsertPolicy(QComboBox::NoInsert);
    for (int32_t i = 0; i < catalogue.GetCount(); ++i)
        m_groupCombo->addItem(ToUiText(catalogue.GetGroup(i).Name));
    // Adding the first item to an empty combo box selects it. The selection is cleared so that the
    // paper's own group is shown, even if the catalogue does not have it.
    m_groupCombo->setCurrentIndex(-1);
    m_groupCombo->setEditText(ToUiText(paper.Group));

    auto* fields = new QFormLayout;
    auto* nameLabel = new QLabel(QStringLiteral("用紙名(&N)"));
    nameLabel->setBuddy(m_nameEdit);
    auto* groupLabel = new QLabel(QStringLiteral("用紙グループ(&G)"));
    groupLabel->setBuddy(m_groupCombo);
    fields->addRow(nameLabel, m_nameEdit);
    fields->addRow(groupLabel, m_groupCombo);

    m_okButton = new QPushButton(QStringLiteral("OK"));
    m_okButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_nameEdit, &QLineEdit::textChanged, this, &TAddPaperDlg::UpdateOk);
    connect(m_groupCombo, &QComboBox::editTextChanged, this, &TAddPaperDlg::UpdateOk);
    connect(m_okButton, &QPushButton::clicked, this, &TAddPaperDlg::TryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The texts were set before the signals were connected, so the button's first state has to be
    // worked out by hand.
    UpdateOk();
}

void TAddPaperDlg::UpdateOk()
{
    m_okButton->setEnabled(!m_nameEdit->text().isEmpty() && !m_groupCombo->currentText().isEmpty());
}

void TAddPaperDlg::TryAccept()
{
    TTypedTextNote note;
    const AnsiString name = note.Take(QStringLiteral("用紙名"), m_nameEdit->text());
    const AnsiString group = note.Take(QStringLiteral("用紙グループ"), m_groupCombo->currentText());
    // The converted texts are used for the search because they are what gets stored. An unknown
    // group has no papers to clash with and is accepted; the same name in another group is too.
    if (const TPaperGroup* existing = m_catalogue.FindGroup(group); existing && existing->FindPaper(name)) {
        ShowError(name + Sjis("という用紙は既にあります") + "\r" + Sjis("別の用紙名を指定してください"));
        // The dialog stays open with the entries intact, and neither the note nor the paper has
        // been touched by this attempt.
        return;
    }
    note.Announce();
    m_paper.Name = name;
    m_paper.Group = group;
    accept();
}

// True means that paper carries the new name and group.
bool AddPaperDialog(const std::optional<AnsiString>& prompt, const TPaperList& catalogue, TPaperType& paper)
{
    TAddPaperDlg dialog(prompt, catalogue, paper);
    return ExecuteModal(dialog) == QDialog::Accepted;
}
