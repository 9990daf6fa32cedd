#pragma once
// The file-system list controls of the folder chooser: a folder list showing the current
// folder's ancestors from the root down, open, and its sub-folders below them (an entry is
// entered by a double click or Enter), and a drive combo box of the mount roots that follows
// the list and moves it to the drive chosen.

#include <QComboBox>
#include <QListWidget>

class TDirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    // False, with the list as it was, when the path is no folder.
    bool SetDirectory(const QString& path);
    QString Directory() const { return m_directory; }
    // The folder an entry stands for.
    static QString PathOfItem(const QListWidgetItem* item);

signals:
    void DirectoryChanged(const QString& directory);

private:
    void Fill();
    void AddEntry(const QString& path, const QString& text, int depth, bool open);

    QString m_directory;
};

class TDriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    // Lists the mount roots again.
    void Refresh();
    // From now on the combo shows the drive of the list's folder, and choosing a drive moves
    // the list to its root.
    void SetDirList(TDirectoryListBox* list);
    // The root of the drive shown.
    QString Drive() const;

private:
    void ShowDriveOf(const QString& directory);

    TDirectoryListBox* m_dirList = nullptr;
};
