/*
 * Converts between an OLE item carried in a TOleItemFlavorObject and the bytes of two named
 * Windows clipboard formats. Both renderers get the item through ItemOf, which gives none when the
 * source is of another type; the embedded object then renders as empty data, while the descriptor
 * is still written from default values.
 */
#include "editor/OleFlavors.h"

#include "document/ole/OleProperty.h"
#include "foundation/BinaryRecords.h"
#include "foundation/StartupConstants.h"

#include <QMimeData>

namespace {

I_OleClientItem* ItemOf(const TFlavorObject& source)
{
    const auto* carried = dynamic_cast<const TOleItemFlavorObject*>(&source);
    return carried ? carried->Item.get() : nullptr;
}

void WriteUtf16(TStream& s, const QString& text)
{
    for (const QChar c : text)
        WriteWord(s, c.unicode());
    WriteWord(s, 0);
}

} // namespace

QString OleFormatMimeType(const char* format)
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1String(format));
}

TEmbeddedObjectFlavor::TEmbeddedObjectFlavor() : TDataFlavor(OleFormatMimeType(OleEmbeddedObjectFormat), "OLE", "OLE")
{
}

std::unique_ptr<TFlavorObject> TEmbeddedObjectFlavor::Read(const QMimeData& data) const
{
    const QByteArray bytes = data.data(MimeType());
    // QMimeData gives an empty array for a format it does not hold, so missing and empty data
    // raise the same error.
    if (bytes.isEmpty())
        throw Exception(Sjis("データが取得できません"));
    auto carried = std::make_unique<TOleItemFlavorObject>();
    carried->Item = NewOleClientItem();
    carried->Item->CreateFromData(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return carried;
}

QByteArray TEmbeddedObjectFlavor::Render(const TFlavorObject& source) const
{
    I_OleClientItem* item = ItemOf(source);
    if (!item || item->GetState() == TOleState::Empty)
        return {};
    const std::vector<uint8_t> bytes = item->SaveToStgMedium(OleEmbeddedObjectFormat, true);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

TObjectDescriptorFlavor::TObjectDescriptorFlavor()
    : TDataFlavor(OleFormatMimeType(OleObjectDescriptorFormat), AnsiString(), AnsiString())
{
}

QByteArray TObjectDescriptorFlavor::Render(const TFlavorObject& source) const
{
    const I_OleClientItem* item = ItemOf(source);
    const TOleObjectDescriptor descriptor = item ? item->GetObjectDescriptorData() : TOleObjectDescriptor{};
    const QString name = SjisToQString(descriptor.UserTypeName);
    const QString title = SjisToQString(AppTitle);
    const auto a = static_cast<int32_t>(name.size());
    const auto b = static_cast<int32_t>(title.size());
    TMemoryStream s;
    // The fixed part is 52 bytes: size 4, class id 16, aspect 4, extent and pick point 16, status
    // 4, two offsets 8. Each text adds 2 bytes per unit and 2 for its zero. With a name of 3 units
    // and a title of 5, the title starts at 54 + 6 = 60 and the size is 56 + 6 + 10 = 72.
    WriteLong(s, 56 + 2 * a + 2 * b);
    s.WriteBuffer(descriptor.ClassId.data(), 16);
    WriteLong(s, 1);
    for (int i = 0; i < 4; ++i) // extent and pick point
        WriteLong(s, 0);
    WriteLong(s, static_cast<int32_t>(descriptor.MiscStatus));
    WriteLong(s, 52);
    WriteLong(s, 54 + 2 * a);
    WriteUtf16(s, name);
    WriteUtf16(s, title);
    return QByteArray(reinterpret_cast<const char*>(s.Memory()), static_cast<qsizetype>(s.Bytes().size()));
}
