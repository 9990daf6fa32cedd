/*
 * Builds the folder tree from a root node downwards and lists a folder's sub-folders the first
 * time its node is filled, either on expansion or while a path is being looked up. Nodes carry
 * their kind, their part of the path and a filled mark as item data, and paths are put together
 * from these by walking up the parents. Changes the code makes itself run under a busy flag,
 * because the tree's signals lead back into the filling, rename and selection handlers. Refilling
 * deletes the old nodes, so the owner is told of each one first, and the remembered selection is
 * dropped.
 */
#include "foundation/ui/FolderView.h"

#include "foundation/CanvasHelpers.h"
#include "foundation/DriveList.h"
#include "platform/AnsiString.h"
#include "platform/ModelPath.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int KindRole = Qt::UserRole;
// A folder node's own name; the absolute folder of the home and mount nodes.
constexpr int PartRole = Qt::UserRole + 1;
// Set only after a listing succeeded. A node without this data reads as false, so a folder that
// could not be read is tried again at the next fill.
constexpr int FilledRole = Qt::UserRole + 2;

// Without NoDotAndDotDot every folder would seem to have sub-folders. The expand mark and the
// tree's listing both include hidden folders, so they agree.
constexpr QDir::Filters SubFolders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;

QString DesktopFolder()
{
    // The location may be reported although no such folder exists, hence the isDir test before it
    // is used.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return QDir::cleanPath(desktop);
    return QDir::cleanPath(QDir::homePath());
}

QString JoinPath(const QString& folder, const QString& name)
{
    // The file system's root already ends in a slash: "/" and "usr" give "/usr", while "/home" and
    // "a" give "/home/a".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool HasSubFolders(const QString& folder)
{
    // Stops at the first entry found, which is cheaper than listing the folder just to decide on
    // an expand mark.
    return QDirIterator(folder, SubFolders).hasNext();
}

// A name that stays one entry of the folder it is given in.
bool IsPlainName(const QString& name)
{
    // With ".." the joined path "/a/b/.." would mean "/a", and a slash would move the folder
    // elsewhere. A NUL would cut the name short in the system call.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QIcon FolderIcon(const QStyle& style)
{
    // The selected mode holds the open folder, so the icon changes with the selection without any
    // handler.
    QIcon icon;
    icon.addPixmap(style.standardIcon(QStyle::SP_DirClosedIcon).pixmap(16), QIcon::Normal);
    icon.addPixmap(style.standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
    return icon;
}

QIcon NodeIcon(TFolderView::TNodeKind kind, const QStyle& style)
{
    const QFileIconProvider provider;
    switch (kind) {
    case TFolderView::TNodeKind::Root:
        return provider.icon(QFileIconProvider::Desktop);
    case TFolderView::TNodeKind::Computer:
        return provider.icon(QFileIconProvider::Computer);
    case TFolderView::TNodeKind::Mount:
        return provider.icon(QFileIconProvider::Drive);
    case TFolderView::TNodeKind::Home:
    case TFolderView::TNodeKind::Folder:
        break;
    }
    return FolderIcon(style);
}

} // namespace

QStringList SortedSubFolders(const QString& folder, bool withHidden)
{
    // Qt's own sorting is turned off because the names are sorted below. Without withHidden the
    // Hidden bit is masked out of the shared filter.
    QStringList names = QDir(folder).entryList(withHidden ? SubFolders : SubFolders & ~QDir::Hidden, QDir::NoSort);
    const QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    std::sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        // The collator may rate two different names as equal; the plain comparison then settles
        // their order, so it does not vary between listings.
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

class TFolderView::TBusy {
public:
    // Keeps the earlier state and puts it back at the end, so guards can nest: AddNode inside
    // FillRoot's guarded block does not end the busy state too early.
    explicit TBusy(TFolderView& view) : m_view(view), m_was(view.m_busy) { view.m_busy = true; }
    ~TBusy() { m_view.m_busy = m_was; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    TFolderView& m_view;
    bool m_was;
};

TFolderView::TFolderView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts only on nodes that AddNode made editable, which are those of kind Folder.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    resize(200, 200);
    // Connected before the first fill. FillRoot expands the root only after filling it, so this
    // signal then finds the node filled and does nothing.
    connect(this, &QTreeWidget::itemExpanded, this, &TFolderView::FillChildren);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { SelectionChanged(current); });
    connect(this, &QTreeWidget::itemChanged, this, &TFolderView::ItemEdited);
    FillRoot();
}

TFolderView::~TFolderView()
{
    // The handlers belong to the owner, which may be half gone by now.
    OnDeleting = nullptr;
    OnChange = nullptr;
}

void TFolderView::SetRootPath(const QString& path)
{
    // A relative path is resolved against the current directory, since the path comparisons in
    // StartNodeOf work on absolute, cleaned paths.
    m_rootPath = path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    FillRoot();
}

void TFolderView::Refresh()
{
    // Kind and path are read before FillRoot deletes the nodes. The computer node has an empty
    // path, so it needs a flag of its own to be found again.
    const bool computer = currentItem() && KindOf(currentItem()) == TNodeKind::Computer;
    const QString selected = GetSelectedPath();
    // This leaves the root selected, which stays so when the earlier folder can't be found.
    // OnChange runs for the root here, and again if another node is then selected.
    FillRoot();
    if (computer && ComputerNode())
        setCurrentItem(ComputerNode());
    else if (!selected.isEmpty())
        SelectPath(selected);
}

void TFolderView::FillRoot()
{
    if (m_busy)
        return;
    QTreeWidgetItem* root = nullptr;
    {
        // Under the guard, clearing the tree and selecting the new root do not reach OnChange. The
        // block ends before FillChildren, which would return at once while the tree is busy.
        const TBusy busy(*this);
        for (int i = 0; i < topLevelItemCount(); ++i)
            NotifyDeleting(topLevelItem(i));
        clear();
        m_lastSelected = m_previousSelected = nullptr;
        m_rootFolder = m_rootPath.isEmpty() ? DesktopFolder() : m_rootPath;
        const QString text = m_rootPath.isEmpty() ? QStringLiteral("デスクトップ") : GetShellDisplayName(m_rootPath);
        root = AddNode(nullptr, TNodeKind::Root, text, {});
        setCurrentItem(root);
    }
    FillChildren(root);
    root->setExpanded(true);
    // The selection made under the guard went unnoticed, so it is reported here, once the root's
    // children are in place.
    SelectionChanged(currentItem());
}

QTreeWidgetItem* TFolderView::AddNode(QTreeWidgetItem* parent, TNodeKind kind, const QString& text, const QString& part)
{
    // Setting text, data, flags and icon each emit itemChanged, which ItemEdited would otherwise
    // look at as a possible rename.
    const TBusy busy(*this);
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, KindRole, static_cast<int>(kind));
    node->setData(0, PartRole, part);
    node->setIcon(0, NodeIcon(kind, *style()));
    if (kind == TNodeKind::Folder)
        node->setFlags(node->flags() | Qt::ItemIsEditable);
    // PathOf needs the parent link, the kind and the part, so this must come after they are set.
    // The computer node has no folder to probe and always gets the mark.
    const bool children = kind == TNodeKind::Computer || HasSubFolders(PathOf(node));
    node->setChildIndicatorPolicy(children ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
    return node;
}

void TFolderView::FillChildren(QTreeWidgetItem* node)
{
    // IsFilled makes repeated calls cheap, so callers need not check whether a node was expanded
    // before.
    if (m_busy || !node || IsFilled(node))
        return;
    const TWaitCursorGuard hourglass;
    // The former state is restored at the end, so a caller that had already switched updates off
    // keeps them off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    switch (KindOf(node)) {
    case TNodeKind::Root:
        if (m_rootPath.isEmpty())
            FillDesktopRoot(node);
        else
            FillFolder(node);
        break;
    case TNodeKind::Computer:
        FillComputer(node);
        break;
    case TNodeKind::Home:
    case TNodeKind::Mount:
    case TNodeKind::Folder:
        FillFolder(node);
        break;
    }
    // The mark set in AddNode may be out of date, as the sub-folders can have gone since. A node
    // whose listing failed keeps its mark.
    if (IsFilled(node) && node->childCount() == 0) {
        const TBusy busy(*this);
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }
    setUpdatesEnabled(updates);
}

void TFolderView::FillDesktopRoot(QTreeWidgetItem* root)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    // Without a desktop folder the root is the home folder itself, and a home node below it would
    // only repeat it.
    if (home != m_rootFolder && QFileInfo(home).isDir())
        AddNode(root, TNodeKind::Home, GetShellDisplayName(home), home);
    AddNode(root, TNodeKind::Computer, QStringLiteral("コンピュータ"), {});
    FillFolder(root);
}

void TFolderView::FillComputer(QTreeWidgetItem* computer)
{
    // The file system's root comes first and is added apart from the drive list.
    AddNode(computer, TNodeKind::Mount, GetShellDisplayName(QStringLiteral("/")), QStringLiteral("/"));
    TStrings names;
    const TNoFixedDriveList drives(&names);
    // Names and Paths run in step: entry i of one is shown for the folder in entry i of the other.
    for (size_t i = 0; i < names.size(); ++i)
        AddNode(computer, TNodeKind::Mount, ModelPathToDisplay(names[i]), ModelPathToQString(drives.Paths[i]));
    const TBusy busy(*this);
    computer->setData(0, FilledRole, true);
}

void TFolderView::FillFolder(QTreeWidgetItem* node)
{
    const QString folder = PathOf(node);
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable()) {
        // The folder is gone or closed to the user, so the selection goes back to the last one
        // noted and the node stays unfilled.
        if (m_lastSelected)
            setCurrentItem(m_lastSelected);
        return;
    }
    for (const QString& name : SortedSubFolders(folder, true))
        AddNode(node, TNodeKind::Folder, name, name);
    const TBusy busy(*this);
    node->setData(0, FilledRole, true);
}

TFolderView::TNodeKind TFolderView::KindOf(const QTreeWidgetItem* node) const
{
    return static_cast<TNodeKind>(node->data(0, KindRole).toInt());
}

bool TFolderView::IsFilled(const QTreeWidgetItem* node) const
{
    return node->data(0, FilledRole).toBool();
}

QString TFolderView::PathOf(const QTreeWidgetItem* node) const
{
    if (!node)
        return {};
    switch (KindOf(node)) {
    case TNodeKind::Root:
        return m_rootFolder;
    case TNodeKind::Computer:
        return {};
    case TNodeKind::Home:
    case TNodeKind::Mount:
        return node->data(0, PartRole).toString();
    case TNodeKind::Folder:
        break;
    }
    // Only the node's own name is stored, so renaming a folder changes the paths of all nodes
    // below it without touching them. Below the root "/home/u/Desktop", node "b" in node "a" gives
    // "/home/u/Desktop/a/b".
    return JoinPath(PathOf(node->parent()), node->data(0, PartRole).toString());
}

QTreeWidgetItem* TFolderView::ComputerNode() const
{
    QTreeWidgetItem* root = topLevelItem(0);
    if (!root || !m_rootPath.isEmpty())
        return nullptr;
    // Looks among the root's children, so the root must have been filled before the node can be
    // found.
    for (int i = 0; i < root->childCount(); ++i)
        if (KindOf(root->child(i)) == TNodeKind::Computer)
            return root->child(i);
    return nullptr;
}

QString TFolderView::GetSelectedPath() const
{
    return PathOf(currentItem());
}

bool TFolderView::IsVirtualSelected() const
{
    const QTreeWidgetItem* node = currentItem();
    if (!node)
        return true;
    return KindOf(node) != TNodeKind::Root && PathOf(node).isEmpty();
}

QTreeWidgetItem* TFolderView::StartNodeOf(const QString& path, QStringList& names)
{
    const auto start = [&path, &names](QTreeWidgetItem* node, const QString& folder) {
        if (!node || !IsPathInFolder(path, folder))
            return false;
        // Skips the folder and the slash after it: for "/home/u/docs/x" in "/home/u" it drops 8
        // characters and leaves "docs" and "x". A folder ending in a slash, such as "/", has no
        // further slash to skip. When path and folder are the same, no names are left and the node
        // itself is the target.
        const qsizetype skip = folder.endsWith(QLatin1Char('/')) ? folder.size() : folder.size() + 1;
        names = path.size() > folder.size() ? path.mid(skip).split(QLatin1Char('/'), Qt::SkipEmptyParts) : QStringList();
        return true;
    };
    QTreeWidgetItem* root = topLevelItem(0);
    // The order decides where a folder that can be reached in several ways is shown: the root
    // first, then home, then a mount.
    if (start(root, m_rootFolder))
        return root;
    if (!m_rootPath.isEmpty())
        return nullptr;
    FillChildren(root);
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* home = root->child(i);
        if (KindOf(home) == TNodeKind::Home && start(home, PathOf(home)))
            return home;
    }
    QTreeWidgetItem* computer = ComputerNode();
    FillChildren(computer);
    QTreeWidgetItem* best = nullptr;
    for (int i = 0; computer && i < computer->childCount(); ++i) {
        QTreeWidgetItem* mount = computer->child(i);
        const QString mountRoot = PathOf(mount);
        // The longest match wins, because "/" holds every path: "/media/usb/a" belongs under
        // "/media/usb" when that is listed.
        if (IsPathInFolder(path, mountRoot) && (!best || mountRoot.size() > PathOf(best).size()))
            best = mount;
    }
    return start(best, PathOf(best)) ? best : nullptr;
}

bool TFolderView::SelectPath(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !topLevelItem(0))
        return false;
    QStringList names;
    QTreeWidgetItem* node = StartNodeOf(QDir::cleanPath(path), names);
    // Goes down one level per name, filling as it goes. A missing name ends the search, though
    // nodes opened so far stay expanded.
    for (const QString& name : names) {
        if (!node)
            break;
        node = FindChild(node, name);
    }
    if (!node)
        return false;
    setCurrentItem(node);
    scrollToItem(node);
    return true;
}

QTreeWidgetItem* TFolderView::FindChild(QTreeWidgetItem* node, const QString& name)
{
    // Filling comes first, so the itemExpanded signal from the next line has nothing left to do.
    FillChildren(node);
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        // Compares the stored name, not the shown text, and skips the home and computer nodes that
        // share the desktop root with real folders.
        if (KindOf(child) == TNodeKind::Folder && child->data(0, PartRole).toString() == name)
            return child;
    }
    return nullptr;
}

bool TFolderView::RenameNode(QTreeWidgetItem* node, const QString& newName)
{
    if (!node || KindOf(node) != TNodeKind::Folder)
        return false;
    const QString oldName = node->data(0, PartRole).toString();
    if (newName == oldName) {
        // The shown text may still differ from the stored name, so it is written back even though
        // nothing is renamed.
        SetNodeText(node, oldName);
        return true;
    }
    const QString folder = PathOf(node->parent());
    const QFileInfo target(JoinPath(folder, newName));
    // rename(2) would put a folder over an empty one of that name.
    const bool renamed = IsPlainName(newName) && !target.exists() && !target.isSymLink() &&
                         QDir(folder).rename(oldName, newName);
    // exists() is false for a symbolic link whose target is gone, which is why isSymLink is asked
    // as well: such a name is taken too.
    if (!renamed) {
        SetNodeText(node, oldName);
        return false;
    }
    const TBusy busy(*this);
    node->setData(0, PartRole, newName);
    node->setText(0, newName);
    return true;
}

void TFolderView::ItemEdited(QTreeWidgetItem* node, int column)
{
    if (m_busy || column != 0 || KindOf(node) != TNodeKind::Folder)
        return;
    // When the signal arrives the text is already new, while the stored part still holds the old
    // name. Their difference tells an edit from a change of icon or other data.
    if (node->text(0) != node->data(0, PartRole).toString())
        RenameNode(node, node->text(0));
}

void TFolderView::SetNodeText(QTreeWidgetItem* node, const QString& text)
{
    const TBusy busy(*this);
    node->setText(0, text);
}

void TFolderView::NotifyDeleting(QTreeWidgetItem* node)
{
    // Children are reported before their parent, and the remembered pointers are cleared before
    // the owner is called, so the handler doesn't find the node there.
    for (int i = 0; i < node->childCount(); ++i)
        NotifyDeleting(node->child(i));
    if (node == m_lastSelected)
        m_lastSelected = nullptr;
    if (node == m_previousSelected)
        m_previousSelected = nullptr;
    if (OnDeleting)
        OnDeleting(this, node);
}

void TFolderView::SelectionChanged(QTreeWidgetItem* current)
{
    if (m_busy)
        return;
    // Selecting the same node again leaves the previous one as it is, but OnChange is still
    // called.
    if (current != m_lastSelected) {
        m_previousSelected = m_lastSelected;
        m_lastSelected = current;
    }
    if (OnChange)
        OnChange(this);
}
