/*
 * Ties a sheet's merge binding to a grid with a row of buttons and a list of pictures. Refresh
 * fills the grid by the binding's kind: from the design's own data sheet, which can be edited, or
 * from another database, shown read-only. The manager keeps its current column and row one-based,
 * while the model's indexes are zero-based. The model's Copies are the working choice of records;
 * ApplySelection hands them to the binding, and ShowRecord moves the editor to a record's label.
 * Added, removed or altered records and fields of the data sheet also close and open the binding
 * again.
 */
#include "mergefields/ui/DataGridManager.h"


#include "app/MainControl.h"
#include "app/ui/ThumbnailGrid.h"
#include "document/CardObject.h"
#include "document/DrawObject.h"
#include "editor/CardEditorSite.h"
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/FlowLayout.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/QuantityCopies.h"
#include "mergedata/RMSheetObject.h"
#include "mergefields/DataGridModel.h"
#include "mergefields/DrawPutinIllust.h"
#include "mergefields/ui/DataGridColumnMenu.h"
#include "mergefields/ui/DataGridPictures.h"
#include "mergefields/ui/DataFileEditing.h"
#include "mergefields/ui/DataGridView.h"
#include "mergefields/ui/PutinObjectCommands.h"
#include "platform/MessageService.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"
#include "platform/TypedTextNote.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace {

enum TRecordSelectCommand { kAllOff = 0, kAllOn = 1, kSwap = 2 };
enum TRecordCommand { kInsertRecord = 5200, kDeleteRecord = 5201 };
// Two thumbnails side by side at the selector's start zoom.
constexpr int kImagePanelWidth = 220;

// Null when the binding has no setting or one of another class, as dynamic_cast of a null pointer
// gives null; TableOf then answers with an empty name.
const TEasySQL* EasySQL(const TPutinInfo& binding)
{
    return dynamic_cast<const TEasySQL*>(binding.SQLSetting.get());
}

AnsiString TableOf(const TPutinInfo& binding)
{
    const TEasySQL* easy = EasySQL(binding);
    return easy ? easy->TableName : AnsiString();
}

// The splitter's child that holds the panel.
QWidget* SplitterChild(QSplitter& splitter, QWidget* panel)
{
    // Climbs until the parent is the splitter: the panel itself when it is a direct child, null
    // when it is not below this splitter.
    QWidget* child = panel;
    while (child && child->parentWidget() != &splitter)
        child = child->parentWidget();
    return child;
}

AnsiString BaseNameOf(const AnsiString& path)
{
    return PathToModel(QFileInfo(ModelPathToQString(path)).completeBaseName());
}

} // namespace

TDataGridManager::TDataGridManager(TMainControl& control, I_CardEditorSite* editor, QWidget* parent)
    : m_control(control), m_editor(editor), m_model(std::make_unique<TDataGridModel>())
{
    OpenUrl = OpenUrlOnDesktop;
    // The panel is built first because the menus take it as parent and hang on its buttons. The
    // label follower is made last, so no label change reaches a grid that is half set up.
    BuildPanel(parent);
    BuildRecordSelectMenu();
    BuildColumnMenu();
    BuildRecordMenu();
    m_grid->SetGridModel(m_model.get());
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                // Valid indexes become one-based positions here. An invalid one is skipped, which
                // leaves the remembered position as it was.
                if (index.isValid())
                    CurrentChanged(index.column() + 1, index.row() + 1);
            });
    connect(&m_grid->RowHeader(), &TDataGridHeader::SectionPressed, this, &TDataGridManager::PressRecordHeader);
    connect(&m_grid->ColumnHeader(), &TDataGridHeader::SectionPressed, this,
            [this](int column, int, Qt::MouseButton button) { PressFieldHeader(column, button); });
    // The splitter is looked for once, so the panel's parent must already sit in it for dragging
    // the handle to be stored.
    if (QSplitter* splitter = PanelSplitter())
        connect(splitter, &QSplitter::splitterMoved, this, &TDataGridManager::StoreHeight);
    m_model->StoreCell = [this](int row, int column, const QString& text) { return StoreCell(row, column, text); };
    m_grid->TextTyped = [this](int row, int column, const QString& text) { CellTyped(row, column, text); };
    connect(m_grid, &TDataGridView::FocusEntered, this, [this] { FocusChanged(true); });
    connect(m_grid, &TDataGridView::FocusLeft, this, [this] { FocusChanged(false); });
    connect(m_grid, &TDataGridView::MouseReleased, this, &TDataGridManager::StoreColumnWidths);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_sheet)
            ReadAgainAfterViewStep(*m_sheet);
    });
    m_panel->hide();
    m_labelFollower = std::make_unique<TLabelFollower>(*this, m_control.EditingUnit());
}

// The grid hears of a label chosen elsewhere (a label picked in a sheet view).
class TDataGridManager::TLabelFollower : public TEditingUnitAdapter {
public:
    TLabelFollower(TDataGridManager& grid, TEditingUnit& unit) : m_grid(grid), m_unit(&unit) { unit.AddListener(this); }
    ~TLabelFollower() override
    {
        // The unit may go before the grid does. UnitDestroyed then clears the pointer, and neither
        // this nor ContextChanged touches the dead unit.
        if (m_unit)
            m_unit->RemoveListener(this);
    }
    // The unit holds this object's address as a listener; a copy would not be registered yet would
    // take part in unregistering.
    TLabelFollower(const TLabelFollower&) = delete;
    TLabelFollower& operator=(const TLabelFollower&) = delete;
    void UnitDestroyed() override { m_unit = nullptr; }
    void ContextChanged() override
    {
        if (m_unit)
            m_grid.FollowLabel(m_unit->GetDrawingContext().ItemNumber);
    }

private:
    TDataGridManager& m_grid;
    TEditingUnit* m_unit;
};

TDataGridManager::~TDataGridManager()
{
    // The follower calls into this object, so it is unregistered before anything else goes. The
    // view may outlive the model, a member, and is detached from it here.
    m_labelFollower.reset();
    m_grid->SetGridModel(nullptr);
}

void TDataGridManager::BuildPanel(QWidget* parent)
{
    m_panel = new QWidget(parent);
    m_panel->setObjectName(QStringLiteral("EditorBottomPutinPanel"));
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    column->addWidget(BuildButtonRow());
    auto* gridRow = new QHBoxLayout;
    m_grid = new TDataGridView(m_panel);
    gridRow->addWidget(m_grid, 1);
    m_imagePanel = new QWidget(m_panel);
    m_imagePanel->setObjectName(QStringLiteral("ImageSelectorPanel"));
    m_imagePanel->setFixedWidth(kImagePanelWidth);
    auto* images = new QVBoxLayout(m_imagePanel);
    images->setContentsMargins(0, 0, 0, 0);
    TThumbGridSpec spec;
    spec.Kind = TThumbGridKind::MergeImages;
    spec.Name = QStringLiteral("PutinImage");
    m_imageSelector = MakeThumbnailGrid(
        spec, [this](I_ThumbnailGrid& chosen) { LinkImage(chosen.GetSelectedFileName()); }, m_imagePanel);
    images->addWidget(m_imageSelector->Widget());
    m_imagePanel->hide();
    gridRow->addWidget(m_imagePanel);
    column->addLayout(gridRow, 1);
}

QWidget* TDataGridManager::BuildButtonRow()
{
    auto* row = new QWidget(m_panel);
    // Below a narrow face editor the buttons go on in a second row rather than being cut.
    auto* buttons = new TFlowLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_newObject = NamedButton("NewObjectButton", QString::fromUtf8("差込項目の作成"), row);
    m_setField = NamedButton("SetFieldButton", QString::fromUtf8("項目の変更"), row);
    m_insertAfter = NamedButton("InsertAfterButton", QString::fromUtf8("後に項目や文字を挿入"), row);
    m_insertBefore = NamedButton("InsertBeforeButton", QString::fromUtf8("前に項目や文字を挿入"), row);
    m_fieldSettings = NamedButton("FieldSettingsButton", QString::fromUtf8("項目の詳細設定"), row);
    m_recordSelect = NamedButton("RecordSelectButton", QString::fromUtf8("レコードの選択"), row);
    m_columnButton = NamedButton("ColumnButton", QString::fromUtf8("列の操作"), row);
    m_recordButton = NamedButton("RecordButton", QString::fromUtf8("レコードの操作"), row);
    m_moveUp = NamedButton("MoveUpButton", QString::fromUtf8("上移動"), row);
    m_moveDown = NamedButton("MoveDownButton", QString::fromUtf8("下移動"), row);
    m_link = new QCheckBox(QStringLiteral("データ連動"), row);
    m_link->setObjectName(QStringLiteral("LinkCheck"));
    m_sourceButton = new QToolButton(row);
    m_sourceButton->setObjectName(QStringLiteral("SourcePicture"));
    m_sourceButton->setToolTip(QStringLiteral("クリックすると、データの編集ができます。"));
    m_sourceButton->setAutoRaise(true);
    m_sourceCaption = new QLabel(row);
    m_sourceCaption->setObjectName(QStringLiteral("SourceCaption"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_newObject, m_setField, m_insertAfter, m_insertBefore,
                                                      m_fieldSettings, m_recordSelect, m_columnButton,
                                                      m_recordButton, m_moveUp, m_moveDown, m_link,
                                                      m_sourceButton, m_sourceCaption})
        buttons->addWidget(w);
    connect(m_moveUp, &QPushButton::clicked, this, [this] { MoveRecord(-1); });
    connect(m_moveDown, &QPushButton::clicked, this, [this] { MoveRecord(1); });
    connect(m_link, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    connect(m_sourceButton, &QToolButton::clicked, this, &TDataGridManager::OpenDataFile);
    connect(m_recordSelect, &QPushButton::clicked, this,
            [this] { m_recordSelectMenu->popup(m_recordSelect->mapToGlobal(QPoint(0, m_recordSelect->height()))); });
    return row;
}

void TDataGridManager::BuildRecordSelectMenu()
{
    m_recordSelectMenu = new QMenu(m_panel);
    m_recordSelectMenu->setObjectName(QStringLiteral("RecordSelectMenu"));
    AddRecordSelectEntries(*m_recordSelectMenu);
    // The tag is read now and captured, so AddRecordSelectEntries must have set each action's data
    // before this loop.
    for (QAction* action : m_recordSelectMenu->actions())
        connect(action, &QAction::triggered, this, [this, tag = action->data().toInt()] { SelectRecords(tag); });
}

QMenu* TDataGridManager::BuildCommandMenu(const char* name,
                                          std::initializer_list<std::pair<const char*, int>> entries,
                                          QPushButton* button, void (TDataGridManager::*run)(int))
{
    // Captions are copied into the actions and tags into the lambdas, so the entries need to live
    // no longer than this call. The member pointer lets menus with different commands share the
    // method.
    auto* menu = new QMenu(m_panel);
    menu->setObjectName(QString::fromLatin1(name));
    for (const auto& [caption, tag] : entries) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setData(tag);
        connect(action, &QAction::triggered, this, [this, run, tag = tag] { (this->*run)(tag); });
    }
    connect(button, &QPushButton::clicked, this,
            [menu, button] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return menu;
}

void TDataGridManager::BuildColumnMenu()
{
    m_columnMenu = new TDataGridColumnMenu(m_panel);
    connect(m_columnMenu, &TDataGridColumnMenu::CommandChosen, this, &TDataGridManager::RunColumnCommand);
    connect(m_columnButton, &QPushButton::clicked, this,
            [this] { m_columnMenu->popup(m_columnButton->mapToGlobal(QPoint(0, m_columnButton->height()))); });
}

void TDataGridManager::BuildRecordMenu()
{
    m_recordMenu = BuildCommandMenu("RecordMenu", {{"新規レコードの挿入", kInsertRecord}, {"レコードの削除", kDeleteRecord}},
                                    m_recordButton, &TDataGridManager::RunRecordCommand);
}

// --- state

TPutinInfo* TDataGridManager::Binding() const
{
    const auto* ext = m_sheet ? m_sheet->FindExtension<TSheetPutinExt>() : nullptr;
    return ext ? ext->PutinInfo() : nullptr;
}

TDataSheet* TDataGridManager::DataSheet() const
{
    // The cast holds because, of the calls to SetSource here, the one that passes true for the
    // sheet mode hands over a TDataSheetGridSource. Any new call with true has to do the same.
    return SheetMode() ? &static_cast<TDataSheetGridSource*>(m_model->Source())->Sheet() : nullptr;
}

bool TDataGridManager::SheetMode() const
{
    return m_model->SheetMode();
}

const std::vector<int32_t>& TDataGridManager::Copies() const
{
    return m_model->Copies;
}

bool TDataGridManager::GridVisible() const
{
    // isHidden looks at the panel's own flag. isVisible would also be false while the window
    // around it is not shown yet.
    return !m_panel->isHidden();
}

void TDataGridManager::SetSheet(TSheetObject* sheet)
{
    // The same pointer is no reason to refill the grid; a sheet whose contents changed needs
    // Refresh.
    if (sheet == m_sheet)
        return;
    m_sheet = sheet;
    Refresh(false);
}

void TDataGridManager::SetGridVisible(bool visible)
{
    if (visible == GridVisible())
        return;
    // Shown first: cancelling refreshes the main window, which asks for this visibility again.
    m_panel->setVisible(visible);
    // The splitter's handle goes with the holder, and the editor takes the whole height.
    if (QSplitter* splitter = PanelSplitter())
        SplitterChild(*splitter, m_panel)->setVisible(visible);
    // Done after the holder is shown, since ShowStoredHeight uses the splitter's sizes only when
    // both of its children are visible.
    if (visible && m_sheet)
        ShowStoredHeight();
    if (m_editor)
        m_editor->CancelOperation();
}

// --- refresh

void TDataGridManager::ClearGrid()
{
    // An open copies editor answers with a row of the source that is about to go, so it is closed
    // first.
    m_grid->CloseCopiesEditor();
    m_model->SetSource(nullptr, false, m_grid->font(), m_grid->viewport()->width());
    m_grid->hide();
}

void TDataGridManager::Refresh(bool reset)
{
    // RefreshGrid returns early on several paths. Keeping the signal out here makes sure it is
    // sent on each of them, also when the grid was emptied.
    RefreshGrid(reset);
    emit FieldsChanged();
}

void TDataGridManager::RefreshGrid(bool reset)
{
    if (!m_sheet) {
        ClearGrid();
        return;
    }
    TPutinInfo* binding = Binding();
    // Without a binding the whole panel is put away. A binding that has no fields or no database
    // yet only empties the grid and leaves the panel in place.
    if (!binding) {
        ClearGrid();
        SetGridVisible(false);
        m_imagePanel->hide();
        return;
    }
    if (!binding->SQLSetting || binding->SQLSetting->GetFieldList().Count() == 0 || !binding->Database) {
        ClearGrid();
        return;
    }
    ShowStoredHeight();
    if (binding->Database->Kind == dkDataSheet) {
        FillFromDataSheet(*binding);
    } else {
        // A file gone leaves the grid empty without a word; printing says so.
        if (binding->SourceExists())
            m_sheet->FindExtension<TSheetPutinExt>()->ReadAgainIfChanged();
        // The grid shows what the binding read: a binding not open (its read stopped or
        // refused) shows none, and the file is not read behind the user's back.
        if (binding->IsOpen())
            FillFromDatabase(*binding);
        else
            ClearGrid();
    }
    // Taken after a possible read again and after the fill, so that it names the read on screen;
    // ShowsEarlierRead compares against it.
    m_shownRead = binding->ReadNumber();
    if (m_model->Source())
        RestorePosition(reset);
    ShowSource(*binding);
    m_imageSelector->SetFolder(ModelPathToQString(binding->ImageFolder));
    ApplySelection();
    m_grid->viewport()->update();
    UpdateMainWindow();
}

bool TDataGridManager::ShowsEarlierRead() const
{
    // A data sheet is shown directly and so is never behind. For other kinds the read numbers are
    // compared: with 4 shown and 5 in the binding, the grid holds an earlier read.
    const TPutinInfo* binding = Binding();
    if (!binding || !binding->Database || binding->Database->Kind == dkDataSheet)
        return false;
    // A read again that failed closes the binding: the records shown are gone with it.
    return binding->IsOpen() ? binding->ReadNumber() != m_shownRead : m_model->Source() != nullptr;
}

int TDataGridManager::GridClientWidth() const
{
    // A grid never laid out has no width of its own yet; its first one is passed on.
    return m_grid->testAttribute(Qt::WA_Resized) ? m_grid->viewport()->width() : 0;
}

void TDataGridManager::FillFromDatabase(TPutinInfo& binding)
{
    ClearGrid();
    std::unique_ptr<TDatabaseGridSource> source;
    std::vector<int32_t> copies;
    try {
        // Source and copies are both read before the model gets either, so a failure in one leaves
        // the grid empty and hidden rather than filled without its copies.
        source = std::make_unique<TDatabaseGridSource>(*binding.SQLSetting, *binding.Database);
        copies = source->ReadCopies(binding.QuantityField);
    } catch (const Exception&) {
        return; // the binding tells its own errors
    }
    m_model->SetSource(std::move(source), false, m_grid->font(), GridClientWidth(), std::move(copies));
    m_grid->SetCellEditing(false);
    m_grid->ApplyColumnWidths(true);
    m_grid->show();
}

void TDataGridManager::FillFromDataSheet(TPutinInfo& binding)
{
    m_grid->CloseCopiesEditor();
    auto source = std::make_unique<TDataSheetGridSource>(GetSheetDataSheet(*m_sheet));
    std::vector<int32_t> copies = source->ReadCopies(binding.QuantityField);
    m_model->SetSource(std::move(source), true, m_grid->font(), GridClientWidth(), std::move(copies));
    m_grid->SetCellEditing(true);
    m_grid->ApplyColumnWidths(true);
    m_grid->show();
}

void TDataGridManager::RestorePosition(bool reset)
{
    TDataSheet* sheet = DataSheet();
    int column = reset ? 1 : m_currentColumn;
    int row = reset ? 1 : m_currentRow;
    // The data sheet carries its own last position, which wins over the manager's unless the grid
    // starts afresh.
    if (sheet && !reset) {
        column = sheet->GridCol;
        row = sheet->GridRow;
    }
    m_currentColumn = 0; // the position is taken anew
    m_currentRow = 0;
    // Zeros match no one-based position, so CurrentChanged cannot take this for a cell it already
    // knows and runs in full. The clamp handles a source that shrank: a remembered row 12 among 5
    // rows becomes 5, and an empty grid gives 1.
    SelectCell(std::clamp(column, 1, std::max(1, m_model->columnCount())),
               std::clamp(row, 1, std::max(1, m_model->rowCount())));
    if (reset) {
        m_grid->horizontalScrollBar()->setValue(0);
        m_grid->verticalScrollBar()->setValue(0);
    } else if (sheet) {
        // The stored corner is one-based. SaveAndReopen stores 0 when no row or column lies at the
        // viewport's edge (-1 + 1), and max turns that into the first one.
        m_grid->scrollTo(m_model->index(std::max(0, sheet->GridTopRow - 1), std::max(0, sheet->GridLeftCol - 1)),
                         QAbstractItemView::PositionAtTop);
    }
}

void TDataGridManager::ShowSource(const TPutinInfo& binding)
{
    const int kind = binding.Database->Kind;
    const AnsiString table = TableOf(binding);
    AnsiString caption;
    switch (kind) {
    case dkExcel:
        m_sourceButton->setIcon(SourcePicture(TDataSourcePicture::Spreadsheet));
        // "list.xlsx" with the table "Sheet1" is shown as "list ｼｰﾄ:Sheet1". Kinds without a case
        // here keep an empty caption and have their button hidden.
        caption = BaseNameOf(binding.Database->Path) + Sjis(" ｼｰﾄ:") + table;
        break;
    case dkAccess:
        m_sourceButton->setIcon(SourcePicture(TDataSourcePicture::Database));
        caption = BaseNameOf(binding.Database->Path) + Sjis(" ﾃｰﾌﾞﾙ:") + table;
        break;
    case dkText:
        m_sourceButton->setIcon(SourcePicture(TDataSourcePicture::Text));
        caption = table;
        break;
    default:
        break;
    }
    m_sourceButton->setVisible(kind == dkExcel || kind == dkAccess || kind == dkText);
    m_sourceCaption->setText(ModelPathToDisplay(caption));
}

// --- records and copies

void TDataGridManager::ApplySelection()
{
    TPutinInfo* binding = Binding();
    if (binding && binding->IsOpen()) {
        try {
            // The copies have to be in the binding before Reset, and SelectionApplied is told
            // after it. An exception skips what is left of the three, while the buttons are
            // updated in either case.
            binding->CopiesPerRecord = m_model->Copies;
            binding->Reset();
            if (SelectionApplied)
                SelectionApplied(*m_sheet);
        } catch (const Exception&) {
            // the labels stay as they were
        }
    }
    UpdateControls();
}

void TDataGridManager::ShowRecord(int record)
{
    const std::vector<int32_t>& copies = m_model->Copies;
    // A row beyond the copies, such as the spare one for a new record, has no label; the one shown
    // stays.
    if (record >= 0 && record < static_cast<int>(copies.size())) {
        TPutinInfo* binding = Binding();
        int32_t label = -1;
        if (binding && binding->IsOpen()) {
            label = binding->FirstLabelOfRecord(record);
        } else if (copies[static_cast<size_t>(record)] > 0) {
            // Without an open binding the first label is the sum of the copies before the record:
            // copies {2, 0, 3} put record 2 at label 2, while record 1, with no copies, gets -1.
            // The sum runs in 64 bits and is capped, so large counts cannot overflow the label.
            const int64_t before = std::accumulate(copies.begin(), copies.begin() + record, int64_t{0});
            label = static_cast<int32_t>(std::min<int64_t>(before, INT32_MAX));
        }
        m_control.SetDataIndex(label);
    }
    UpdateControls();
    UpdateMainWindow();
}

void TDataGridManager::SelectCell(int column, int row)
{
    if (!m_model->Source())
        return;
    {
        // The flag mutes the signal setCurrentIndex sends, and the call below does the work once,
        // even when the cell was current already and no signal would come. The former value is put
        // back rather than false, so an outer call that muted the signal stays in force.
        const bool selecting = std::exchange(m_selecting, true);
        m_grid->setCurrentIndex(m_model->index(row - 1, column - 1));
        m_selecting = selecting;
    }
    CurrentChanged(column, row);
}

void TDataGridManager::MarkCurrent(int column, int row)
{
    m_currentColumn = column;
    m_currentRow = row;
    m_grid->SetCurrent(row - 1, column - 1);
    // The position also goes into the data sheet, where RestorePosition finds it. The design is
    // not marked modified for it.
    if (TDataSheet* sheet = DataSheet()) {
        sheet->GridCol = column;
        sheet->GridRow = row;
    }
}

void TDataGridManager::FollowLabel(int32_t label)
{
    // A record step is a view's step: a changed file is read again before more is shown.
    if (m_sheet)
        ReadAgainAfterViewStep(*m_sheet);
    // Looked up only after the step above, which may have closed the binding or filled the grid
    // anew. Labels are followed just while the grid's sheet is the current one, because the label
    // number belongs to that sheet.
    TPutinInfo* binding = Binding();
    if (!m_model->Source() || !binding || !binding->IsOpen() || m_sheet != m_control.GetCurrentSheet())
        return;
    const int32_t record = binding->RecordOfLabel(label);
    // Leaving when the record is already current also keeps a label set by ShowRecord, should it
    // come back as a context change, from moving the cursor again.
    if (record < 0 || record + 1 == m_currentRow || record >= m_model->rowCount())
        return;
    {
        const bool selecting = std::exchange(m_selecting, true);
        m_grid->setCurrentIndex(m_model->index(record, m_currentColumn - 1));
        m_selecting = selecting;
    }
    // MarkCurrent is used instead of CurrentChanged, because ShowRecord would jump to the record's
    // first label: for a record on labels 4 to 6, picking 5 would end up at 4.
    MarkCurrent(m_currentColumn, record + 1);
    UpdateControls();
    SynchroniseImage();
}

void TDataGridManager::CurrentChanged(int column, int row)
{
    // The same cell still passes when a value was stored since the last call, so that the record
    // is shown again with it.
    if (m_selecting || (column == m_currentColumn && row == m_currentRow && !m_cellChanged))
        return;
    const bool rowChanged = row != m_currentRow;
    MarkCurrent(column, row);
    if (rowChanged || m_cellChanged) {
        m_cellChanged = false;
        ShowRecord(row - 1);
    } else {
        UpdateControls();
    }
    SynchroniseImage();
}

// --- linked images

int TDataGridManager::SourceColumnOf(const AnsiString& field) const
{
    // An empty name, a missing source and an unknown field all give -1; the first field wins if
    // two share the name.
    const TDataGridSource* source = m_model->Source();
    for (int f = 0; source && !field.empty() && f < source->FieldCount(); ++f)
        if (source->FieldName(f) == field)
            return f;
    return -1;
}

int TDataGridManager::ImageLinkColumn(const TPutinInfo& binding) const
{
    const TDataGridSource* source = m_model->Source();
    // The cursor's column wins when it is a link field; otherwise the first slot that is not empty
    // decides. With the slots {"", "photo", "logo"}, a cursor in "logo" gives that column and one
    // elsewhere gives the column of "photo", or -1 if the source has no such field.
    const int current = m_currentColumn - 1;
    if (source && current >= 0 && current < source->FieldCount()) {
        const AnsiString name = source->FieldName(current);
        if (std::find(binding.ImageLinkFields.begin(), binding.ImageLinkFields.end(), name) !=
            binding.ImageLinkFields.end())
            return current;
    }
    const auto first = std::find_if(binding.ImageLinkFields.begin(), binding.ImageLinkFields.end(),
                                    [](const AnsiString& slot) { return !slot.empty(); });
    return first == binding.ImageLinkFields.end() ? -1 : SourceColumnOf(*first);
}

void TDataGridManager::LinkImage(const QString& path)
{
    TPutinInfo* binding = Binding();
    TDataSheet* sheet = DataSheet();
    const int record = m_currentRow - 1;
    if (!binding || !sheet || path.isEmpty() || binding->ImageFolder.empty() || record < 0 ||
        record >= sheet->RecordCount())
        return;
    const int column = ImageLinkColumn(*binding);
    if (column < 0)
        return;
    // For the folder /a/img, /a/img/x/1.png becomes "x/1.png", while /a/other/1.png becomes
    // "../other/1.png" and is refused. A file on another Windows drive has no relative path and
    // stays absolute, hence the second test.
    const QString relative = QDir(ModelPathToQString(binding->ImageFolder)).relativeFilePath(path);
    // The grid links only pictures inside the image folder, so that its links move with it.
    if (relative.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(relative)) {
        ShowError(Sjis("画像ファイルがある場所（フォルダ）の中の画像を選んでください。"));
        return;
    }
    const AnsiString value = PathToModel(relative);
    // Left open, the editor could store its own text over the link afterwards.
    m_grid->CloseCellEditor();
    try {
        StoreValue(*sheet, record, column, value);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    // The flag asks the next CurrentChanged to show the record again; ShowRecord below does that
    // now.
    m_cellChanged = false;
    m_grid->update(m_model->index(record, column));
    ShowRecord(record);
    SynchroniseImage();
    UpdateMainWindow();
}

void TDataGridManager::SynchroniseImage()
{
    TPutinInfo* binding = Binding();
    TDataGridSource* source = m_model->Source();
    if (!binding || !source || !binding->HasImageLinkFields() || !m_link->isChecked())
        return;
    // Two steps that may use different columns: the face's pictures are selected by the cursor's
    // field, the file in the list by the link column, which falls back to the first link field
    // when the cursor is elsewhere.
    const int current = m_currentColumn - 1;
    if (current >= 0 && current < source->FieldCount())
        SelectBoundImages(source->FieldName(current));
    const int column = ImageLinkColumn(*binding);
    const int record = m_currentRow - 1;
    if (column < 0 || record < 0 || record >= source->RecordCount())
        return;
    const AnsiString file = LinkedImagePath(binding->ImageFolder, source->CellText(record, column));
    const QFileInfo info(ModelPathToQString(file));
    // A missing file leaves the list's selection where it was.
    if (!file.empty() && info.isFile())
        m_imageSelector->SelectFile(info.absoluteFilePath());
}

void TDataGridManager::SelectBoundImages(const AnsiString& field)
{
    TCardObject* face = m_editor ? m_editor->GetCard() : nullptr;
    if (!face)
        return;
    std::vector<TDrawObject*> bound;
    for (int i = 0; i < face->Objects.Count(); ++i) {
        auto* image = dynamic_cast<TDrawPutinIllust*>(face->Objects[i]);
        // Pictures computed by a macro have no single field and are left out. When no picture is
        // bound to the field, bound stays empty and the face ends up with nothing selected.
        if (image && !image->Putin().Macro && image->Putin().FieldName == field)
            bound.push_back(image);
    }
    const TDrawObjList& selection = m_editor->GetSelection();
    // Equal count and containment compare the two without regard to order. Without this test each
    // move of the cursor would drop and rebuild a selection that is already right.
    const bool same = selection.Count() == static_cast<int>(bound.size()) &&
                      std::all_of(bound.begin(), bound.end(), [&](TDrawObject* o) { return selection.Contains(o); });
    if (same)
        return;
    m_editor->ClearSelection();
    for (TDrawObject* image : bound)
        m_editor->AddSelection(image);
}

// --- the panel's height

QSplitter* TDataGridManager::PanelSplitter() const
{
    // The nearest splitter above the panel, or null when the panel sits in none.
    for (QWidget* w = m_panel->parentWidget(); w; w = w->parentWidget())
        if (auto* splitter = qobject_cast<QSplitter*>(w))
            return splitter;
    return nullptr;
}

void TDataGridManager::ShowStoredHeight()
{
    QSplitter* splitter = PanelSplitter();
    // Only a splitter with exactly two children is handled, since the rest of the method gives the
    // editor whatever the panel leaves.
    const int index = splitter ? splitter->indexOf(SplitterChild(*splitter, m_panel)) : -1;
    if (index < 0 || splitter->count() != 2)
        return;
    const QList<int> shown = splitter->sizes();
    int total = shown[0] + shown[1];
    if (total <= 0 || !splitter->widget(1 - index)->isVisible() || !splitter->widget(index)->isVisible())
        total = splitter->height() - splitter->handleWidth(); // the space the two will share
    // What the holder adds around the panel, once it was laid out.
    const int frame = m_panel->isVisible() ? std::max(0, splitter->widget(index)->height() - m_panel->height()) : 0;
    // With a total of 600, a stored height of 200 and a frame of 10, the panel's side gets 210 and
    // the editor 390. The clamp leaves each side at least one pixel when the stored value does not
    // fit.
    const int height = std::clamp(m_sheet->TrailerValue + frame, 1, std::max(1, total - 1));
    QList<int> sizes{total - height, height};
    if (index == 0)
        std::swap(sizes[0], sizes[1]);
    splitter->setSizes(sizes);
}

void TDataGridManager::StoreHeight()
{
    // An unchanged height ends here, so the design is not marked modified for it.
    if (!m_sheet || !GridVisible() || m_sheet->TrailerValue == m_panel->height())
        return;
    // The panel's own height is stored, without the holder's frame; ShowStoredHeight adds the
    // frame again, so the value does not grow with each round.
    m_sheet->TrailerValue = m_panel->height();
    m_sheet->SetModified();
    UpdateMainWindow();
}

void TDataGridManager::PressRecordHeader(int row, int x, Qt::MouseButton button)
{
    // The pressed row is made current first, because RunRecordCommand works on the current row.
    // This also updates the record button, which is off on the spare row and so keeps the menu
    // from opening there.
    SelectCell(std::max(1, m_currentColumn), row + 1);
    if (button == Qt::RightButton && SheetMode() && m_recordButton->isEnabled())
        m_recordMenu->popup(QCursor::pos());
    if (button != Qt::LeftButton || row == m_model->NewRecordRow() || row >= static_cast<int>(Copies().size()))
        return;
    int32_t& copies = m_model->Copies[static_cast<size_t>(row)];
    switch (Column0ZoneAt(x)) {
    case TColumn0Zone::Number:
        break;
    case TColumn0Zone::Toggle:
        // The toggle does not remember a count: 5 becomes 0 and then 1.
        copies = copies == 0 ? 1 : 0;
        CopiesChanged(row);
        break;
    case TColumn0Zone::Copies:
        // The value arrives later, when the model may hold other copies. The callback therefore
        // goes by row number and tests it again instead of keeping the reference.
        m_grid->EditCopies(row, copies, [this](int edited, int value) {
            if (edited < static_cast<int>(m_model->Copies.size())) {
                m_model->Copies[static_cast<size_t>(edited)] = value;
                CopiesChanged(edited);
            }
        });
        break;
    }
}

void TDataGridManager::PressFieldHeader(int column, Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    // RunColumnCommand works on the current column, so the pressed one is selected before the menu
    // opens.
    SelectCell(column + 1, std::max(1, m_currentRow));
    if (SheetMode() && m_columnButton->isEnabled())
        m_columnMenu->popup(QCursor::pos());
}

int TDataGridManager::QuantityFieldInSheet() const
{
    const TPutinInfo* binding = Binding();
    // With a database source there is no data sheet and the result is -1: copies changed in the
    // grid then stay in the model and are not written to a field.
    const TDataSheet* sheet = DataSheet();
    if (!binding || !sheet || binding->QuantityField.empty())
        return -1;
    return sheet->IndexOfFieldName(binding->QuantityField);
}

void TDataGridManager::CopiesChanged(int row)
{
    const int field = QuantityFieldInSheet();
    if (field >= 0) {
        // FillFromDataSheet reads the copies from this field, so a count kept only in the model
        // would be lost at the next refresh.
        DataSheet()->GetRecord(row).SetValue(field, std::to_string(m_model->Copies[static_cast<size_t>(row)]));
        MarkModified();
    }
    m_grid->RowHeader().viewport()->update();
    m_grid->viewport()->update();
    ApplySelection();
    ShowRecord(row);
}

void TDataGridManager::SelectRecords(int command)
{
    // kSwap turns the copies {0, 1, 4} into {1, 0, 0}, and kAllOn sets 1 even where a higher count
    // stood.
    for (int32_t& copies : m_model->Copies)
        copies = command == kAllOff ? 0 : command == kAllOn ? 1 : (copies == 0 ? 1 : 0);
    const int field = QuantityFieldInSheet();
    for (int row = 0; field >= 0 && row < static_cast<int>(Copies().size()); ++row)
        DataSheet()->GetRecord(row).SetValue(field, std::to_string(Copies()[static_cast<size_t>(row)]));
    ApplySelection();
    MarkModified();
    m_grid->RowHeader().viewport()->update();
    ShowRecord(m_currentRow - 1);
}

void TDataGridManager::MarkModified()
{
    if (m_sheet)
        m_sheet->SetModified();
    if (TDataSheet* sheet = DataSheet())
        sheet->Modified = 1;
}

void TDataGridManager::MoveRecord(int step)
{
    // The clamp keeps the step within the rows; an empty grid stays at row 1.
    SelectCell(std::max(1, m_currentColumn), std::clamp(m_currentRow + step, 1, std::max(1, m_model->rowCount())));
    UpdateControls();
}

// --- data-sheet editing

void TDataGridManager::CellTyped(int row, int column, const QString& text)
{
    if (!SheetMode() || text.trimmed().isEmpty())
        return;
    try {
        // The first text other than blanks in the spare row or column turns it into a real record
        // or field. Both tests run, so typing in the corner cell adds one of each.
        if (row == m_model->NewRecordRow())
            AppendRecord();
        if (column == m_model->NewFieldColumn())
            AppendField(column + 1);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TDataGridManager::StoreColumnWidths()
{
    // The widths are stored when the mouse is released, and only a width that the model reports as
    // changed marks the design modified.
    if (SheetMode() && m_model->StoreSheetWidths([this](int column) { return m_grid->columnWidth(column); }))
        MarkModified();
}

void TDataGridManager::AppendField(int gridColumn)
{
    TDataSheet* sheet = DataSheet();
    auto def = std::make_unique<TDataSheetFieldDef>();
    // CellTyped passes the one-based column, so typing in the column of index 3 first tries "項目4".
    def->Name = FreeDataSheetFieldName(*sheet, gridColumn);
    if (def->Name.empty())
        return;
    // The sheet grows inside the callback, which leaves the moment of the change to the model. def
    // is captured by reference, so the callback must run before this method returns.
    m_model->AppendFieldColumn([sheet, &def] { sheet->AddField(std::move(def)); });
    MarkModified();
    SaveAndReopen();
    // No Refresh runs here, so the signal is sent by hand. AppendRecord needs none, as the fields
    // stay the same.
    emit FieldsChanged();
}

void TDataGridManager::AppendRecord()
{
    TDataSheet* sheet = DataSheet();
    m_model->AppendRecordRow([sheet] { sheet->AppendNewRecord(); });
    MarkModified();
    SaveAndReopen();
}

bool TDataGridManager::StoreCell(int row, int column, const QString& text)
{
    TDataSheet* sheet = DataSheet();
    // The spare row and column have no cell to store into; true means that nothing failed.
    if (!sheet || row >= sheet->RecordCount() || column >= sheet->FieldDefs().Count())
        return true;
    try {
        // One cell is one edit: what it could not keep is told as it is stored.
        TTypedTextNote note;
        const QString field = SjisToDisplayText(sheet->FieldDefs().GetFieldDef(column).Name);
        StoreValue(*sheet, row, column, note.Take(field, text));
        note.Announce();
        return true;
    } catch (const Exception& e) {
        ShowError(e.Message()); // the cell shows the stored value again
        return false;
    }
}

void TDataGridManager::StoreValue(TDataSheet& sheet, int row, int column, const AnsiString& value)
{
    TDataSheetRecord& record = sheet.GetRecord(row);
    // Storing the same value again changes neither the record's time nor the modified marks.
    if (value == record.GetValue(column))
        return;
    record.SetValue(column, value);
    record.UpdatedAt = Now();
    // Called once the value and the time are in place, so the automatic fields are worked out from
    // the finished record.
    sheet.UpdateAutoFields(record);
    if (column == QuantityFieldInSheet()) {
        // Text that yields no count makes 0 copies, which takes the record out of the selection.
        m_model->Copies[static_cast<size_t>(row)] = CopiesOfText(value).value_or(0);
        ApplySelection();
        m_grid->RowHeader().viewport()->update();
    }
    // One double-byte character is enough to set the field's input mode. ASCII and half-width
    // katakana are single bytes in Shift-JIS and leave it alone, and later values do not set it
    // back.
    if (std::any_of(value.begin(), value.end(), [](char c) { return IsSjisLeadByte(static_cast<unsigned char>(c)); }))
        sheet.FieldDefs().GetFieldDef(column).InputMode = 1;
    MarkModified();
    // Makes the next CurrentChanged show the record again even if the cursor has not left the
    // cell.
    m_cellChanged = true;
    m_grid->viewport()->update();
}

void TDataGridManager::SaveAndReopen()
{
    TPutinInfo* binding = Binding();
    // The cursor and the scroll corner are stored before the binding is touched, for the
    // RestorePosition of a refresh that follows.
    if (TDataSheet* sheet = DataSheet()) {
        sheet->GridCol = m_currentColumn;
        sheet->GridRow = m_currentRow;
        sheet->GridLeftCol = m_grid->columnAt(0) + 1;
        sheet->GridTopRow = m_grid->rowAt(0) + 1;
    }
    if (!binding)
        return;
    try {
        binding->Close();
        // Open reports failure in two ways, by a returned text and by an exception, and both are
        // shown. The field list is rebuilt only from a dataset that did open.
        const AnsiString error = binding->Open();
        if (!error.empty())
            ShowError(error);
        else if (binding->SQLSetting && binding->DataSet())
            binding->SQLSetting->RebuildFieldList(*binding->DataSet());
    } catch (const Exception& e) {
        // The exception may have come between Close and Open. One more try is made to get the
        // binding open, its own failure is dropped, and the user sees the first error.
        try {
            if (!binding->IsOpen())
                binding->Open();
        } catch (const Exception&) {
        }
        ShowError(e.Message());
    }
    emit BindingReopened();
}

void TDataGridManager::RunColumnCommand(int tag)
{
    TDataSheet* sheet = DataSheet();
    const int field = m_currentColumn - 1;
    // The spare column lies past the field count, so no command runs on it.
    if (!sheet || field < 0 || field >= sheet->FieldDefs().Count())
        return;
    // Commands may move or remove the column under an open editor, so it is closed before they
    // run.
    m_grid->CloseCellEditor();
    try {
        if (!RunDataSheetColumnCommand(tag, *sheet, field, m_panel))
            return;
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    SheetChanged();
}

void TDataGridManager::RunRecordCommand(int tag)
{
    TDataSheet* sheet = DataSheet();
    const int record = m_currentRow - 1;
    if (!sheet || record < 0 || record >= sheet->RecordCount())
        return;
    m_grid->CloseCellEditor();
    try {
        // The new record takes the index of the current one. Answering the question with Cancel
        // falls through to the return, and the binding is not opened again.
        if (tag == kInsertRecord)
            sheet->InsertRecord(record, sheet->CreateRecord());
        else if (tag == kDeleteRecord && Confirmed("このレコードを削除します\rよろしいですか？"))
            sheet->DeleteRecord(record);
        else
            return;
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    SheetChanged();
}

void TDataGridManager::SheetChanged()
{
    MarkModified();
    // The binding must be open on the changed sheet before the refresh, which shows records only
    // from what it finds then.
    SaveAndReopen();
    Refresh(false);
}

// --- controls

void TDataGridManager::UpdateControls()
{
    const bool active = m_control.GetEditorState() == TEditorState::OneFace && GridVisible();
    bool one = false;
    // The buttons that work on an existing merge object need exactly one selected object, and it
    // must have this property.
    if (m_editor && m_editor->GetSelection().Count() == 1)
        one = GetPropertyByClassName(*m_editor->GetSelection()[0], AnsiString("TPutinProperty")) != nullptr;
    for (QPushButton* button : {m_setField, m_insertAfter, m_insertBefore})
        button->setEnabled(active && one);
    m_fieldSettings->setEnabled(active && one && PutinFieldSettingsAvailable());
    m_newObject->setEnabled(active);
    m_recordSelect->setEnabled(active);
    // The column and record commands need an existing field or record, so they are off on the
    // spare column and row, and altogether for a database source.
    m_columnButton->setEnabled(SheetMode() && m_currentColumn - 1 != m_model->NewFieldColumn());
    m_recordButton->setEnabled(SheetMode() && m_currentRow - 1 != m_model->NewRecordRow());
    m_moveUp->setEnabled(CanMoveRecord(-1));
    m_moveDown->setEnabled(CanMoveRecord(1));
    m_link->setEnabled(active);
    const TPutinInfo* binding = Binding();
    m_imagePanel->setVisible(active && binding && binding->HasImageLinkFields());
}

bool TDataGridManager::CanMoveRecord(int step) const
{
    if (m_control.GetEditorState() != TEditorState::OneFace || !GridVisible())
        return false;
    // Only the sign of the step counts: up needs a row above the current one, down a row below it.
    return step < 0 ? m_currentRow > 1 : m_currentRow < m_model->rowCount();
}

void TDataGridManager::FocusChanged(bool entered)
{
    // A disabled QAction does not take its shortcut, so while the grid has the focus the clipboard
    // keys reach it instead of the editor's commands.
    for (QAction* action : m_clipboardActions)
        action->setEnabled(!entered);
    m_grid->RowHeader().viewport()->update();
    m_grid->ColumnHeader().viewport()->update();
    UpdateControls();
}

void TDataGridManager::UpdateMainWindow()
{
    m_control.UpdateMainWindow(0);
}

// --- the data file in its application

void TDataGridManager::OpenDataFile()
{
    TPutinInfo* binding = Binding();
    if (!binding || !binding->Database)
        return;
    try {
        // The binding's dataset and then the grid's are released before the other application gets
        // the file. The box below names that application, and the file would otherwise still be
        // open here.
        binding->Close();
    } catch (const Exception&) {
    }
    ClearGrid(); // the grid's own dataset goes too
    const int kind = binding->Database->Kind;
    // The box can be left (Escape, キャンセル): then the file stays closed and the binding comes back.
    if ((kind == dkExcel || kind == dkAccess || kind == dkText) &&
        MessageService().Show(Sjis("差込ファイルを開きます。差し込みファイルを開いたEXCELなどのアプリケーションが終了するまで、") +
                                  AppTitle + Sjis("は操作することができません。"),
                              TMsgIcon::Information, TMsgButtons::OkCancel) == TMsgResult::Ok)
        EditDataFile(OpenableDataFile(kind, binding->Database->Path, TableOf(*binding)), OpenUrl);
    // Reached on each path from here, also when the box was cancelled or the file did not open, so
    // the binding closed above is opened again.
    ReopenBinding();
}

void TDataGridManager::ReopenBinding()
{
    TPutinInfo* binding = Binding();
    try {
        // A failure is not shown here. The binding then stays closed, and Refresh leaves the grid
        // empty.
        if (binding->Open().empty())
            binding->Reset();
    } catch (const Exception&) {
    }
    Refresh(false);
    ApplySelection();
    // The file may have been edited meanwhile, so the row starts over at the first record while
    // the column is kept. ShowRecord is called as well, because SelectCell does nothing for an
    // unchanged cell.
    SelectCell(std::max(1, m_currentColumn), 1);
    ShowRecord(0);
}
