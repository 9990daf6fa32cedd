#pragma once
// How a print job puts a page's recording on paper: straight onto the printer's canvas, or
// band by band through a bitmap for mirrored, upside-down or rasterised output. A band holds
// about a million bytes of pixels whatever the printer's resolution, so memory stays flat.

#include "foundation/Coordinate.h"
#include "foundation/GraphicsRecorder.h"

#include <QImage>
#include <memory>
#include <vector>

class TPrintCommander;

class TPrintingStrategy {
public:
    // origin: the settings' position adjustment in mm; the printer's printing offset is taken
    // off it, since the printer's canvas starts at the printable area.
    TPrintingStrategy(TPrintCommander& commander, TFloatPoint origin);
    virtual ~TPrintingStrategy() = default;

    virtual void PrintPage(const I_GraphicsRecorder& graphic, int32_t pageIndex, bool firstPage) = 0;

    int32_t Resolution() const { return m_dpi; }
    TFloatPoint Origin() const { return m_origin; }

protected:
    TPrintCommander& m_commander;
    int32_t m_dpi;
    TFloatPoint m_origin;
};

class TNormalPrintingStrategy : public TPrintingStrategy {
public:
    using TPrintingStrategy::TPrintingStrategy;
    void PrintPage(const I_GraphicsRecorder& graphic, int32_t pageIndex, bool firstPage) override;
};

// One band of a page: its top row and its height in rows.
struct TBand {
    int32_t Top = 0;
    int32_t Rows = 0;
    friend bool operator==(const TBand&, const TBand&) = default;
};

// The bands covering pageRows rows, bandRows at a time (the last one what remains).
std::vector<TBand> PageBands(int32_t pageRows, int32_t bandRows);
// Rows of a 24-bit band widthPixels wide holding about a million bytes, at least 1 and at
// most the page's rows.
int32_t BandRowsFor(int32_t widthPixels, int32_t pageRows);

class TBitmapPrintingStrategy : public TPrintingStrategy {
public:
    // pageSizeMM stands in when the printer reports no paper.
    TBitmapPrintingStrategy(TPrintCommander& commander, TFloatPoint origin, TFloatPoint pageSizeMM);

    void PrintPage(const I_GraphicsRecorder& graphic, int32_t pageIndex, bool firstPage) override;

    bool UpsideDown = false;
    int32_t PageHeight() const { return m_pageHeight; }
    const QImage& Band() const { return m_band; }

protected:
    // Draws the page's rows from bandTop into the band.
    virtual void DrawBand(const I_GraphicsRecorder& graphic, int32_t bandTop, const TRect& bandRect);
    void ReplayOnBand(const I_GraphicsRecorder& graphic, const TRect& bandRect, TFloatPoint offset);
    float BandTopMM(int32_t bandTop) const;

    QImage m_band;

private:
    void SendBand(int32_t x, int32_t y);

    int32_t m_pageHeight = 0;
};

// Prints the page mirrored left to right (upside down as well: flipped top to bottom).
class TMirrorPrintingStrategy : public TBitmapPrintingStrategy {
public:
    using TBitmapPrintingStrategy::TBitmapPrintingStrategy;

protected:
    void DrawBand(const I_GraphicsRecorder& graphic, int32_t bandTop, const TRect& bandRect) override;
};

// Raw pixel work on 8, 16, 24 and 32-bit pictures; any other depth raises Exception
// "MirrorBitmap" (the first two) or "VertMirrorBitmap".
void ClearBandBitmap(QImage& image);
void MirrorBandBitmap(QImage& image);
void VertMirrorBandBitmap(QImage& image);
