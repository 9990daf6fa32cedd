#pragma once
// The image of an image object (and of the kinds that show one the same way): the shared
// image holder, whether it is drawn transparently, and whether resizing keeps its aspect.
// Record:
//   word  flags: bit 0 no image, bit 1 shared image (an index follows), bit 2 transparent,
//         bit 3 keep aspect
//   word  only with bit 1: the image's index in the file's shared list
//   ...   only with bits 0 and 1 clear: the image block
// An image is written in full the first time it occurs in a file and referred to by its
// index afterwards.

#include "document/DrawObject.h"
#include "document/illust/Illust.h"

#include <memory>

class TDataFlavor;

class TIllustProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TIllustProperty)
public:
    bool Transparent = false;
    bool KeepAspect = true;

    // Neither the image nor the flags come from class defaults.
    bool IsEditable() const override { return false; }

    const std::shared_ptr<I_Illust>& GetIllust() const { return m_illust; }
    bool HasIllust() const { return m_illust != nullptr; }
    // A different image is taken with its default transparency (off for none).
    void SetIllust(std::shared_ptr<I_Illust> illust);
    // Load errors pass to the caller; the old image stays.
    void LoadFromFile(const AnsiString& path);
    // The image's pixel size; (0, 0) without an image.
    TPoint ImageSize() const;

    void Assign(const TObjProperty& source) override;
    // Drops the image's screen caches; the image stays.
    void ReleaseResources() override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    const TPublishedFieldList& PublishedFields() const override;

    // The clipboard's picture flavour, installed by the transfer manager. Bitmap images offer
    // it; a metafile is offered by the object picture of the copy.
    static inline const TDataFlavor* PictureFlavor = nullptr;
    void GetDataFlavors(TDataFlavorList& flavors) const;
    // A TImageFlavorObject of the picture flavour becomes a new image (object is cleared);
    // false for anything else.
    bool SetFlavorObject(const TDataFlavor& flavor, std::unique_ptr<TFlavorObject>& object);
    // The image's pixels, its transparent colour fully transparent when it is drawn so; without
    // an image EObjPropertyException "getFlavorObject". The caller owns the answer; none for
    // other flavours or an image without pixels.
    std::unique_ptr<TFlavorObject> GetFlavorObject(const TDataFlavor& flavor) const;

private:
    std::shared_ptr<I_Illust> m_illust;
};

// A new image holder with the pixels of picture, laid on white. When some pixels are
// transparent it is a bitmap drawn transparently, with white as its transparent colour.
std::shared_ptr<I_Illust> IllustFromImage(const QImage& picture);
