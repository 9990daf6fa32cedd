#pragma once
// The folder tree of the folder choosers, the design file dialog and the image browser. The
// desktop tree has "デスクトップ" (the desktop folder, or the home folder without one) at its
// root and below it the home folder, "コンピュータ" (the file system's root and the drives of
// TNoFixedDriveList) and the desktop's own folders; a tree given a root folder shows only that
// folder and what lies below it. Nodes are filled when they are first expanded, hidden
// folders included, sorted as Japanese text. Folders can be renamed in place.

#include <QString>
#include <QTreeWidget>
#include <functional>

// The folder's sub-folders sorted as Japanese text; hidden ones only when asked.
QStringList SortedSubFolders(const QString& folder, bool withHidden);

class TFolderView : public QTreeWidget {
    Q_OBJECT
public:
    enum class TNodeKind { Root, Home, Computer, Mount, Folder };

    explicit TFolderView(QWidget* parent = nullptr);
    ~TFolderView() override;

    // An empty path gives the desktop tree; any other folder becomes the root. The tree is
    // filled again with the root selected and expanded.
    void SetRootPath(const QString& path);
    QString RootPath() const { return m_rootPath; }
    // Fills the tree again from the file system and selects the folder selected before (the
    // root when it is gone).
    void Refresh();

    // The selected folder; empty when nothing or "コンピュータ" is selected.
    QString GetSelectedPath() const;
    // False for the root, true when nothing is selected, else whether the selected node has
    // no folder of its own.
    bool IsVirtualSelected() const;
    // Selects the node of the folder, expanding the nodes on the way: below the root for a
    // folder inside the desktop (or the given root), below the home node inside the home
    // folder, else below the mount that holds it. False, with the selection as it was, when
    // the folder is not in the tree.
    bool SelectPath(const QString& path);
    // "コンピュータ" in the desktop tree, else none.
    QTreeWidgetItem* ComputerNode() const;

    TNodeKind KindOf(const QTreeWidgetItem* node) const;
    // The node's folder; empty for "コンピュータ".
    QString PathOf(const QTreeWidgetItem* node) const;
    // The node's children are there (it was expanded once).
    bool IsFilled(const QTreeWidgetItem* node) const;
    // Lists the node's sub-folders unless that was done.
    void FillChildren(QTreeWidgetItem* node);
    // Renames the node's folder inside its parent folder (what in-place editing does). Names
    // the file system would read as another place ("", ".", "..", a "/"), a name taken in
    // that folder and a failed rename are refused and the node keeps its old name.
    bool RenameNode(QTreeWidgetItem* node, const QString& newName);

    // Set while the tree fills itself; the selection handlers do nothing meanwhile.
    bool IsBusy() const { return m_busy; }
    QTreeWidgetItem* LastSelected() const { return m_lastSelected; }
    QTreeWidgetItem* PreviousSelected() const { return m_previousSelected; }

    // A node is about to be deleted (the tree is filled again).
    std::function<void(TFolderView* sender, QTreeWidgetItem* node)> OnDeleting;
    // The user or the program selected another node.
    std::function<void(TFolderView* sender)> OnChange;

private:
    class TBusy;

    void FillRoot();
    void FillDesktopRoot(QTreeWidgetItem* root);
    void FillComputer(QTreeWidgetItem* computer);
    void FillFolder(QTreeWidgetItem* node);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, TNodeKind kind, const QString& text, const QString& part);
    QTreeWidgetItem* FindChild(QTreeWidgetItem* node, const QString& name);
    // The node a path starts from and the names that lead from it to the path.
    QTreeWidgetItem* StartNodeOf(const QString& path, QStringList& names);
    void NotifyDeleting(QTreeWidgetItem* node);
    void SelectionChanged(QTreeWidgetItem* current);
    void ItemEdited(QTreeWidgetItem* node, int column);
    void SetNodeText(QTreeWidgetItem* node, const QString& text);

    QString m_rootPath;
    QString m_rootFolder;  // the root node's folder: the given root or the desktop folder
    bool m_busy = false;
    QTreeWidgetItem* m_lastSelected = nullptr;
    QTreeWidgetItem* m_previousSelected = nullptr;
};
