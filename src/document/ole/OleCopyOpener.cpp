#include "document/ole/OleCopyOpener.h"

#include "document/ole/OlePackageFile.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <algorithm>

namespace {

bool IsOneOf(const QString& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == QLatin1String(n); });
}

bool IsOpenableType(const QMimeType& type)
{
    const QString name = type.name();
    if (name.startsWith(u"image/"))
        return true;
    if (IsOneOf(name, {"application/pdf", "text/plain", "text/csv", "application/rtf", "application/msword",
                       "application/vnd.ms-excel", "application/vnd.ms-powerpoint"}))
        return true;
    return name.startsWith(u"application/vnd.openxmlformats-officedocument.") ||
           name.startsWith(u"application/vnd.oasis.opendocument.");
}

bool IsExecutableType(const QMimeType& type)
{
    for (const char* runnable : {"application/x-executable", "application/x-sharedlib", "application/x-shellscript",
                                 "application/x-desktop", "application/x-ms-dos-executable", "application/x-msdownload",
                                 "application/x-elf", "text/x-python", "application/x-perl", "application/javascript"})
        if (type.name() == QLatin1String(runnable) || type.inherits(QLatin1String(runnable)))
            return true;
    return type.name().contains(u"script");
}

// The label's base name without folders or characters a file name should not hold.
QString PlainBaseName(const AnsiString& label)
{
    QString base = QFileInfo(ModelPathToDisplay(label).replace(u'\\', u'/')).completeBaseName();
    base.removeIf([](QChar c) { return c.unicode() < 0x20 || c == u'/' || c == u':'; });
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    return base.isEmpty() ? QStringLiteral("embedded") : base.left(100);
}

// The copy's suffix: the label's own when its type by name is an openable refinement of the
// type found in the bytes (a CSV is plain text to them), else the suffix of the bytes' type.
QString CopySuffix(const AnsiString& label, const QMimeType& contents)
{
    const QString name = ModelPathToDisplay(label);
    const QMimeType named = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (IsOpenableType(named) && !IsExecutableType(named) && (named == contents || named.inherits(contents.name())))
        return QFileInfo(name).suffix().left(10);
    return contents.preferredSuffix().isEmpty() ? QStringLiteral("dat") : contents.preferredSuffix();
}

class TOpenCopy : public I_OleOpenCopy {
public:
    TOpenCopy(std::unique_ptr<QTemporaryDir> folder, QString path, TOleBytes original)
        : m_folder(std::move(folder)), m_path(std::move(path)), m_original(std::move(original))
    {
    }

    const QString& Path() const { return m_path; }

    TOleBytes CurrentBytes() override
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > OleMaxPackageFile)
            return m_original;
        const QByteArray bytes = file.readAll();
        return TOleBytes(bytes.begin(), bytes.end());
    }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
    TOleBytes m_original;
};

// The 0600 copy in a new 0700 folder; none when it cannot be written.
std::unique_ptr<TOpenCopy> WriteCopy(const QString& fileName, const TOleBytes& contents)
{
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/permaro-ole-XXXXXX"));
    if (!folder->isValid())
        return nullptr;
    QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = folder->filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return nullptr;
    const auto size = static_cast<qint64>(contents.size());
    // The device buffers: a full disk shows in the flush, and a cut copy must not come back.
    if (file.write(reinterpret_cast<const char*>(contents.data()), size) != size || !file.flush())
        return nullptr;
    file.close();
    return std::make_unique<TOpenCopy>(std::move(folder), path, contents);
}

} // namespace

TOleOpenUrl& OleOpenUrl()
{
    static TOleOpenUrl open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return open;
}

TOleCopyKind ClassifyPackageContents(const TOleBytes& contents, QMimeType* found)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(contents.data()),
                                                     static_cast<qsizetype>(contents.size()));
    const QMimeType type = QMimeDatabase().mimeTypeForData(bytes);
    if (found)
        *found = type;
    if (IsExecutableType(type))
        return TOleCopyKind::Executable;
    return IsOpenableType(type) ? TOleCopyKind::Openable : TOleCopyKind::Other;
}

std::unique_ptr<I_OleOpenCopy> OpenPackageCopy(const AnsiString& label, const TOleBytes& contents)
{
    QMimeType type;
    switch (ClassifyPackageContents(contents, &type)) {
    case TOleCopyKind::Executable:
        ShowError(Sjis("実行できる内容を含むため開けません"));
        return nullptr;
    case TOleCopyKind::Other:
        ShowError(Sjis("このOLEオブジェクトはここでは開けません"));
        return nullptr;
    case TOleCopyKind::Openable:
        break;
    }
    if (AskConfirmation(Sjis("埋め込まれたファイル「") + label + Sjis("」を開きますか？"), TMsgButtons::YesNo) !=
        TMsgResult::Yes)
        return nullptr;
    std::unique_ptr<TOpenCopy> copy = WriteCopy(PlainBaseName(label) + u'.' + CopySuffix(label, type), contents);
    if (!copy || !OleOpenUrl()(QUrl::fromLocalFile(copy->Path()))) {
        ShowError(Sjis("このOLEオブジェクトはここでは開けません"));
        return nullptr;
    }
    return copy;
}
