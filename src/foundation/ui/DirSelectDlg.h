#pragma once
// "ディレクトリ選択" over the file system: the drive combo box, the folder list and the path
// edit, which follows the list and may be typed into. The settings dialog picks each data
// folder with it.

#include "foundation/ui/FolderChooserForm.h"

class TDirectoryListBox;
class TDriveComboBox;

class TDirSelectDlg : public TFolderChooserForm {
    Q_OBJECT
public:
    explicit TDirSelectDlg(QWidget* parent = nullptr);

    // Starts at the path (at the program's folder when it is no folder); true after OK, the
    // path then being the edit's text. Cancel leaves the path alone.
    bool Execute(const QString& caption, QString& path);

    TDriveComboBox* DriveSelect() const { return m_driveSelect; }
    TDirectoryListBox* DirList() const { return m_dirList; }

private:
    TDriveComboBox* m_driveSelect;
    TDirectoryListBox* m_dirList;
};
