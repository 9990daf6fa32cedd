#include "mergedata/BoundFiles.h"

#include "foundation/PathUtils.h"
#include "mergedata/PutinDatabase.h"
#include "mergedata/SQLSetting.h"
#include "platform/ModelPath.h"

#include <QDir>
#include <algorithm>

namespace {

bool ReadsFilesByPath(const TPutinDatabase& database)
{
    const TPutinEngineCode engine = database.EngineCode();
    return (engine == ecBdeNative || engine == ecBdeOdbc || engine == ecDaoNative || engine == ecTextEngine) &&
           !database.Path.empty();
}

QString BaseName(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// Whether the folder's entry is one of the table's files. A text table is named by its file;
// a dBASE or Paradox table by its base name or its file, and reads the files of that base.
bool IsTableFile(const QString& entry, const QString& table, uint8_t kind)
{
    if (table.isEmpty() || entry == table)
        return true;
    return kind != dkText && (BaseName(entry) == table || BaseName(entry) == BaseName(table));
}

TBoundFiles FolderFiles(const TPutinDatabase& database, const TSQLSetting* setting)
{
    const auto* easy = dynamic_cast<const TEasySQL*>(setting);
    const QString table = easy ? ModelPathToQString(easy->TableName) : QString();
    const QStringList entries =
        QDir(ModelPathToQString(database.Path)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    TBoundFiles files;
    for (const QString& entry : entries)
        if (IsTableFile(entry, table, database.Kind))
            files.push_back({PathCombine(database.Path, PathToModel(entry)), std::nullopt});
    // A table named but not there is looked for at its name, so that its coming back counts.
    if (files.empty() && easy && !easy->TableName.empty())
        files.push_back({PathCombine(database.Path, easy->TableName), std::nullopt});
    return files;
}

} // namespace

TBoundFiles BoundFilesOf(const TPutinDatabase& database, const TSQLSetting* setting)
{
    if (!ReadsFilesByPath(database))
        return {};
    TBoundFiles files = IsDirectory(database.Path) ? FolderFiles(database, setting)
                                                   : TBoundFiles{{database.Path, std::nullopt}};
    for (TBoundFile& file : files)
        file.Identity = FileIdentityOf(file.Path);
    return files;
}

AnsiString FirstChangedFile(const TBoundFiles& before, const TBoundFiles& now)
{
    for (const TBoundFile& file : now) {
        const auto was = std::find_if(before.begin(), before.end(), [&](const TBoundFile& b) { return b.Path == file.Path; });
        if (was == before.end() || was->Identity != file.Identity)
            return file.Path;
    }
    for (const TBoundFile& file : before) {
        const bool kept = std::any_of(now.begin(), now.end(), [&](const TBoundFile& n) { return n.Path == file.Path; });
        if (!kept)
            return file.Path;
    }
    return AnsiString();
}
