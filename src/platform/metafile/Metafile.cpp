/*
 * Draws, loads, stores and copies a metafile graphic by delegating to the picture it holds.
 * Replacing the picture goes through SetPicture, which also calls Changed, and metafile errors are
 * turned into what callers of a graphic expect: EInvalidGraphic or a null pointer.
 */
#include "platform/metafile/Metafile.h"

#include "platform/Canvas.h"
#include "platform/metafile/MetafilePlayer.h"

void TMetafile::Draw(TCanvas& canvas, const TRect& rect)
{
    if (m_picture.Empty() || !canvas.Painter())
        return;
    QPainter& painter = *canvas.Painter();
    painter.save();
    TMetafilePlayOptions options;
    options.Halftone = canvas.GetStretchBltMode() == HALFTONE;
    // Widening to double before subtracting avoids integer overflow for extreme rectangles.
    const QRectF logical(rect.Left, rect.Top, double(rect.Right) - rect.Left, double(rect.Bottom) - rect.Top);
    PlayMetafile(painter, m_picture, canvas.WorldTransform().mapRect(logical), options);
    painter.restore();
}

void TMetafile::LoadFromStream(TStream& stream)
{
    // Loading into a local picture leaves the current one as it was if the stream turns out to be
    // unreadable.
    TWinMetafile picture;
    try {
        picture.LoadFromStream(stream);
    } catch (const EMetafileError& e) {
        throw EInvalidGraphic(e.Message());
    }
    SetPicture(std::move(picture));
}

void TMetafile::SaveToStream(TStream& stream)
{
    m_picture.SaveToStream(stream);
}

void TMetafile::SetPicture(TWinMetafile picture)
{
    m_picture = std::move(picture);
    Changed();
}

void TMetafile::Assign(const TGraphic& source)
{
    if (auto* metafile = dynamic_cast<const TMetafile*>(&source)) {
        m_transparent = metafile->GetTransparent();
        SetPicture(metafile->m_picture);
        return;
    }
    TGraphic::Assign(source);
}

// Handles only metafile targets; false tells the caller that no conversion took place.
bool TMetafile::AssignTo(TGraphic& dest) const
{
    if (auto* metafile = dynamic_cast<TMetafile*>(&dest)) {
        metafile->SetPicture(m_picture);
        return true;
    }
    return false;
}

std::unique_ptr<TMetafile> TMetafile::FromWinMetaFileBits(const uint8_t* bits, size_t size, int32_t xExt,
                                                          int32_t yExt)
{
    try {
        return std::make_unique<TMetafile>(
            TWinMetafile::FromWindowsMetafileBits(std::span<const uint8_t>(bits, size), 8, xExt, yExt));
    } catch (const EMetafileError&) {
        return nullptr;
    }
}
