#pragma once
// Windows metafiles (WMF and EMF) of a design. The picture is held by a shared image
// object that copies of the graphic refer to; when it was read from a stream it keeps
// exactly the bytes the reader consumed, so saving writes the file back byte for byte.

#include "document/illust/HyperGraphic.h"
#include "platform/Stream.h"
#include "platform/metafile/Metafile.h"

#include <memory>

class I_MetafileImage {
public:
    virtual ~I_MetafileImage() = default;
    // Size in screen pixels.
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual void SaveToStream(TStream& stream) = 0;
    virtual void DrawClipped(TCanvas& canvas, const TRect& dest, const TRect& clip) = 0;
    virtual bool IsEnhanced() const = 0;
    virtual std::unique_ptr<TBitmap> CreateMask() = 0;
    // Copies the metafile into a platform metafile; false for any other destination.
    virtual bool AssignTo(TGraphic& dest) const = 0;
};

class TMetafileImage : public I_MetafileImage {
public:
    // Reads a metafile at the stream's position and keeps the bytes it consumed.
    static std::shared_ptr<TMetafileImage> CreateFromStream(TStream& stream);
    // Copies a platform metafile (EInvalidCast for any other graphic); no stored bytes.
    static std::shared_ptr<TMetafileImage> CreateFromGraphic(const TGraphic& graphic);

    int32_t GetWidth() const override { return m_metafile.GetWidth(); }
    int32_t GetHeight() const override { return m_metafile.GetHeight(); }
    // The stored bytes when there are any, else the metafile's own form.
    void SaveToStream(TStream& stream) override;
    // Stretches the metafile into dest inside a clip narrowed to dest (not on a metafile
    // canvas); the clip rectangle is not used. The canvas's clip and stretch mode are
    // restored afterwards, also when drawing fails.
    void DrawClipped(TCanvas& canvas, const TRect& dest, const TRect& clip) override;
    bool IsEnhanced() const override { return m_metafile.Enhanced(); }
    // A 1-bit bitmap of the metafile's size: white where it paints nothing, black elsewhere.
    std::unique_ptr<TBitmap> CreateMask() override;
    bool AssignTo(TGraphic& dest) const override;

    const TMetafile& Metafile() const { return m_metafile; }
    bool HasStoredBytes() const { return m_stored != nullptr; }

private:
    TMetafileImage() = default;
    TMetafile m_metafile;
    std::unique_ptr<TMemoryStream> m_stored;
};

class THyperMetafile : public THyperGraphic {
public:
    const char* ClassName() const override { return "THyperMetafile"; }

    bool GetEmpty() const override { return !m_image; }
    int32_t GetWidth() const override { return m_image ? m_image->GetWidth() : 0; }
    int32_t GetHeight() const override { return m_image ? m_image->GetHeight() : 0; }

    void LoadFromStream(TStream& stream) override;
    // Raises EHyperGraphicException "THyperMetafile.SaveToStream" without an image.
    void SaveToStream(TStream& stream) override;
    // A THyperMetafile's image is shared; a platform metafile is copied; any other graphic
    // raises EInvalidCast.
    void Assign(const TGraphic& source) override;
    bool AssignTo(TGraphic& dest) const override;

    TColor GetTransparentColor() const override { return clWhite; }
    void ReleaseCache() override {}
    // Fills dest white unless transparent, then draws the image.
    void DrawClipped(TCanvas& canvas, const TRect& dest, const TRect& clip) override;
    uint8_t GetFormatCode() const override;
    std::unique_ptr<TBitmap> CreateMask() override;

    const std::shared_ptr<I_MetafileImage>& Image() const { return m_image; }

private:
    std::shared_ptr<I_MetafileImage> m_image;
};
