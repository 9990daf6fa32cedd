/*
 * Converts between clipboard data and the flavour objects that drawing objects exchange. IsOffered
 * puts every offered format to the virtual Accepts, so a flavour widens what it reads by
 * overriding that alone. The base Read and Render give null and no bytes; the text and picture
 * flavours replace both.
 */
#include "editor/DataFlavor.h"

#include "document/character/DrawCharacter.h"
#include "editor/ObjectClipData.h"
#include "foundation/StartupConstants.h"
#include "platform/Rounding.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <algorithm>

namespace {

// Foreign pictures of more megabytes than this are refused before decoding.
constexpr int PictureAllocationLimitMb = 256;

// The order is the order of preference: TPictureFlavor::Read takes the first of these types that
// the data have.
const QStringList& ReadablePictureTypes()
{
    static const QStringList types{"image/png", "image/bmp", "image/jpeg"};
    return types;
}

} // namespace

TPoint PictureSizeOnFace(const QImage& picture)
{
    // Returning here also keeps a resolution of 0 from becoming a divisor below.
    if (picture.isNull() || picture.dotsPerMeterX() <= 0 || picture.dotsPerMeterY() <= 0)
        return {};
    // 100,000 hundredths of a millimetre to the metre.
    // A resolution of a dot or two a metre gives kilometres; the face's fit makes them smaller.
    const auto length = [](int pixels, int perMetre) {
        // For example, 300 pixels at 11811 dots per metre give 2540, or 25.4 mm.
        return ClampToInt32(Round(pixels * 100000.0L / perMetre));
    };
    return {length(picture.width(), picture.dotsPerMeterX()), length(picture.height(), picture.dotsPerMeterY())};
}

bool TDataFlavor::IsOffered(const QMimeData& data) const
{
    const QStringList formats = data.formats();
    return std::any_of(formats.begin(), formats.end(), [this](const QString& f) { return Accepts(f); });
}

std::unique_ptr<TFlavorObject> TDataFlavor::Read(const QMimeData&) const
{
    return nullptr;
}

QByteArray TDataFlavor::Render(const TFlavorObject&) const
{
    return {};
}

TTextFlavor::TTextFlavor() : TDataFlavor("text/plain", Sjis("ﾃｷｽﾄ"), Sjis("文字ｵﾌﾞｼﾞｪｸﾄ")) {}

bool TTextFlavor::Accepts(const QString& format) const
{
    // The semicolon admits parameters, as in "text/plain;charset=utf-8", without admitting longer
    // type names that merely begin the same way.
    return format == u"text/plain" || format.startsWith(u"text/plain;");
}

std::unique_ptr<TFlavorObject> TTextFlavor::Read(const QMimeData& data) const
{
    if (!IsOffered(data))
        throw EDrawObjectException("TTextFlavor.LoadFromDataObject");
    auto lines = std::make_unique<TStringsFlavorObject>();
    TTypedTextNote note;
    lines->Lines = SplitForeignText(data.text(), note);
    note.Announce();
    return lines;
}

QByteArray TTextFlavor::Render(const TFlavorObject& source) const
{
    // The cast gives null for any other kind of flavour object, which renders as no bytes.
    const auto* lines = dynamic_cast<const TStringsFlavorObject*>(&source);
    return lines ? TextForOthers(lines->Lines) : QByteArray();
}

TPictureFlavor::TPictureFlavor() : TDataFlavor("image/png", Sjis("PNG"), Sjis("PNG形式の画像ｵﾌﾞｼﾞｪｸﾄ")) {}

bool TPictureFlavor::Accepts(const QString& format) const
{
    return ReadablePictureTypes().contains(format);
}

std::unique_ptr<TFlavorObject> TPictureFlavor::Read(const QMimeData& data) const
{
    for (const QString& type : ReadablePictureTypes()) {
        if (!data.hasFormat(type))
            continue;
        // The buffer works on this array and the reader on the buffer, so they are declared in
        // this order and destroyed in reverse.
        QByteArray bytes = data.data(type);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(PictureAllocationLimitMb);
        auto picture = std::make_unique<TImageFlavorObject>();
        picture->Image = reader.read();
        // The first type present decides: if its data do not decode, the later types are not tried
        // and the exception below is raised.
        if (picture->Image.isNull())
            break;
        return picture;
    }
    throw Exception(Sjis("データが取得できません"));
}

QByteArray TPictureFlavor::Render(const TFlavorObject& source) const
{
    const auto* picture = dynamic_cast<const TImageFlavorObject*>(&source);
    if (!picture || picture->Image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Whatever format the picture was read from, it leaves as PNG. A failed save gives no bytes
    // rather than a partly written picture.
    if (!picture->Image.save(&buffer, "PNG"))
        return {};
    return bytes;
}
