/*
 * Opens a file or folder through the reader its database type calls for, and holds the resulting
 * source while connected. A connection needs the session made by StartDAOSession, then an existing
 * path, then a reader that accepts it. m_source alone marks the connected state, and the name,
 * type and mode settings are locked while it is set. Attached datasets are known by plain pointers
 * in both directions, so disconnecting closes them before the source goes, and destruction clears
 * their pointers back.
 */
#include "mergedata/DAODatabase.h"

#include "foundation/PathUtils.h"
#include "mergedata/DAODataSet.h"
#include "mergedata/dao/DAOReaderProcess.h"
#include "mergedata/dao/TableFolderSource.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/ModelFiles.h"
#include "platform/Stream.h"

#include <algorithm>

namespace {

// A static inside a function is created at the first call, so use during program start does not
// depend on the order in which source files are initialized.
std::unique_ptr<TDAOSessionList>& SessionList()
{
    static std::unique_ptr<TDAOSessionList> list;
    return list;
}

std::unique_ptr<TDAOSession>& Session()
{
    static std::unique_ptr<TDAOSession> session;
    return session;
}

// Decides whether Connect looks for a file or a folder. Text and ODBC count with the folder types.
bool IsFileType(TDAODBType type)
{
    return type == dtAccess || type == dtBtrieve || type == dtExcel;
}

// The Excel prefix of a BIFF version ("Excel 8.0;" for BIFF8); BIFF2 opens as the oldest.
AnsiString ExcelPrefix(int biffVersion)
{
    const TStrings& prefixes = DAOConnectPrefixes(dtExcel);
    const int index = std::clamp(biffVersion - 2, 0, 3);
    return prefixes[static_cast<size_t>(index)];
}

// The reader of the type that accepts the source, and the prefix of the format it found.
// Folders of tables open as the newest format of their type, which reads the older ones.
std::unique_ptr<TDAOSource> OpenSource(TDAODBType type, const AnsiString& name, AnsiString& prefix)
{
    const TStrings& prefixes = DAOConnectPrefixes(type);
    // Set before a reader runs, so that Connect has a prefix for the connect string even when the
    // reader throws.
    prefix = prefixes.back();
    switch (type) {
    case dtAccess: {
        // The reader call needs somewhere to put the version, but Access has a single prefix, so
        // the number is not used.
        int version = 0;
        return OpenDAOReaderSource(TDAOSourceKind::Access, name, version);
    }
    case dtExcel: {
        int version = 0;
        auto source = OpenDAOReaderSource(TDAOSourceKind::Excel, name, version);
        prefix = ExcelPrefix(version);
        return source;
    }
    case dtDBase:
    case dtFoxPro:
        return OpenDBFFolder(name);
    case dtParadox:
        return OpenParadoxFolder(name);
    // Btrieve, text and ODBC end here; the null source makes Connect raise its general refusal.
    default:
        return nullptr;
    }
}

} // namespace

const TStrings& DAOConnectPrefixes(TDAODBType type)
{
    // The type is used as the index, so the rows must stay in the order of TDAODBType. A value
    // beyond the table takes the last row.
    static const TStrings kPrefixes[] = {
        {";"},
        {"dBASE III;", "dBASE IV;"},
        {"Paradox 3.x;", "Paradox 4.x;"},
        {"Btrieve;"},
        {"FoxPro 2.0;", "FoxPro 2.5;", "FoxPro 2.6;"},
        {"Excel 3.0;", "Excel 4.0;", "Excel 5.0;", "Excel 8.0;", "Excel 9.0;"},
        {"Text;"},
        {"ODBC;"},
    };
    return kPrefixes[std::min<size_t>(type, std::size(kPrefixes) - 1)];
}

// --- session

TDAOSessionList::TDAOSessionList()
{
    m_engine = true;
}

void TDAOSession::CheckEngine() const
{
    if (!m_workspace)
        throw EDatabaseError(Sjis("DAOがインストールされていません"));
}

void StartDAOSession()
{
    // Further calls keep the existing session. The list is made first because the session's
    // constructor asks it for the engine.
    if (Session())
        return;
    SessionList() = std::make_unique<TDAOSessionList>();
    Session() = std::make_unique<TDAOSession>(*SessionList());
}

const TDAOSession* DAOSession()
{
    return Session().get();
}

// --- TDAODatabase

TDAODatabase::~TDAODatabase()
{
    // An exception leaving a destructor would end the program, so it is swallowed. The loop below
    // then clears the pointers, or a dataset that outlives the database would call Detach on a
    // destroyed object.
    try {
        SetConnected(false);
    } catch (...) {
        // A dataset that fails to close is left as it is.
    }
    for (TDAODataSet* dataSet : m_dataSets)
        dataSet->m_database = nullptr;
}

void TDAODatabase::CheckInactive() const
{
    if (Connected())
        throw EDatabaseError(Sjis("ﾃﾞｰﾀﾍﾞｰｽが開かれているため、この操作は実行できません"));
}

void TDAODatabase::SetDBName(const AnsiString& name)
{
    CheckInactive();
    m_dbName = name;
}

void TDAODatabase::SetDBType(TDAODBType type)
{
    CheckInactive();
    m_dbType = type;
}

void TDAODatabase::SetExclusive(bool exclusive)
{
    CheckInactive();
    m_exclusive = exclusive;
}

void TDAODatabase::SetReadonly(bool readonly)
{
    CheckInactive();
    m_readonly = readonly;
}

void TDAODatabase::SetConnected(bool connected)
{
    if (connected == Connected())
        return;
    if (connected) {
        Connect();
        return;
    }
    // The loop runs over a copy, so a dataset that detaches while closing does not disturb it.
    const std::vector<TDAODataSet*> dataSets = m_dataSets;
    for (TDAODataSet* dataSet : dataSets)
        dataSet->Close();
    // The source goes after the datasets have released their readers. Forgetting the notes lets
    // the next connection show them again.
    m_source.reset();
    m_told.clear();
}

void TDAODatabase::Connect()
{
    if (!DAOSession())
        throw EDatabaseError(Sjis("DAOがインストールされていません"));
    DAOSession()->CheckEngine();
    if (IsFileType(m_dbType) ? !FileFactsOf(m_dbName).IsFile : !IsDirectory(m_dbName))
        throw EDatabaseError(m_dbName + Sjis(IsFileType(m_dbType) ? " - ファイルが存在しません"
                                                                   : " - ディレクトリが存在しません"));
    AnsiString suffix;
    // The lines must bring their own semicolons: "A=1;" and "B=2;" after "Paradox 4.x;" give
    // "Paradox 4.x;A=1;B=2;".
    for (const AnsiString& line : Params)
        suffix += line;
    AnsiString prefix;
    std::unique_ptr<TDAOSource> source;
    // This message stands for a null source and for failures other than EDatabaseError, whose own
    // text replaces it. The EDatabaseError handler has to come first, since the one for Exception
    // would catch it too.
    AnsiString refusal = m_dbName + Sjis(" - データベースをオープンできません");
    try {
        source = OpenSource(m_dbType, m_dbName, prefix);
    } catch (const EDatabaseError& e) {
        // The reader's own message says why it refuses the file.
        refusal = e.Message();
    } catch (const Exception&) {
        // A reader that fails on the file refuses it as one that does not read it.
    }
    // Stored before the source is tested, so ConnectString tells what was tried after a failure as
    // well. m_source is assigned last, which leaves a failed attempt disconnected.
    m_connectString = prefix + suffix;
    if (!source)
        throw EDatabaseError(refusal);
    m_source = std::move(source);
}

void TDAODatabase::GetTableNames(TStrings& names)
{
    names.clear();
    for (TDAOTableDef& def : Source().TableDefs())
        if (!(def.Attributes & dbSystemObjectMask))
            names.push_back(std::move(def.Name));
}

bool TDAODatabase::HasTable(const AnsiString& name)
{
    // The list is built anew at each call, and the name has to match an entry exactly.
    TStrings names;
    GetTableNames(names);
    return std::find(names.begin(), names.end(), name) != names.end();
}

TDAOSource& TDAODatabase::Source()
{
    if (!m_source)
        throw EDatabaseError(Sjis("Databaseが未接続です"));
    return *m_source;
}

void TDAODatabase::TellOnce(const AnsiString& note)
{
    if (std::find(m_told.begin(), m_told.end(), note) != m_told.end())
        return;
    // Notes are compared by their text, so two tables with the same note show it once. Recording
    // it before the message appears also covers a repeat that arrives while the message is still
    // up.
    m_told.push_back(note);
    ShowInformation(note);
}

void TDAODatabase::Attach(TDAODataSet* dataSet)
{
    // Attaching twice keeps one entry, so a single Detach is enough to remove the dataset.
    if (std::find(m_dataSets.begin(), m_dataSets.end(), dataSet) == m_dataSets.end())
        m_dataSets.push_back(dataSet);
}

void TDAODatabase::Detach(TDAODataSet* dataSet)
{
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), dataSet), m_dataSets.end());
}
