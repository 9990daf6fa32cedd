/*
 * Ties a drawing object to a shared image and carries it to and from design files and the
 * clipboard. Every change of image goes through SetIllust, which resets Transparent to the image's
 * default, so a stored flag has to be set afterwards. Saving writes a flag word followed by
 * nothing, a whole image block or an index into the shared list; loading must fill that list in
 * the same order. Clipboard pictures carry transparency as alpha, which IllustFromImage turns into
 * a key colour.
 */
#include "document/illust/IllustProperty.h"

#include "document/illust/HyperBitmap.h"
#include "document/illust/ImageFlavorObject.h"
#include "foundation/BinaryRecords.h"
#include "platform/image/Bitmap.h"

#include <QPainter>
#include <algorithm>

namespace {

// Bits of the flag word that starts the record. A transparent image that keeps its aspect gives 4
// + 8 = 12 before its block, and 14 before an index when it is already in the list.
enum : uint16_t {
    NoImageFlag = 1,
    SharedImageFlag = 2,
    TransparentFlag = 4,
    KeepAspectFlag = 8,
};

// Pixels less than half covered count as transparent.
bool IsSeeThrough(QRgb pixel)
{
    return qAlpha(pixel) < 128;
}

bool HasSeeThroughPixels(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return false;
    // In this format each scan line can be read as an array of QRgb, whatever format the picture
    // came in.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        if (std::any_of(line, line + argb.width(), IsSeeThrough))
            return true;
    }
    return false;
}

QImage OnWhite(const QImage& picture)
{
    QImage pixels(picture.size(), QImage::Format_RGB32);
    if (pixels.isNull())
        throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
    // Partly covered pixels blend with this white: black at alpha 128 becomes a grey of about 127.
    pixels.fill(Qt::white);
    QPainter painter(&pixels);
    painter.drawImage(0, 0, picture);
    return pixels;
}

// The picture on white with its transparent pixels in white, the bitmaps' transparent colour
// where the bottom-left pixel names it: that pixel is made white too, and a white pixel of the
// picture itself becomes (255, 255, 254) so that it is not taken for transparent.
QImage KeyedOnWhite(const QImage& picture)
{
    QImage pixels = OnWhite(picture);
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* alpha = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            // Coverage is taken from the original picture, because the copy on white has no alpha
            // left.
            if (IsSeeThrough(alpha[x]))
                line[x] = qRgb(255, 255, 255);
            else if (line[x] == qRgb(255, 255, 255))
                line[x] = qRgb(255, 255, 254);
        }
    }
    pixels.setPixel(0, pixels.height() - 1, qRgb(255, 255, 255));
    return pixels;
}

// The image's pixels with its transparent colour fully transparent.
QImage TransparentPixels(I_Illust& illust)
{
    auto* bitmap = dynamic_cast<THyperBitmap*>(illust.GetGraphic());
    // A metafile or an empty holder gives a null image, which GetFlavorObject answers as nullptr.
    if (!bitmap || !bitmap->Image())
        return {};
    return bitmap->Image()->GetCache(bitmap->GetTransparentColor())->ComposedImage();
}

} // namespace

void TIllustProperty::SetIllust(std::shared_ptr<I_Illust> illust)
{
    // Setting the same image again must not reset the Transparent value chosen for this object.
    if (illust == m_illust)
        return;
    m_illust = std::move(illust);
    // The GetGraphic test comes first because GetDefaultTransparent raises on an empty or deferred
    // holder.
    Transparent = m_illust && m_illust->GetGraphic() && m_illust->GetDefaultTransparent();
}

void TIllustProperty::LoadFromFile(const AnsiString& path)
{
    // Loads into a new holder because other objects may share the present one. If loading fails,
    // the present image stays.
    std::shared_ptr<I_Illust> illust = NewIllust();
    illust->LoadFromFile(path);
    SetIllust(std::move(illust));
}

TPoint TIllustProperty::ImageSize() const
{
    if (!m_illust)
        return {0, 0};
    return {m_illust->GetWidth(), m_illust->GetHeight()};
}

void TIllustProperty::Assign(const TObjProperty& source)
{
    CheckAssignSource(source);
    const auto& s = static_cast<const TIllustProperty&>(source);
    // The image is shared, not copied. Transparent has to follow, since SetIllust may overwrite
    // it.
    SetIllust(s.m_illust);
    Transparent = s.Transparent;
    KeepAspect = s.KeepAspect;
}

void TIllustProperty::ReleaseResources()
{
    if (m_illust)
        m_illust->Prepare(0, 0);
}

void TIllustProperty::LoadFromStream(TStream& stream, TRecordSharedList& shared)
{
    const int32_t flags = ReadWord(stream);
    KeepAspect = (flags & KeepAspectFlag) != 0;
    if (flags & NoImageFlag) {
        SetIllust(nullptr);
        return;
    }
    if (flags & SharedImageFlag) {
        // The cast fails when the index leads to a shared record that is not an image.
        auto illust = std::dynamic_pointer_cast<I_Illust>(shared.GetItem(ReadWord(stream)));
        if (!illust)
            throw EInvalidCast(AnsiString("Invalid class typecast"));
        SetIllust(std::move(illust));
    } else {
        std::shared_ptr<I_Illust> illust = NewIllust();
        illust->ReadBlock(stream);
        SetIllust(illust);
        // Joins the list only after its block has been read, at the same point where SaveToStream
        // adds it, so later indexes lead to the same image.
        shared.Add(std::move(illust));
    }
    // After SetIllust: the stored flag wins over the image's default.
    Transparent = (flags & TransparentFlag) != 0;
}

void TIllustProperty::SaveToStream(TStream& stream, TRecordSharedList& shared) const
{
    const uint16_t flags = (Transparent ? TransparentFlag : 0) | (KeepAspect ? KeepAspectFlag : 0);
    if (!m_illust) {
        WriteWord(stream, flags | NoImageFlag);
        return;
    }
    // The lookup is by object, so two holders with equal pixels are each stored in full.
    const int index = shared.IndexOf(m_illust.get());
    if (index < 0) {
        WriteWord(stream, flags);
        m_illust->WriteBlock(stream);
        shared.Add(m_illust);
        return;
    }
    // The index is stored as a 16-bit word, so 65535 is the last place that can be referred to.
    if (index > 0xFFFF)
        throw EObjPropertyException(Sjis("画像が多すぎます"));
    WriteWord(stream, flags | SharedImageFlag);
    WriteWord(stream, static_cast<uint16_t>(index));
}

const TPublishedFieldList& TIllustProperty::PublishedFields() const
{
    static const TPublishedFieldList fields{OtherField("Illust"),
                                            OrdinalField("Transparent", &TIllustProperty::Transparent),
                                            OrdinalField("KeepAspect", &TIllustProperty::KeepAspect)};
    return fields;
}

void TIllustProperty::GetDataFlavors(TDataFlavorList& flavors) const
{
    if (!PictureFlavor || !m_illust || !m_illust->GetGraphic())
        return;
    std::vector<TImageFlavor> own;
    m_illust->GetDataFlavors(own);
    // Only images that offer a bitmap are announced as a picture, so a metafile adds no flavour
    // here.
    if (std::find(own.begin(), own.end(), TImageFlavor::Bitmap) != own.end())
        flavors.push_back(PictureFlavor);
}

bool TIllustProperty::SetFlavorObject(const TDataFlavor& flavor, std::unique_ptr<TFlavorObject>& object)
{
    const auto* picture = dynamic_cast<const TImageFlavorObject*>(object.get());
    // The flavour is compared by address. On refusal the object stays with the caller; it is
    // released only after the image has been taken over.
    if (&flavor != PictureFlavor || !picture || picture->Image.isNull())
        return false;
    SetIllust(IllustFromImage(picture->Image));
    object.reset();
    return true;
}

std::unique_ptr<TFlavorObject> TIllustProperty::GetFlavorObject(const TDataFlavor& flavor) const
{
    if (!m_illust)
        throw EObjPropertyException("getFlavorObject");
    if (&flavor != PictureFlavor)
        return nullptr;
    auto picture = std::make_unique<TImageFlavorObject>();
    if (Transparent) {
        // Other programs know transparency only as alpha.
        picture->Image = TransparentPixels(*m_illust);
    } else {
        bool owned = false;
        std::unique_ptr<TGraphic> graphic = m_illust->GetFlavorObject(TImageFlavor::Bitmap, owned);
        // The cast of a null graphic is null too, so a failed conversion leaves the picture empty
        // and nullptr is answered below.
        if (const auto* bitmap = dynamic_cast<const TBitmap*>(graphic.get()))
            picture->Image = bitmap->Image();
    }
    if (picture->Image.isNull())
        return nullptr;
    return picture;
}

std::shared_ptr<I_Illust> IllustFromImage(const QImage& picture)
{
    CheckBitmapSize(picture.width(), picture.height());
    const bool transparent = HasSeeThroughPixels(picture);
    TBitmap bitmap;
    // Three cases: see-through pixels are keyed to white, alpha without such pixels is flattened
    // on white, and a picture without alpha is used as it is.
    bitmap.SetImage(transparent ? KeyedOnWhite(picture) : picture.hasAlphaChannel() ? OnWhite(picture) : picture);
    // Set before AssignGraphic copies the bitmap, because SetIllust later takes the image's flag
    // as the default for Transparent.
    bitmap.SetTransparent(transparent);
    std::shared_ptr<I_Illust> illust = NewIllust();
    illust->AssignGraphic(bitmap);
    return illust;
}
