/*
 * Paints a widget by repeating a copied picture over an opaque buffer filled with the panel's
 * colour, then drawing that buffer in one step; both setters only store their value and ask for a
 * repaint.
 */
#include "foundation/ui/TexturePanel.h"

#include <QPainter>

TTexturePanel::TTexturePanel(QWidget* parent) : QWidget(parent)
{
    resize(sizeHint());
}

void TTexturePanel::SetTexture(const QImage* texture)
{
    if (!texture)
        return;
    m_texture = *texture;
    update();
}

void TTexturePanel::SetColor(TColor color)
{
    m_color = color;
    update();
}

void TTexturePanel::paintEvent(QPaintEvent*)
{
    if (m_texture.isNull() || m_texture.width() == 0 || m_texture.height() == 0)
        return;
    QImage tiled(size(), QImage::Format_RGB32);
    tiled.fill(ColorToQColor(m_color));
    QPainter onTiled(&tiled);
    // A panel 100 wide and a picture 40 wide start columns at 0, 40 and 80, the last one clipped.
    for (int y = 0; y < height(); y += m_texture.height())
        for (int x = 0; x < width(); x += m_texture.width())
            onTiled.drawImage(x, y, m_texture);
    onTiled.end();
    QPainter painter(this);
    painter.drawImage(0, 0, tiled);
}
