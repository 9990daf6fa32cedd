/*
 * Builds a modal dialog for choosing a folder, with a caption, an editable path and OK and Cancel.
 * The caller supplies the folder browser and fills in the texts through SetBrowser, ShowCaption
 * and ShowFolder, then calls RunModal, which hands back the text of the edit.
 */
#include "foundation/ui/FolderChooserForm.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/ModalDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFolderChooserForm::TFolderChooserForm(const QSize& clientSize, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ディレクトリ選択"));
    SetStandardFormFont(this);
    m_captionPanel = new QLabel(this);
    m_captionPanel->setObjectName(QStringLiteral("CaptionPanel"));
    m_captionPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_captionPanel->setAlignment(Qt::AlignCenter);
    // Room for two lines of text in the panel's font.
    m_captionPanel->setMinimumHeight(m_captionPanel->fontMetrics().height() * 2);
    m_dirEdit = new QLineEdit(this);
    m_dirEdit->setObjectName(QStringLiteral("DirEdit"));
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("OKBtn"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelBtn"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_captionPanel);
    m_layout->addWidget(m_dirEdit);
    m_layout->addLayout(buttons);
    resize(clientSize);

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFolderChooserForm::SetBrowser(QWidget* browser)
{
    // Position 2 lies below the caption and the edit and above the buttons, so call this once. The
    // stretch of 1 gives the browser the spare height, and the layout makes it a child of the
    // dialog.
    m_layout->insertWidget(2, browser, 1);
}

void TFolderChooserForm::ShowCaption(const QString& caption)
{
    m_captionPanel->setText(caption + QStringLiteral("の選択"));
}

void TFolderChooserForm::ShowFolder(const QString& folder)
{
    m_dirEdit->setText(folder);
    WidenToText(m_dirEdit);
}

bool TFolderChooserForm::RunModal(QString& path)
{
    if (ExecuteModal(*this) != QDialog::Accepted)
        return false;
    // Taken as it stands in the edit, typed changes included, with no check that the folder
    // exists. On cancel path keeps its old value.
    path = m_dirEdit->text();
    return true;
}
