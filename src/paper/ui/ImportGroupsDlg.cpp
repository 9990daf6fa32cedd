/*
 * Lets the user pick whole groups from another catalogue. The constructor fills a tree with the
 * groups and their papers, and the buttons copy group entries into the list of chosen ones. Each
 * entry carries its group's index in the other catalogue, and ChosenGroups uses that index to read
 * the names back. The dialog keeps only a reference to that catalogue, which must outlive it.
 * UpdateButtons runs after each change of list or selection and decides which buttons can be
 * pressed.
 */
#include "paper/ui/ImportGroupsDlg.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "paper/PaperList.h"
#include "paper/ui/PaperUiText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The item data slot that holds a group's index in the other catalogue, kept beside the displayed
// text.
constexpr int GroupIndexRole = Qt::UserRole;

} // namespace

TImportGroupsDlg::TImportGroupsDlg(const TPaperList& other, QWidget* parent) : QDialog(parent), m_other(other)
{
    setWindowTitle(QStringLiteral("用紙情報のインポート"));
    SetStandardFormFont(this);
    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    // Groups become top-level nodes and papers their children. Only group nodes carry an index,
    // and the other methods tell the two apart by whether a node has a parent.
    for (int32_t g = 0; g < other.GetCount(); ++g) {
        const TPaperGroup& group = other.GetGroup(g);
        auto* node = new QTreeWidgetItem(m_tree, {ToUiText(group.Name)});
        node->setData(0, GroupIndexRole, g);
        for (int32_t p = 0; p < group.GetCount(); ++p)
            new QTreeWidgetItem(node, {ToUiText(group.GetPaper(p).Name)});
    }
    m_chosen = new QListWidget;
    m_add = new QPushButton(QStringLiteral("選択→"));
    m_remove = new QPushButton(QStringLiteral("解除"));
    m_addAll = new QPushButton(QStringLiteral("全選択→"));
    m_removeAll = new QPushButton(QStringLiteral("全解除"));
    m_import = new QPushButton(QStringLiteral("ｲﾝﾎﾟｰﾄ"));
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* button : {m_add, m_remove, m_addAll, m_removeAll})
        middle->addWidget(button);
    middle->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("インポート可能なグループと用紙")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("インポートするグループ")), 0, 2);
    lists->addWidget(m_tree, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(m_chosen, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_import);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("インポートするグループを選んでください。")));
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
    resize(560, 400);

    connect(m_add, &QPushButton::clicked, this, &TImportGroupsDlg::AddSelected);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // Deleting a list item also takes it out of its list, and deleting null does nothing.
        delete m_chosen->currentItem();
        m_chosen->setCurrentRow(-1); // the removal leaves no entry selected
        UpdateButtons();
    });
    connect(m_addAll, &QPushButton::clicked, this, &TImportGroupsDlg::AddAll);
    connect(m_removeAll, &QPushButton::clicked, this, [this] {
        m_chosen->clear();
        UpdateButtons();
    });
    connect(m_import, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TImportGroupsDlg::UpdateButtons);
    connect(m_chosen, &QListWidget::currentItemChanged, this, &TImportGroupsDlg::UpdateButtons);
    connect(m_chosen, &QListWidget::itemClicked, this, &TImportGroupsDlg::UpdateButtons);
    // Sets the first state: with nothing chosen, the import and both remove buttons start
    // disabled.
    UpdateButtons();
}

std::vector<AnsiString> TImportGroupsDlg::ChosenGroups() const
{
    std::vector<AnsiString> names;
    for (int row = 0; row < m_chosen->count(); ++row)
        names.push_back(m_other.GetGroup(m_chosen->item(row)->data(GroupIndexRole).toInt()).Name);
    return names;
}

bool TImportGroupsDlg::IsChosen(const QString& name) const
{
    // Compares the displayed text in full, so a name that merely contains another does not count
    // as chosen.
    return !m_chosen->findItems(name, Qt::MatchExactly).isEmpty();
}

void TImportGroupsDlg::AddSelected()
{
    const QTreeWidgetItem* node = m_tree->currentItem();
    // A paper cannot be taken alone, so a node with a parent is passed over, as is a group already
    // in the list.
    if (node && !node->parent() && !IsChosen(node->text(0))) {
        // Giving the list to the constructor appends the entry and makes the list its owner.
        auto* item = new QListWidgetItem(node->text(0), m_chosen);
        item->setData(GroupIndexRole, node->data(0, GroupIndexRole));
    }
    UpdateButtons();
}

void TImportGroupsDlg::AddAll()
{
    // Starting from an empty list avoids duplicates and restores the tree's order: with B chosen
    // from A, B and C, the result is A, B, C.
    m_chosen->clear();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = m_tree->topLevelItem(i);
        auto* item = new QListWidgetItem(node->text(0), m_chosen);
        item->setData(GroupIndexRole, node->data(0, GroupIndexRole));
    }
    UpdateButtons();
}

void TImportGroupsDlg::UpdateButtons()
{
    const QTreeWidgetItem* node = m_tree->currentItem();
    // The same test as in AddSelected, so the button is enabled just when a press would add
    // something.
    m_add->setEnabled(node && !node->parent() && !IsChosen(node->text(0)));
    m_remove->setEnabled(m_chosen->currentItem() != nullptr);
    // Compares counts only: with three groups it stays enabled until three are in the list.
    m_addAll->setEnabled(m_chosen->count() != m_other.GetCount());
    m_removeAll->setEnabled(m_chosen->count() > 0);
    m_import->setEnabled(m_chosen->count() > 0);
}

std::optional<std::vector<AnsiString>> SelectImportGroupsDialog(const TPaperList& other)
{
    TImportGroupsDlg dialog(other);
    if (ExecuteModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The names are copied out while the dialog and its list still exist.
    return dialog.ChosenGroups();
}
