#include "barcode/OldDesignSources.h"

#include "platform/Exceptions.h"
#include "platform/ModelPath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The value as a Linux path: "\" read as "/"; bytes that are no Shift-JIS give none.
bool SlashedPath(const AnsiString& value, QString& path)
{
    try {
        path = ModelPathToQString(value);
    } catch (const Exception&) {
        return false;
    }
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return true;
}

bool IsBelow(const QString& path, const QString& folder)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix) && path.size() > prefix.size();
}

} // namespace

bool ResolveOldPicturePath(const AnsiString& value, const AnsiString& designPath, AnsiString& resolved)
{
    QString path;
    QString design;
    if (!SlashedPath(value, path) || !SlashedPath(designPath, design) || !path.startsWith(QLatin1String("./")))
        return false;
    const QString base = QDir::cleanPath(QFileInfo(design).absolutePath() + QLatin1String("/.."));
    const QString target = QDir::cleanPath(base + QLatin1Char('/') + path.mid(2));
    if (!IsBelow(target, base))
        return false;
    // A link inside may still lead out.
    const QFileInfo found(target);
    if (found.exists() && !IsBelow(found.canonicalFilePath(), QFileInfo(base).canonicalFilePath()))
        return false;
    resolved = PathToModel(target);
    return true;
}

AnsiString OldConnectionPath(const AnsiString& connection)
{
    QString text;
    if (!SlashedPath(connection, text))
        return AnsiString();
    QString file;
    QString folder;
    for (const QString& part : text.split(QLatin1Char(';'))) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = part.left(equals).trimmed().toUpper();
        QString value = part.mid(equals + 1).trimmed();
        if (value.startsWith(QLatin1Char('{')) && value.endsWith(QLatin1Char('}')))
            value = value.mid(1, value.size() - 2);
        if (key == QLatin1String("DBQ"))
            file = value;
        else if (key == QLatin1String("DEFAULTDIR"))
            folder = value;
    }
    return PathToModel(file.isEmpty() ? folder : file);
}

AnsiString LocalDatabasePath(const AnsiString& path)
{
    QString local;
    if (!SlashedPath(path, local) || !local.startsWith(QLatin1Char('/')) || local.startsWith(QLatin1String("//")) ||
        local.contains(QLatin1String("://")))
        return AnsiString();
    for (const QChar c : local)
        if (c.category() == QChar::Other_Control)
            return AnsiString();
    return PathToModel(QDir::cleanPath(local));
}
