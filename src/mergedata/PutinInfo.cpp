#include "mergedata/PutinInfo.h"

#include "foundation/BinaryRecords.h"
#include "mergedata/PutinExceptions.h"

#include <algorithm>

namespace {

enum : uint16_t {
    kHasQuantityField = 1 << 0,
    kHasLinkField = 1 << 1,
    kHasImageLinks = 1 << 2,
    kHasImageFolder = 1 << 3,
};

enum : uint16_t { kEasySQL = 0, kDirectSQL = 1 };

} // namespace

TPutinInfo::TPutinInfo(const TPutinInfo& other)
    : Database(other.Database ? other.Database->Clone() : nullptr),
      SQLSetting(other.SQLSetting ? other.SQLSetting->Clone() : nullptr), QuantityField(other.QuantityField),
      LinkField(other.LinkField), ImageFolder(other.ImageFolder), ImageLinkFields(other.ImageLinkFields)
{
}

void TPutinInfo::SaveToStream(TStream& stream) const
{
    if (!Database || !SQLSetting)
        throw EPutinInfoException(AnsiString("TPutinInfo.SaveToStream"));
    const bool anySlot = std::any_of(ImageLinkFields.begin(), ImageLinkFields.end(),
                                     [](const AnsiString& slot) { return !slot.empty(); });
    uint16_t flags = 0;
    if (!QuantityField.empty())
        flags |= kHasQuantityField;
    if (!LinkField.empty())
        flags |= kHasLinkField;
    if (anySlot)
        flags |= kHasImageLinks;
    if (!ImageFolder.empty())
        flags |= kHasImageFolder;

    WriteWord(stream, dynamic_cast<const TEasySQL*>(SQLSetting.get()) ? kEasySQL : kDirectSQL);
    WriteWord(stream, flags);
    Database->SaveToStream(stream);
    SQLSetting->SaveToStream(stream);
    if (flags & kHasQuantityField)
        WriteString(stream, QuantityField);
    if (flags & kHasLinkField)
        WriteString(stream, LinkField);
    if (flags & kHasImageLinks) {
        WriteWord(stream, static_cast<uint16_t>(ImageLinkFields.size()));
        for (const AnsiString& slot : ImageLinkFields)
            WriteString(stream, slot);
    }
    if (flags & kHasImageFolder)
        WriteString(stream, ImageFolder);
}

void TPutinInfo::LoadFromStream(TStream& stream)
{
    const int32_t settingKind = ReadWord(stream);
    const int32_t flags = ReadWord(stream);
    auto database = TPutinDatabase::ClassLoadFromStream(stream);
    std::unique_ptr<TSQLSetting> setting;
    if (settingKind == kEasySQL)
        setting = std::make_unique<TEasySQL>();
    else
        setting = std::make_unique<TDirectSQL>();
    setting->LoadFromStream(stream);

    AnsiString quantity, link, folder;
    TStrings slotNames;
    if (flags & kHasQuantityField)
        quantity = ReadString(stream);
    if (flags & kHasLinkField)
        link = ReadString(stream);
    if (flags & kHasImageLinks) {
        const int32_t count = ReadWord(stream);
        if (count * 4 > stream.Remaining())
            throw Exception(BrokenFileStructureMessage());
        for (int32_t i = 0; i < count; ++i)
            slotNames.push_back(ReadString(stream));
    }
    if (flags & kHasImageFolder)
        folder = ReadString(stream);

    Database = std::move(database);
    SQLSetting = std::move(setting);
    QuantityField = std::move(quantity);
    LinkField = std::move(link);
    ImageLinkFields = std::move(slotNames);
    ImageFolder = std::move(folder);
}

AnsiString TPutinInfo::Open()
{
    m_dataIndex = -1;
    if (!Database)
        throw EPutinInfoException(AnsiString("TPutinInfo.Open"));
    return Sjis("データベースに接続できません");
}

bool TPutinInfo::GetFieldValue(const AnsiString&, TStrings& lines)
{
    lines = {AnsiString()};
    return false;
}

void TPutinInfo::SetDataIndex(int32_t n)
{
    const int32_t count = DataCount();
    if (count > 0 ? (n < 0 || n >= count) : n != 0)
        throw EPutinInfoException(AnsiString("SetDataIndex"));
    m_dataIndex = n;
}

AnsiString TPutinInfo::GetLinkValue()
{
    if (LinkField.empty())
        throw EPutinInfoException(AnsiString("GetLinkValue"));
    TStrings lines;
    GetFieldValue(LinkField, lines);
    return lines.empty() ? AnsiString() : lines.front();
}
