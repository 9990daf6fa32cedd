/*
 * Puts a drive combo box and a folder list into the base form's browser area and ties them
 * together: a drive chosen moves the list, and each change of folder in the list reaches
 * ShowFolder. Execute sets the starting folder before running the form modally.
 */
#include "foundation/ui/DirSelectDlg.h"

#include "foundation/StartupConstants.h"
#include "platform/ModelPath.h"
#include "foundation/ui/DirectoryListBox.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace {

QString ProgramFolderPath()
{
    return ProgramFolder.empty() ? QCoreApplication::applicationDirPath() : ModelPathToQString(ProgramFolder);
}

} // namespace

TDirSelectDlg::TDirSelectDlg(QWidget* parent) : TFolderChooserForm(QSize(286, 381), parent)
{
    auto* lists = new QWidget(this);
    auto* layout = new QVBoxLayout(lists);
    layout->setContentsMargins(0, 0, 0, 0);
    m_driveSelect = new TDriveComboBox(lists);
    m_driveSelect->setObjectName(QStringLiteral("DriveSelect"));
    m_dirList = new TDirectoryListBox(lists);
    m_dirList->setObjectName(QStringLiteral("DirList"));
    layout->addWidget(m_driveSelect);
    layout->addWidget(m_dirList, 1);
    SetBrowser(lists);
    m_driveSelect->SetDirList(m_dirList);
    connect(m_dirList, &TDirectoryListBox::DirectoryChanged, this, &TDirSelectDlg::ShowFolder);
}

bool TDirSelectDlg::Execute(const QString& caption, QString& path)
{
    ShowCaption(caption);
    if (!m_dirList->SetDirectory(path))
        m_dirList->SetDirectory(ProgramFolderPath());
    // Called outright because the list signals only a changed folder, which a second run on the
    // same path would not give.
    ShowFolder(m_dirList->Directory());
    return RunModal(path);
}
