/*
 * Records the drawing of one card face and replays it into an image file, a metafile or a print
 * job. The file model records in SetFace; later changes of resolution or pixels alter only
 * numbers, and Export replays the recording at the scale they give. The printer model centres the
 * face on the paper and records anew when the margin, frame or tombo changes, as these are part of
 * the recording. Geometry is in hundredths of a millimetre, page sizes and added marks in
 * millimetres. SetFace has to come before exporting or printing.
 */
#include "printing/CardOutputModel.h"

#include "document/SheetObject.h"
#include "paper/PaperMarks.h"
#include "paper/PaperType.h"
#include "platform/Canvas.h"
#include "platform/Stream.h"
#include "platform/image/Bitmap.h"
#include "platform/image/BmpCodec.h"
#include "platform/image/JpegCodec.h"
#include "platform/metafile/EmfWriter.h"
#include "printing/PrintMergeSource.h"
#include "printing/PrinterControl.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr double MillimetresPerInch = 25.3999;
// A4 in tenths of a millimetre, for a printer that tells no paper at all.
constexpr TPoint A4Tenths{2100, 2970};

int32_t RoundToInt(double value)
{
    // Limited to the int32 range first, since converting a double beyond it is undefined.
    return static_cast<int32_t>(std::clamp<double>(std::round(value), INT32_MIN, INT32_MAX));
}

TSheetObject* SheetOf(const TCardObject& face)
{
    // Null when the face's owner is not a sheet; the printer model then works from the face's
    // geometry alone.
    return dynamic_cast<TSheetObject*>(face.Owner());
}

bool IsBackFace(TSheetObject& sheet, const TCardObject& face)
{
    return sheet.BackCards().IndexOf(&face) >= 0;
}

void WriteFile(const AnsiString& path, const std::vector<uint8_t>& bytes)
{
    TSafeFileStream file(path);
    file.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    file.Commit();
}

} // namespace

// --- file output

TFileOutputModel::TFileOutputModel(float resolution) : m_resolution(resolution), m_jpegQuality(GetJpegQuality())
{
}

// The position is set to 0, so the recording starts at the picture's corner wherever the face lies
// on its sheet. No Notify here: the caller knows that the face has changed.
void TFileOutputModel::SetFace(TCardObject& face, TDrawingContext& context)
{
    m_geometry = face.GetGeometry();
    m_geometry.X = 0;
    m_geometry.Y = 0;
    m_recording = std::make_shared<TGraphicsRecorder>();
    face.PrintOn(*m_recording, m_geometry, false, context);
    UpdatePixelSize();
    m_pageSize = {m_geometry.Width / 100.0f, m_geometry.Height / 100.0f};
}

void TFileOutputModel::UpdatePixelSize()
{
    // A face 9100 wide and 5500 high (91 by 55 mm) at a resolution of 300 gives 1075 by 650
    // pixels.
    m_pixelWidth = RoundToInt(m_geometry.Width / 100.0 / MillimetresPerInch * m_resolution);
    m_pixelHeight = RoundToInt(m_geometry.Height / 100.0 / MillimetresPerInch * m_resolution);
}

void TFileOutputModel::SetResolution(float resolution)
{
    if (resolution == m_resolution)
        return;
    m_resolution = resolution;
    UpdatePixelSize();
    Notify();
}

void TFileOutputModel::SetPixelWidth(int32_t width)
{
    SetPixelSide(width, m_pixelWidth, m_pixelHeight, m_geometry.Width, m_geometry.Height);
}

void TFileOutputModel::SetPixelHeight(int32_t height)
{
    SetPixelSide(height, m_pixelHeight, m_pixelWidth, m_geometry.Height, m_geometry.Width);
}

// side and other refer to the two pixel members, swapped by the callers, so one routine keeps the
// proportions whichever side is entered.
void TFileOutputModel::SetPixelSide(int32_t pixels, int32_t& side, int32_t& other, int32_t sideLength,
                                    int32_t otherLength)
{
    // An unchanged value stops here, so a listener that writes the same number back starts no
    // endless round. A length of 0 would be divided by below.
    if (pixels == side || sideLength <= 0)
        return;
    side = pixels;
    other = RoundToInt(double(pixels) * otherLength / sideLength);
    // On a face of 9100 by 5500, a width of 910 gives a height of 550 and a resolution of 253.999,
    // rounded to 254.
    m_resolution = static_cast<float>(RoundToInt(double(pixels) * 100 * MillimetresPerInch / sideLength));
    Notify();
}

void TFileOutputModel::SetFileKind(TOutputFileKind kind)
{
    if (kind == m_fileKind)
        return;
    m_fileKind = kind;
    Notify();
}

void TFileOutputModel::SetJpegQuality(int32_t quality)
{
    if (quality == m_jpegQuality)
        return;
    m_jpegQuality = quality;
    Notify();
}

const char* TFileOutputModel::Extension() const
{
    switch (m_fileKind) {
    case TOutputFileKind::Jpeg: return "JPG";
    case TOutputFileKind::Emf: return "EMF";
    default: return "BMP";
    }
}

double TFileOutputModel::ExportScale() const
{
    // Taken from the pixel width and not from m_resolution, as both are rounded: 1075 pixels for a
    // width of 9100 give about 300.05, which fills the image where 300 would fall just short.
    // Without a width the resolution serves.
    return m_geometry.Width > 0 ? m_pixelWidth * 100.0 * MillimetresPerInch / m_geometry.Width : m_resolution;
}

QImage TFileOutputModel::RenderImage() const
{
    try {
        // Checked before the image is allocated; a refused size and a failed allocation give the
        // user the same message.
        CheckBitmapSize(m_pixelWidth, m_pixelHeight);
    } catch (const EInvalidGraphic&) {
        throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
    }
    QImage image(m_pixelWidth, m_pixelHeight, QImage::Format_RGB888);
    if (image.isNull())
        throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
    // A new QImage holds undefined pixels, and the recording need not cover them all.
    image.fill(Qt::white);
    {
        // The picture is output: the editor's marks (a barcode's overflow) stay out of it.
        TCanvas canvas(&image);
        canvas.SetOutputCanvas(true);
        const float scale = static_cast<float>(ExportScale());
        m_recording->ReplayAll(canvas, {scale, scale}, {0, 0});
    }
    return image;
}

// BMP and JPEG are encoded from the rendered pixels; EMF replays the recording straight into the
// metafile, so its drawing commands are kept.
void TFileOutputModel::Export(const AnsiString& path) const
{
    switch (m_fileKind) {
    case TOutputFileKind::Bmp: {
        TMemoryStream bytes;
        WriteBmp(bytes, RenderImage(), TPixelFormat::pf24bit);
        WriteFile(path, bytes.Bytes());
        break;
    }
    case TOutputFileKind::Jpeg:
        WriteFile(path, EncodeJpeg(RenderImage(), m_jpegQuality));
        break;
    case TOutputFileKind::Emf: {
        const double scale = ExportScale();
        // A side that rounds to 0 pixels still gives the device one pixel.
        TEmfPaintDevice metafile(std::max(1, m_pixelWidth), std::max(1, m_pixelHeight), scale, scale);
        {
            // The inner block ends the canvas before the metafile is saved.
            TCanvas canvas(&metafile);
            canvas.SetOutputCanvas(true);
            m_recording->ReplayAll(canvas, {float(scale), float(scale)}, {0, 0});
        }
        metafile.SaveToFile(path);
        break;
    }
    }
}

// --- printer output

TPrinterOutputModel::TPrinterOutputModel() = default;

void TPrinterOutputModel::SetFace(TCardObject& face, TDrawingContext& context)
{
    // Both are kept as plain pointers and used again by each later Rebuild, so they must outlive
    // their use here.
    m_face = &face;
    m_context = &context;
    Rebuild();
}

bool TPrinterOutputModel::SourceAsRead() const
{
    TSheetObject* sheet = m_face ? SheetOf(*m_face) : nullptr;
    I_PrintMergeSource* merge = PrintMergeSource();
    // Without a sheet or a merge source there is nothing to compare, which counts as read.
    return !sheet || !merge || merge->AsRead(*sheet);
}

TPoint TPrinterOutputModel::PrinterPaper()
{
    TCurrentPrinter* printer = CurrentPrinter();
    TPoint tenths = printer ? printer->GetPaperSize() : A4Tenths;
    if (tenths.X <= 0 || tenths.Y <= 0)
        tenths = A4Tenths;
    // Tenths become hundredths: A4 gives 21000 by 29700, or 29700 by 21000 in landscape. The
    // fallback paper is turned too if a printer is present.
    TPoint paper{tenths.X * 10, tenths.Y * 10};
    if (printer && PlatformPrinter().Orientation() == TPaperOrientation::Landscape)
        std::swap(paper.X, paper.Y);
    return paper;
}

void TPrinterOutputModel::Rebuild()
{
    if (!m_face)
        return;
    const TPoint paper = PrinterPaper();
    m_recording = std::make_shared<TGraphicsRecorder>();
    TSheetObject* sheet = SheetOf(*m_face);
    // Set up before the geometry is read and kept until the method ends, so the geometry, the
    // face's drawing and the marks all come under the same margin.
    std::optional<TObjectOffsetGuard> bleed;
    if (sheet)
        bleed.emplace(*sheet, m_margin.Value);
    m_geometry = m_face->GetGeometry();
    // The shift that centres the face: at 1000, 1000 with a size of 9100 by 5500 on upright A4 it
    // is 4950 and 11100, which puts the face at 5950, 12100.
    const TFloatPoint moved{static_cast<float>((paper.X - m_geometry.Width) / 2 - m_geometry.X),
                            static_cast<float>((paper.Y - m_geometry.Height) / 2 - m_geometry.Y)};
    m_geometry.X += static_cast<int32_t>(moved.X);
    m_geometry.Y += static_cast<int32_t>(moved.Y);
    m_geometry.InsetLeft = m_geometry.InsetTop = m_geometry.InsetRight = m_geometry.InsetBottom = 0;
    m_face->PrintOn(*m_recording, m_geometry, false, *m_context);
    // The paper type's marks do not use m_geometry, so they are given the same shift, in
    // millimetres: 49.5 and 111 in that example.
    const TFloatPoint movedMM{moved.X / 100, moved.Y / 100};
    if (m_printFrame)
        AddFrame(sheet, movedMM);
    if (m_printTombo)
        AddTombo(sheet, movedMM);
    m_pageSize = {paper.X / 100.0f, paper.Y / 100.0f};
}

void TPrinterOutputModel::AddFrame(TSheetObject* sheet, const TFloatPoint& moved)
{
    const TPaperType* paper = sheet ? sheet->GetPaperType() : nullptr;
    // Without a sheet paper is null and the cast fails, so sheet is valid inside the branch.
    if (dynamic_cast<const TOnePaperType*>(paper)) {
        paper->AddPrintFrames(*m_recording, sheet->Layout.Rotated != 0, IsBackFace(*sheet, *m_face), moved);
        return;
    }
    // The frame follows the cut edge, inside the bleed: X 5950, width 9100 and BleedX 300 give
    // 62.5 to 147.5 mm.
    const TLabelGeometry& g = m_geometry;
    m_recording->drawElement(std::make_unique<TFrameElement>(
        FloatRect((g.X + g.BleedX) / 100.0f, (g.Y + g.BleedY) / 100.0f, (g.X + g.Width - g.BleedX) / 100.0f,
                  (g.Y + g.Height - g.BleedY) / 100.0f)));
}

void TPrinterOutputModel::AddTombo(TSheetObject* sheet, const TFloatPoint& moved)
{
    const TPaperType* paper = sheet ? sheet->GetPaperType() : nullptr;
    if (dynamic_cast<const TOnePaperType*>(paper)) {
        paper->AddTomboMarks(*m_recording, sheet->Layout.Rotated != 0, IsBackFace(*sheet, *m_face), moved);
        return;
    }
    // The bleed comes off both sides of the size, so the marks enclose the same area as the frame
    // above.
    const TLabelGeometry& g = m_geometry;
    AddTomboElement(*m_recording, {(g.X + g.BleedX) / 100.0f, (g.Y + g.BleedY) / 100.0f},
                    {(g.Width - 2 * g.BleedX) / 100.0f, (g.Height - 2 * g.BleedY) / 100.0f}, {0, 0}, {1, 1});
}

void TPrinterOutputModel::SetCopies(int32_t copies)
{
    if (copies == m_copies)
        return;
    // The number of copies is not part of the recording, so no Rebuild is needed.
    m_copies = copies;
    Notify();
}

void TPrinterOutputModel::SetPrintFrame(bool print)
{
    if (print == m_printFrame)
        return;
    m_printFrame = print;
    // Rebuilt before Notify, so that listeners find the new recording.
    Rebuild();
    Notify();
}

void TPrinterOutputModel::SetPrintTombo(bool print)
{
    if (print == m_printTombo)
        return;
    m_printTombo = print;
    Rebuild();
    Notify();
}

void TPrinterOutputModel::SetMargin(const TCoordValue& margin)
{
    // Not compared with the old value: each call records again and notifies.
    m_margin.Assign(margin);
    Rebuild();
    Notify();
}

// --- drawing and printing

void TFrameElement::drawOn(I_GraphicsContext& context)
{
    TCanvas& canvas = context.getCanvas();
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = 1;
    canvas.Pen.Mode = pmCopy;
    // With a clear brush only the outline is drawn, and the face recorded before it stays visible.
    canvas.Brush.Style = bsClear;
    const TRect r = context.toDeviceRect(Rect);
    canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

TOneCardPrintDocument::TOneCardPrintDocument(const TPrinterOutputModel& model)
    : TOneCardPrintDocument(model, PrInfoManager().Create())
{
}

// The base is initialised from *settings before the pointer is moved into m_ownSettings; the move
// changes the owner, while the settings object stays where it is.
TOneCardPrintDocument::TOneCardPrintDocument(const TPrinterOutputModel& model, std::unique_ptr<TPrintingInfo> settings)
    : TSimplePrintDocument(*settings, model.PageSize(), 1), m_model(model), m_ownSettings(std::move(settings))
{
    // Read once, so a later SetCopies on the model does not reach this document.
    m_ownSettings->Copies = model.Copies();
}

TOneCardPrintDocument::~TOneCardPrintDocument() = default;

std::shared_ptr<TGraphicsRecorder> TOneCardPrintDocument::GetPageGraphic(TPageSide)
{
    // The side makes no difference: the model's recording is handed out for either.
    return m_model.Recording();
}
