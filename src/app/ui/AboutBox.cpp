/*
 * Builds and runs a small modal box with the program's title, version, notice and an OK button.
 * The constructor lays out labels owned by the dialog, and RunAboutBox keeps the box on the stack
 * only while it is shown. The version text comes from a macro fixed when the program is built.
 */
#include "app/ui/AboutBox.h"

#include "foundation/StartupConstants.h"
#include "foundation/ui/ModalDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString ProgramVersionText()
{
    return QStringLiteral(RM_VERSION_TEXT);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(SjisToQString(AppTitle), this);
    title->setObjectName(QStringLiteral("ProductName"));
    QFont large = title->font();
    // Relative to the label's own font: 10 points become 15.
    large.setPointSizeF(large.pointSizeF() * 1.5);
    large.setBold(true);
    title->setFont(large);
    column->addWidget(title);
    auto* version = new QLabel(ProgramVersionText(), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    column->addWidget(version);
    auto* notice = new QLabel(SjisToQString(AppTitle) + QStringLiteral(" for Linux"), this);
    notice->setObjectName(QStringLiteral("CorpLabel"));
    column->addWidget(notice);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    // As the default button it also answers the Enter key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    column->addLayout(row);
}

void RunAboutBox(QWidget* parent)
{
    TAboutBox box(parent);
    ExecuteModal(box);
}
