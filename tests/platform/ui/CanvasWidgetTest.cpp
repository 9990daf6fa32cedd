// The canvas in a control's paint event.

#include "platform/Canvas.h"

#include <QImage>
#include <QPaintEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class TPaintingWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TCanvas canvas(&painter);
        canvas.Brush.Color = clRed;
        // No outline, so each fill covers just its rectangle.
        canvas.Pen.Style = psClear;
        canvas.FillRect({0, 0, width(), height()});
        canvas.Brush.Color = clBlue;
        // Right and bottom are exclusive: {5, 5, 10, 10} covers pixels 5 to 9, so (9, 9) is blue
        // and (10, 10) stays red.
        canvas.FillRect({5, 5, 10, 10});
    }
};

} // namespace

TEST(CanvasWidget, DrawsInAWidgetsPaintEvent)
{
    TPaintingWidget widget;
    widget.resize(30, 20);
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Calls the paint event into the image without showing the widget.
    widget.render(&image);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(9, 9), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0));
}
