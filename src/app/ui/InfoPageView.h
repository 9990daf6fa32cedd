#pragma once
// The start dialog's information page: a local HTML page from the information folder. It
// loads nothing from outside that folder (no remote images, no "../" files), follows links
// inside it itself and hands http and https links to the user's browser; other links do
// nothing.

#include <QTextBrowser>

class TInfoPageView : public QTextBrowser {
    Q_OBJECT
public:
    explicit TInfoPageView(QWidget* parent = nullptr);

    // The folder whose files the page may show; pages are then loaded with ShowPage.
    void SetFolder(const QString& folder);
    // Shows the file when it lies inside the folder; false otherwise.
    bool ShowPage(const QString& path);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    // The file's canonical path when it lies inside the folder, else empty.
    QString InsideFolder(const QUrl& url) const;
    void LinkClicked(const QUrl& url);

    QString m_folder;  // canonical
};
