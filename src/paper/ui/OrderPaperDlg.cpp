/*
 * Lets the user rearrange a group's papers in a list while the group itself stays as it was until
 * OK. Rows carry pointers to the group's papers, so dragging or sorting changes just the rows, and
 * restoring means reading the group again. On OK, ApplyOrder reads the pointers back through
 * RowPapers and moves the papers to match. The group and its papers must outlive the dialog.
 */
#include "paper/ui/OrderPaperDlg.h"

#include "foundation/JapaneseText.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "paper/PaperList.h"
#include "paper/ui/PaperUiText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Undoes the packing of LoadRows and SortRows. The row does not own the paper.
TPaperType* PaperOf(const QListWidgetItem* item)
{
    return reinterpret_cast<TPaperType*>(item->data(Qt::UserRole).value<quintptr>());
}

// Names compare as the user reads them: letters of both cases and widths alike, then by
// their bytes so that the order is always the same.
bool NameBefore(const TPaperType* a, const TPaperType* b)
{
    const AnsiString left = NormalizeWidthAndCase(a->Name);
    const AnsiString right = NormalizeWidthAndCase(b->Name);
    // "A4" and "a4" normalize alike, so their own bytes decide and "A4" comes first.
    return left != right ? left < right : a->Name < b->Name;
}

} // namespace

TOrderPaperDlg::TOrderPaperDlg(TPaperGroup& group, QWidget* parent) : QDialog(parent), m_group(group)
{
    setWindowTitle(QStringLiteral("用紙表示順序設定"));
    SetStandardFormFont(this);
    auto* groupLabel = new QLabel(QStringLiteral("用紙グループ: ") + ToUiText(group.Name));
    m_rows = new QListWidget;
    m_rows->setDragDropMode(QAbstractItemView::InternalMove);
    m_rows->setDefaultDropAction(Qt::MoveAction);
    m_rows->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // miss them.
    m_rows->viewport()->installEventFilter(this);
    m_sortButton = new QPushButton(QStringLiteral("ソート"));
    m_restoreButton = new QPushButton(QStringLiteral("元に戻す"));
    m_okButton = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    m_statusBar = new QStatusBar;
    m_statusBar->setSizeGripEnabled(false);

    auto* side = new QVBoxLayout;
    side->addWidget(m_sortButton);
    side->addWidget(m_restoreButton);
    side->addStretch();
    side->addWidget(m_okButton);
    side->addWidget(cancel);
    auto* body = new QHBoxLayout;
    body->addWidget(m_rows, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groupLabel);
    layout->addLayout(body, 1);
    layout->addWidget(m_statusBar);
    resize(420, 420);

    // A drag takes over the mouse, so the release that would clear the status message in
    // eventFilter may not reach the viewport; the finished move clears it here.
    connect(m_rows->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        m_statusBar->clearMessage();
        SetChanged(true);
    });
    connect(m_sortButton, &QPushButton::clicked, this, &TOrderPaperDlg::SortRows);
    connect(m_restoreButton, &QPushButton::clicked, this, [this] {
        LoadRows();
        SetChanged(false);
    });
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        ApplyOrder();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    LoadRows();
    SetChanged(false);
}

std::vector<TPaperType*> TOrderPaperDlg::RowPapers() const
{
    std::vector<TPaperType*> papers;
    for (int row = 0; row < m_rows->count(); ++row)
        papers.push_back(PaperOf(m_rows->item(row)));
    return papers;
}

void TOrderPaperDlg::LoadRows()
{
    // Clearing deletes the row items; the papers they point to stay with the group.
    m_rows->clear();
    for (int32_t i = 0; i < m_group.GetCount(); ++i) {
        TPaperType& paper = m_group.GetPaper(i);
        // Passing the list to the constructor appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(ToUiText(paper.Name), m_rows);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&paper)));
    }
}

void TOrderPaperDlg::SortRows()
{
    std::vector<TPaperType*> papers = RowPapers();
    std::stable_sort(papers.begin(), papers.end(), NameBefore);
    // Text and pointer are rewritten together in the existing rows. Nothing is moved, so rowsMoved
    // does not fire and the change has to be flagged by hand below.
    for (size_t row = 0; row < papers.size(); ++row) {
        QListWidgetItem* item = m_rows->item(static_cast<int>(row));
        item->setText(ToUiText(papers[row]->Name));
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(papers[row])));
    }
    SetChanged(true);
}

void TOrderPaperDlg::SetChanged(bool changed)
{
    m_changed = changed;
    m_okButton->setEnabled(changed);
    m_restoreButton->setEnabled(changed);
}

void TOrderPaperDlg::ApplyOrder()
{
    if (!m_changed)
        return;
    const std::vector<TPaperType*> papers = RowPapers();
    // Goes from the top, so the rows above are already settled. The index is looked up anew
    // because earlier moves shift the papers: for a group A, B, C and rows C, A, B, the first step
    // moves 2 to 0, after which A is found at 1 and B at 2, already in place.
    for (size_t row = 0; row < papers.size(); ++row)
        m_group.Move(m_group.IndexOf(papers[row]), static_cast<int32_t>(row));
}

bool TOrderPaperDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_rows->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (const QListWidgetItem* item = m_rows->itemAt(mouse->position().toPoint()))
                m_statusBar->showMessage(QStringLiteral("移動中: ") + item->text());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_statusBar->clearMessage();
        }
    }
    // The filter just watches; passing the event on lets the list still select and drag.
    return QDialog::eventFilter(watched, event);
}

bool OrderPapersDialog(TPaperGroup& group)
{
    TOrderPaperDlg dialog(group);
    // The changed flag can also be set when the user cancels, so it counts only together with
    // acceptance.
    return ExecuteModal(dialog) == QDialog::Accepted && dialog.OrderChanged();
}
