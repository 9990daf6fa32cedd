/*
 * Runs the paper dialog from opening the catalogue to handing back a copy of the chosen paper.
 * Execute calls Setup, runs the dialog and ends with Finish, which saves pending changes and lets
 * go of the catalogue. RebuildView lists the papers the finder accepts; choosing a grid row leads
 * through SelectRow to UpdateControls, which refreshes the fields and preview. The current paper
 * is a borrowed pointer, into the catalogue or to the held copy of an unregistered design paper,
 * so it must be dropped before its owner goes. While m_updating is set, row changes are ignored.
 */
#include "paper/ui/PaperDlgControl.h"

#include "foundation/CanvasHelpers.h"
#include "foundation/Environ.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/ui/ExTabSheet.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyCheckBox.h"
#include "paper/EnvPaperExt.h"
#include "paper/PaperInfo.h"
#include "paper/PaperLocator.h"
#include "paper/PaperPreview.h"
#include "paper/ui/PaperFinder.h"
#include "paper/ui/PaperGridDelegate.h"
#include "paper/ui/PaperSaveNotice.h"
#include "paper/ui/PaperUiText.h"
#include "platform/Canvas.h"
#include "platform/MessageService.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int PaperDataPathIndex = 4;
constexpr int PreviewInset = 10;

// Null when there is no environment; callers test for it and do without the remembered paper.
TEnvPaperExt* PaperSettings()
{
    return AppEnviron ? AppEnviron->GetExtension<TEnvPaperExt>() : nullptr;
}

// A null paper gives false, which UpdateControls relies on when nothing is selected.
bool IsGrid(const TPaperType* paper)
{
    return dynamic_cast<const TFixedPaperType*>(paper) != nullptr;
}

} // namespace

// Unlike PaperSettings, this throws without an environment, because OpenCatalogue cannot go on
// without the folder.
AnsiString PaperDataFolder()
{
    if (!AppEnviron)
        throw EEnvironException(AnsiString("Program Error"));
    return AppEnviron->PathSettings().GetPath(PaperDataPathIndex);
}

// ---- the view -------------------------------------------------------------------------

int TViewPaperList::IndexOf(const TPaperType* paper) const
{
    // Compares addresses, so an equal copy of a paper is not found; -1 also means that the filter
    // left the paper out.
    for (size_t i = 0; i < m_papers.size(); ++i)
        if (m_papers[i] == paper)
            return static_cast<int>(i);
    return -1;
}

int TViewPaperList::IndexOfPaper(const AnsiString& group, const AnsiString& name) const
{
    for (size_t i = 0; i < m_papers.size(); ++i)
        if (m_papers[i]->Group == group && m_papers[i]->Name == name)
            return static_cast<int>(i);
    return -1;
}

// ---- set-up and closing ---------------------------------------------------------------

TPaperDlgControl::TPaperDlgControl(const TPaperDlgControls& controls, TPaperLayoutState& state,
                                   TPaperFinder& finder)
    : QObject(controls.Dialog), m_controls(controls), m_state(state), m_finder(finder)
{
    m_previewBox = new TPaintablePanel(m_controls.PreviewPanel);
    m_previewBox->setFrameShape(QFrame::NoFrame);
    auto* inset = new QVBoxLayout(m_controls.PreviewPanel);
    inset->setContentsMargins(PreviewInset, PreviewInset, PreviewInset, PreviewInset);
    inset->addWidget(m_previewBox);
    m_previewBox->OnPaint = [this](TPaintablePanel* box) { PaintPreview(box); };

    QTableWidget* grid = m_controls.Grid;
    grid->setColumnCount(1);
    grid->setHorizontalHeaderLabels({QStringLiteral("用紙品番")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate asks for the paper by row whenever it needs it. The range check matters because
    // the view can be emptied while the grid still has its rows, as Finish does.
    grid->setItemDelegate(new TPaperGridDelegate(
        [this](int row) { return row >= 0 && row < m_view.Count() ? m_view.Get(row) : nullptr; }, grid));
    Connect();
}

TPaperDlgControl::~TPaperDlgControl()
{
    m_file.reset();
}

void TPaperDlgControl::Connect()
{
    // Of the signal's arguments just the new row is taken; it is -1 when no cell is current.
    connect(m_controls.Grid, &QTableWidget::currentCellChanged, this,
            [this](int row) { Guarded([&] { SelectRow(row); }); });
    // The rotation is read at drawing time, so a repaint is enough to show the change.
    for (QAbstractButton* button : {m_controls.NoRotationButton, m_controls.RotationButton})
        connect(button, &QAbstractButton::toggled, this, [this] { m_previewBox->update(); });
    connect(m_controls.OkButton, &QPushButton::clicked, this, [this] { Guarded([&] { OkClicked(); }); });
    const std::pair<QPushButton*, void (TPaperDlgControl::*)()> commands[] = {
        {m_controls.NewButton, &TPaperDlgControl::NewCommand},
        {m_controls.EditButton, &TPaperDlgControl::EditCommand},
        {m_controls.DeleteButton, &TPaperDlgControl::DeleteCommand},
        {m_controls.OrderButton, &TPaperDlgControl::OrderCommand},
        {m_controls.RenameButton, &TPaperDlgControl::RenameCommand},
        {m_controls.ImportButton, &TPaperDlgControl::ImportPaperCatalogue},
        {m_controls.RefreshButton, &TPaperDlgControl::RefreshCatalogue},
    };
    // The member pointer is copied into the handler, since the table is local to Connect and gone
    // by the time of a click.
    for (const auto& [button, command] : commands)
        if (button)
            connect(button, &QPushButton::clicked, this,
                    [this, command = command] { Guarded([&] { (this->*command)(); }); });
    m_controls.SystemCheck->OnClick = [this](TMyCheckBox*) { Guarded([&] { SystemChanged(); }); };
    connect(m_controls.InfoTextEdit, &QPlainTextEdit::textChanged, this,
            [this] { Guarded([&] { InfoTextChanged(); }); });
    connect(m_controls.CategoryEdit, &QPlainTextEdit::textChanged, this,
            [this] { Guarded([&] { CategoryTableChanged(); }); });
    // The view is rebuilt first, because its count decides between turning to the list page and
    // telling the user that nothing was found.
    m_finder.OnSearch = [this] {
        Guarded([&] {
            RebuildView();
            if (m_view.Count() > 0)
                m_controls.Pages->SetActivePage(m_controls.ListPage);
            else
                ShowInformation(Sjis("この品番の用紙は見つかりませんでした。"));
        });
    };
}

// Wraps the handlers that may throw, since an exception must not travel through Qt's event loop.
// Exceptions not derived from Exception still pass.
void TPaperDlgControl::Guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

std::unique_ptr<TPaperType> TPaperDlgControl::Execute(const TPaperType* designPaper,
                                                      const TSheetLayout& designLayout,
                                                      std::optional<TCoordPoint> targetLabelSize,
                                                      TSheetLayout& layout)
{
    // Set before Setup, whose RebuildView already asks the finder which papers to accept.
    m_finder.Filter().TargetLabelSize = targetLabelSize;
    try {
        Setup(designPaper, designLayout);
    } catch (const Exception& e) {
        ShowError(e.Message());
        // Setup may have failed halfway; Finish copes with a missing or unopened file and releases
        // what was acquired.
        Finish();
        return nullptr;
    }
    if (targetLabelSize && m_view.Count() == 0)
        ShowInformation(Sjis("対象のラベルサイズを持つ用紙の登録が見つかりません。\r最新の用紙情報を取得してください。"));
    std::unique_ptr<TPaperType> chosen;
    // The layout is written just for an accepted dialog with a current paper; otherwise the
    // caller's layout stays untouched and the result is null.
    if (ExecuteModal(*m_controls.Dialog) == QDialog::Accepted && m_current) {
        layout.Rotated = IsRotated() ? 1 : 0;
        layout.PerLabelDesigns = m_state.DesignMode == TDesignMode::PerLabel ? 1 : 0;
        layout.DoubleSided = 0;
        layout.UsePutinNumbering = m_state.UsePutinNumbering ? 1 : 0;
        // Copied before Finish, which destroys the owner of the current paper. The caller owns the
        // copy.
        chosen = m_current->Clone();
        // The names are remembered so that SelectDefaultPaper can find this paper when the dialog
        // is next opened without a design.
        if (TEnvPaperExt* settings = PaperSettings()) {
            settings->DefaultPaperGroup = m_current->Group;
            settings->DefaultPaperName = m_current->Name;
        }
    }
    Finish();
    return chosen;
}

// The catalogue must be open before a paper is looked for. With a design paper, that paper and its
// layout are taken up; without one, the remembered paper is chosen, and an empty catalogue just
// gets an empty view.
void TPaperDlgControl::Setup(const TPaperType* designPaper, const TSheetLayout& designLayout)
{
    m_designPaper = designPaper;
    m_designLayout = designLayout;
    OpenCatalogue();
    // An empty catalogue has no last group, so the name stays empty instead of index -1 being
    // asked for.
    const int32_t groups = m_catalogue.GetCount();
    m_lastGroupName = groups > 0 ? m_catalogue.GetGroup(groups - 1).Name : AnsiString();
    if (designPaper) {
        LocateDesignPaper();
        (designLayout.Rotated ? m_controls.RotationButton : m_controls.NoRotationButton)->setChecked(true);
        m_state.DesignMode = designLayout.PerLabelDesigns ? TDesignMode::PerLabel : TDesignMode::SameDesign;
        m_state.UsePutinNumbering = designLayout.UsePutinNumbering != 0;
    } else if (m_catalogue.GetCount() == 0) {
        RebuildView();
    } else {
        SelectDefaultPaper();
    }
    UpdateControls();
    m_finder.SetCategoryTable(m_catalogue.CategoryTable);
    // Cleared last, so that filling the controls does not count as an edit and make Finish save.
    m_modified = false;
}

void TPaperDlgControl::OpenCatalogue()
{
    const AnsiString folder = PaperDataFolder();
    m_finder.SetPictureFolder(ModelPathToQString(folder));
    m_file = std::make_unique<TPaperCatalogueFile>(folder);
    // Declared outside the block so that the wait cursor ends before the message box waits for the
    // user.
    bool created = false;
    {
        TWaitCursorGuard wait;
        created = m_file->Open(m_catalogue);
    }
    if (created)
        ShowInformation(TPaperCatalogueFile::CreatedMessage());
}

// The order matters: borrowed pointers are dropped first, then changes are saved while the file is
// open and the catalogue still filled, and then both are released. The file is null when Setup
// failed before creating it. SaveCatalogue reports its own failure, so the clean-up goes on
// regardless.
void TPaperDlgControl::Finish()
{
    m_current = nullptr;
    m_view.Clear();
    m_unregistered.reset();
    if (m_file && m_file->IsOpen() && m_modified)
        SaveCatalogue();
    m_file.reset();
    m_catalogue.Clear();
    m_modified = false;
}

bool TPaperDlgControl::SaveCatalogue()
{
    // Painted at once rather than queued, because the save holds up the event loop.
    m_controls.Dialog->repaint();
    try {
        // Both guards live inside the try block, so they have ended before the handler shows an
        // error.
        TPaperSaveNoticeScope notice;
        TWaitCursorGuard wait;
        m_file->Save(m_catalogue);
    } catch (const Exception& e) {
        // The modified flag stays set after a failure, so Finish tries to save again.
        ShowError(e.Message());
        return false;
    }
    m_modified = false;
    return true;
}

// ---- finding and selecting papers -----------------------------------------------------

void TPaperDlgControl::LocateDesignPaper()
{
    // This chooses the first row; what follows replaces that choice.
    RebuildView();
    if (TPaperType* found = ::LocateDesignPaper(m_catalogue, *m_designPaper)) {
        SelectPaper(found);
        return;
    }
    // The design's paper is not in the catalogue, so a copy of it is held for as long as the
    // dialog runs.
    m_unregistered = m_designPaper->Clone();
    // Leaving the first row makes SelectRow set the current paper to null, so this must come
    // before the copy is made current. Setup's later UpdateControls then shows it.
    m_controls.Grid->setCurrentCell(-1, -1);
    m_current = m_unregistered.get();
}

void TPaperDlgControl::SelectDefaultPaper()
{
    // The first row is chosen here and stays chosen when there are no settings, the remembered
    // paper is gone or the filter hides it.
    RebuildView();
    const TEnvPaperExt* settings = PaperSettings();
    if (!settings)
        return;
    const TPaperGroup* group = m_catalogue.FindGroup(settings->DefaultPaperGroup);
    if (group && group->FindPaper(settings->DefaultPaperName)) {
        const int index = m_view.IndexOfPaper(settings->DefaultPaperGroup, settings->DefaultPaperName);
        if (index >= 0)
            m_controls.Grid->setCurrentCell(index, 0);
    }
}

void TPaperDlgControl::SelectPaper(const TPaperType* paper)
{
    // A paper the filter left out has no row, and the selection then stays as it is.
    const int index = m_view.IndexOf(paper);
    if (index >= 0)
        m_controls.Grid->setCurrentCell(index, 0);
}

// Collects the accepted papers in catalogue order and ends with the first one current, or none. It
// must run again after papers are added or removed, since the view holds pointers into the
// catalogue.
void TPaperDlgControl::RebuildView()
{
    QTableWidget* grid = m_controls.Grid;
    m_view.Clear();
    for (int32_t g = 0; g < m_catalogue.GetCount(); ++g) {
        const TPaperGroup& group = m_catalogue.GetGroup(g);
        for (int32_t p = 0; p < group.GetCount(); ++p)
            if (m_finder.Accepts(group.GetPaper(p)))
                m_view.Add(&group.GetPaper(p));
    }
    // The earlier value is put back afterwards instead of false, so a caller that had already set
    // the flag keeps it.
    const bool updating = m_updating;
    m_updating = true; // the rows are filled before any of them is chosen
    grid->setRowCount(m_view.Count());
    for (int row = 0; row < m_view.Count(); ++row)
        grid->setItem(row, 0, new QTableWidgetItem(ToUiText(m_view.Get(row)->Name)));
    m_updating = updating;
    grid->setVisible(m_view.Count() > 0);
    grid->setEnabled(m_view.Count() > 0);
    m_current = nullptr;
    if (m_view.Count() > 0) {
        // Qt reports no change when the current cell is set to where it already is. Leaving it
        // first makes row 0 count as new, so SelectRow runs and replaces the null just stored
        // above.
        grid->setCurrentCell(-1, -1);
        grid->setCurrentCell(0, 0);
    } else {
        // With no rows there is no cell change to trigger this, so the fields are emptied
        // directly.
        UpdateControls();
    }
}

void TPaperDlgControl::SelectRow(int row)
{
    if (m_updating)
        return;
    // Row -1, meaning no current cell, gives a null paper and thereby disabled controls.
    m_current = row >= 0 && row < m_view.Count() ? m_view.Get(row) : nullptr;
    UpdateControls();
}

bool TPaperDlgControl::IsRotated() const
{
    return m_controls.RotationButton->isChecked();
}

// ---- showing the current paper --------------------------------------------------------

void TPaperDlgControl::UpdateControls()
{
    const bool updating = m_updating;
    // Set while the fields are filled, because setPlainText raises textChanged just as typing
    // does.
    m_updating = true;
    // Pictures are fetched when a paper becomes current. An unregistered copy is left out, as it
    // does not come from the catalogue file.
    if (m_current && m_view.Count() > 0 && !IsUnregistered(m_current))
        m_file->LoadPaperImages(*m_current);
    const bool has = m_current != nullptr;
    // Deleting and renaming need a registered paper that is not a system paper; the edit button
    // asks just for a current one.
    const bool ownPaper = has && !IsUnregistered(m_current) && !m_current->System;
    for (QWidget* control : std::initializer_list<QWidget*>{m_controls.NoRotationButton, m_controls.RotationButton,
                                                            m_controls.OkButton, m_controls.SystemCheck,
                                                            m_controls.EditButton})
        control->setEnabled(has);
    m_controls.DeleteButton->setEnabled(ownPaper);
    m_controls.RenameButton->setEnabled(ownPaper);
    // The grid test comes first and is false for null, so the label count is not asked of a
    // missing paper.
    m_controls.NextButton->setEnabled(IsGrid(m_current) && m_current->GetLabelCount() != 1);
    UpdateDesignMode();
    m_controls.SystemCheck->SetChecked(has && m_current->System);
    m_controls.GroupEdit->setText(has ? ToUiText(m_current->Group) : QString());
    m_controls.InfoTextEdit->setPlainText(has ? ToUiText(m_current->InfoText) : QString());
    m_controls.CategoryEdit->setPlainText(ToUiText(m_catalogue.CategoryTable));
    m_updating = updating;
    m_previewBox->update();
    FillInfoBox();
}

// Derives the mode from the kind of paper. If the design used separate labels on a grid, choosing
// an equal grid keeps PerLabel, while a different grid falls back to SameDesign. Papers are
// compared by content, since the design's paper is not the catalogue's object. With no current
// paper the mode is left alone.
void TPaperDlgControl::UpdateDesignMode()
{
    if (IsGrid(m_current)) {
        const bool sameAsDesign = m_designPaper && m_designPaper->IsEqual(*m_current);
        m_state.DesignMode = sameAsDesign && m_designLayout.PerLabelDesigns ? TDesignMode::PerLabel
                                                                             : TDesignMode::SameDesign;
    } else if (dynamic_cast<const TFreePaperType*>(m_current)) {
        m_state.DesignMode = TDesignMode::PerLabel;
    } else if (m_current) {
        m_state.DesignMode = TDesignMode::SameDesign;
    }
}

void TPaperDlgControl::FillInfoBox()
{
    std::vector<TPaperInfoRow> rows;
    if (m_current)
        rows = PaperInfoRows(*m_current);
    // The caption and value pairs are fixed widgets that are reused: with three rows of
    // information, pairs 0 to 2 are filled and the rest hidden. No current paper hides them all.
    for (int i = 0; i < TPaperDlgControls::InfoRows; ++i) {
        const bool shown = i < static_cast<int>(rows.size());
        m_controls.InfoCaptions[i]->setVisible(shown);
        m_controls.InfoValues[i]->setVisible(shown);
        if (shown) {
            m_controls.InfoCaptions[i]->setText(ToUiText(rows[size_t(i)].Caption));
            m_controls.InfoValues[i]->setText(ToUiText(rows[size_t(i)].Value));
        }
    }
}

void TPaperDlgControl::PaintPreview(TPaintablePanel* box)
{
    // Runs on each repaint and reads the current state, so changes of paper or rotation need just
    // an update of the box.
    if (!m_current)
        return;
    TCanvas canvas(box);
    DrawSheetPreview(canvas, *m_current, TRect{0, 0, box->width(), box->height()}, IsRotated(),
                     m_state.BackSideMirror);
}

// ---- OK -------------------------------------------------------------------------------

void TPaperDlgControl::OkClicked()
{
    if (!m_current)
        return;
    // The choices go into the shared state before accept ends the modal loop, because Execute then
    // copies the mode and the numbering flag from there into the layout.
    const auto close = [this](TDesignMode mode, bool merge) {
        m_state.DesignMode = mode;
        m_state.LabelOrder = TLabelOrder::RowsFirst;
        m_state.UsePutinNumbering = merge;
        m_controls.Dialog->accept();
    };
    // Papers whose layout needs no question close the dialog at once: one-label papers, free
    // papers and grids with a single label. A grid of, say, 12 labels leaves the dialog open and
    // turns to the layout page, unless a copy of an unregistered design paper is held; then the
    // present mode is kept and the numbering flag is turned off.
    if (dynamic_cast<const TOnePaperType*>(m_current))
        close(TDesignMode::SameDesign, true);
    else if (dynamic_cast<const TFreePaperType*>(m_current))
        close(TDesignMode::PerLabel, true);
    else if (m_current->GetLabelCount() == 1)
        close(TDesignMode::SameDesign, true);
    else if (m_unregistered)
        close(m_state.DesignMode, false);
    else
        m_controls.Pages->SetActivePage(m_controls.LayoutPage);
}
