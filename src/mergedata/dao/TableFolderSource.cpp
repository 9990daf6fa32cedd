/*
 * Presents a folder of table files as a database. Listing the folder yields the table names;
 * opening a table lists the folder again, takes the first file whose name matches and hands its
 * path to the format's OpenFile. The two folder sources differ in their extension and in how
 * OpenFile makes the reader: the DBF one maps the files here, the Paradox one passes the paths to
 * ReadParadoxTableApart. Sibling finds the memo, blob and code page files beside a table. No
 * listing is kept, so a file added or removed between two calls is noticed.
 */
#include "mergedata/dao/TableFolderSource.h"

#include "mergedata/dao/DBFTable.h"
#include "mergedata/dao/MappedFile.h"
#include "mergedata/dao/DAOReaderProcess.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The code page a .cpg file names; empty without one.
std::string CpgCodePage(const QString& cpgPath)
{
    QFile file(cpgPath);
    if (cpgPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::string();
    return CodePageOfCpgText(file.read(256).toStdString());
}

struct TDBFFiles {
    TDBFFiles(const QString& path, const QString& memoPath, const AnsiString& name)
    {
        if (!Table.Open(path))
            throw EDatabaseError(name + Sjis(" - データベースをオープンできません"));
        // The result is not checked, unlike the table's: the table file decides whether the open
        // fails.
        if (!memoPath.isEmpty())
            Memo.Open(memoPath);
    }
    TMappedFile Table;
    TMappedFile Memo;
};

// The mapped files live as long as the table that reads them.
class TDBFFileTable : private TDBFFiles, public TDBFTable {
public:
    // TDBFFiles must stay the first base: bases are built in the order declared, so the files are
    // mapped before TDBFTable is given their bytes, and destroyed in reverse, so the maps outlast
    // it.
    TDBFFileTable(const QString& path, const QString& memoPath, const AnsiString& name, const std::string& codePage)
        : TDBFFiles(path, memoPath, name), TDBFTable(name, Table.Bytes(), Memo.Bytes(), codePage)
    {
    }
};

class TDBFFolderSource : public TTableFolderSource {
public:
    explicit TDBFFolderSource(const AnsiString& folder) : TTableFolderSource(folder, QStringLiteral(".DBF")) {}

protected:
    std::unique_ptr<TDAOTableReader> OpenFile(const QString& path, const AnsiString& name) override
    {
        // With both memo files present the .FPT is taken; with neither the path stays empty and
        // Memo is never opened.
        QString memo = Sibling(path, QStringLiteral(".FPT"));
        if (memo.isEmpty())
            memo = Sibling(path, QStringLiteral(".DBT"));
        return std::make_unique<TDBFFileTable>(path, memo, name, CpgCodePage(Sibling(path, QStringLiteral(".CPG"))));
    }
};

class TParadoxFolderSource : public TTableFolderSource {
public:
    explicit TParadoxFolderSource(const AnsiString& folder) : TTableFolderSource(folder, QStringLiteral(".DB")) {}

protected:
    std::unique_ptr<TDAOTableReader> OpenFile(const QString& path, const AnsiString& name) override
    {
        return ReadParadoxTableApart(path, Sibling(path, QStringLiteral(".MB")), name);
    }
};

} // namespace

// --- TTableFolderSource

TTableFolderSource::TTableFolderSource(const AnsiString& folder, QString extension)
    : m_folder(ModelPathToQString(folder)), m_extension(std::move(extension))
{
}

std::vector<std::pair<AnsiString, QString>> TTableFolderSource::ListFiles() const
{
    std::vector<std::pair<AnsiString, QString>> files;
    const QDir folder(m_folder);
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        // The last dot splits the name, so "A.B.dbf" is table "A.B". No dot gives -1 and a bare
        // ".DBF" gives 0; both are skipped, since no table name would be left.
        const int dot = entry.lastIndexOf(QLatin1Char('.'));
        if (dot <= 0 || entry.mid(dot).toUpper() != m_extension)
            continue;
        files.emplace_back(PathToModel(entry.left(dot)), folder.filePath(entry));
    }
    return files;
}

std::vector<TDAOTableDef> TTableFolderSource::TableDefs()
{
    std::vector<TDAOTableDef> defs;
    for (const auto& file : ListFiles())
        defs.push_back({file.first, 0});
    return defs;
}

std::unique_ptr<TDAOTableReader> TTableFolderSource::OpenTable(const AnsiString& name)
{
    // The name must match exactly, letter case included. Where "A.DBF" and "A.dbf" both exist they
    // share the name "A", and the first in the sorted listing opens.
    for (const auto& file : ListFiles())
        if (file.first == name)
            return OpenFile(file.second, name);
    throw EDatabaseError(Sjis("テーブル「") + name + Sjis("」がありません"));
}

QString TTableFolderSource::Sibling(const QString& path, const QString& extension) const
{
    const QFileInfo info(path);
    const QString base = info.completeBaseName();
    const QStringList entries = info.dir().entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // The first test ignores case for the whole name, the second then demands the base name as
    // written: for "Sales.DBF" the memo "Sales.fpt" is found, but "SALES.FPT" is not, as it may
    // belong to another table.
    for (const QString& entry : entries)
        if (entry.compare(base + extension, Qt::CaseInsensitive) == 0 && entry.left(base.size()) == base)
            return info.dir().filePath(entry);
    return QString();
}

std::unique_ptr<TDAOSource> OpenDBFFolder(const AnsiString& folder)
{
    return std::make_unique<TDBFFolderSource>(folder);
}

std::unique_ptr<TDAOSource> OpenParadoxFolder(const AnsiString& folder)
{
    return std::make_unique<TParadoxFolderSource>(folder);
}
