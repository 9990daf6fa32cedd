#include "document/ole/OleProperty.h"

#include "foundation/BinaryRecords.h"

namespace {

enum : uint16_t {
    NoItemFlag = 1,
    SharedItemFlag = 2,
    TransparentFlag = 4,
    KeepAspectFlag = 8,
};

} // namespace

TOleProperty::~TOleProperty()
{
    if (m_item)
        m_item->UnRegisterUpdateViewHandler(this);
}

void TOleProperty::SetItem(std::shared_ptr<I_OleClientItem> item)
{
    if (m_item)
        m_item->UnRegisterUpdateViewHandler(this);
    m_item = std::move(item);
    if (m_item)
        m_item->RegisterUpdateViewHandler(this, [this] {
            if (ChangeCallback)
                ChangeCallback();
        });
}

bool TOleProperty::InsertObject()
{
    std::shared_ptr<I_OleClientItem> item = NewOleClientItem();
    if (!item->InsertObjectDialog())
        return false;
    SetItem(std::move(item));
    return true;
}

void TOleProperty::CreateFromFile(const AnsiString& path)
{
    std::shared_ptr<I_OleClientItem> item = NewOleClientItem();
    item->CreateFromFile(path, false);
    SetItem(std::move(item));
}

void TOleProperty::Deactivate()
{
    if (m_item)
        m_item->Close();
}

bool TOleProperty::GetIsOpen() const
{
    return m_item && m_item->GetState() == TOleState::Open;
}

void TOleProperty::GetDataFlavors(TDataFlavorList& flavors) const
{
    if (DescriptorFlavor)
        flavors.push_back(DescriptorFlavor);
    if (EmbeddedFlavor)
        flavors.push_back(EmbeddedFlavor);
}

bool TOleProperty::SetFlavorObject(std::unique_ptr<TFlavorObject>& object)
{
    auto* carried = dynamic_cast<TOleItemFlavorObject*>(object.get());
    if (!carried || !carried->Item)
        return false;
    SetItem(std::move(carried->Item));
    object.reset();
    return true;
}

std::unique_ptr<TFlavorObject> TOleProperty::GetFlavorObject() const
{
    if (!m_item)
        return nullptr;
    auto object = std::make_unique<TOleItemFlavorObject>();
    object->Item = m_item;
    return object;
}

void TOleProperty::Assign(const TObjProperty& source)
{
    CheckAssignSource(source);
    const auto& s = static_cast<const TOleProperty&>(source);
    Transparent = s.Transparent;
    KeepAspect = s.KeepAspect;
    if (s.m_item != m_item)
        SetItem(s.m_item);
}

void TOleProperty::LoadFromStream(TStream& stream, TRecordSharedList& shared)
{
    const int32_t flags = ReadWord(stream);
    Transparent = (flags & TransparentFlag) != 0;
    KeepAspect = (flags & KeepAspectFlag) != 0;
    if (flags & NoItemFlag) {
        SetItem(nullptr);
        return;
    }
    if (flags & SharedItemFlag) {
        auto item = std::dynamic_pointer_cast<I_OleClientItem>(shared.GetItem(ReadWord(stream)));
        if (!item)
            throw EInvalidCast(AnsiString("Invalid class typecast"));
        SetItem(std::move(item));
        return;
    }
    std::shared_ptr<I_OleClientItem> item = NewOleClientItem();
    item->LoadFromStream(stream);
    SetItem(item);
    shared.Add(std::move(item));
}

void TOleProperty::SaveToStream(TStream& stream, TRecordSharedList& shared) const
{
    const uint16_t flags = (Transparent ? TransparentFlag : 0) | (KeepAspect ? KeepAspectFlag : 0);
    if (!m_item || m_item->GetState() == TOleState::Empty) {
        WriteWord(stream, flags | NoItemFlag);
        return;
    }
    const int index = shared.IndexOf(m_item.get());
    if (index < 0) {
        WriteWord(stream, flags);
        m_item->SaveToStream(stream);
        shared.Add(m_item);
        return;
    }
    if (index > 0xFFFF)
        throw EObjPropertyException(Sjis("OLEオブジェクトが多すぎます"));
    WriteWord(stream, flags | SharedItemFlag);
    WriteWord(stream, static_cast<uint16_t>(index));
}

const TPublishedFieldList& TOleProperty::PublishedFields() const
{
    static const TPublishedFieldList fields{OtherField("Item"), OrdinalField("Transparent", &TOleProperty::Transparent),
                                            OrdinalField("KeepAspect", &TOleProperty::KeepAspect)};
    return fields;
}
