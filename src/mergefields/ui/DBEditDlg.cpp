/*
 * Shows one opened dataset in a read-only grid inside a modal dialog. Both free functions at the
 * end move the dataset into the dialog, whose model reads it through a grid source. The grid's
 * current index is the one place the position is kept: the navigator's clicks move it, and a
 * change of row comes back as a signal that works out anew which buttons are enabled. EditTable
 * differs from PreviewDataset in opening the table itself and in showing the error when that
 * fails.
 */
#include "mergefields/ui/DBEditDlg.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyNavigator.h"
#include "mergedata/SQLSetting.h"
#include "mergefields/DataGridModel.h"
#include "platform/MessageService.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

TButtonSet MoveButtons(bool first, bool prior, bool next, bool last)
{
    TButtonSet set;
    set.set(static_cast<size_t>(TNavigateBtn::nbFirst), first);
    set.set(static_cast<size_t>(TNavigateBtn::nbPrior), prior);
    set.set(static_cast<size_t>(TNavigateBtn::nbNext), next);
    set.set(static_cast<size_t>(TNavigateBtn::nbLast), last);
    return set;
}

} // namespace

TDBEditDlg::TDBEditDlg(TOpenDatasetRef dataset, const QString& caption, QWidget* parent)
    : QDialog(parent), m_model(std::make_unique<TDataGridModel>()), m_grid(new QTableView(this)),
      m_navigator(new TMyNavigator(this)), m_close(new QPushButton(QStringLiteral("閉じる"), this))
{
    setObjectName(QStringLiteral("DBEditDlg"));
    setWindowTitle(caption);
    SetStandardFormFont(this);
    resize(560, 360);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_navigator->setObjectName(QStringLiteral("DBNavigator"));
    m_navigator->SetVisibleButtons(MoveButtons(true, true, true, true));
    int width = 4 * 25;
    int height = 25;
    m_navigator->CalcMinSize(width, height);
    m_navigator->setFixedSize(width, height);
    m_navigator->OnClick = [this](TMyNavigator*, TNavigateBtn button) { Navigate(button); };
    m_close->setObjectName(QStringLiteral("CloseBtn"));
    // Push buttons in a QDialog are auto-default; with that left on, Enter pressed in the grid
    // could press this button and close the dialog.
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_navigator);
    bar->addStretch();
    bar->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);

    m_model->SetSource(std::make_unique<TDatabaseGridSource>(std::move(dataset)), false, m_grid->font(),
                       m_grid->viewport()->width());
    // setModel gives the view a new selection model, so the connection to currentRowChanged has to
    // come after it.
    m_grid->setModel(m_model.get());
    connect(m_model.get(), &TDataGridModel::ColumnWidthsGrown, this, &TDBEditDlg::ApplyColumnWidths);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TDBEditDlg::UpdateNavigator);
    // SetSource ran before ColumnWidthsGrown was connected, so the first widths are fetched by
    // hand.
    ApplyColumnWidths();
    GoToRecord(0);
    // Without records GoToRecord returns early and no row change is signalled; this call still
    // switches the buttons off.
    UpdateNavigator();
}

TDBEditDlg::~TDBEditDlg()
{
    // The model is a member and is destroyed before the base class deletes the child widgets, so
    // the grid lets go of it first.
    m_grid->setModel(nullptr);
}

int TDBEditDlg::CurrentRecord() const
{
    if (m_model->RecordCount() == 0)
        return -1;
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
}

void TDBEditDlg::Navigate(TNavigateBtn button)
{
    const int current = CurrentRecord();
    switch (button) {
    case TNavigateBtn::nbFirst:
        return GoToRecord(0);
    case TNavigateBtn::nbPrior:
        return GoToRecord(current - 1);
    case TNavigateBtn::nbNext:
        return GoToRecord(current + 1);
    case TNavigateBtn::nbLast:
        return GoToRecord(m_model->RecordCount() - 1);
    default:
        return;
    }
}

void TDBEditDlg::GoToRecord(int record)
{
    // Navigate relies on this check and passes current - 1 or current + 1 as they come. With no
    // records current is -1, nbNext asks for record 0, and 0 >= 0 ends it here.
    if (record < 0 || record >= m_model->RecordCount())
        return;
    const int column = std::max(0, m_grid->currentIndex().column());
    m_grid->setCurrentIndex(m_model->index(record, column));
    m_grid->scrollTo(m_grid->currentIndex());
}

void TDBEditDlg::UpdateNavigator()
{
    const int current = CurrentRecord();
    // Without records (-1) both flags are true and all four buttons go off; a single record is
    // first and last at once, since 0 >= 1 - 1.
    const bool atFirst = current <= 0;
    const bool atLast = current < 0 || current >= m_model->RecordCount() - 1;
    m_navigator->SetEnabledButtons(MoveButtons(!atFirst, !atFirst, !atLast, !atLast));
}

void TDBEditDlg::ApplyColumnWidths()
{
    // Columns are only ever widened, so one the user has drawn wider keeps its width when the
    // model's widths grow.
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_grid->horizontalHeader()->sectionSize(c) < m_model->ColumnWidth(c))
            m_grid->horizontalHeader()->resizeSection(c, m_model->ColumnWidth(c));
}

void EditTable(TPutinDatabase& database, const AnsiString& table, QWidget* parent)
{
    TOpenDatasetRef dataset;
    try {
        dataset = OpenTable(database, table);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    TDBEditDlg dialog(std::move(dataset), QStringLiteral("テーブル編集"), parent);
    ExecuteModal(dialog);
}

void PreviewDataset(TOpenDatasetRef dataset, QWidget* parent)
{
    TDBEditDlg dialog(std::move(dataset), QStringLiteral("プレビュー"), parent);
    ExecuteModal(dialog);
}
