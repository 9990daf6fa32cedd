/*
 * Lets the user choose, change, release or import the data source merged into the current sheet.
 * The handlers write into m_copy, a working copy of the sheet's binding; ApplyWorkingCopy puts it
 * on the sheet, UpdateControls shows the outcome and RefreshGrid brings the grid in line. The copy
 * may differ from the binding for a while, as after a new kind is chosen but no file yet.
 * Binding() is looked up afresh at each use, since applying or releasing can replace it. While
 * UpdateControls fills the widgets, m_updating makes the change handlers return at once.
 */
#include "mergefields/ui/PopupSetPutinForm.h"

#include "app/MainControl.h"
#include "editor/CardEditorSite.h"
#include "foundation/PathUtils.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/SelectFolderDialog.h"
#include "mergedata/DataSheetDatabase.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"
#include "mergefields/ui/DataGridManager.h"
#include "platform/ForeignText.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"
#include "platform/Stream.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kFormWidth = 340;
constexpr int kDockOffset = 3;

// A table's key (TableNameKeys.h) as the sheet list keeps it beside the name it shows.
QByteArray TableKeyData(const AnsiString& table)
{
    // Kept as raw bytes, so TableChosen gets back exactly the key stored here, whatever the shown
    // name looks like.
    return QByteArray::fromStdString(table);
}

// The radio buttons in their order, by database kind.
constexpr int kKindOrder[4] = {dkExcel, dkAccess, dkText, dkDataSheet};

QString NoField()
{
    return QStringLiteral("なし");
}

QLabel* NamedLabel(const char* name, const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* NamedButton(const char* name, const char* text, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QComboBox* FieldCombo(const char* name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    return combo;
}

} // namespace

QString PutinKindFileFilter(int kind)
{
    // The source text alternates descriptions and pattern lists: "Text|*.TXT;*.csv" becomes "Text
    // (*.TXT *.txt *.csv)". A last part without a partner is dropped.
    const QStringList parts = QString::fromUtf8(DatabaseInfo(kind).FileFilterUtf8).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << pattern;
            // The lower-case spelling is added for file systems that tell case apart, and only
            // where it differs, so no pattern appears twice.
            if (pattern.toLower() != pattern)
                patterns << pattern.toLower();
        }
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    filters << QStringLiteral("すべてのﾌｧｲﾙ (*)");
    return filters.join(QStringLiteral(";;"));
}

TPopupSetPutinForm::TPopupSetPutinForm(TMainControl& control, TDataGridManager* grid, I_CardEditorSite* editor,
                                       QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), m_control(control), m_editor(editor)
{
    // Goes through SetGrid so that the grid's signal is connected as well.
    SetGrid(grid);
    setObjectName(QStringLiteral("PopupSetPutinForm"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* column = new QVBoxLayout(this);
    column->addWidget(BuildKindGroup());
    column->addWidget(BuildPlaceGroup());
    column->addWidget(BuildOptionGroup());
    column->addWidget(BuildImportGroup());
    auto* buttons = new QHBoxLayout;
    m_release = NamedButton("ReleaseBtn", "データ差込解除", this);
    m_close = NamedButton("CloseBtn", "閉じる", this);
    buttons->addWidget(m_release);
    buttons->addStretch();
    buttons->addWidget(m_close);
    column->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_release, &QPushButton::clicked, this, &TPopupSetPutinForm::Release);
    // An explicit hide keeps the form from appearing together with its parent; ShowAt brings it
    // up.
    hide();
}

QGroupBox* TPopupSetPutinForm::BuildKindGroup()
{
    auto* group = new QGroupBox(QStringLiteral("差込データの種類"), this);
    auto* grid = new QGridLayout(group);
    const char* captions[4] = {"Microsoft  EXCEL", "Microsoft ACCESS", "テキスト/CSV", "新しくデータを作る"};
    const char* names[4] = {"ExcelRadio", "AccessRadio", "TextRadio", "NewDataRadio"};
    for (int i = 0; i < 4; ++i) {
        m_kinds[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(captions[i]), group);
        m_kinds[static_cast<size_t>(i)]->setObjectName(QString::fromLatin1(names[i]));
        // Two columns: button 2 goes to row 1, column 0.
        grid->addWidget(m_kinds[static_cast<size_t>(i)], i / 2, i % 2);
        // Captured by value, so each button reports its database kind and not its position. The
        // clicked signal is not sent by setChecked, so UpdateControls does not trigger KindChosen.
        const int kind = kKindOrder[i];
        connect(m_kinds[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, kind] { KindChosen(kind); });
    }
    m_kinds[3]->setToolTip(QStringLiteral("新しくデータを作ります。"));
    return group;
}

QGroupBox* TPopupSetPutinForm::BuildPlaceGroup()
{
    auto* group = new QGroupBox(QStringLiteral("差込データファイルの場所"), this);
    auto* grid = new QGridLayout(group);
    m_pathLabel = NamedLabel("FolderOrFileLabel", "ファイル", group);
    m_pathEdit = new QLineEdit(group);
    m_pathEdit->setObjectName(QStringLiteral("PathEdit"));
    m_pathRef = NamedButton("PathRefBtn", "参照...", group);
    m_sheetLabel = NamedLabel("SheetLabel", "シート名", group);
    m_sheetCombo = FieldCombo("SheetCombo", group);
    grid->addWidget(m_pathLabel, 0, 0);
    grid->addWidget(m_pathEdit, 0, 1);
    grid->addWidget(m_pathRef, 0, 2);
    grid->addWidget(m_sheetLabel, 1, 0);
    grid->addWidget(m_sheetCombo, 1, 1, 1, 2);
    connect(m_pathRef, &QPushButton::clicked, this, &TPopupSetPutinForm::BrowseFile);
    // Sent on Enter and when the focus leaves, even with the text untouched, so PathEdited
    // compares before it acts.
    connect(m_pathEdit, &QLineEdit::editingFinished, this, &TPopupSetPutinForm::PathEdited);
    // Sent only for a choice by the user, not when the list is refilled by code.
    connect(m_sheetCombo, &QComboBox::activated, this, &TPopupSetPutinForm::TableChosen);
    return group;
}

QGroupBox* TPopupSetPutinForm::BuildOptionGroup()
{
    auto* group = new QGroupBox(QStringLiteral("オプション"), this);
    auto* grid = new QGridLayout(group);
    m_countLabel = NamedLabel("CountFieldLabel", "枚数を指定する項目", group);
    m_countCombo = FieldCombo("CountFieldCombo", group);
    grid->addWidget(m_countLabel, 0, 0);
    grid->addWidget(m_countCombo, 0, 1);
    m_imageFieldsLabel = NamedLabel("ImageFieldsLabel", "画像ファイル名を指定する項目", group);
    grid->addWidget(m_imageFieldsLabel, 1, 0, 1, 2);
    const char* captions[3] = {"項目１", "項目２", "項目３"};
    const char* names[3] = {"ImagePathCombo1", "ImagePathCombo2", "ImagePathCombo3"};
    for (int i = 0; i < 3; ++i) {
        m_imageLabels[static_cast<size_t>(i)] = new QLabel(QString::fromUtf8(captions[i]), group);
        m_imageCombos[static_cast<size_t>(i)] = FieldCombo(names[i], group);
        grid->addWidget(m_imageLabels[static_cast<size_t>(i)], 2 + i, 0);
        grid->addWidget(m_imageCombos[static_cast<size_t>(i)], 2 + i, 1);
        // The slot number travels with the signal, so one handler serves the three combo boxes.
        connect(m_imageCombos[static_cast<size_t>(i)], &QComboBox::activated, this,
                [this, i](int index) { ImageFieldChosen(i, index); });
    }
    grid->addWidget(new QLabel(QStringLiteral("画像ファイルがある場所（フォルダ）"), group), 5, 0, 1, 2);
    m_imageFolderEdit = new QLineEdit(group);
    m_imageFolderEdit->setObjectName(QStringLiteral("ImageBasePathEdit"));
    m_imageFolderRef = NamedButton("ImageBasePathRefBtn", "参照...", group);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_imageFolderEdit, 1);
    folderRow->addWidget(m_imageFolderRef);
    grid->addLayout(folderRow, 6, 0, 1, 2);
    connect(m_countCombo, &QComboBox::activated, this, &TPopupSetPutinForm::CountFieldChosen);
    connect(m_imageFolderEdit, &QLineEdit::editingFinished, this, &TPopupSetPutinForm::ImageFolderEdited);
    connect(m_imageFolderRef, &QPushButton::clicked, this, &TPopupSetPutinForm::BrowseImageFolder);
    return group;
}

QGroupBox* TPopupSetPutinForm::BuildImportGroup()
{
    auto* group = new QGroupBox(QStringLiteral("差込データのインポート"), this);
    auto* row = new QHBoxLayout(group);
    m_import = NamedButton("ImportBtn", "インポート", group);
    auto* texts = new QVBoxLayout;
    m_importTexts[0] = new QLabel(QStringLiteral("インポートすると、差込データの編集を"), group);
    m_importTexts[1] = new QLabel(QStringLiteral("自由に行うことができるようになります。"), group);
    texts->addWidget(m_importTexts[0]);
    texts->addWidget(m_importTexts[1]);
    row->addWidget(m_import);
    row->addLayout(texts, 1);
    connect(m_import, &QPushButton::clicked, this, &TPopupSetPutinForm::Import);
    return group;
}

// --- showing

TSheetObject* TPopupSetPutinForm::Sheet() const
{
    return m_control.GetCurrentSheet();
}

TPutinInfo* TPopupSetPutinForm::Binding() const
{
    // Null without a sheet, without the merge extension, or when the extension holds no binding;
    // callers have to test for it.
    TSheetObject* sheet = Sheet();
    auto* ext = sheet ? sheet->FindExtension<TSheetPutinExt>() : nullptr;
    return ext ? ext->PutinInfo() : nullptr;
}

QRadioButton* TPopupSetPutinForm::KindButton(int kind) const
{
    // A kind without a radio button gives null.
    for (size_t i = 0; i < 4; ++i)
        if (kKindOrder[i] == kind)
            return m_kinds[i];
    return nullptr;
}

void TPopupSetPutinForm::ShowBeside(const QWidget& pageControl)
{
    QWidget* host = parentWidget();
    // mapTo needs the page control to be a descendant of the host. A control at (10, 20), 200
    // wide, gives (210, 20), and the form goes to (207, 17).
    const QPoint topRight = host ? pageControl.mapTo(host, QPoint(pageControl.width(), 0)) : QPoint();
    ShowAt(topRight - QPoint(kDockOffset, kDockOffset));
}

void TPopupSetPutinForm::ShowAt(const QPoint& topLeft)
{
    // As wide as the form was drawn unless its captions need more at this font, and moved
    // up or left as far as it takes to lie inside the window: a part past its edge is cut.
    const QSize size(std::max(kFormWidth, minimumSizeHint().width()), sizeHint().height());
    QPoint at = topLeft;
    if (const QWidget* host = parentWidget()) {
        // In a host 800 wide a form of 340 asked for x 600 lands at 460. The outer max wins when
        // the host is narrower than the form, so the left edge stays in view.
        at.setX(std::max(0, std::min(at.x(), host->width() - size.width())));
        at.setY(std::max(0, std::min(at.y(), host->height() - size.height())));
    }
    setGeometry(QRect(at, size));
    // Taken on every showing, so changes made to the sheet while the form was hidden are picked
    // up.
    TakeWorkingCopy();
    show();
    raise();
}

void TPopupSetPutinForm::SetGrid(TDataGridManager* grid)
{
    // The former grid must no longer refresh this form. A null grid is allowed; RefreshGrid then
    // does nothing.
    if (m_grid)
        disconnect(m_grid, nullptr, this, nullptr);
    m_grid = grid;
    // Fields added, renamed or deleted in the grid show in the field lists at once.
    if (grid)
        connect(grid, &TDataGridManager::BindingReopened, this, [this] {
            // A hidden form needs no refresh, because ShowAt reads the binding again.
            if (isVisible())
                TakeWorkingCopy();
        });
}

void TPopupSetPutinForm::TakeWorkingCopy()
{
    m_copy = TMergeBindingCopy::Of(Binding());
    // The lists are filled before UpdateControls, which looks up its selections in them.
    if (Binding())
        RefreshFieldCombos();
    UpdateControls();
}

void TPopupSetPutinForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_control.ResetAppMessage();
}

void TPopupSetPutinForm::RefreshFieldCombos()
{
    const TPutinInfo* binding = Binding();
    for (QComboBox* combo : {m_countCombo, m_imageCombos[0], m_imageCombos[1], m_imageCombos[2]}) {
        // The selection is kept by name, since a field's position may have changed. A name that
        // has gone gives -1 and leaves the box blank until SelectField runs.
        const QString kept = combo->currentText();
        combo->clear();
        if (binding && binding->Database && binding->SQLSetting) {
            // "なし" is always entry 0 here; ChosenField and SelectField rely on that place.
            combo->addItem(NoField());
            for (const AnsiString& name : binding->SQLSetting->GetFieldList().GetNames())
                combo->addItem(SjisToDisplayText(name));
        }
        combo->setCurrentIndex(combo->findText(kept));
    }
    // The table selection is not kept here; UpdateBoundControls finds it again by key.
    m_sheetCombo->clear();
    if (binding && binding->Database)
        for (const AnsiString& table : binding->Database->TableNames)
            m_sheetCombo->addItem(ModelPathToDisplay(table), TableKeyData(table));
}

void TPopupSetPutinForm::SelectField(QComboBox& combo, const AnsiString& field)
{
    // A field that is not in the list shows as entry 0, "なし"; an empty list shows nothing.
    const int found = combo.findText(SjisToDisplayText(field));
    combo.setCurrentIndex(found >= 0 ? found : (combo.count() > 0 ? 0 : -1));
}

void TPopupSetPutinForm::UpdateControls()
{
    // Setting texts and selections below must not be taken for the user's changes.
    m_updating = true;
    for (size_t i = 0; i < 4; ++i)
        m_kinds[i]->setChecked(kKindOrder[i] == m_copy.Kind);
    if (const TPutinInfo* binding = Binding())
        UpdateBoundControls(*binding);
    else
        UpdateUnboundControls();
    // A data sheet is bound by a fixed inner path, so there is no file to type or browse for. This
    // comes after both branches because it applies with and without a binding.
    const bool dataSheet = m_copy.Kind == dkDataSheet;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pathEdit, m_pathLabel, m_pathRef})
        w->setEnabled(!dataSheet);
    // Only these two kinds offer a choice of table; for a text file the table is the file name
    // itself.
    const bool tables = m_copy.Kind == dkAccess || m_copy.Kind == dkExcel;
    m_sheetLabel->setVisible(tables);
    m_sheetCombo->setVisible(tables);
    m_sheetLabel->setEnabled(tables);
    m_sheetCombo->setEnabled(tables);
    m_updating = false;
}

void TPopupSetPutinForm::UpdateBoundControls(const TPutinInfo& binding)
{
    // A text source is kept as folder and file name: Path "/data" with Table "list.csv" shows as
    // one path, "/data/list.csv".
    if (m_copy.Kind == dkText)
        m_pathEdit->setText(ModelPathToDisplay(PathCombine(m_copy.Path, m_copy.Table)));
    else
        m_pathEdit->setText(m_copy.Kind == dkDataSheet ? QString() : ModelPathToDisplay(m_copy.Path));
    m_sheetLabel->setText(m_copy.Kind == dkAccess ? QStringLiteral("ﾃｰﾌﾞﾙ名") : QStringLiteral("シート名"));
    // Looked up by key, not by shown name; a key that is not listed leaves the box without a
    // selection.
    if (m_copy.Kind != dkText)
        m_sheetCombo->setCurrentIndex(m_sheetCombo->findData(TableKeyData(m_copy.Table)));
    SelectField(*m_countCombo, binding.QuantityField);
    m_imageFolderEdit->setText(ModelPathToDisplay(m_copy.ImageFolder));
    for (size_t i = 0; i < 3; ++i)
        SelectField(*m_imageCombos[i], m_copy.ImageLinkFields[i]);
    for (QWidget* w : std::initializer_list<QWidget*>{m_countLabel, m_countCombo, m_imageFieldsLabel, m_imageLabels[0],
                                                      m_imageLabels[1], m_imageLabels[2], m_imageCombos[0],
                                                      m_imageCombos[1], m_imageCombos[2], m_imageFolderEdit,
                                                      m_imageFolderRef})
        w->setEnabled(true);
    // After a new kind is chosen the old binding is still on the sheet but the copy's path is
    // empty, so import stays off until a file has been chosen.
    const bool importable = m_copy.Kind != dkDataSheet && binding.Database && !m_copy.Path.empty();
    for (QWidget* w : std::initializer_list<QWidget*>{m_import, m_importTexts[0], m_importTexts[1]})
        w->setEnabled(importable);
}

void TPopupSetPutinForm::UpdateUnboundControls()
{
    m_pathEdit->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{m_countLabel, m_countCombo, m_imageFieldsLabel, m_imageLabels[0],
                                                      m_imageLabels[1], m_imageLabels[2], m_imageCombos[0],
                                                      m_imageCombos[1], m_imageCombos[2], m_import, m_importTexts[0],
                                                      m_importTexts[1]})
        w->setEnabled(false);
    // The folder is not picked from the source's fields, so it can be entered while nothing is
    // bound.
    m_imageFolderEdit->setEnabled(true);
    m_imageFolderRef->setEnabled(true);
    m_sheetLabel->setText(QStringLiteral("シート名"));
    m_sheetCombo->clear();
}

// --- changes

void TPopupSetPutinForm::MarkModified()
{
    if (TSheetObject* sheet = Sheet())
        sheet->SetModified();
}

TApplyResult TPopupSetPutinForm::ApplyWorkingCopy()
{
    TSheetObject* sheet = Sheet();
    if (!sheet)
        return TApplyResult::Unchanged;
    // The question comes up only when a filled data sheet would be left. Any answer but Yes takes
    // the copy from the binding again, which drops the pending choice.
    if (LeavesFilledDataSheet(*sheet, m_copy) &&
        AskConfirmation(Sjis("新しく作ったデータの代わりに、選んだファイルを差し込みます。\r"
                             "作ったデータはデザインに残り、「新しくデータを作る」で再び差し込めます。\r"
                             "よろしいですか？"),
                        TMsgButtons::YesNo) != TMsgResult::Yes) {
        m_copy = TMergeBindingCopy::Of(Binding());
        return TApplyResult::Unchanged;
    }
    // Remembered first, because ApplyMergeBinding can change the copy it is given.
    const uint8_t chosenKind = m_copy.Kind;
    const TApplyResult result = ApplyMergeBinding(*sheet, m_copy);
    // A source that did not open leaves the old binding, but the kind stays the user's: the
    // next path is read as that kind.
    if (result == TApplyResult::Failed && m_copy.Kind != chosenKind) {
        m_copy.Kind = chosenKind;
        // What the copy now holds belongs to the old source and must not be read as the chosen
        // kind.
        m_copy.Path.clear();
        m_copy.Table.clear();
    }
    return result;
}

void TPopupSetPutinForm::ApplyAndRefresh()
{
    // The note of changed characters shows once, with the new table in the grid.
    const TTextChangeNotesHeld notes;
    // Whatever the binding holds is saved with the design.
    if (ApplyWorkingCopy() == TApplyResult::Applied) {
        // Applied is returned only when there was a sheet, so the pointer needs no test here.
        Sheet()->SetModified();
        if (Binding())
            RefreshFieldCombos();
    }
    // Runs after a refusal or failure too, so the controls show what the copy now holds instead of
    // what was tried.
    Changed();
}

void TPopupSetPutinForm::Changed()
{
    UpdateControls();
    RefreshGrid();
    if (!isVisible())
        m_control.UpdateMainWindow(0);
}

void TPopupSetPutinForm::RefreshGrid()
{
    if (!m_grid)
        return;
    const TPutinInfo* binding = Binding();
    // A binding alone is not enough: with a new kind chosen and no file yet, the copy's path and
    // table are empty and the grid is hidden, although the sheet still has its old source.
    if (binding && !m_copy.Path.empty() && !m_copy.Table.empty()) {
        m_grid->SetSheet(Sheet());
        m_grid->SetGridVisible(true);
    } else {
        m_grid->SetGridVisible(false);
    }
    m_grid->Refresh(true);
}

void TPopupSetPutinForm::KindChosen(int kind)
{
    // A click on the button already checked ends here, so the path is not cleared.
    if (m_updating || kind == m_copy.Kind || !Sheet())
        return;
    m_copy.Kind = static_cast<uint8_t>(kind);
    MarkModified();
    // The data sheet's path and table are known at once, so it is applied right away. The other
    // kinds wait for a file: their path is cleared and the sheet keeps its binding until then.
    if (kind == dkDataSheet) {
        m_copy.Path = TDataSheetDatabase::InnerPath();
        m_copy.Table = TDataSheetDatabase::InnerTable();
        ApplyAndRefresh();
        return;
    }
    m_copy.Path.clear();
    m_copy.Table.clear();
    Changed();
}

void TPopupSetPutinForm::BrowseFile()
{
    QString start;
    // The slash at the end makes the dialog open the folder itself instead of taking its name for
    // a file.
    if (m_copy.Path.empty())
        start = ModelPathToQString(GetMyDocumentsFolder()) + QLatin1Char('/');
    else if (m_copy.Kind == dkText)
        start = ModelPathToQString(PathCombine(m_copy.Path, m_copy.Table));
    else
        start = ModelPathToQString(m_copy.Path);
    QFileDialog dialog(this, QString(), start, PutinKindFileFilter(m_copy.Kind));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QString shownBefore = m_pathEdit->text();
    if (ExecuteModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    const TTextChangeNotesHeld notes;
    // For text, "/data/list.csv" splits into Path "/data" and Table "list.csv". Other kinds keep
    // the whole file as Path, and the table is cleared because the former name belonged to the
    // former file.
    if (m_copy.Kind == dkText) {
        m_copy.Path = PathToModel(chosen.absolutePath());
        m_copy.Table = PathToModel(chosen.fileName());
    } else {
        m_copy.Path = PathToModel(chosen.absoluteFilePath());
        m_copy.Table.clear();
    }
    ApplyWorkingCopy();
    if (Binding())
        RefreshFieldCombos();
    // Has to come before the comparison below, which reads the path box again to see whether the
    // source shown has changed. Comparing as QFileInfo makes two spellings of one file count as
    // equal.
    UpdateControls();
    if (QFileInfo(m_pathEdit->text()) != QFileInfo(shownBefore))
        MarkModified();
    Changed();
}

void TPopupSetPutinForm::PathEdited()
{
    // A data sheet's inner path is not shown in the box, so its empty text must not be stored as a
    // path.
    if (m_updating || m_copy.Kind == dkDataSheet)
        return;
    const AnsiString current = m_copy.Kind == dkText ? PathCombine(m_copy.Path, m_copy.Table) : m_copy.Path;
    // Compared as shown: a name Qt cannot spell shows with U+FFFD, and left so it stays the name it was.
    if (m_pathEdit->text() == ModelPathToDisplay(current))
        return;
    if (m_copy.Kind == dkText) {
        // Split as in BrowseFile. A bare "list.csv" gets the current directory as its folder,
        // since absolutePath completes it.
        const QFileInfo file(m_pathEdit->text());
        m_copy.Path = PathToModel(file.absolutePath());
        m_copy.Table = PathToModel(file.fileName());
    } else {
        m_copy.Path = PathToModel(m_pathEdit->text());
    }
    MarkModified();
    ApplyAndRefresh();
}

void TPopupSetPutinForm::TableChosen(int index)
{
    if (m_updating || index < 0)
        return;
    // The key comes from the entry's data; the shown text is only a display form.
    const AnsiString table = m_sheetCombo->itemData(index).toByteArray().toStdString();
    // Choosing the table already in use does not apply the source again.
    if (table == m_copy.Table)
        return;
    m_copy.Table = table;
    ApplyAndRefresh();
}

AnsiString TPopupSetPutinForm::ChosenField(const QComboBox& combo, int index) const
{
    // Entry 0 is "なし" and -1 means no entry; both give an empty field name. Index 2 gives the
    // second field.
    return index <= 0 ? AnsiString() : QStringToSjis(combo.itemText(index));
}

void TPopupSetPutinForm::SetChosenField(AnsiString& field, const QComboBox& combo, int index)
{
    const AnsiString chosen = ChosenField(combo, index);
    // field refers to a member of m_copy, so the assignment below is what ApplyAndRefresh then
    // puts on the sheet. An unchanged choice stops here.
    if (m_updating || chosen == field)
        return;
    field = chosen;
    ApplyAndRefresh();
}

void TPopupSetPutinForm::CountFieldChosen(int index)
{
    SetChosenField(m_copy.QuantityField, *m_countCombo, index);
}

void TPopupSetPutinForm::ImageFieldChosen(int slot, int index)
{
    SetChosenField(m_copy.ImageLinkFields[static_cast<size_t>(slot)], *m_imageCombos[static_cast<size_t>(slot)],
                   index);
}

void TPopupSetPutinForm::ImageFolderEdited()
{
    // Leaving the box untouched also sends editingFinished; comparing the shown form keeps that
    // from applying anything.
    if (m_updating || m_imageFolderEdit->text() == ModelPathToDisplay(m_copy.ImageFolder))
        return;
    m_copy.ImageFolder = PathToModel(m_imageFolderEdit->text());
    ApplyAndRefresh();
}

void TPopupSetPutinForm::BrowseImageFolder()
{
    TSelectFolderDialog dialog(this);
    dialog.Title = QStringLiteral("画像ファイルがある場所の指定");
    if (!dialog.Execute() || dialog.FolderPath == ModelPathToDisplay(m_copy.ImageFolder))
        return;
    m_imageFolderEdit->setText(dialog.FolderPath);
    // setText does not send editingFinished, so the handler is called directly. It still sees a
    // difference, because m_copy holds the old folder.
    ImageFolderEdited();
}

void TPopupSetPutinForm::Release()
{
    TSheetObject* sheet = Sheet();
    auto* ext = sheet ? sheet->FindExtension<TSheetPutinExt>() : nullptr;
    // The extension is tested first, so nothing is asked when there is nothing to release. Any
    // answer but Yes leaves the binding alone.
    if (!ext || AskConfirmation(Sjis("データ差込を解除します。\rよろしいですか？"), TMsgButtons::YesCancel) != TMsgResult::Yes)
        return;
    // Asked only when the sheet has merge objects. No keeps them, and the release goes on either
    // way.
    if (HasMergeObjects(*sheet) && MessageService().Show(Sjis("すべての差込オブジェクトを消去しますか？"),
                                                         TMsgIcon::Information, TMsgButtons::YesNo) == TMsgResult::Yes) {
        // The selection may hold objects that are about to be deleted, so it is emptied first.
        if (m_editor)
            m_editor->ClearSelection();
        DeleteMergeObjects(*sheet);
    }
    ext->SetPutinInfo(nullptr);
    MarkModified();
    // After the binding is gone, so the copy is taken from none and the controls switch to their
    // unbound state.
    TakeWorkingCopy();
    RefreshGrid();
    m_control.UpdateMainWindow(0);
}

void TPopupSetPutinForm::Import()
{
    TSheetObject* sheet = Sheet();
    TPutinInfo* binding = Binding();
    // When the import reports false, the working copy and the sheet's modified mark stay as they
    // were.
    if (!sheet || !binding || !ImportIntoDataSheet(*sheet, *binding))
        return;
    // The copy is pointed at the data sheet as KindChosen does for that kind, and applying it
    // makes the imported rows the sheet's source.
    m_copy.Kind = dkDataSheet;
    m_copy.Path = TDataSheetDatabase::InnerPath();
    m_copy.Table = TDataSheetDatabase::InnerTable();
    MarkModified();
    ApplyAndRefresh();
}
