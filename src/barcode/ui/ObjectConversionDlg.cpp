/*
 * Converts the selected objects of a card face to a chosen kind, or between ordinary kinds and
 * their merge counterparts. The constructor builds the controls, and ShowSelection then counts the
 * selection by kind and enables the choices that fit. On Run the selection is read again and
 * Converted derives the new kind of an object from the checked radio buttons. The kind numbers
 * carry the logic: ordinary kinds come first, and a merge kind lies OrdinaryKindCount above its
 * ordinary partner.
 */
#include "barcode/ui/ObjectConversionDlg.h"

#include "document/CardObject.h"
#include "editor/ui/CardEditor.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Both arrays are indexed by the value of TConversionMethod, as Method casts the index of the
// checked button to it, so their order must follow the enum.
const char* const MethodNames[] = {"ObjSelectRadio", "NormalToPutinRadio", "PutinToNormalRadio"};
const char* const MethodCaptions[] = {"変換先のオブジェクトを指定する", "通常オブジェクトを差込オブジェクトに変換する",
                                      "差込オブジェクトを通常オブジェクトに変換する"};

} // namespace

TObjectConversionDlg::TObjectConversionDlg(TCardEditor& editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("ObjectConversionDlg"));
    setWindowTitle(QStringLiteral("オブジェクト変換"));
    SetStandardFormFont(this);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("MessageLabel"));
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("InfoLabel"));
    m_info->setWordWrap(true);

    m_runButton = new QPushButton(QStringLiteral("実行"), this);
    m_runButton->setObjectName(QStringLiteral("PutinToCharBtn"));
    m_runButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    connect(m_runButton, &QPushButton::clicked, this, &TObjectConversionDlg::RunClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_runButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_info);
    layout->addWidget(NewMethodGroup());
    layout->addLayout(buttons);
    // Comes last because it writes to the labels, the run button and the radio buttons created
    // above.
    ShowSelection();
}

QWidget* TObjectConversionDlg::NewMethodGroup()
{
    auto* group = new QGroupBox(QStringLiteral("オブジェクトの変換方法"), this);
    group->setObjectName(QStringLiteral("MethodGroup"));
    auto* layout = new QVBoxLayout(group);
    // Methods and targets are held in separate button groups, so picking a target does not uncheck
    // the method.
    auto* methods = new QButtonGroup(group);
    for (size_t i = 0; i < m_methods.size(); ++i) {
        m_methods[i] = new QRadioButton(QString::fromUtf8(MethodCaptions[i]), group);
        m_methods[i]->setObjectName(QString::fromLatin1(MethodNames[i]));
        methods->addButton(m_methods[i]);
        layout->addWidget(m_methods[i]);
        if (i == 0)
            layout->addWidget(NewTargetPanel(group));
    }
    // Starts with one method checked, so Method has an answer before the user picks anything.
    m_methods[0]->setChecked(true);
    return group;
}

// Ordinary kinds in the left column, their merge counterparts beside them.
QWidget* TObjectConversionDlg::NewTargetPanel(QWidget* parent)
{
    m_targetPanel = new QWidget(parent);
    m_targetPanel->setObjectName(QStringLiteral("TargetPanel"));
    auto* grid = new QGridLayout(m_targetPanel);
    // The left margin indents the targets beneath the method button they belong to.
    grid->setContentsMargins(20, 0, 0, 0);
    auto* targets = new QButtonGroup(m_targetPanel);
    for (int k = 0; k < ConversionKindCount; ++k) {
        const auto kind = static_cast<TConversionKind>(k);
        auto* button = new QRadioButton(QString::fromUtf8(ConversionKindName(kind)), m_targetPanel);
        button->setObjectName(QStringLiteral("TargetRadio%1").arg(k));
        targets->addButton(button, k);
        // With an OrdinaryKindCount of 4, kind 1 would sit in row 1, column 0, and its merge
        // partner 5 in row 1, column 1.
        grid->addWidget(button, k % OrdinaryKindCount, k / OrdinaryKindCount);
        m_targets[static_cast<size_t>(k)] = button;
    }
    return m_targetPanel;
}

// Sets the dialog to one of three states, for no convertible kind, exactly one, or several. A
// single target can be offered only for one kind, since the list of allowed targets depends on the
// source kind.
void TObjectConversionDlg::ShowSelection()
{
    std::array<int, ConversionKindCount> counts{};
    int ordinary = 0;
    int merge = 0;
    for (const TDrawObject* object : m_editor.GetSelection()) {
        const std::optional<TConversionKind> kind = ConversionKindOf(*object);
        // Objects without a kind, or with one beyond the counted range, are passed over here, and
        // the range test also keeps the index into counts valid.
        if (!kind || static_cast<int>(*kind) >= ConversionKindCount)
            continue;
        ++counts[static_cast<size_t>(*kind)];
        // The conditional yields the variable itself, so the increment reaches merge or ordinary
        // directly.
        ++(IsMergeKind(*kind) ? merge : ordinary);
    }
    MethodButton(TConversionMethod::ToPutin)->setEnabled(ordinary > 0);
    MethodButton(TConversionMethod::ToOrdinary)->setEnabled(merge > 0);
    // After the loop, one holds the last kind found, which is the sole kind when kinds is 1.
    int kinds = 0;
    int one = 0;
    for (int k = 0; k < ConversionKindCount; ++k)
        if (counts[static_cast<size_t>(k)] > 0) {
            ++kinds;
            one = k;
        }
    if (kinds == 0) {
        m_message->clear();
        ShowInfo(QStringLiteral("変換可能なオブジェクトが選択されていません。"), true);
        EnableTargets(false);
        m_runButton->setEnabled(false);
    } else if (kinds == 1) {
        ShowOneKind(static_cast<TConversionKind>(one), counts[static_cast<size_t>(one)]);
    } else {
        m_runButton->setEnabled(true);
        EnableTargets(false);
        m_message->setText(QStringLiteral("オブジェクトの変換方法を選択してください。"));
        ShowInfo(QStringLiteral("複数種類のｵﾌﾞｼﾞｪｸﾄ選択されているため変換先のｵﾌﾞｼﾞｪｸﾄは指定できません。"), true);
        // The check must leave the target method, which was just disabled. At least one of the two
        // counts is above zero here, so the button checked is an enabled one. Two ordinary objects
        // and one merge object, for example, preselect the conversion to merge.
        MethodButton(ordinary > 0 ? TConversionMethod::ToPutin : TConversionMethod::ToOrdinary)->setChecked(true);
    }
}

void TObjectConversionDlg::ShowOneKind(TConversionKind kind, int count)
{
    m_runButton->setEnabled(true);
    // Has to precede the loop below, which then switches off single targets; a later call for the
    // whole panel could enable them again.
    EnableTargets(true);
    m_message->setText(QStringLiteral("変換先のオブジェクト種類を選択してください。"));
    ShowInfo(QString::number(count) + QStringLiteral("個の") + QString::fromUtf8(ConversionKindName(kind)) +
                 QStringLiteral("オブジェクトが選択されています。"),
             false);
    bool chosen = false;
    for (int k = 0; k < ConversionKindCount; ++k) {
        QRadioButton* button = m_targets[static_cast<size_t>(k)];
        const bool offered = IsConversionTarget(kind, static_cast<TConversionKind>(k));
        button->setEnabled(offered);
        // The first target offered becomes the preselection, so the dialog can be run at once with
        // a target that suits the kind.
        if (offered && !chosen) {
            button->setChecked(true);
            chosen = true;
        }
    }
}

void TObjectConversionDlg::ShowInfo(const QString& text, bool error)
{
    m_info->setText(text);
    m_info->setStyleSheet(error ? QStringLiteral("color: red;") : QStringLiteral("color: blue;"));
}

// The method button and its panel switch together, so the method cannot be picked while no target
// can be.
void TObjectConversionDlg::EnableTargets(bool enabled)
{
    MethodButton(TConversionMethod::ToTarget)->setEnabled(enabled);
    SetControlsEnabled(m_targetPanel, enabled);
    m_targetPanel->setEnabled(enabled);
}

TConversionMethod TObjectConversionDlg::Method() const
{
    for (size_t i = 0; i < m_methods.size(); ++i)
        if (m_methods[i]->isChecked())
            return static_cast<TConversionMethod>(i);
    return TConversionMethod::ToTarget;
}

TConversionKind TObjectConversionDlg::ChosenTarget() const
{
    for (int k = 0; k < ConversionKindCount; ++k)
        if (m_targets[static_cast<size_t>(k)]->isChecked())
            return static_cast<TConversionKind>(k);
    // With several kinds selected no target has been checked, but the target method is disabled
    // then and Converted does not ask for one.
    return TConversionKind::Character;
}

// Answers null when the chosen method does not apply to the object, as for a merge object when
// converting to merge.
std::unique_ptr<TDrawObject> TObjectConversionDlg::Converted(const TDrawObject& object, TConversionKind kind) const
{
    const int k = static_cast<int>(kind);
    int target = -1;
    switch (Method()) {
    case TConversionMethod::ToTarget:
        target = static_cast<int>(ChosenTarget());
        break;
    case TConversionMethod::ToPutin:
        // If OrdinaryKindCount were 4, kind 1 would become 5 here, and the opposite method would
        // take 5 back to 1. A kind already on the wanted side gives -1.
        target = k < OrdinaryKindCount ? k + OrdinaryKindCount : -1;
        break;
    case TConversionMethod::ToOrdinary:
        target = IsMergeKind(kind) ? k - OrdinaryKindCount : -1;
        break;
    }
    // The second test catches kinds beyond the counted range, for which the target method would
    // still have supplied a valid target.
    if (target < 0 || k >= ConversionKindCount)
        return nullptr;
    return ConvertObject(object, kind, static_cast<TConversionKind>(target));
}

// Answers false when the editor has no card. Otherwise ReplaceConvertedObjects does the replacing
// and calls back into Converted for the new objects.
bool TObjectConversionDlg::Run()
{
    TCardObject* face = m_editor.GetCard();
    if (!face)
        return false;
    return ReplaceConvertedObjects(*face, m_editor.GetSelection(), [this](const TDrawObject& o, TConversionKind k) {
        return Converted(o, k);
    });
}

// The dialog closes whatever Run answers.
void TObjectConversionDlg::RunClick()
{
    Run();
    accept();
}

// Tests only that something is selected. Whether the kinds can be converted is left to the dialog,
// which shows a message and disables its run button if none can.
bool CanConvertSelection(const TCardEditor& editor)
{
    return !editor.GetSelection().Empty();
}

void ShowObjectConversionDialog(TCardEditor& editor, QWidget* parent)
{
    TObjectConversionDlg dialog(editor, parent);
    // The modal result is not needed, because RunClick has already converted the objects by the
    // time the dialog closes.
    ExecuteModal(dialog);
}

bool ConvertSelectionToPutin(TCardEditor& editor, TPutinConversion kind, const AnsiString& field)
{
    TCardObject* face = editor.GetCard();
    // Without a card the conversion is not called and the answer is false.
    return face && ConvertObjectsToPutin(*face, editor.GetSelection(), kind, field);
}
