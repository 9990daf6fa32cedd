/*
 * Turns the picture and database references stored in an older design into local paths or a source
 * name, or refuses them. The text first goes through SlashedPath, which decodes it and leaves one
 * kind of separator for the checks that follow. Pictures must then pass IsBelow against a base
 * folder, while connection texts are split into keys by ConnectionValue. A refused value comes
 * back as false or as an empty string.
 */
#include "barcode/OldDesignSources.h"

#include "platform/Exceptions.h"
#include "platform/ModelPath.h"

#include <algorithm>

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

// The added slash keeps "/a/bc" from counting as below "/a/b", and the size test shuts out the
// folder itself.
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
    // The value counts from the base, not from the design's own folder: for a design in
    // /w/designs, "./img/a.bmp" gives /w/img/a.bmp, while "./../a.bmp" gives /a.bmp and is
    // refused.
    const QString target = QDir::cleanPath(base + QLatin1Char('/') + path.mid(2));
    if (!IsBelow(target, base))
        return false;
    // A link inside may still lead out.
    const QFileInfo found(target);
    // canonicalFilePath is empty for a missing file, so links are followed just for one that
    // exists; a missing target still resolves. Both sides are made canonical because the base may
    // itself be reached through a link.
    if (found.exists() && !IsBelow(found.canonicalFilePath(), QFileInfo(base).canonicalFilePath()))
        return false;
    resolved = PathToModel(target);
    return true;
}

namespace {

// The value of one key of an ODBC connection text ("KEY=value;..."), braces taken off.
QString ConnectionValue(const AnsiString& connection, const char* wanted)
{
    QString text;
    if (!SlashedPath(connection, text))
        return {};
    QString found;
    for (const QString& part : text.split(QLatin1Char(';'))) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // The key is upper-cased before it is compared, so wanted must be given in capitals.
        if (equals < 0 || part.left(equals).trimmed().toUpper() != QLatin1String(wanted))
            continue;
        // The loop goes on after a match, so the last of repeated keys wins: "DBQ=a;DBQ=b" gives
        // b.
        found = part.mid(equals + 1).trimmed();
        if (found.startsWith(QLatin1Char('{')) && found.endsWith(QLatin1Char('}')))
            found = found.mid(1, found.size() - 2);
    }
    return found;
}

bool HasControl(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

AnsiString OldConnectionPath(const AnsiString& connection)
{
    const QString file = ConnectionValue(connection, "DBQ");
    return PathToModel(file.isEmpty() ? ConnectionValue(connection, "DEFAULTDIR") : file);
}

AnsiString OldConnectionDataSource(const AnsiString& connection)
{
    // The name was read with "\" as "/": a data source's name has neither.
    const QString name = ConnectionValue(connection, "DSN");
    return name.contains(QLatin1Char('/')) || HasControl(name) || !IsSjisRepresentable(name) ? AnsiString() : QStringToSjis(name);
}

AnsiString LocalDatabasePath(const AnsiString& path)
{
    QString local;
    // These tests need the text as it came: cleanPath drops redundant separators and could hide a
    // leading "//".
    if (!SlashedPath(path, local) || !local.startsWith(QLatin1Char('/')) || local.startsWith(QLatin1String("//")) ||
        local.contains(QLatin1String("://")))
        return AnsiString();
    if (HasControl(local))
        return AnsiString();
    return PathToModel(QDir::cleanPath(local));
}
