/*
 * Shows local HTML pages confined to one folder. SetFolder has to come first, since InsideFolder
 * turns down every address while the folder is empty; ShowPage, loadResource and LinkClicked each
 * ask it before they use a local file.
 */
#include "app/ui/InfoPageView.h"

#include "foundation/SystemUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TInfoPageView::TInfoPageView(QWidget* parent) : QTextBrowser(parent)
{
    // The browser now only reports clicks, and LinkClicked decides what becomes of them.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TInfoPageView::LinkClicked);
}

void TInfoPageView::SetFolder(const QString& folder)
{
    // For a folder that does not exist the canonical path is empty, and no page is shown.
    m_folder = QFileInfo(folder).canonicalFilePath();
}

bool TInfoPageView::ShowPage(const QString& path)
{
    if (InsideFolder(QUrl::fromLocalFile(path)).isEmpty())
        return false;
    setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    return true;
}

QString TInfoPageView::InsideFolder(const QUrl& url) const
{
    if (m_folder.isEmpty() || !url.isLocalFile())
        return {};
    // The canonical path has symbolic links and ".." resolved, and is empty for a missing file.
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // The added slash keeps out neighbours with a longer name: for the folder /a/info,
    // /a/info/x.html passes and /a/info2/x.html does not.
    if (path.isEmpty() || !path.startsWith(m_folder + QLatin1Char('/')))
        return {};
    return path;
}

QVariant TInfoPageView::loadResource(int, const QUrl& name)
{
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    const QString path = InsideFolder(url);
    QFile file(path);
    // Empty bytes, not nothing: for nothing the document would read the file itself.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void TInfoPageView::LinkClicked(const QUrl& link)
{
    const QUrl url = link.isRelative() ? source().resolved(link) : link;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        OpenWebBrowser(AnsiString(url.toString(QUrl::FullyEncoded).toStdString()));
        return;
    }
    if (!InsideFolder(url).isEmpty())
        setSource(url);
}
