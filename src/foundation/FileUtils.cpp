#include "foundation/FileUtils.h"

#include "platform/Exceptions.h"
#include "platform/ModelFiles.h"
#include "platform/Stream.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int64_t kBlockSize = 8192;

AnsiString CannotOpen(const AnsiString& path)
{
    return path + Sjis("がオープンできません");
}

AnsiString CannotCreate(const AnsiString& path)
{
    return path + Sjis("が作成できません");
}

// The message with the reason the system gave below it: the last line of the lower layer's
// message ("「…」を読み出せません\rファイルがありません"), when it has one.
AnsiString WithReason(const AnsiString& message, const Exception& cause)
{
    const AnsiString& inner = cause.Message();
    const size_t cut = inner.rfind('\r');
    return cut == AnsiString::npos ? message : message + "\r" + inner.substr(cut + 1);
}

} // namespace

bool IsSameExistingFile(const AnsiString& a, const AnsiString& b)
{
    try {
        struct stat sa {}, sb {};
        return ::stat(ModelPathToNative(a).constData(), &sa) == 0 && ::stat(ModelPathToNative(b).constData(), &sb) == 0 &&
               sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    } catch (const EConvertError&) {
        return false;
    }
}

void CopyFileBuffered(const AnsiString& source, const AnsiString& destination, bool keepDate)
{
    std::unique_ptr<TFileStream> in;
    try {
        in = std::make_unique<TFileStream>(source, TFileMode::fmOpenRead);
    } catch (const Exception& e) {
        throw EFOpenError(WithReason(CannotOpen(source), e));
    }
    if (IsSameExistingFile(source, destination))
        throw EFCreateError(CannotCreate(destination));

    std::unique_ptr<TSafeFileStream> out;
    try {
        out = std::make_unique<TSafeFileStream>(destination);
    } catch (const Exception&) {
        throw EFCreateError(CannotCreate(destination));
    }
    try {
        std::vector<uint8_t> buffer(kBlockSize);
        int64_t copied = 0;
        for (;;) {
            const int64_t n = in->Read(buffer.data(), kBlockSize);
            if (n > 0)
                out->WriteBuffer(buffer.data(), n);
            copied += n;
            if (n < kBlockSize)
                break;
        }
        // A read error looks like the end of the file; a short copy must not replace anything.
        if (copied != in->GetSize())
            throw EReadError("Stream read error");
        out->Commit();
    } catch (const EWriteError& e) {
        // Its message is the system's reason ("ディスクの空き容量が足りません").
        throw EFCreateError(CannotCreate(destination) + "\r" + e.Message());
    } catch (const Exception&) {
        // The temporary file goes with the stream; the old destination stays as it was.
        throw EFCreateError(CannotCreate(destination));
    }
    in.reset();
    out.reset();
    if (keepDate)
        SetFileModified(destination, FileFactsOf(source).ModifiedMs);
}

bool FolderTakesFiles(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/.permaro3-probe-XXXXXX"));
    if (!probe.open())
        return false;
    const QByteArray block(static_cast<int>(kBlockSize), '\0');
    return probe.write(block) == block.size() && probe.flush() && ::fsync(probe.handle()) == 0;
}
