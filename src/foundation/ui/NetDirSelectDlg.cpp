/*
 * Couples a folder tree to the path edit of a chooser form: a selection in the tree is shown in
 * the edit, and the edit's text decides whether OK is enabled.
 */
#include "foundation/ui/NetDirSelectDlg.h"

#include "foundation/ui/FolderView.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

TNetDirSelectDlg::TNetDirSelectDlg(QWidget* parent) : TFolderChooserForm(QSize(285, 376), parent)
{
    m_folderView = new TFolderView(this);
    m_folderView->setObjectName(QStringLiteral("FolderView"));
    m_folderView->setIndentation(19);
    SetBrowser(m_folderView);
    connect(DirEdit(), &QLineEdit::textChanged, this, &TNetDirSelectDlg::EnableOk);
}

bool TNetDirSelectDlg::Execute(const QString& caption, QString& path)
{
    ShowCaption(caption);
    m_folderView->SelectPath(path.isEmpty() ? QDir::currentPath() : path);
    ShowSelectedFolder();
    m_folderView->OnChange = [this](TFolderView*) { ShowSelectedFolder(); };
    return RunModal(path);
}

void TNetDirSelectDlg::ShowSelectedFolder()
{
    ShowFolder(m_folderView->IsVirtualSelected() ? QString() : m_folderView->GetSelectedPath());
    // textChanged is silent when the text stays the same, for example empty when the dialog opens
    // on a place without a folder, so OK is also updated here.
    EnableOk();
}

void TNetDirSelectDlg::EnableOk()
{
    OkButton()->setEnabled(!DirEdit()->text().isEmpty());
}

bool ShowNetDirSelectDialog(const QString& caption, QString& path, QWidget* parent)
{
    TNetDirSelectDlg dialog(parent);
    return dialog.Execute(caption, path);
}
