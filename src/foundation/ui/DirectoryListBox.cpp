/*
 * Shows the file system as an indented folder list and a combo box of mount roots that drive each
 * other. An activated entry or a chosen drive goes to SetDirectory, which refills the list and
 * then signals a change of folder; the combo answers by selecting the matching root. That
 * selection does not emit activated, so the exchange ends there.
 */
#include "foundation/ui/DirectoryListBox.h"

#include "foundation/DriveList.h"
#include "foundation/ui/FolderView.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace {

constexpr int PathRole = Qt::UserRole;

QString DriveCaption(const TMountEntry& mount)
{
    return mount.Label.isEmpty() ? mount.RootPath : mount.RootPath + QStringLiteral(" [") + mount.Label + QLatin1Char(']');
}

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // PathOfItem copies the path out first, since refilling the list deletes the item.
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { SetDirectory(PathOfItem(item)); });
}

QString TDirectoryListBox::PathOfItem(const QListWidgetItem* item)
{
    return item ? item->data(PathRole).toString() : QString();
}

bool TDirectoryListBox::SetDirectory(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    const QString directory = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Entering the current folder again refills the list, which picks up new sub-folders, but
    // emits nothing.
    const bool changed = directory != m_directory;
    m_directory = directory;
    Fill();
    if (changed)
        emit DirectoryChanged(m_directory);
    return true;
}

void TDirectoryListBox::Fill()
{
    clear();
    const QStringList names = m_directory.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    AddEntry(path, path, 0, true);
    // For "/usr/lib" the rows are "/", "usr" indented by 2 spaces and "lib" by 4; its sub-folders
    // follow with 6. cleanPath removes the double slash that joining to the root gives.
    for (qsizetype i = 0; i < names.size(); ++i) {
        path = QDir::cleanPath(path + QLatin1Char('/') + names[i]);
        AddEntry(path, names[i], static_cast<int>(i) + 1, true);
    }
    // Set before the sub-folders are added, while the last row is still the folder itself.
    setCurrentRow(count() - 1);
    const int depth = static_cast<int>(names.size()) + 1;
    for (const QString& name : SortedSubFolders(m_directory, false))
        AddEntry(QDir::cleanPath(m_directory + QLatin1Char('/') + name), name, depth, false);
}

void TDirectoryListBox::AddEntry(const QString& path, const QString& text, int depth, bool open)
{
    auto* item = new QListWidgetItem(style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
                                     QString(depth * 2, QLatin1Char(' ')) + text, this);
    item->setData(PathRole, path);
}

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    Refresh();
    connect(this, &QComboBox::activated, this, [this] {
        if (m_dirList)
            m_dirList->SetDirectory(Drive());
    });
}

void TDriveComboBox::Refresh()
{
    clear();
    for (const TMountEntry& mount : DriveMounts())
        addItem(DriveCaption(mount), mount.RootPath);
    // Still null during the constructor's call.
    if (m_dirList)
        ShowDriveOf(m_dirList->Directory());
}

QString TDriveComboBox::Drive() const
{
    return currentData().toString();
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list)
{
    m_dirList = list;
    connect(list, &TDirectoryListBox::DirectoryChanged, this, &TDriveComboBox::ShowDriveOf);
    ShowDriveOf(list->Directory());
}

void TDriveComboBox::ShowDriveOf(const QString& directory)
{
    // The longest matching root wins: with "/" and "/mnt/data" mounted, "/mnt/data/x" selects the
    // second. With no match the index stays -1 and nothing is selected.
    int best = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        if (IsPathInFolder(directory, root) && (best < 0 || root.size() > itemData(best).toString().size()))
            best = i;
    }
    setCurrentIndex(best);
}
