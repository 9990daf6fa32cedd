// What other programs put on the clipboard or drop: the program's own descriptor and object
// data as another process (or a forger) offers them, text, and URL lists. The input is a row
// of formats, each a byte naming the format, a 16-bit little-endian length and the data; they
// are read as a paste or a drop on the face reads them, and as a drop on the main window
// names its files.

#include "../FuzzSupport.h"
#include "app/AppMessage.h"
#include "app/WindowProcedure.h"
#include "document/character/DrawCharacter.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ObjectClipData.h"
#include "editor/ObjectTransferManager.h"

#include "platform/ModelPath.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <cstdlib>

namespace {

QStringList OfferedFormats()
{
    const TObjectTransferManager& manager = ObjectTransferManager();
    return {manager.FormatFlavor().MimeType(), manager.DataFlavor().MimeType(), QStringLiteral("text/plain"),
            QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/uri-list")};
}

std::unique_ptr<QMimeData> MimeDataOf(const uint8_t* data, size_t size)
{
    const QStringList formats = OfferedFormats();
    auto mime = std::make_unique<QMimeData>();
    size_t i = 0;
    while (i + 3 <= size) {
        const QString& format = formats[data[i] % formats.size()];
        const size_t length = std::min<size_t>(data[i + 1] | data[i + 2] << 8, size - i - 3);
        mime->setData(format, QByteArray(reinterpret_cast<const char*>(data + i + 3), static_cast<qsizetype>(length)));
        i += 3 + length;
    }
    return mime;
}

void RunForeignClipboard(const uint8_t* data, size_t size)
{
    const std::unique_ptr<QMimeData> mime = MimeDataOf(data, size);
    TObjectTransferManager& manager = ObjectTransferManager();
    if (manager.CanRead(*mime))
        FuzzGuard([&] { manager.Read(*mime); });
    // A dropped name reaches the system again as its own bytes, whatever it holds.
    for (const QString& file : DroppedLocalFiles(*mime))
        if (ModelPathToNative(PathToModel(file)) != QFile::encodeName(file))
            std::abort();
}

// The formats of a data object in the input's form.
TFuzzInput InputOf(const QMimeData& mime)
{
    const QStringList formats = OfferedFormats();
    TFuzzInput input;
    for (const QString& format : mime.formats()) {
        const auto index = formats.indexOf(format);
        const QByteArray bytes = mime.data(format);
        if (index < 0 || bytes.size() > 0xFFFF)
            continue;
        const auto length = static_cast<size_t>(bytes.size());
        input.insert(input.end(), {static_cast<uint8_t>(index), static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)});
        input.insert(input.end(), bytes.begin(), bytes.end());
    }
    return input;
}

std::vector<TFuzzInput> ForeignClipboardSeeds()
{
    auto rectangle = std::make_unique<TDrawRectangle>();
    rectangle->Frame() = TCoordRect(100, 200, 3000, 2000);
    auto text = std::make_unique<TDrawCharacter>();
    text->Frame() = TCoordRect(0, 0, 4000, 1500);
    text->Text().Lines = {"AB", Sjis("ラベル")};
    TDrawObjList objects;
    objects.Add(rectangle.get());
    objects.Add(text.get());
    std::vector<TFuzzInput> seeds{InputOf(*ObjectTransferManager().MakeData(objects, TCoordSystem{400, 400, 1, 1, 0, 0}))};

    QMimeData foreignText;
    foreignText.setData(QStringLiteral("text/plain"), TextForOthers({Sjis("１行目"), "second", ""}));
    seeds.push_back(InputOf(foreignText));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromUtf8("/tmp/表 1.lbx")), QUrl(QStringLiteral("https://example.com/a")),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/dir"))});
    seeds.push_back(InputOf(files));
    return seeds;
}

} // namespace

RM_FUZZ_TARGET(foreign_clipboard, RunForeignClipboard, ForeignClipboardSeeds);
