#pragma once
// "用紙情報のインポート": the groups of another catalogue to take over, picked from a tree of
// its groups and papers into a list.

#include "platform/AnsiString.h"

#include <QDialog>
#include <optional>
#include <vector>

class QListWidget;
class QPushButton;
class QTreeWidget;
class TPaperList;

class TImportGroupsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TImportGroupsDlg(const TPaperList& other, QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return m_tree; }
    QListWidget* Chosen() const { return m_chosen; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* AddAllButton() const { return m_addAll; }
    QPushButton* RemoveAllButton() const { return m_removeAll; }
    QPushButton* ImportButton() const { return m_import; }

    // The chosen group names in list order.
    std::vector<AnsiString> ChosenGroups() const;

private:
    void AddSelected();
    void AddAll();
    void UpdateButtons();
    bool IsChosen(const QString& name) const;

    const TPaperList& m_other;
    QTreeWidget* m_tree;
    QListWidget* m_chosen;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_addAll;
    QPushButton* m_removeAll;
    QPushButton* m_import;
};

// The chosen group names in list order, or none when cancelled.
std::optional<std::vector<AnsiString>> SelectImportGroupsDialog(const TPaperList& other);
