#include "document/ole/OlePackageFile.h"

#include "document/illust/Illust.h"
#include "document/ole/OleClientItem.h"
#include "document/ole/OleStreams.h"
#include "platform/ModelPath.h"
#include "platform/image/BmpCodec.h"
#include "platform/image/PngCodec.h"

#include <QFileInfo>
#include <QPainter>

namespace {

constexpr int IconSide = 96;
constexpr int BmpFileHeaderSize = 14;

TOleBytes ReadWholeFile(const AnsiString& path)
{
    TFileStream file(path, TFileMode::fmOpenRead);
    const int64_t size = file.GetSize();
    if (size > OleMaxPackageFile)
        throw EOleError(Sjis("ファイルが大きすぎます"));
    TOleBytes bytes(static_cast<size_t>(size));
    file.ReadBuffer(bytes.data(), size);
    return bytes;
}

TOleBytes DibOf(const QImage& picture)
{
    TMemoryStream bmp;
    WriteBmp(bmp, picture, TPixelFormat::pf24bit);
    return TOleBytes(bmp.Bytes().begin() + BmpFileHeaderSize, bmp.Bytes().end());
}

// HIMETRIC of pixels at 96 dots per inch.
int32_t HimetricOf(int pixels)
{
    return static_cast<int32_t>(int64_t(pixels) * 2540 / 96);
}

} // namespace

QImage PackageIcon(const QString& fileName)
{
    QImage icon(IconSide, IconSide, QImage::Format_RGB32);
    icon.fill(Qt::white);
    QPainter painter(&icon);
    const QRect page(28, 6, 40, 52);
    const int fold = 12;
    const QPolygon outline({page.topLeft(), QPoint(page.right() - fold, page.top()),
                            QPoint(page.right(), page.top() + fold), page.bottomRight(), page.bottomLeft()});
    painter.setPen(QPen(Qt::darkGray, 2));
    painter.setBrush(QColor(0xF4, 0xF4, 0xF4));
    painter.drawPolygon(outline);
    painter.drawPolyline(QPolygon({QPoint(page.right() - fold, page.top()),
                                   QPoint(page.right() - fold, page.top() + fold), QPoint(page.right(), page.top() + fold)}));
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x40, 0x90));
    painter.drawText(page.adjusted(2, fold, -2, 0), Qt::AlignCenter, QFileInfo(fileName).suffix().toUpper().left(4));
    font.setBold(false);
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect caption(2, page.bottom() + 4, IconSide - 4, IconSide - page.bottom() - 6);
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop,
                     painter.fontMetrics().elidedText(fileName, Qt::ElideMiddle, caption.width()));
    return icon;
}

QImage PackagePicture(const AnsiString& path)
{
    try {
        std::shared_ptr<I_Illust> image = NewIllust();
        image->LoadFromFile(path);
        bool owned = false;
        const std::unique_ptr<TGraphic> pixels = image->GetFlavorObject(TImageFlavor::Bitmap, owned);
        if (const auto* bitmap = dynamic_cast<const TBitmap*>(pixels.get()); bitmap && !bitmap->Image().isNull())
            return bitmap->Image();
    } catch (const Exception&) {
        // not an image of the design's kinds; a PNG still shows itself
    }
    try {
        const QImage png = LoadPngFile(path);
        if (!png.isNull())
            return png;
    } catch (const Exception&) {
        // no picture: its icon stands in
    }
    return PackageIcon(QFileInfo(ModelPathToDisplay(path)).fileName());
}

TOleBytes MakePackageStorage(const AnsiString& path, uint32_t aspect)
{
    TOlePackage package;
    package.FileName = path;
    // "/" is never inside a character or an escape of a model path.
    package.Label = path.substr(path.rfind('/') + 1);
    package.Contents = ReadWholeFile(path);
    const QImage picture = PackagePicture(path);
    TOlePresentation presentation;
    presentation.Format = OleFormatDib;
    presentation.Aspect = aspect;
    presentation.Width = HimetricOf(picture.width());
    presentation.Height = HimetricOf(picture.height());
    presentation.Data = DibOf(picture);
    TOleStorageImage storage;
    storage.ClassId = OlePackageClassId();
    storage.Streams = {{OleCompObjStream, WriteCompObj(OlePackageClassId(), "Package", "Package")},
                       {OlePresentationStreamName(0), WritePresentation(presentation)},
                       {OleNativeStream, WritePackage(package)}};
    return WriteOleStorage(storage);
}
