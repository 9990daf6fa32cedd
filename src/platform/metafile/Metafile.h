#pragma once
// The platform metafile graphic: a Windows metafile (WMF or EMF) that draws itself on a
// canvas by playing its records. Copies share the picture's bytes.

#include "platform/image/Graphic.h"
#include "platform/metafile/WinMetafile.h"

#include <memory>

class TMetafile : public TGraphic {
public:
    TMetafile() = default;
    explicit TMetafile(TWinMetafile picture) : m_picture(std::move(picture)) {}

    const char* ClassName() const override { return "TMetafile"; }

    // Plays the picture stretched into rect (HALFTONE for bitmaps), inside the canvas's clip.
    void Draw(TCanvas& canvas, const TRect& rect) override;
    bool GetEmpty() const override { return m_picture.Empty(); }
    // Size in screen pixels.
    int32_t GetWidth() const override { return m_picture.Width(); }
    int32_t GetHeight() const override { return m_picture.Height(); }
    // Size in 0.01 mm.
    int32_t MMWidth() const { return m_picture.MMWidth(); }
    int32_t MMHeight() const { return m_picture.MMHeight(); }
    bool Enhanced() const { return m_picture.Enhanced(); }

    // Reads a placeable WMF or an EMF; raises EInvalidGraphic with the metafile message
    // on anything else. The stream is left just after the metafile.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;

    void Assign(const TGraphic& source) override;
    bool AssignTo(TGraphic& dest) const override;

    const TWinMetafile& Picture() const { return m_picture; }
    void SetPicture(TWinMetafile picture);

    // The old-style bits of a METAFILEPICT (mapping mode 8, extents in 0.01 mm) as a new
    // metafile; nullptr when they do not form a metafile.
    static std::unique_ptr<TMetafile> FromWinMetaFileBits(const uint8_t* bits, size_t size, int32_t xExt,
                                                          int32_t yExt);

private:
    TWinMetafile m_picture;
};
