#pragma once
// The platform graphic: a picture that can be drawn on a canvas, copied from another
// graphic, and loaded from and saved to a stream. Bitmaps, metafiles and the document's
// image classes derive from it.

#include "platform/AnsiString.h"
#include "platform/Exceptions.h"
#include "platform/Types.h"

#include <QRgb>
#include <QVector>
#include <cstdint>
#include <functional>

class TCanvas;
class TStream;

// A picture whose bytes cannot be read (bad header, truncated data, too large).
RM_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
// An operation the graphic does not offer.
RM_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);
// A graphic used as a kind it is not.
RM_DECLARE_EXCEPTION(EInvalidCast, Exception);

// A colour table; empty when the graphic has none.
using TPalette = QVector<QRgb>;

class TGraphic {
public:
    TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;
    virtual ~TGraphic() = default;

    // The class name, as assignment errors name it.
    virtual const char* ClassName() const = 0;

    virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;
    virtual bool GetEmpty() const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;

    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) = 0;
    void LoadFromFile(const AnsiString& fileName);
    // Writes through a temporary file, so a failed save keeps the old file.
    void SaveToFile(const AnsiString& fileName);

    // Copies source into this graphic. The default asks source.AssignTo and raises the
    // assignment error (EConvertError) when neither side knows the other.
    virtual void Assign(const TGraphic& source);
    // Copies this graphic into dest when it knows how; answers false otherwise.
    virtual bool AssignTo(TGraphic& dest) const;

    bool GetTransparent() const { return m_transparent; }
    virtual void SetTransparent(bool value);

    virtual TPalette GetPalette() const { return {}; }
    virtual void SetPalette(const TPalette&) {}
    bool PaletteModified = false;

    // Fired after the picture changed (load, assignment).
    std::function<void(TGraphic&)> OnChange;

protected:
    void Changed();
    [[noreturn]] void RaiseAssignError(const TGraphic& source) const;

    bool m_transparent = false;
};
