/*
 * Works out which file on disk holds a merge source's table and hands it to an opener.
 * OpenableDataFile picks a candidate by the source's kind, resolves it and answers with an empty
 * string when a check fails; EditDataFile takes an empty string as a failure to open, so the
 * result of the first can go straight into the second.
 */
#include "mergefields/ui/DataFileEditing.h"

#include "foundation/PathUtils.h"
#include "mergedata/PutinDatabase.h"
#include "platform/MessageService.h"
#include "platform/Stream.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The file extensions a kind's data file may have (lower case).
QStringList DataFileExtensions(int kind)
{
    switch (kind) {
    case dkExcel:
        return {QStringLiteral("xls"), QStringLiteral("xlsx")};
    case dkAccess:
        return {QStringLiteral("mdb"), QStringLiteral("accdb")};
    case dkText:
        return {QStringLiteral("csv"), QStringLiteral("txt")};
    case dkParadox:
        return {QStringLiteral("db")};
    case dkDBase:
        return {QStringLiteral("dbf")};
    default:
        return {};
    }
}

// The name is going to be joined to the source's folder, and a '/' or a dot name would lead to
// something other than a file directly in it.
bool IsPlainFileName(const AnsiString& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == AnsiString::npos;
}

// A folder source names its tables by file name without the extension, in any letter case.
QString TableFileInFolder(const AnsiString& folder, const AnsiString& table, const QStringList& extensions)
{
    const QDir dir(ModelPathToQString(folder));
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        // The last dot splits the name, so "a.b.dbf" holds table "a.b". dot > 0 passes over names
        // without a dot and names like ".db", whose table name would be empty.
        const int dot = entry.lastIndexOf(QLatin1Char('.'));
        if (dot > 0 && extensions.contains(entry.mid(dot + 1).toLower()) && PathToModel(entry.left(dot)) == table)
            return dir.filePath(entry);
    }
    return QString();
}

QString DataFileOf(int kind, const AnsiString& path, const AnsiString& table, const QStringList& extensions)
{
    switch (kind) {
    case dkText:
        // A text source's table name already carries its extension, so it is joined to the folder
        // as it is.
        return IsPlainFileName(table) ? ModelPathToQString(PathCombine(path, table)) : QString();
    case dkParadox:
    case dkDBase:
        return IsPlainFileName(table) ? TableFileInFolder(path, table, extensions) : QString();
    default:
        return ModelPathToQString(path);
    }
}

} // namespace

bool OpenUrlOnDesktop(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

AnsiString OpenableDataFile(int kind, const AnsiString& path, const AnsiString& table)
{
    const QStringList extensions = DataFileExtensions(kind);
    if (path.empty() || extensions.isEmpty())
        return AnsiString();
    const QString file = DataFileOf(kind, path, table, extensions);
    if (file.isEmpty())
        return AnsiString();
    // canonicalFilePath follows links and is empty for a file that does not exist. The extension
    // is tested again on the result, so a link "a.csv" that leads to "a.sh" is refused.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    const QFileInfo target(canonical);
    if (canonical.isEmpty() || !target.isFile() || !extensions.contains(target.suffix().toLower()))
        return AnsiString();
    return PathToModel(canonical);
}

bool EditDataFile(const AnsiString& file, const TOpenUrl& openUrl)
{
    if (file.empty() || !openUrl(QUrl::fromLocalFile(ModelPathToQString(file)))) {
        ShowError(Sjis("編集できません"));
        return false;
    }
    ShowInformation(Sjis("編集が終わったら OK を押してください。"));
    return true;
}
