/*
 * Stores, skips and reloads picture blocks of paper records, and gives access to the renderer that
 * draws them. ReadPaperPicture either keeps a block's bytes or, while DeferPaperImages is on, just
 * remembers where the block starts. A deferred picture has to go through LoadSkippedBlock before
 * it can be written. The active renderer and the defer switch are process-wide state.
 */
#include "paper/PaperPicture.h"

#include "foundation/BinaryRecords.h"

#include <QPainter>

bool DeferPaperImages = false;

namespace {

// Reads the block header and answers the byte count, checked against the bytes left.
int32_t ReadBlockHeader(TStream& stream, uint16_t& formatCode)
{
    formatCode = static_cast<uint16_t>(ReadWord(stream));
    if (ReadWord(stream) != 0)
        throw EDataFileException();
    const int32_t count = ReadLong(stream);
    // Checked before anything is allocated, so a damaged count can neither ask for a huge buffer
    // nor lead past the end of the stream.
    if (count < 0 || count > stream.Remaining())
        throw Exception(BrokenFileStructureMessage());
    return count;
}

class TQtPictureRenderer : public I_PaperPictureRenderer {
public:
    void Draw(const TPaperPicture& picture, QPainter& painter, const QRect& target) override
    {
        QImage image;
        // Bytes that Qt cannot decode draw nothing and raise no error.
        if (!image.loadFromData(picture.Data.data(), static_cast<int>(picture.Data.size())))
            return;
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
        painter.restore();
    }
};

TQtPictureRenderer g_builtInRenderer;
// Null stands for the built-in renderer.
I_PaperPictureRenderer* g_renderer = nullptr;

} // namespace

std::shared_ptr<TPaperPicture> TPaperPicture::FromBytes(uint16_t formatCode, std::vector<uint8_t> data)
{
    auto picture = std::make_shared<TPaperPicture>();
    picture->FormatCode = formatCode;
    picture->Data = std::move(data);
    return picture;
}

void TPaperPicture::ReadBlock(TStream& stream)
{
    Data.clear();
    m_deferredPosition = -1;
    uint16_t format = 0;
    const int32_t count = ReadBlockHeader(stream, format);
    if (count == 0)
        throw Exception(Sjis("ファイルが空です"));
    // Reads into a local buffer first, so a failed read leaves Data empty instead of half filled.
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    stream.ReadBuffer(bytes.data(), count);
    FormatCode = format;
    Data = std::move(bytes);
}

void TPaperPicture::WriteBlock(TStream& stream) const
{
    // A deferred block has to be loaded by its owner before the paper is written again.
    if (IsDeferred())
        throw EWriteError(AnsiString("TPaperPicture.WriteBlock: picture not loaded"));
    WriteWord(stream, FormatCode & 0xFF);
    WriteWord(stream, 0);
    WriteLong(stream, static_cast<int32_t>(Data.size()));
    if (!Data.empty())
        stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
}

int64_t TPaperPicture::SkipBlock(TStream& stream)
{
    Data.clear();
    // Taken before the header, because ReadBlock reads the header again when the block is loaded
    // later.
    const int64_t start = stream.GetPosition();
    uint16_t format = 0;
    const int32_t count = ReadBlockHeader(stream, format);
    stream.Seek(count, TSeekOrigin::soCurrent);
    FormatCode = format;
    m_deferredPosition = start;
    return start;
}

void TPaperPicture::LoadSkippedBlock(TStream& stream)
{
    // A picture that is already loaded stays as it is, so repeated calls do no harm.
    if (!IsDeferred())
        return;
    stream.SetPosition(m_deferredPosition);
    ReadBlock(stream);
}

TPaperPictureRef ReadPaperPicture(TStream& stream)
{
    auto picture = std::make_shared<TPaperPicture>();
    if (DeferPaperImages)
        picture->SkipBlock(stream);
    else
        picture->ReadBlock(stream);
    return picture;
}

I_PaperPictureRenderer& PaperPictureRenderer()
{
    return g_renderer ? *g_renderer : g_builtInRenderer;
}

void SetPaperPictureRenderer(I_PaperPictureRenderer* renderer)
{
    // Just the pointer is kept: the renderer must stay alive until another one, or null, is set.
    g_renderer = renderer;
}
