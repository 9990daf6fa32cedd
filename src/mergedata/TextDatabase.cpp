#include "mergedata/TextDatabase.h"

#include "foundation/PathUtils.h"
#include "platform/Exceptions.h"
#include "platform/ModelPath.h"

#include <QByteArray>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool IsTextTableName(std::string_view fileName)
{
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const QByteArray extension = QByteArray(fileName.data() + dot, static_cast<qsizetype>(fileName.size() - dot)).toUpper();
    return extension == ".TXT" || extension == ".CSV";
}

// The folder's files and links to anything but a folder, by the system's own bytes of their
// names, which Qt cannot always spell. A link to a device is listed, so that opening it says why
// it cannot be read.
std::vector<std::string> FileNamesIn(const AnsiString& folder)
{
    std::vector<std::string> names;
    DIR* dir = nullptr;
    try {
        dir = ::opendir(ModelPathToNative(folder).constData());
    } catch (const EConvertError&) {
    }
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat own {};
        struct stat target {};
        if (::fstatat(::dirfd(dir), entry->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(own.st_mode) ||
            (S_ISLNK(own.st_mode) && ::fstatat(::dirfd(dir), entry->d_name, &target, 0) == 0 && !S_ISDIR(target.st_mode)))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

} // namespace

// --- TTextDatabase

TTextDatabase::~TTextDatabase()
{
    try {
        SetConnected(false);
    } catch (...) {
        // A dataset that fails to close is left as it is.
    }
    for (TTextDataSet* dataSet : m_dataSets)
        dataSet->m_database = nullptr;
}

void TTextDatabase::SetConnected(bool connected)
{
    if (connected == m_connected)
        return;
    if (connected) {
        if (!IsDirectory(m_dbPath))
            throw EDatabaseError(m_dbPath + Sjis(" - ディレクトリが存在しません"));
    } else {
        // A copy: closing must not depend on the list staying as it is.
        const std::vector<TTextDataSet*> dataSets = m_dataSets;
        for (TTextDataSet* dataSet : dataSets)
            dataSet->Close();
    }
    m_connected = connected;
}

void TTextDatabase::GetTableNames(TStrings& names) const
{
    names.clear();
    for (const std::string& entry : FileNamesIn(m_dbPath))
        if (IsTextTableName(entry))
            names.push_back(NativePathToModel(entry));
}

bool TTextDatabase::HasTable(const AnsiString& name) const
{
    TStrings names;
    GetTableNames(names);
    return std::find(names.begin(), names.end(), name) != names.end();
}

void TTextDatabase::Attach(TTextDataSet* dataSet)
{
    if (std::find(m_dataSets.begin(), m_dataSets.end(), dataSet) == m_dataSets.end())
        m_dataSets.push_back(dataSet);
}

void TTextDatabase::Detach(TTextDataSet* dataSet)
{
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), dataSet), m_dataSets.end());
}

// --- TTextDataSet

TTextDataSet::~TTextDataSet()
{
    CloseQuietly();
    if (m_database)
        m_database->Detach(this);
}

void TTextDataSet::SetDatabase(TTextDatabase* database)
{
    if (database == m_database)
        return;
    CheckInactive();
    if (m_database)
        m_database->Detach(this);
    m_database = database;
    if (m_database)
        m_database->Attach(this);
}

void TTextDataSet::InternalOpen()
{
    TCSVTable::InternalOpen();
    if (m_sortKeys.empty())
        return;
    std::vector<TCSVData::TSortKey> keys;
    for (const TTextSortKey& key : m_sortKeys) {
        const int column = Data()->IndexOfField(key.FieldName);
        if (column < 0)
            throw EDatabaseError(Sjis("項目「") + key.FieldName + Sjis("」が見つかりません"));
        keys.push_back({column, key.Descending});
    }
    Data()->SortRows(keys);
}

// --- TTextTable

void TTextTable::SetTableName(const AnsiString& name)
{
    SetFilename(PathCombine(Database() ? Database()->DBPath() : AnsiString(), name));
}

void TTextTable::InternalOpen()
{
    const AnsiString name = TableName();
    // The name alone, one the folder lists: no table reaches outside its folder.
    const bool listed =
        Database() && PathCombine(Database()->DBPath(), name) == Filename() && Database()->HasTable(name);
    if (!listed)
        throw EDatabaseError(Sjis("テーブル「") + name + Sjis("」がありません"));
    TTextDataSet::InternalOpen();
}
