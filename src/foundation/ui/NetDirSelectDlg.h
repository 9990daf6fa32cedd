#pragma once
// "ディレクトリ選択" over the folder tree (desktop, home, computer and drives). The path edit
// follows the tree and is empty while a place without a folder is selected; OK is enabled
// exactly while the edit holds a text.

#include "foundation/ui/FolderChooserForm.h"

class TFolderView;

class TNetDirSelectDlg : public TFolderChooserForm {
    Q_OBJECT
public:
    explicit TNetDirSelectDlg(QWidget* parent = nullptr);

    // Starts at the path (the working folder when it is empty); true after OK, the path then
    // being the edit's text. Cancel leaves the path alone.
    bool Execute(const QString& caption, QString& path);

    TFolderView* FolderView() const { return m_folderView; }

private:
    void ShowSelectedFolder();
    void EnableOk();

    TFolderView* m_folderView;
};

// Runs a TNetDirSelectDlg once.
bool ShowNetDirSelectDialog(const QString& caption, QString& path, QWidget* parent = nullptr);
