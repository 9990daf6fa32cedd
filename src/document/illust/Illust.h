#pragma once
// The image holder: the one object through which the rest of the program uses an image.
// It owns one THyperGraphic, is shared as the reference-counted I_Illust, and reads and
// writes the image block, the form in which every image is stored inside the program's
// files:
//   word  format code (written; ignored when read, the format is detected again)
//   word  reserved, 0
//   long  N, the number of image bytes
//   N     the image file as the image saves it

#include "document/ObjProperty.h"
#include "document/illust/HyperGraphic.h"
#include "foundation/GraphicsElement.h"
#include "platform/image/Bitmap.h"

#include <QString>
#include <memory>
#include <vector>

// The clipboard flavours an image renders (the transfer manager's DIB, bitmap and
// enhanced-metafile flavours).
enum class TImageFlavor { DIB, Bitmap, EnhMetafile };

// Shared by every object, face background and clipboard copy that shows the image; a design
// file stores it once and refers to it by its place in the file's shared list.
class I_Illust : public I_RefGraphic, public I_RecordShared {
public:
    virtual uint8_t GetFormatCode() = 0;
    virtual int32_t QueryOne() = 0;
    // True for a metafile, and for a bitmap whose transparent flag is on.
    virtual bool GetDefaultTransparent() = 0;
    virtual TPalette GetPalette() = 0;
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    virtual void LoadFromFile(const AnsiString& fileName) = 0;
    virtual void LoadFromStream(TStream& stream) = 0;
    // The held image becomes a copy of graphic (which stays the caller's).
    virtual void AssignGraphic(const TGraphic& graphic) = 0;
    virtual void SaveToFile(const AnsiString& fileName) = 0;
    virtual void ReadBlock(TStream& stream) = 0;
    virtual void WriteBlock(TStream& stream) = 0;
    // Skips an image block, to be loaded later by LoadSkippedBlock; answers its position.
    virtual int64_t SkipBlock(TStream& stream) = 0;
    // Reads the block SkipBlock passed over, from the same stream (or one with the same bytes).
    virtual void LoadSkippedBlock(TStream& stream) = 0;
    virtual void GetDataFlavors(std::vector<TImageFlavor>& flavors) = 0;
    // object must be a platform graphic; it is taken (and the caller's pointer cleared).
    virtual void SetFlavorObject(TImageFlavor flavor, std::unique_ptr<TGraphic>& object) = 0;
    // A new object for the flavour (owned set when one is answered), or nullptr; never raises.
    virtual std::unique_ptr<TGraphic> GetFlavorObject(TImageFlavor flavor, bool& owned) = 0;
    virtual TColor GetTransparentColor() = 0;
    // Only for bitmap images; a metafile raises EInvalidCast.
    virtual void SetTransparentColor(TColor color) = 0;
    // Switches the image's transparent flag on and answers a new 1-bit mask (caller owns it).
    virtual std::unique_ptr<TBitmap> CreateMask() = 0;
    // The held image; nullptr while nothing is loaded or the block is deferred.
    virtual THyperGraphic* GetGraphic() = 0;
};

class TIllust : public I_Illust {
public:
    int32_t Prepare(int32_t a, int32_t b) override;
    void Draw(TCanvas& canvas, const TRect& rect, const QRegion* clipRegion, uint8_t flags,
              const TRect& clipRect) override;
    void DrawOnColor(TCanvas& canvas, const TRect& rect, TColor color) override;

    uint8_t GetFormatCode() override;
    int32_t QueryOne() override { return 1; }
    bool GetDefaultTransparent() override;
    TPalette GetPalette() override;
    int32_t GetWidth() override;
    int32_t GetHeight() override;
    void LoadFromFile(const AnsiString& fileName) override;
    void LoadFromStream(TStream& stream) override;
    void AssignGraphic(const TGraphic& graphic) override;
    void SaveToFile(const AnsiString& fileName) override;
    void ReadBlock(TStream& stream) override;
    void WriteBlock(TStream& stream) override;
    int64_t SkipBlock(TStream& stream) override;
    void LoadSkippedBlock(TStream& stream) override;
    void GetDataFlavors(std::vector<TImageFlavor>& flavors) override;
    void SetFlavorObject(TImageFlavor flavor, std::unique_ptr<TGraphic>& object) override;
    std::unique_ptr<TGraphic> GetFlavorObject(TImageFlavor flavor, bool& owned) override;
    TColor GetTransparentColor() override;
    void SetTransparentColor(TColor color) override;
    std::unique_ptr<TBitmap> CreateMask() override;
    THyperGraphic* GetGraphic() override { return m_graphic.get(); }

private:
    THyperGraphic& Graphic();
    // Reads the block header; answers N after checking it against the bytes left.
    static int32_t ReadBlockHeader(TStream& stream);

    std::unique_ptr<THyperGraphic> m_graphic;
    int64_t m_deferredPosition = -1;
};

// Every reader of image blocks starts from a new holder.
std::shared_ptr<I_Illust> NewIllust();

// "WMF", "EMF", "BMP", "ICO", "JPG", "GIF", "TIF" by format code; empty for others.
AnsiString ImageFormatName(uint8_t formatCode);

// An image file with the same folder and base name as path: the extensions ".JPG", ".JPEG",
// ".GIF", ".TIF", ".BMP", ".EMF", ".WMF", ".ICO" are looked for, base names and extensions
// compared without regard to case. The folder is listed sorted by upper-cased name, so
// when several match, the last in that order wins on every file system. Without a match
// the path is answered unchanged.
AnsiString FindIllustFile(const AnsiString& path);
// Whether a file's extension (its characters after the last dot, any case) is one of those.
bool IsIllustFileExtension(const QString& extension);
