/*
 * Builds the grid dialog and carries a sheet's grid settings through it. Execute loads the sheet's
 * fields into the radio groups and a private copy of the spacing, runs the dialog, and writes back
 * only after OK with a change. The controls report to SettingChange, which records the change,
 * holds the spacing at its minimum and enables what still has an effect.
 */
#include "editor/ui/GridSetDlg.h"

#include "document/SheetObject.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/ModalDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TGridSetDlg::TGridSetDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GridSetDlg"));
    setWindowTitle(QStringLiteral("グリッドの設定"));
    SetStandardFormFont(this);
    auto* layout = new QVBoxLayout(this);
    // NewChoice appends to the dialog's layout, so the layout above has to exist first.
    m_display = NewChoice("DispGridSelect", "グリッドを表示(&D)", "表示する", "表示しない");
    m_snap = NewChoice("AdjustGridSelect", "グリッドに吸着(&E)", "吸着する", "吸着しない");
    m_style = NewChoice("GridStyleSelect", "ｸﾞﾘｯﾄﾞｽﾀｲﾙ(&S)", "点", "点線", &m_styleBox);
    // The form has always carried it; guide snapping is set in the guide-bar dialog.
    QGroupBox* guideSnap = nullptr;
    NewChoice("AdjustGuideSelect", "ガイドバーに吸着(&B)", "吸着する", "吸着しない", &guideSnap);
    guideSnap->hide();

    auto* spacing = new QGroupBox(QStringLiteral("グリッド間隔(&P)"), this);
    spacing->setObjectName(QStringLiteral("GridSizeBox"));
    auto* spacingRow = new QHBoxLayout(spacing);
    m_sizePanel = new QWidget(spacing);
    m_sizePanel->setObjectName(QStringLiteral("GridSizeEdit"));
    m_sizePanel->setFixedSize(110, 22);
    m_sizeEditor = std::make_unique<TCoordEditor>(m_sizePanel);
    m_sizeEditor->OnChange = [this](TCoordEditor*) { SettingChange(m_sizeEditor.get()); };
    spacingRow->addWidget(m_sizePanel);
    spacingRow->addStretch();
    layout->addWidget(spacing);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(m_ok, &QPushButton::clicked, this, &TGridSetDlg::OkClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TGridSetDlg::~TGridSetDlg() = default;

QButtonGroup* TGridSetDlg::NewChoice(const char* name, const char* caption, const char* on, const char* off,
                                     QGroupBox** box)
{
    auto* group = new QGroupBox(QString::fromUtf8(caption), this);
    group->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(group);
    auto* buttons = new QButtonGroup(group);
    int id = 0;
    for (const char* text : {on, off}) {
        auto* button = new QRadioButton(QString::fromUtf8(text), group);
        buttons->addButton(button, id++);
        row->addWidget(button);
    }
    row->addStretch();
    static_cast<QVBoxLayout*>(layout())->addWidget(group);
    // idClicked comes from clicks, not from setChecked, so loading the buttons in Execute does not
    // count as a change. A click on the button already chosen does.
    connect(buttons, &QButtonGroup::idClicked, this, [this, buttons] { SettingChange(buttons); });
    if (box)
        *box = group;
    return buttons;
}

bool TGridSetDlg::Execute(TSheetObject& sheet)
{
    m_display->button(sheet.GridVisible ? 0 : 1)->setChecked(true);
    m_snap->button(sheet.GridSnap ? 0 : 1)->setChecked(true);
    m_style->button(sheet.GridStyle ? 1 : 0)->setChecked(true);
    m_spacing = sheet.GridStep;
    // The editor works on the dialog's copy, so a cancelled dialog leaves the sheet as it was.
    m_sizeEditor->SetValue(&m_spacing);
    SettingChange(nullptr);
    // Cleared after the loading, so that only what happens while the dialog is open counts.
    m_modified = false;
    const bool confirmed = ExecuteModal(*this) == QDialog::Accepted;
    m_sizeEditor->SetValue(nullptr);
    if (!confirmed || !m_modified)
        return false;
    sheet.GridVisible = m_display->checkedId() == 0;
    sheet.GridSnap = m_snap->checkedId() == 0;
    sheet.GridStyle = m_style->checkedId() == 1;
    sheet.GridStep = m_spacing;
    return true;
}

void TGridSetDlg::SettingChange(const QObject* sender)
{
    if (sender)
        m_modified = true;
    if (sender == m_sizeEditor.get()) {
        // Too small a spacing is raised to the minimum and handed to the editor again, so that it
        // shows the value that will be stored.
        if (m_spacing.Value < MinGridStep) {
            m_spacing.Value = MinGridStep;
            m_sizeEditor->SetValue(&m_spacing);
        }
        // The spacing has no influence on the enabled states below.
        return;
    }
    const bool shown = m_display->checkedId() == 0;
    const bool snapped = m_snap->checkedId() == 0;
    // A hidden grid can still be snapped to, so the spacing stays editable unless both are off;
    // the style matters only for a visible grid.
    m_sizeEditor->SetEnabled(shown || snapped);
    m_styleBox->setEnabled(shown);
}

// A length still being typed is committed first; a refused one keeps the dialog open.
void TGridSetDlg::OkClick()
{
    if (m_sizeEditor->UpdateValue())
        accept();
}
