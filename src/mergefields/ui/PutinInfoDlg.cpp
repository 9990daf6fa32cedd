/*
 * Lets the user choose a table, its sort keys and the quantity and link fields of a merge source,
 * and turns the answer into a binding. The connection and the setting are the shared state:
 * handlers change them, and UpdateControls or its smaller helpers rebuild the controls from them.
 * Paths that close the connection end by refreshing the controls, so a source that fails to reopen
 * shows as empty, disabled lists. OK checks the typed fields against the opened dataset and stores
 * their names, and only after that does TakeBinding move the connection out of the dialog.
 */
#include "mergefields/ui/PutinInfoDlg.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/ModalDialog.h"
#include "mergefields/ui/DBEditDlg.h"
#include "mergefields/ui/PutinDBDlg.h"
#include "mergefields/ui/SortEditDlg.h"
#include "platform/ForeignText.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QComboBox* Combo(const char* name, bool editable)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(editable);
    // Text typed into an editable list stays in its edit line; pressing Enter doesn't add it to
    // the items, which remain the table's own field names.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(24);
    return combo;
}

// Closes the connection where an error in closing must not stop what follows, such as choosing
// another source or handing the binding over.
void CloseQuietly(TPutinDatabase& database)
{
    try {
        database.Close();
    } catch (const Exception&) {
    }
}

// A field the user named must be one of the opened dataset's, compared exactly; false after
// the message "<what>「<name>」は存在しません". No name asks for nothing.
bool NamedFieldExists(const TDataSet& dataSet, const QString& typed, const char* what, AnsiString& name)
{
    // Cleared first so that an emptied field doesn't keep the name stored by an earlier OK that
    // was refused later on.
    name.clear();
    if (typed.isEmpty())
        return true;
    // A character without a Shift-JIS form takes its near form, as the field names did.
    name = TypedTextToModel(typed).Text;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        if (dataSet.Fields(i).FieldName() == name)
            return true;
    ShowError(Sjis(what) + Sjis("「") + name + Sjis("」は存在しません"));
    return false;
}

} // namespace

TPutinInfoDlg::TPutinInfoDlg(bool labelOnly, std::unique_ptr<TPutinDatabase> database, QWidget* parent)
    : QDialog(parent), m_labelOnly(labelOnly), m_database(std::move(database)), m_kindLabel(new QLabel),
      m_pathEdit(new QLineEdit), m_tableCombo(Combo("TableCombo", false)), m_sortBtn(NamedButton("SortBtn", QString::fromUtf8("並べ替え"))),
      m_previewBtn(NamedButton("PreviewBtn", QString::fromUtf8("プレビュー"))), m_quantityCombo(Combo("QuantityCombo", true)),
      m_linkLabel(new QLabel(QStringLiteral("配置指示項目"))), m_linkCombo(Combo("LinkCombo", true)),
      m_editTableCombo(Combo("EditTableCombo", false)), m_editBtn(NamedButton("EditBtn", QString::fromUtf8("編集"))),
      m_respecifyBtn(NamedButton("RespecifyBtn", QString::fromUtf8("再指定"))), m_okBtn(NamedButton("OKBtn", QString::fromUtf8("OK"))),
      m_cancelBtn(NamedButton("CancelBtn", QString::fromUtf8("ｷｬﾝｾﾙ")))
{
    setObjectName(QStringLiteral("PutinInfoDlg"));
    setWindowTitle(labelOnly ? QStringLiteral("差込データベース設定（ラベル差込専用）")
                             : QStringLiteral("差込データベース設定"));
    SetStandardFormFont(this);
    m_kindLabel->setObjectName(QStringLiteral("KindLabel"));
    m_pathEdit->setObjectName(QStringLiteral("PathEdit"));
    m_pathEdit->setReadOnly(true);
    m_linkLabel->setObjectName(QStringLiteral("LinkLabel"));
    m_okBtn->setDefault(true);

    auto* source = new QHBoxLayout;
    source->addWidget(m_kindLabel);
    source->addWidget(m_pathEdit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_respecifyBtn);
    buttons->addStretch();
    buttons->addWidget(m_okBtn);
    buttons->addWidget(m_cancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(source);
    layout->addLayout(BuildFieldGrid());
    layout->addStretch();
    layout->addLayout(buttons);
    // Both link controls exist in either mode and are only hidden in the general one, so the other
    // methods fill them without testing the mode.
    m_linkLabel->setVisible(labelOnly);
    m_linkCombo->setVisible(labelOnly);

    connect(m_tableCombo, &QComboBox::currentIndexChanged, this, &TPutinInfoDlg::TableChosen);
    connect(m_sortBtn, &QPushButton::clicked, this, &TPutinInfoDlg::EditSortKeysClicked);
    connect(m_previewBtn, &QPushButton::clicked, this, &TPutinInfoDlg::PreviewClicked);
    connect(m_editBtn, &QPushButton::clicked, this, &TPutinInfoDlg::EditClicked);
    connect(m_respecifyBtn, &QPushButton::clicked, this, &TPutinInfoDlg::RespecifyClicked);
    connect(m_okBtn, &QPushButton::clicked, this, &TPutinInfoDlg::OkClicked);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The setting is bound before the controls are filled, because the field lists and the
    // selected table are read from it. A source without tables leaves the setting unbound.
    if (!m_database->TableNames.empty())
        BindTable(m_database->TableNames.front());
    UpdateControls(false);
}

TPutinInfoDlg::~TPutinInfoDlg() = default;

QLayout* TPutinInfoDlg::BuildFieldGrid()
{
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("差込対象テーブル")), 0, 0);
    grid->addWidget(m_tableCombo, 0, 1);
    auto* tableButtons = new QHBoxLayout;
    tableButtons->addWidget(m_sortBtn);
    tableButtons->addWidget(m_previewBtn);
    grid->addLayout(tableButtons, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("数量指定項目")), 1, 0);
    grid->addWidget(m_quantityCombo, 1, 1);
    grid->addWidget(m_linkLabel, 2, 0);
    grid->addWidget(m_linkCombo, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("編集対象テーブル")), 3, 0);
    grid->addWidget(m_editTableCombo, 3, 1);
    grid->addWidget(m_editBtn, 3, 2, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    return grid;
}

bool TPutinInfoDlg::Connected() const
{
    return m_database->GetConnected();
}

void TPutinInfoDlg::UpdateControls(bool keepFields)
{
    // Read before the lists are cleared below, since clearing also drops the typed text.
    const QString quantity = m_quantityCombo->currentText();
    const QString link = m_linkCombo->currentText();
    // Clearing and refilling the table list emits currentIndexChanged; the flag makes TableChosen
    // ignore it, which would otherwise bind a table again and reset the fields during the refresh.
    m_updating = true;
    m_kindLabel->setText(QString::fromUtf8(DatabaseInfo(m_database->Kind).NameUtf8));
    m_pathEdit->setText(ModelPathToDisplay(m_database->Path));
    const bool connected = Connected();
    for (QComboBox* tables : {m_tableCombo, m_editTableCombo}) {
        tables->clear();
        for (const AnsiString& table : connected ? m_database->TableNames : TStrings())
            tables->addItem(ModelPathToDisplay(table));
        // Selects the setting's table in both lists. findText answers -1 for a table the list
        // lacks, and that leaves nothing selected.
        tables->setCurrentIndex(tables->findText(ModelPathToDisplay(m_setting.TableName)));
        tables->setEnabled(connected);
    }
    FillFieldCombos();
    // Puts the names back even when they are not among the items, as an editable list accepts any
    // text. OkClicked decides later whether such a field exists.
    if (keepFields && connected) {
        m_quantityCombo->setCurrentText(quantity);
        m_linkCombo->setCurrentText(link);
    }
    const bool editable = connected && m_database->Kind != dkDataSheet;
    m_sortBtn->setEnabled(editable);
    m_editBtn->setEnabled(editable);
    m_okBtn->setEnabled(connected);
    UpdateSortButton();
    m_updating = false;
}

// Fills both field lists from the setting and resets their choice. With fields A and B the
// quantity list holds a blank, A and B and starts on the blank, as a quantity is optional; the
// link list holds A and B and starts on A.
void TPutinInfoDlg::FillFieldCombos()
{
    const bool connected = Connected();
    const TStrings names = connected ? m_setting.FieldList.GetNames() : TStrings();
    m_quantityCombo->clear();
    m_linkCombo->clear();
    if (connected)
        m_quantityCombo->addItem(QString());
    for (const AnsiString& name : names) {
        m_quantityCombo->addItem(SjisToDisplayText(name));
        m_linkCombo->addItem(SjisToDisplayText(name));
    }
    m_quantityCombo->setCurrentIndex(connected ? 0 : -1);
    m_linkCombo->setCurrentIndex(names.empty() ? -1 : 0);
    m_quantityCombo->setEnabled(connected);
    m_linkCombo->setEnabled(connected);
}

// Bold type on the button is the sign that sort keys are set, so this has to run after each change
// of the setting.
void TPutinInfoDlg::UpdateSortButton()
{
    QFont font = m_sortBtn->font();
    font.setBold(!m_setting.SortKeys.empty());
    m_sortBtn->setFont(font);
}

void TPutinInfoDlg::TableChosen(int index)
{
    if (m_updating || index < 0)
        return;
    // The list was filled in the order of TableNames, so the row is also the index there; sorting
    // or filtering the list would bind the wrong table.
    BindTable(m_database->TableNames.at(static_cast<size_t>(index)));
    FillFieldCombos();
    UpdateSortButton();
}

void TPutinInfoDlg::BindTable(const AnsiString& table)
{
    AnsiString failure;
    // An empty table name is how RespecifyClicked resets the setting for a source without tables,
    // so failing to bind it shows no message.
    if (!m_setting.BindTable(*m_database, table, &failure) && !table.empty())
        ShowError(TableOpenFailureText(table, failure));
}

void TPutinInfoDlg::EditSortKeysClicked()
{
    EditSortKeys(m_setting, this);
    UpdateSortButton();
}

void TPutinInfoDlg::PreviewClicked()
{
    try {
        PreviewDataset(m_setting.OpenDataset(*m_database, true), this);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TPutinInfoDlg::EditClicked()
{
    // By its place in the list: a table named after a file is shown as the file's name.
    const auto index = static_cast<size_t>(m_editTableCombo->currentIndex());
    const AnsiString file = index < m_database->TableNames.size()
                                ? OpenableDataFile(m_database->Kind, m_database->Path, m_database->TableNames[index])
                                : AnsiString();
    CloseQuietly(*m_database);
    EditDataFile(file, OpenUrl);
    ReopenQuietly();
    UpdateControls(true);
}

void TPutinInfoDlg::RespecifyClicked()
{
    // Must be read before the close below, after which the connection no longer tells whether the
    // old source was open.
    const bool wasOpen = Connected();
    CloseQuietly(*m_database);
    std::unique_ptr<TPutinDatabase> chosen = SelectPutinDatabase(m_labelOnly, this);
    if (!chosen) {
        ReopenQuietly();
        UpdateControls(true);
        return;
    }
    m_database = std::move(chosen);
    // If the old source was open, the setting starts again on the new source's first table. If it
    // was not, the present setting is kept and checked against the new source, and the user is
    // told what the check reports.
    if (wasOpen) {
        BindTable(m_database->TableNames.empty() ? AnsiString() : m_database->TableNames.front());
    } else {
        const AnsiString text = m_setting.CheckStructure(*m_database, true);
        if (!text.empty())
            ShowInformation(text);
    }
    UpdateControls(false);
}

// A failure is not reported here; it shows in Connected(), from which the UpdateControls call that
// follows disables the lists and OK.
void TPutinInfoDlg::ReopenQuietly()
{
    try {
        m_database->Open();
    } catch (const Exception&) {
    }
}

void TPutinInfoDlg::OkClicked()
{
    // Declared outside the try block because dataSet below refers into it, so it has to live until
    // both field checks are done. Each early return leaves the dialog open for a correction.
    TOpenDatasetRef dataset;
    try {
        dataset = m_setting.OpenDataset(*m_database, true);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    const TDataSet& dataSet = dataset->GetDataSet();
    if (!NamedFieldExists(dataSet, m_quantityCombo->currentText(), "数量指示項目", m_quantityField))
        return;
    if (m_labelOnly && !NamedFieldExists(dataSet, m_linkCombo->currentText(), "配置指示項目", m_linkField))
        return;
    accept();
}

// Callable once, after OK: the connection moves into the binding and m_database is null
// afterwards, so Database() and the handlers must not be used again. The setting is copied, and
// the connection is closed first so that the binding does its own opening.
std::unique_ptr<TPutinInfo> TPutinInfoDlg::TakeBinding()
{
    CloseQuietly(*m_database);
    auto binding = std::make_unique<TPutinInfo>();
    binding->Database = std::move(m_database);
    binding->SQLSetting = std::make_unique<TEasySQL>(m_setting);
    binding->QuantityField = m_quantityField;
    binding->LinkField = m_linkField;
    try {
        binding->Open();
    } catch (const Exception&) {
    }
    return binding;
}

TPutinInfoAnswer ExecutePutinInfoDlg(bool labelOnly, QWidget* parent)
{
    std::unique_ptr<TPutinDatabase> database = SelectPutinDatabase(false, parent);
    if (!database)
        return {TPutinInfoResult::Cancelled, nullptr};
    // The data sheet needs no settings, so the binding dialog is skipped; callers must tell this
    // Ok with a null binding from a cancel.
    if (database->Kind == dkDataSheet)
        return {TPutinInfoResult::Ok, nullptr};
    TPutinInfoDlg dialog(labelOnly, std::move(database), parent);
    if (ExecuteModal(dialog) != QDialog::Accepted)
        return {TPutinInfoResult::Cancelled, nullptr};
    return {TPutinInfoResult::Ok, dialog.TakeBinding()};
}
