/*
 * Holds one image and forwards size, drawing and saving to it. Loading hands a stream to
 * THyperGraphic's factory, which detects the format. The state is m_graphic plus
 * m_deferredPosition: SkipBlock empties the first and sets the second, and LoadSkippedBlock later
 * seeks back and runs ReadBlock. Without an image, sizes are 0 and drawing does nothing, while
 * calls that go through Graphic() raise. The functions at the end name formats and find image
 * files.
 */
#include "document/illust/Illust.h"

#include "document/illust/HyperBitmap.h"
#include "foundation/BinaryRecords.h"
#include "foundation/CanvasHelpers.h"
#include "foundation/PathUtils.h"
#include "platform/Canvas.h"
#include "platform/ModelFiles.h"
#include "platform/Stream.h"
#include "platform/metafile/Metafile.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Puts a graphic's transparent flag back when drawing is done.
class TTransparentRestore {
public:
    // The old flag is read in the initialiser list, before the body sets the new one, so m_old is
    // the value to go back to.
    TTransparentRestore(THyperGraphic& graphic, bool value) : m_graphic(graphic), m_old(graphic.GetTransparent())
    {
        m_graphic.SetTransparent(value);
    }
    ~TTransparentRestore()
    {
        try {
            m_graphic.SetTransparent(m_old);
        } catch (...) {
            // a change-event handler failing must not escape a destructor
        }
    }
    TTransparentRestore(const TTransparentRestore&) = delete;
    TTransparentRestore& operator=(const TTransparentRestore&) = delete;

private:
    THyperGraphic& m_graphic;
    bool m_old;
};

} // namespace

// Turns an empty or deferred holder into an exception, so callers can use the reference without a
// null test.
THyperGraphic& TIllust::Graphic()
{
    if (!m_graphic)
        throw EHyperGraphicException(AnsiString("TIllust: no image"));
    return *m_graphic;
}

// Both arguments are ignored; the image stays loaded and gives up only its cache.
int32_t TIllust::Prepare(int32_t, int32_t)
{
    if (m_graphic)
        m_graphic->ReleaseCache();
    return 0;
}

void TIllust::Draw(TCanvas& canvas, const TRect& rect, const QRegion*, uint8_t flags, const TRect& clipRect)
{
    if (!m_graphic)
        return;
    // Only bit 0 of flags counts: 3 draws transparently, 2 does not. The guard puts the flag back
    // even when DrawClipped throws, which matters because the image is shared.
    TTransparentRestore transparent(*m_graphic, (flags & 1) != 0);
    m_graphic->DrawClipped(canvas, rect, clipRect);
}

// Composes the image on the colour at its own size and then scales the finished picture to rect,
// so that smoothing blends the image's edges with the background colour.
void TIllust::DrawOnColor(TCanvas& canvas, const TRect& rect, TColor color)
{
    if (!m_graphic || rect.IsEmpty())
        return;
    const int32_t w = m_graphic->GetWidth(), h = m_graphic->GetHeight();
    // The image's size and the target's size are both checked before either pixel buffer is
    // allocated.
    CheckBitmapSize(w, h);
    CheckBitmapSize(rect.Width(), rect.Height());
    QImage first(w, h, QImage::Format_RGB32);
    if (first.isNull())
        throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
    // A new QImage has uninitialised pixels, so it gets a defined background first.
    first.fill(Qt::white);
    {
        // The inner block ends the canvas before the pixels are read below, so no painting is
        // still open on the image.
        TCanvas on(&first);
        on.Pen.Color = color;
        on.Brush.Color = color;
        on.Brush.Style = bsSolid;
        on.FillRect(TRect{0, 0, w, h});
        if (color != clNone)
            m_graphic->SetTransparent(true); // stays on
        m_graphic->DrawClipped(on, TRect{0, 0, w, h}, TRect{0, 0, w, h});
    }
    TBitmap source;
    source.SetImage(first, TPixelFormat::pf24bit);
    TBitmap second(rect.Width(), rect.Height(), TPixelFormat::pf24bit);
    SmoothStretchBitmap(second, source);
    canvas.Draw(rect.Left, rect.Top, second.Image());
}

uint8_t TIllust::GetFormatCode()
{
    return Graphic().GetFormatCode();
}

bool TIllust::GetDefaultTransparent()
{
    THyperGraphic& graphic = Graphic();
    if (dynamic_cast<THyperBitmap*>(&graphic))
        return graphic.GetTransparent();
    return true;
}

TPalette TIllust::GetPalette()
{
    return Graphic().GetPalette();
}

int32_t TIllust::GetWidth()
{
    return m_graphic ? m_graphic->GetWidth() : 0;
}

int32_t TIllust::GetHeight()
{
    return m_graphic ? m_graphic->GetHeight() : 0;
}

void TIllust::LoadFromFile(const AnsiString& fileName)
{
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    LoadFromStream(stream);
}

void TIllust::LoadFromStream(TStream& stream)
{
    // The new graphic is complete before the old one is replaced, so a failed load leaves the
    // holder as it was.
    auto graphic = THyperGraphic::CreateFromStream(stream);
    m_graphic = std::move(graphic);
    // A position left over from SkipBlock would let LoadSkippedBlock replace the image just
    // loaded.
    m_deferredPosition = -1;
}

void TIllust::AssignGraphic(const TGraphic& graphic)
{
    // Copying before replacing also allows graphic to be the held image itself, and keeps the old
    // image if the copy fails.
    auto copy = THyperGraphic::CreateFromGraphic(graphic);
    m_graphic = std::move(copy);
    m_deferredPosition = -1;
}

void TIllust::SaveToFile(const AnsiString& fileName)
{
    Graphic().SaveToFile(fileName);
}

// Reads the 8 header bytes and leaves the stream at the first image byte. A size of 1000 with 900
// bytes left raises, as does a negative one; 0 passes this check.
int32_t TIllust::ReadBlockHeader(TStream& stream)
{
    ReadWord(stream); // the format code: detected again from the bytes
    if (ReadWord(stream) != 0)
        throw EDataFileException();
    const int32_t size = ReadLong(stream);
    // A count from the file is checked before anything is allocated for it.
    if (size < 0 || size > stream.Remaining())
        throw EDataFileException();
    return size;
}

void TIllust::ReadBlock(TStream& stream)
{
    // The old image goes first, so unlike LoadFromStream a failed read leaves the holder empty.
    m_graphic.reset();
    m_deferredPosition = -1;
    const int32_t size = ReadBlockHeader(stream);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    stream.ReadBuffer(bytes.data(), size);
    // The decoder gets a stream of its own: it cannot read past the block, and the outer stream
    // stands right after the block however many bytes the decoder uses.
    TMemoryStream data(std::move(bytes));
    m_graphic = THyperGraphic::CreateFromStream(data);
}

void TIllust::WriteBlock(TStream& stream)
{
    // An empty or still deferred holder has nothing to write; writing a guess would lose
    // the image that the file held.
    if (!m_graphic)
        throw EHyperGraphicException(AnsiString("TIllust.WriteBlock"));
    // Saved to memory first because the length comes before the bytes in the block. If saving
    // fails, nothing has been written to stream.
    TMemoryStream data;
    m_graphic->SaveToStream(data);
    const auto& bytes = data.Bytes();
    // N is a signed 32-bit value, so 2147483647 bytes is the most that ReadBlockHeader can read
    // back as a valid size.
    if (bytes.size() > 0x7FFFFFFF)
        throw EHyperGraphicException(Sjis("画像が大きすぎます"));
    WriteWord(stream, m_graphic->GetFormatCode());
    WriteWord(stream, 0);
    WriteLong(stream, static_cast<int32_t>(bytes.size()));
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

int64_t TIllust::SkipBlock(TStream& stream)
{
    m_graphic.reset();
    // Keeps the start of the header, not of the data, because ReadBlock reads the header again. A
    // block at 100 with N = 500 has its data at 108; the stream moves on to 608 and 100 is
    // answered.
    m_deferredPosition = stream.GetPosition();
    const int32_t size = ReadBlockHeader(stream);
    stream.Seek(size, TSeekOrigin::soCurrent);
    return m_deferredPosition;
}

void TIllust::LoadSkippedBlock(TStream& stream)
{
    if (m_deferredPosition < 0)
        throw EHyperGraphicException(AnsiString("TIllust.LoadSkippedBlock"));
    // ReadBlock clears m_deferredPosition before it reads, so a second call raises unless
    // SkipBlock ran again. The stream is left after the block, not where the caller had it.
    stream.SetPosition(m_deferredPosition);
    ReadBlock(stream);
}

void TIllust::GetDataFlavors(std::vector<TImageFlavor>& flavors)
{
    if (!m_graphic)
        return;
    // The metafile codes come first, as in ImageFormatName, so a code above EMF is a pixel format.
    if (m_graphic->GetFormatCode() > ImageFormatEMF) {
        flavors.push_back(TImageFlavor::DIB);
        flavors.push_back(TImageFlavor::Bitmap);
    } else {
        flavors.push_back(TImageFlavor::EnhMetafile);
    }
}

void TIllust::SetFlavorObject(TImageFlavor, std::unique_ptr<TGraphic>& object)
{
    if (!object)
        throw EInvalidCast(AnsiString("Invalid class typecast"));
    // The flavour is ignored; the object's own type decides. It is released only after the copy
    // succeeds, so on an exception the caller still has it.
    AssignGraphic(*object);
    object.reset();
}

std::unique_ptr<TGraphic> TIllust::GetFlavorObject(TImageFlavor flavor, bool& owned)
{
    owned = false;
    if (!m_graphic)
        return nullptr;
    std::unique_ptr<TGraphic> object;
    // A failed conversion becomes nullptr with owned still false; owned is set only once Assign
    // has succeeded.
    try {
        if (flavor == TImageFlavor::Bitmap || flavor == TImageFlavor::DIB) {
            object = std::make_unique<TBitmap>();
        } else {
            object = std::make_unique<TMetafile>();
        }
        object->Assign(*m_graphic);
    } catch (const std::exception&) {
        return nullptr;
    }
    owned = true;
    return object;
}

TColor TIllust::GetTransparentColor()
{
    return Graphic().GetTransparentColor();
}

void TIllust::SetTransparentColor(TColor color)
{
    // Graphic() raises its own exception for an empty holder, so EInvalidCast here means a loaded
    // image that is not a bitmap.
    auto* bitmap = dynamic_cast<THyperBitmap*>(&Graphic());
    if (!bitmap)
        throw EInvalidCast(AnsiString("Invalid class typecast"));
    bitmap->SetTransparentColor(color);
}

std::unique_ptr<TBitmap> TIllust::CreateMask()
{
    THyperGraphic& graphic = Graphic();
    graphic.SetTransparent(true);
    return graphic.CreateMask();
}

std::shared_ptr<I_Illust> NewIllust()
{
    return std::make_shared<TIllust>();
}

AnsiString ImageFormatName(uint8_t formatCode)
{
    // Indexed by format code: 6 gives "TIF", 7 gives an empty string. The bound below must follow
    // the table's length.
    static const char* const names[] = {"WMF", "EMF", "BMP", "ICO", "JPG", "GIF", "TIF"};
    return formatCode < 7 ? AnsiString(names[formatCode]) : AnsiString();
}

bool IsIllustFileExtension(const QString& extension)
{
    static const char* const extensions[] = {"JPG", "JPEG", "GIF", "TIF", "BMP", "EMF", "WMF", "ICO"};
    return std::any_of(std::begin(extensions), std::end(extensions),
                       [&](const char* e) { return extension.compare(QLatin1String(e), Qt::CaseInsensitive) == 0; });
}

AnsiString FindIllustFile(const AnsiString& path)
{
    // The folder keeps its slash: "img/pic.old.bmp" splits into "img/" and "pic.old.bmp". Without
    // a slash the folder is empty and "." is listed.
    const size_t cut = path.rfind('/');
    const AnsiString folder = cut == AnsiString::npos ? AnsiString() : path.substr(0, cut + 1);
    const QFileInfo given(ModelPathToDisplay(path.substr(cut == AnsiString::npos ? 0 : cut + 1)));
    // The base name ends at the last dot, so "pic.old.bmp" gives "pic.old" and matches
    // "pic.old.jpg" but not "pic.jpg".
    const QString base = given.completeBaseName().isEmpty() && given.suffix().isEmpty() ? given.fileName()
                                                                                        : given.completeBaseName();
    // The folder by its own bytes, so a picture whose name is not UTF-8 is found too.
    std::vector<TFolderEntry> entries = ListFolder(folder.empty() ? AnsiString(".") : folder);
    std::erase_if(entries, [](const TFolderEntry& entry) { return !entry.Target.IsFile || entry.Name.front() == '.'; });
    const auto shown = [](const TFolderEntry& entry) { return ModelPathToDisplay(entry.Name); };
    // Names that differ only in case are ordered by their bytes, which keeps the result fixed:
    // "PIC.JPG" sorts before "pic.jpg", so the latter wins.
    std::sort(entries.begin(), entries.end(), [&](const TFolderEntry& a, const TFolderEntry& b) {
        const int c = shown(a).toUpper().compare(shown(b).toUpper());
        return c != 0 ? c < 0 : a.Name < b.Name;
    });
    AnsiString answer = path;
    for (const TFolderEntry& entry : entries) {
        const QFileInfo found(shown(entry));
        if (found.completeBaseName().compare(base, Qt::CaseInsensitive) != 0)
            continue;
        if (!IsIllustFileExtension(found.suffix()))
            continue;
        // The loop goes on after a match, so with pic.bmp, pic.gif and pic.jpg the answer is
        // pic.jpg, even when path names pic.bmp.
        answer = PathCombine(folder, entry.Name);
    }
    return answer;
}
