/*
 * Opens a paper catalogue under an exclusive lock, reads its papers while their pictures stay in
 * the file, and saves by completing a new file before the old one is moved aside. The open stream
 * carries the lock and is also the source of the pictures not yet loaded, so Save and
 * LoadPaperImages both read from it and Close gives up both. Errors are rethrown as the exception
 * type of the operation, with text for the user.
 */
#include "paper/PaperCatalogueFile.h"

#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "platform/ModelFiles.h"
#include "platform/Stream.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <sys/file.h>

namespace {

// A stream over a file that is already open (and locked).
class TOpenFileStream : public TFileStream {
public:
    explicit TOpenFileStream(std::unique_ptr<QFile> file) : TFileStream(std::move(file)) {}
};

AnsiString AccessError(int code)
{
    return Sjis("用紙情報ファイルにアクセスできません(") + std::to_string(code) + ")";
}

} // namespace

std::unique_ptr<TFileStream> OpenLockedCatalogue(const QString& path)
{
    return OpenLockedCatalogue(QFile::encodeName(path));
}

std::unique_ptr<TFileStream> OpenLockedCatalogue(const QByteArray& nativePath)
{
    // Read access is enough for flock. O_CLOEXEC keeps a started child program from inheriting the
    // descriptor, which would keep the lock held after this program closes it.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT)
            throw EFOpenError(Sjis("用紙情報ファイルがありません"));
        throw EFOpenError(AccessError(code));
    }
    // Linux has no share modes; an advisory lock keeps two programs from editing the same
    // catalogue. The lock goes with the descriptor, so a crashed program leaves none.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is copied first because close may overwrite it.
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK)
            throw EFOpenError(Sjis("用紙情報ファイルは他のアプリケーションで使用中です"));
        throw EFOpenError(AccessError(code));
    }
    // The QFile takes over the locked descriptor instead of opening the path again, since a second
    // descriptor would not carry the lock. AutoCloseHandle makes the QFile close it; until open
    // succeeds, closing is still up to this function.
    auto file = std::make_unique<QFile>(QFile::decodeName(nativePath));
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EFOpenError(AccessError(EIO));
    }
    return std::make_unique<TOpenFileStream>(std::move(file));
}

void LoadCataloguePapers(TStream& stream, TPaperList& list)
{
    // The flag is shared state that the loading code consults, so the earlier value is put back,
    // not simply false: a caller that had already set it keeps its setting.
    const bool deferred = DeferPaperImages;
    DeferPaperImages = true;
    try {
        TPaperHeader header = DefaultPaperHeader();
        list.LoadFromStream(stream, header);
        DeferPaperImages = deferred;
    } catch (const Exception& e) {
        DeferPaperImages = deferred;
        throw EReadError(e.Message() + "\r" + Sjis("用紙情報ファイルが読めません"));
    }
}

TPaperCatalogueFile::TPaperCatalogueFile(AnsiString folder)
    : m_folder(std::move(folder)),
      m_fileName(PathCombine(m_folder, PaperFileBaseName + ".PPR")),
      m_backupName(PathCombine(m_folder, PaperFileBaseName + Sjis("(ﾊﾞｯｸｱｯﾌﾟ).PPR")))
{
}

TPaperCatalogueFile::~TPaperCatalogueFile()
{
    Close();
}

void TPaperCatalogueFile::WriteEmptyCatalogue(TStream& stream)
{
    TPaperList empty;
    empty.SaveToStream(stream, DefaultPaperHeader());
}

bool TPaperCatalogueFile::Open(TPaperList& list)
{
    // An flock lock belongs to the open descriptor, so a stream still held here would make the new
    // lock fail with "in use" even within the same program.
    Close();
    bool created = false;
    if (!FileExists(m_fileName)) {
        try {
            TSafeFileStream stream(m_fileName);
            WriteEmptyCatalogue(stream);
            stream.Commit();
        } catch (const Exception& e) {
            throw EFOpenError(e.Message());
        }
        created = true;
    }

    m_stream = OpenLockedCatalogue(ModelPathToNative(m_fileName));
    try {
        LoadCataloguePapers(*m_stream, list);
    } catch (const Exception&) {
        // A failed read may already have added papers, so the list is emptied and the lock dropped
        // before the error goes on.
        list.Clear();
        m_stream.reset();
        throw;
    }
    return created;
}

void TPaperCatalogueFile::Save(TPaperList& list)
{
    const bool wasOpen = IsOpen();
    try {
        // Pictures still deferred exist only in the old file, so they are fetched before the new
        // catalogue is written and the stream is exchanged.
        if (m_stream)
            list.LoadImageData(*m_stream);
        TSafeFileStream stream(m_fileName);
        list.SaveToStream(stream, DefaultPaperHeader());

        // The new catalogue is complete; keep the old one as the backup, then replace it.
        const bool hadCatalogue = FileExists(m_fileName);
        RemoveFile(m_backupName);
        const bool backedUp = hadCatalogue && RenameFile(m_fileName, m_backupName);
        try {
            stream.Commit();
        } catch (...) {
            if (backedUp)
                RenameFile(m_backupName, m_fileName);
            throw;
        }
    } catch (const Exception& e) {
        throw EWriteError(Sjis("用紙設定ファイルセーブ失敗") + "\r" + e.Message());
    }
    if (!wasOpen)
        return;
    // The lock held so far is on the file that is now the backup; hold the new one instead.
    try {
        // The new file is opened and locked before the assignment destroys the old stream. The two
        // locks do not collide because they are on different files.
        m_stream = OpenLockedCatalogue(ModelPathToNative(m_fileName));
    } catch (const Exception&) {
        // The catalogue has been saved by now, so a failed reopening is not raised as a save
        // error; IsOpen answers false afterwards.
        Close();
    }
}

void TPaperCatalogueFile::LoadPaperImages(TPaperType& paper)
{
    if (m_stream)
        paper.LoadImageData(*m_stream);
}

void TPaperCatalogueFile::Close()
{
    m_stream.reset(); // closing the descriptor releases the lock
}
