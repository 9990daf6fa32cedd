#pragma once
// The catalogue file "LABELP.PPR" of a paper folder, held open and locked while it is in
// use so that a second program cannot edit it at the same time, and saved with the
// previous file kept as "LABELP(ﾊﾞｯｸｱｯﾌﾟ).PPR".

#include "paper/PaperList.h"
#include "platform/AnsiString.h"

#include <memory>

class QByteArray;
class QFile;
class QString;
class TFileStream;

// A stream over a catalogue file open for reading, holding the catalogue lock on it for as
// long as it lives. Raises EFOpenError
// "用紙情報ファイルがありません" when there is no file, "用紙情報ファイルは他のアプリケーションで
// 使用中です" while another program holds it, "用紙情報ファイルにアクセスできません(code)" on any
// other error.
// The file is named by its exact bytes (a model path's ModelPathToNative).
std::unique_ptr<TFileStream> OpenLockedCatalogue(const QByteArray& nativePath);
std::unique_ptr<TFileStream> OpenLockedCatalogue(const QString& path);
// Reads the catalogue's papers from stream, their pictures left in the file for a later
// LoadImageData. Raises EReadError (the reason + "\r" + "用紙情報ファイルが読めません").
void LoadCataloguePapers(TStream& stream, TPaperList& list);

class TPaperCatalogueFile {
public:
    // folder: the paper data folder (Shift-JIS path).
    explicit TPaperCatalogueFile(AnsiString folder);
    ~TPaperCatalogueFile();
    TPaperCatalogueFile(const TPaperCatalogueFile&) = delete;
    TPaperCatalogueFile& operator=(const TPaperCatalogueFile&) = delete;

    const AnsiString& FileName() const { return m_fileName; }
    const AnsiString& BackupFileName() const { return m_backupName; }
    bool IsOpen() const { return m_stream != nullptr; }

    // Opens and locks the catalogue and reads it into list with deferred pictures. A
    // missing file is created empty first; the answer then is true, and the caller tells
    // the user "用紙情報ファイルがありません\r新たに作成します".
    // Raises EFOpenError "用紙情報ファイルは他のアプリケーションで使用中です" while another
    // program holds it, "用紙情報ファイルにアクセスできません(code)" on other system
    // errors, and a read error "<reason>\r用紙情報ファイルが読めません" (list cleared).
    bool Open(TPaperList& list);

    // Loads the deferred pictures, writes the new catalogue completely beside the old one,
    // keeps the old one as the backup and only then puts the new one in place. Any
    // failure raises EWriteError "用紙設定ファイルセーブ失敗\r<reason>" and leaves the
    // catalogue (and its backup) as they were. An open catalogue stays open and locked,
    // now on the new file.
    void Save(TPaperList& list);

    // Loads the deferred pictures of one paper of the open catalogue (the one on show).
    void LoadPaperImages(TPaperType& paper);

    // Unlocks and closes.
    void Close();

    // What the user is told when Open answers true.
    static AnsiString CreatedMessage() { return Sjis("用紙情報ファイルがありません\r新たに作成します"); }

    // An empty catalogue: header, flags 1, empty category table, no papers.
    static void WriteEmptyCatalogue(TStream& stream);

private:
    AnsiString m_folder;
    AnsiString m_fileName;
    AnsiString m_backupName;
    std::unique_ptr<TFileStream> m_stream;
};
