/*
 * Runs a small modal prompt with one edit field and returns the typed text. AskName fills the
 * label and the field before the form is shown; showEvent then takes the field's text as the
 * baseline, and each later change goes through UpdateOk, which compares against that baseline. An
 * empty result can stand for cancel, because OK is disabled while the field is blank.
 */
#include "app/ui/FileOpenInputForm.h"

#include "foundation/ui/ModalDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFileOpenInputForm::TFileOpenInputForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FileOpenInputForm"));
    auto* column = new QVBoxLayout(this);
    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(QStringLiteral("InfoLabel"));
    column->addWidget(m_infoLabel);
    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName(QStringLiteral("PathEdit"));
    m_pathEdit->setMinimumWidth(320);
    // A validator filters pasted text too, so no name can lead out of the folder.
    m_pathEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^*/:<>?\\\\|\"]*")), m_pathEdit));
    connect(m_pathEdit, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    column->addWidget(m_pathEdit);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_okBtn = new QPushButton(QStringLiteral("OK"), this);
    m_okBtn->setObjectName(QStringLiteral("OKBtn"));
    m_okBtn->setDefault(true);
    connect(m_okBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(m_okBtn);
    row->addWidget(cancel);
    column->addLayout(row);
    // Field and baseline are both still empty here, so OK starts disabled.
    UpdateOk();
}

void TFileOpenInputForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The baseline is taken at show time because callers set the text after construction. That
    // setText already ran UpdateOk against an empty baseline and enabled OK, so the state is
    // worked out again here.
    m_initialText = m_pathEdit->text();
    UpdateOk();
}

void TFileOpenInputForm::UpdateOk()
{
    const QString text = m_pathEdit->text();
    // With "a.dat" given, OK is off at first, on for "b.dat" and off again once "a.dat" is typed
    // back. For a new folder the baseline is empty, so the blank test alone decides.
    m_okBtn->setEnabled(!text.trimmed().isEmpty() && text != m_initialText);
}

namespace {

QString AskName(const QString& caption, const QString& info, const QString& name, QWidget* parent)
{
    TFileOpenInputForm form(parent);
    form.setWindowTitle(caption);
    form.InfoLabel()->setText(info);
    form.PathEdit()->setText(name);
    return ExecuteModal(form) == QDialog::Accepted ? form.PathEdit()->text() : QString();
}

} // namespace

QString InputFolderName(QWidget* parent)
{
    return AskName(QStringLiteral("フォルダの作成"), QStringLiteral("新たに作成するフォルダの名前を入力してください。"), {},
                   parent);
}

QString InputNewFileName(const QString& name, QWidget* parent)
{
    return AskName(QStringLiteral("ファイル名の変更"), QStringLiteral("新しいファイル名を入力してください。"), name, parent);
}
