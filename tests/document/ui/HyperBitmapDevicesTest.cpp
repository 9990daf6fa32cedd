// Images drawn on the widget-tier devices: a control's paint event and a printer.

#include "document/illust/HyperBitmap.h"
#include "platform/Canvas.h"
#include "platform/image/ImageFixtures.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// A control that paints one image through the canvas, as views do in their paint events.
class TImageView : public QWidget {
public:
    explicit TImageView(THyperGraphic& graphic) : m_graphic(graphic) { resize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(1, 2, 3));
        TCanvas canvas(&painter);
        m_graphic.DrawClipped(canvas, TRect{0, 0, 16, 16}, TRect{0, 0, 16, 16});
    }

private:
    THyperGraphic& m_graphic;
};

std::unique_ptr<THyperGraphic> Load(const Bytes& file)
{
    TMemoryStream s(file);
    return THyperGraphic::CreateFromStream(s);
}

TEST(HyperBitmapDevices, ControlsDrawThroughTheScreenBitmap)
{
    auto graphic = Load(Bmp(Quadrants(8, 8), TPixelFormat::pf24bit));
    auto& bitmap = dynamic_cast<THyperBitmap&>(*graphic);
    bitmap.SetTransparentColor(clWhite);
    bitmap.SetTransparent(true);
    TImageView view(bitmap);
    const QImage shot = view.grab().toImage();
    ASSERT_TRUE(bitmap.Cache());
    EXPECT_TRUE(bitmap.Cache()->HasScreenBitmap()) << "the screen path keeps a composed copy";
    EXPECT_EQ(shot.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(13, 13), qRgb(1, 2, 3)) << "the white quadrant is transparent";
    // A bitmap canvas takes the general path and keeps no screen copy.
    bitmap.ReleaseCache();
    QImage target(16, 16, QImage::Format_RGB32);
    {
        TCanvas canvas(&target);
        bitmap.DrawClipped(canvas, TRect{0, 0, 16, 16}, TRect{0, 0, 16, 16});
    }
    EXPECT_FALSE(bitmap.Cache()->HasScreenBitmap());
}

TEST(HyperBitmapDevices, PrinterGetsAlphaForTransparency)
{
    auto graphic = Load(Bmp(Quadrants(8, 8), TPixelFormat::pf24bit));
    auto& bitmap = dynamic_cast<THyperBitmap&>(*graphic);
    bitmap.SetTransparentColor(clWhite);
    bitmap.SetTransparent(true);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QPainter painter(&printer);
        TCanvas canvas(&painter);
        bitmap.DrawClipped(canvas, TRect{0, 0, 400, 400}, TRect{0, 0, 400, 400});
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An image mask (stencil or soft), not the "/SMask /None" of graphics states.
    EXPECT_TRUE(QString::fromLatin1(file.readAll()).contains(QRegularExpression(QStringLiteral("/S?Mask \\d+ 0 R"))))
        << "transparent pixels become a mask";
}

} // namespace
