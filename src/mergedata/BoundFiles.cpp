#include "mergedata/BoundFiles.h"

#include "foundation/PathUtils.h"
#include "mergedata/PutinDatabase.h"
#include "mergedata/SQLSetting.h"
#include "platform/Exceptions.h"
#include "platform/ModelPath.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QHashFunctions>
#include <algorithm>
#include <array>
#include <atomic>

namespace {

std::atomic<uint64_t> g_listings{0};

bool ReadsFilesByPath(const TPutinDatabase& database)
{
    const TPutinEngineCode engine = database.EngineCode();
    return (engine == ecBdeNative || engine == ecBdeOdbc || engine == ecDaoNative || engine == ecTextEngine) &&
           !database.Path.empty();
}

AnsiString TableNameOf(const TSQLSetting* setting)
{
    const auto* easy = dynamic_cast<const TEasySQL*>(setting);
    return easy ? easy->TableName : AnsiString();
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

// A text table is its one file: found by its name, without a look at the folder's others.
bool NeedsListing(const TPutinDatabase& database, const TSQLSetting* setting)
{
    return database.Kind != dkText || TableNameOf(setting).empty();
}

TBoundFiles ListedFiles(const TPutinDatabase& database, const TSQLSetting* setting)
{
    g_listings.fetch_add(1, std::memory_order_relaxed);
    const AnsiString tableName = TableNameOf(setting);
    const QString table = ModelPathToQString(tableName);
    const QStringList entries =
        QDir(ModelPathToQString(database.Path)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    TBoundFiles files;
    for (const QString& entry : entries)
        if (IsTableFile(entry, table, database.Kind))
            files.push_back({PathCombine(database.Path, PathToModel(entry)), std::nullopt, std::nullopt});
    // A table named but not there is looked for at its name, so that its coming back counts.
    if (files.empty() && !tableName.empty())
        files.push_back({PathCombine(database.Path, tableName), std::nullopt, std::nullopt});
    return files;
}

// The first path in only one of the two; empty when both name the same files.
AnsiString FirstPathOfOneOnly(const TBoundFiles& a, const TBoundFiles& b)
{
    for (const TBoundFile& file : a)
        if (std::none_of(b.begin(), b.end(), [&](const TBoundFile& other) { return other.Path == file.Path; }))
            return file.Path;
    for (const TBoundFile& file : b)
        if (std::none_of(a.begin(), a.end(), [&](const TBoundFile& other) { return other.Path == file.Path; }))
            return file.Path;
    return AnsiString();
}

// The digest of a plain file's bytes; none for anything else (a FIFO or a device is never
// read, so the check cannot block) or a file that cannot be read.
std::optional<uint64_t> DigestOf(const AnsiString& path)
{
    std::unique_ptr<QFile> file;
    try {
        file = OpenRegularQFile(path);
    } catch (const Exception&) {
        return std::nullopt;
    }
    std::array<char, 64 << 10> block;
    size_t digest = 0x9e3779b97f4a7c15u;
    for (;;) {
        const qint64 got = file->read(block.data(), static_cast<qint64>(block.size()));
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return digest;
        digest = qHashBits(block.data(), static_cast<size_t>(got), digest);
    }
}

// Whether the file is as taken; a file whose state changed at the same size is read, and
// its bytes found the same make its new state the one to compare with.
bool StillAsTaken(TBoundFile& file)
{
    const std::optional<TFileIdentity> now = FileIdentityOf(file.Path);
    if (now == file.Identity)
        return true;
    if (!now || !file.Identity || now->Size != file.Identity->Size || !file.Digest)
        return false;
    if (DigestOf(file.Path) != file.Digest)
        return false;
    file.Identity = now;
    return true;
}

} // namespace

TBoundFileSet TBoundFileSet::Of(const TPutinDatabase& database, const TSQLSetting* setting)
{
    TBoundFileSet set;
    if (!ReadsFilesByPath(database))
        return set;
    if (!IsDirectory(database.Path)) {
        set.m_files = {{database.Path, std::nullopt, std::nullopt}};
    } else if (!NeedsListing(database, setting)) {
        set.m_files = {{PathCombine(database.Path, TableNameOf(setting)), std::nullopt, std::nullopt}};
    } else {
        // Taken before the listing, so that an entry made while it runs is seen next time.
        set.m_listed = true;
        set.m_folder = FileIdentityOf(database.Path);
        set.m_files = ListedFiles(database, setting);
    }
    for (TBoundFile& file : set.m_files)
        file.Identity = FileIdentityOf(file.Path);
    return set;
}

void TBoundFileSet::TakeDigests()
{
    for (TBoundFile& file : m_files) {
        if (!file.Identity || FileIdentityOf(file.Path) != file.Identity)
            continue;
        const std::optional<uint64_t> digest = DigestOf(file.Path);
        if (FileIdentityOf(file.Path) == file.Identity)
            file.Digest = digest;
    }
}

AnsiString TBoundFileSet::FirstChanged(const TPutinDatabase& database, const TSQLSetting* setting)
{
    if (m_listed) {
        const std::optional<TFileIdentity> folder = FileIdentityOf(database.Path);
        if (folder != m_folder) {
            const AnsiString other = FirstPathOfOneOnly(ListedFiles(database, setting), m_files);
            if (!other.empty())
                return other;
            m_folder = folder;
        }
    }
    for (TBoundFile& file : m_files)
        if (!StillAsTaken(file))
            return file.Path;
    return AnsiString();
}

uint64_t BoundFolderListingCount()
{
    return g_listings.load(std::memory_order_relaxed);
}
