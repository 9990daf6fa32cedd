/*
 * Builds and runs the numbering dialog without a width choice or date page. The number settings
 * hand a finished format to SetFormat, and the sample counts one step a line from the initial
 * value. SampleFullWidth stays at the base's false, and the inherited StoreTo leaves the
 * property's FullWidth alone.
 */
#include "document/ui/NumberDlg2.h"

#include "document/numbering/Numbering.h"
#include "document/numbering/NumberingProperty.h"
#include "document/ui/NumberFormatGroup.h"
#include "document/ui/NumberingSampleBox.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MySpinEdit.h"
#include "foundation/ui/PM3SGroupBoxPanel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNumberDlg2::TNumberDlg2(TDateTime moment, QWidget* parent)
    : TNumberingDialogBase(moment, QStringLiteral("キャンセル"), parent)
{
    SetStandardFormFont(this);
    Sample->Framed = false;
    Sample->ValueOfLine = [this](int line) { return NumberingValue(line, Step(), InitialValue()); };

    FormatGroup = new TPM3SGroupBoxPanel(this);
    FormatGroup->SetCaption(QStringLiteral("ナンバリングの書式設定"));
    NumberSettings = new TNumberFormatGroup(FormatGroup);
    NumberSettings->OnTransfer = [this](const AnsiString& format) { SetFormat(format); };
    auto* group = new QVBoxLayout(FormatGroup);
    // The top margin starts below the panel's header, so the settings do not cover the caption.
    group->setContentsMargins(6, FormatGroup->HeaderHeight() + 4, 6, 6);
    group->addWidget(NumberSettings);

    auto* values = new QFormLayout;
    values->addRow(QStringLiteral("書式"), FormatEdit);
    values->addRow(QStringLiteral("初期値"), InitValueSpin);
    values->addRow(QStringLiteral("増分"), StepValueSpin);
    values->addRow(FormatGroup);
    auto* top = new QHBoxLayout;
    top->addLayout(values, 1);
    top->addLayout(NewSampleColumn());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(NewButtonRow());
    // The base constructor does not fill the sample, so this comes last, once ValueOfLine is set.
    UpdateSample();
}

bool ExecuteNumberDlg2(TNumberingProperty& property, QWidget* parent)
{
    TNumberDlg2 dialog(Now(), parent);
    dialog.LoadFrom(property);
    if (ExecuteModal(dialog) != QDialog::Accepted)
        return false;
    dialog.StoreTo(property);
    return true;
}
