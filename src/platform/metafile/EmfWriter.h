#pragma once
// A paint device that records what is painted on it as enhanced-metafile records, so that
// anything drawn through QPainter (and so through the canvas) can be saved as an .emf.
// Geometry goes out as paths in 1/16 device pixels (anisotropic mapping), solid and hatched
// brushes and pens as GDI objects, images as DIBs. What GDI cannot express directly
// (gradients, textures, translucency) is rendered into an image of its area and blended.
// Text arrives as glyph outlines.

#include "platform/metafile/WinMetafile.h"

#include <QPaintDevice>
#include <memory>

class TEmfPaintEngine;

class TEmfPaintDevice : public QPaintDevice {
public:
    // A page of width x height device pixels at the given resolution (dots per inch).
    TEmfPaintDevice(int width, int height, double dpiX = MetafileScreenDpi,
                    double dpiY = MetafileScreenDpi);
    ~TEmfPaintDevice() override;

    QPaintEngine* paintEngine() const override;

    // The file recorded so far (header, records, end record). Call after painting ended.
    TByteBuffer Bytes() const;
    TWinMetafile Metafile() const;
    // Writes Bytes() to the file through a safe file stream (path in Shift-JIS).
    void SaveToFile(const AnsiString& fileName) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_width, m_height;
    double m_dpiX, m_dpiY;
    std::unique_ptr<TEmfPaintEngine> m_engine;
};
