// The image browser's sources (library, media, history menus, the tree) and the listing
// of the folder shown.

#include "images/ui/ImageBrowser.h"

#include "foundation/DriveList.h"
#include "foundation/Environ.h"
#include "foundation/ui/FolderView.h"
#include "images/ImageSources.h"
#include "images/ui/ImageFileListBox.h"
#include "platform/ModelPath.h"

#include <QAction>
#include <QDir>
#include <utility>
#include <QMenu>
#include <QPushButton>

// The action carries the index of its path in m_sources. Entries are only appended, so rebuilding
// one menu leaves the indices held by the other menus valid. With five paths stored, the next one
// gets index 5.
int TImageBrowser::AddSource(QMenu* menu, const QString& caption, const QString& path)
{
    m_sources << path;
    QAction* action = menu->addAction(caption);
    action->setData(int(m_sources.size() - 1));
    return int(m_sources.size() - 1);
}

void TImageBrowser::BuildLibraryMenu()
{
    LibMenu->clear();
    const AnsiString library = AppEnviron->PathSettings().GetPath(3);
    bool generalFailure = false;
    // The drive is tested before the folder is read, so a library on a drive that isn't ready adds
    // no entries.
    if (CheckDriveReady(library, generalFailure)) {
        for (const QString& folder : LibraryMenuFolders(ModelPathToDisplay(library)))
            AddSource(LibMenu, QDir(folder).dirName(), folder);
    }
    // The separator appears only between two filled parts. Its -1 is refused by ChooseSource,
    // whereas missing data would read as 0, the first source.
    if (!LibMenu->isEmpty() && (!m_pictures.isEmpty() || !m_documents.isEmpty()))
        LibMenu->addSeparator()->setData(-1);
    if (!m_pictures.isEmpty())
        AddSource(LibMenu, QStringLiteral("マイ ピクチャ"), m_pictures);
    if (!m_documents.isEmpty())
        AddSource(LibMenu, QStringLiteral("マイ ドキュメント"), m_documents);
    LibBtn->setEnabled(!LibMenu->isEmpty());
}

void TImageBrowser::BuildMediaMenu()
{
    MediaMenu->clear();
    TStrings names;
    TNoFixedDriveList drives(&names);
    // Names and paths are parallel lists, so the loop ends with the shorter one.
    for (size_t i = 0; i < names.size() && i < drives.Paths.size(); ++i)
        AddSource(MediaMenu, ModelPathToDisplay(names[i]), ModelPathToDisplay(drives.Paths[i]));
    MediaBtn->setEnabled(!MediaMenu->isEmpty());
}

void TImageBrowser::BuildHistoryMenu()
{
    HistoryMenu->clear();
    const TStrings& history = AppEnviron->FolderHistorySetting().Items;
    for (size_t i = 0; i < history.size(); ++i) {
        const QString folder = ModelPathToDisplay(history[i]);
        // Shown numbers start at 1. The folder is filled in last, so a percent sign in its name is
        // not taken for a placeholder.
        AddSource(HistoryMenu, QStringLiteral("%1: %2").arg(i + 1).arg(folder), folder);
    }
    HistoryBtn->setEnabled(!HistoryMenu->isEmpty());
}

void TImageBrowser::ChooseSource(int index)
{
    if (index < 0 || index >= m_sources.size())
        return;
    ShowFolder(m_sources[index]);
}

// The folder is listed even when the tree can't select it; the tree is then just left as it was.
void TImageBrowser::ShowFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    // The tree follows without listing the folder a second time.
    const auto onChange = std::exchange(FolderTree->OnChange, nullptr);
    if (FolderTree->SelectPath(clean)) {
        if (QTreeWidgetItem* node = FolderTree->currentItem())
            node->setExpanded(true);
    }
    // Put back only after the node is expanded, so neither step reaches the handler.
    FolderTree->OnChange = onChange;
    m_folder = clean;
    ListFolder();
}

void TImageBrowser::TreeChanged()
{
    // Selection changes while the tree is busy are ignored and list nothing.
    if (FolderTree->IsBusy())
        return;
    m_folder = FolderTree->GetSelectedPath();
    ListFolder();
}

// Only collects the paths; the rows are added one by one by StepWorker. The current picture is
// kept while the user moves between folders.
void TImageBrowser::ListFolder()
{
    // Stopped before anything is replaced, so no step can mix rows of the old folder with the new
    // list.
    m_worker.stop();
    {
        // Emptying the list would otherwise report selection changes for rows that are going away.
        const QSignalBlocker quiet(ImageList);
        ImageList->clear();
    }
    m_list = m_folder.isEmpty() ? TImageFileList() : TImageFileList(ListImageFiles(m_folder));
    ImageList->setEnabled(!m_list.Paths().isEmpty());
    if (!m_list.Paths().isEmpty())
        m_worker.start();
    // The shown folder and the selection have both changed, and the file buttons depend on them.
    UpdateButtons();
}

bool TImageBrowser::StepWorker()
{
    const TImageFileItem* item = m_list.FillNext(ImageList->ItemHeight());
    if (!item) {
        m_worker.stop();
        return false;
    }
    ImageList->AddItemRow(*item);
    // The step that adds the last row stops the timer itself yet returns true; a further call
    // finds nothing and returns false.
    if (m_list.IsComplete())
        m_worker.stop();
    return true;
}

void TImageBrowser::SetViewMode(TImageViewMode mode)
{
    SetImageViewMode(mode);
    ImageList->ModeChanged();
    // Items are filled for the row height of the mode, so the rows are built anew after
    // ModeChanged, which loses the selection.
    ListFolder();
}

void TImageBrowser::SelectRow(int row)
{
    ImageList->setCurrentRow(row);
}

void TImageBrowser::RowSelected()
{
    const QList<QListWidgetItem*> rows = ImageList->selectedItems();
    // With nothing selected the picture stays and only the buttons follow.
    if (rows.isEmpty()) {
        UpdateButtons();
        return;
    }
    m_colour = NoImageColor;
    m_chosenPath.clear();
    std::shared_ptr<I_Illust> picture;
    const QString path = rows.front()->data(Qt::UserRole).toString();
    try {
        auto loaded = NewIllust();
        loaded->LoadFromFile(PathToModel(path));
        // A file that loads but has no extent counts as unreadable.
        if (loaded->GetWidth() > 0 && loaded->GetHeight() > 0)
            picture = std::move(loaded);
    } catch (const std::exception&) {
        // A file that does not read leaves no picture.
    }
    const bool loaded = picture != nullptr;
    // The path is stored only for a file that loaded, so registering and deleting stay off for the
    // others.
    if (loaded)
        m_chosenPath = path;
    // A failed load keeps an earlier change noted. The result is taken into a flag beforehand
    // because the move empties the pointer.
    SetPicture(std::move(picture), m_changed || loaded);
}
