#pragma once
// The embedded object of an OLE object: the shared item, whether it is drawn transparently,
// and whether resizing keeps its aspect. Record:
//   word  flags: bit 0 no item, bit 1 shared item (an index follows), bit 2 transparent,
//         bit 3 keep aspect
//   word  only with bit 1: the item's index in the file's shared list
//   ...   only with bits 0 and 1 clear: the item's OLE stream
// The transparent and keep-aspect bits are read whatever bits 0 and 1 say.

#include "document/DrawObject.h"
#include "document/ole/OleClientItem.h"

#include <functional>
#include <memory>

class TOleProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TOleProperty)
public:
    TOleProperty() = default;
    ~TOleProperty() override;

    bool Transparent = true;
    bool KeepAspect = true;
    // Called when the item's view changes; the owning object points it at its NotifyChanged.
    std::function<void()> ChangeCallback;

    bool IsEditable() const override { return false; }

    const std::shared_ptr<I_OleClientItem>& GetItem() const { return m_item; }
    void SetItem(std::shared_ptr<I_OleClientItem> item);
    // The item's file chooser; true when an object was inserted.
    bool InsertObject();
    // A new item embeds the file; errors pass on and leave the property as it was.
    void CreateFromFile(const AnsiString& path);
    // The item's Close, when there is an item.
    void Deactivate();
    // Whether the item is open; false without an item.
    bool GetIsOpen() const;

    // The clipboard's flavours of embedded objects, installed by the transfer manager.
    static inline const TDataFlavor* DescriptorFlavor = nullptr;
    static inline const TDataFlavor* EmbeddedFlavor = nullptr;
    void GetDataFlavors(TDataFlavorList& flavors) const;
    // A TOleItemFlavorObject becomes the item (object is cleared); false for anything else.
    bool SetFlavorObject(std::unique_ptr<TFlavorObject>& object);
    // The item as a flavour object; none without an item.
    std::unique_ptr<TFlavorObject> GetFlavorObject() const;

    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    const TPublishedFieldList& PublishedFields() const override;

private:
    std::shared_ptr<I_OleClientItem> m_item;
};

// An embedded item travelling on the clipboard.
class TOleItemFlavorObject : public TFlavorObject {
public:
    std::shared_ptr<I_OleClientItem> Item;
};
