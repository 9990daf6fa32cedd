#pragma once
// One label face put out on its own: as an image file (BMP, JPEG or enhanced metafile) of a
// chosen resolution or pixel size, or on the printer, centred on its paper with a frame, crop
// marks and a margin. Each model keeps a recording of the face that its preview and its
// output replay.

#include "document/CardObject.h"
#include "document/DrawingContext.h"
#include "foundation/Coordinate.h"
#include "foundation/GraphicsElement.h"
#include "foundation/GraphicsRecorder.h"
#include "foundation/JpegQuality.h"
#include "printing/PrintingInfo.h"
#include "printing/SimplePrintDocument.h"

#include <QImage>
#include <functional>
#include <memory>

class TCardOutputModel {
public:
    virtual ~TCardOutputModel() = default;

    // Millimetres.
    TFloatPoint PageSize() const { return m_pageSize; }
    const std::shared_ptr<TGraphicsRecorder>& Recording() const { return m_recording; }
    // Told after every change (the dialog's adapter refreshes its tab).
    std::function<void()> OnChange;

protected:
    void Notify() const
    {
        if (OnChange)
            OnChange();
    }

    TFloatPoint m_pageSize;
    std::shared_ptr<TGraphicsRecorder> m_recording = std::make_shared<TGraphicsRecorder>();
};

// Stored numbers of the file kinds.
enum class TOutputFileKind : uint8_t { Bmp = 0, Jpeg = 1, Emf = 2 };

class TFileOutputModel : public TCardOutputModel {
public:
    // resolution: dots per inch to start with (the screen's).
    explicit TFileOutputModel(float resolution);

    // Records the face at its own size (its corner at 0, 0) and sizes the pixels after it.
    void SetFace(TCardObject& face, TDrawingContext& context);
    const TLabelGeometry& Geometry() const { return m_geometry; }

    float Resolution() const { return m_resolution; }
    int32_t PixelWidth() const { return m_pixelWidth; }
    int32_t PixelHeight() const { return m_pixelHeight; }
    TOutputFileKind FileKind() const { return m_fileKind; }
    // False for the metafile kind.
    bool HasPixelSize() const { return m_fileKind != TOutputFileKind::Emf; }
    int32_t JpegQuality() const { return m_jpegQuality; }

    // Each tells only when something changed; the pixel size keeps the face's aspect.
    void SetResolution(float resolution);
    void SetPixelWidth(int32_t width);
    void SetPixelHeight(int32_t height);
    void SetFileKind(TOutputFileKind kind);
    void SetJpegQuality(int32_t quality);

    // "BMP", "JPG" or "EMF".
    const char* Extension() const;
    // The face rendered white-backed at the pixel size; a size the platform cannot hold raises
    // EInvalidGraphic "画像のメモリを確保できません".
    QImage RenderImage() const;
    // Writes the file of the chosen kind; an earlier file is replaced only by a complete new
    // one, so a failure leaves it as it was.
    void Export(const AnsiString& path) const;

private:
    void UpdatePixelSize();
    // One side's pixels given: the other side after the face's aspect, the resolution after
    // the side's length (1/100 mm).
    void SetPixelSide(int32_t pixels, int32_t& side, int32_t& other, int32_t sideLength, int32_t otherLength);
    // Dots per inch that give the pixel width.
    double ExportScale() const;

    TLabelGeometry m_geometry;
    float m_resolution;
    int32_t m_pixelWidth = 0;
    int32_t m_pixelHeight = 0;
    TOutputFileKind m_fileKind = TOutputFileKind::Bmp;
    int32_t m_jpegQuality;
};

class TPrinterOutputModel : public TCardOutputModel {
public:
    TPrinterOutputModel();

    // Takes the face (not owned) and the drawing context, and records it.
    void SetFace(TCardObject& face, TDrawingContext& context);
    // Records the face again on the printer's current paper (after the printer set-up).
    void Rebuild();
    // Whether the merge data the recording shows are still those the face's design read.
    bool SourceAsRead() const;

    bool PrintFrame() const { return m_printFrame; }
    bool PrintTombo() const { return m_printTombo; }
    int32_t Copies() const { return m_copies; }
    const TCoordValue& Margin() const { return m_margin; }
    // The face's place on the paper, in 1/100 mm.
    const TLabelGeometry& Geometry() const { return m_geometry; }

    void SetCopies(int32_t copies);
    void SetPrintFrame(bool print);
    void SetPrintTombo(bool print);
    void SetMargin(const TCoordValue& margin);

    // The printer's paper in 1/100 mm, turned for landscape: the selected paper, else the
    // settings' size, else A4.
    static TPoint PrinterPaper();

private:
    void AddFrame(TSheetObject* sheet, const TFloatPoint& moved);
    void AddTombo(TSheetObject* sheet, const TFloatPoint& moved);

    TCardObject* m_face = nullptr;
    TDrawingContext* m_context = nullptr;
    TLabelGeometry m_geometry;
    bool m_printFrame = false;
    bool m_printTombo = true;
    int32_t m_copies = 1;
    TCoordValue m_margin{200};
};

// A rectangle in mm drawn with a thin black pen, unfilled.
class TFrameElement : public TGraphicsElement {
public:
    explicit TFrameElement(const TFloatRect& rect) : Rect(rect) {}
    void drawOn(I_GraphicsContext& context) override;
    void getDrawingBox(TFloatRect& box) const override { box = Rect; }

    TFloatRect Rect;
};

// The printer model's face as a one-page job of the model's copies, the page the paper.
class TOneCardPrintDocument : public TSimplePrintDocument {
public:
    explicit TOneCardPrintDocument(const TPrinterOutputModel& model);
    ~TOneCardPrintDocument() override;

    std::shared_ptr<TGraphicsRecorder> GetPageGraphic(TPageSide side) override;
    bool SourceAsRead() override { return m_model.SourceAsRead(); }

private:
    TOneCardPrintDocument(const TPrinterOutputModel& model, std::unique_ptr<TPrintingInfo> settings);

    const TPrinterOutputModel& m_model;
    std::unique_ptr<TPrintingInfo> m_ownSettings;
};
