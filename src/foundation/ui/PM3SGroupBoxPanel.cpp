/*
 * Paints a panel from nine tiles per kind and holds its background to the kind's colour.
 * ApplyKindColor writes that colour into the palette, and changeEvent calls it again when the
 * palette is changed from elsewhere; m_applyingColor marks the panel's own change so that
 * changeEvent ignores it.
 */
#include "foundation/ui/PM3SGroupBoxPanel.h"

#include "foundation/ui/GroupBoxTiles.h"

#include <QEvent>
#include <QPainter>

TPM3SGroupBoxPanel::TPM3SGroupBoxPanel(QWidget* parent) : QWidget(parent)
{
    GroupBoxTiles(); // made with the first panel
    resize(sizeHint());
    ApplyKindColor();
}

int TPM3SGroupBoxPanel::HeaderHeight() const
{
    return m_kind == TPM3SGroupBoxKind::gbkNormal ? NormalGroupBoxHeader : SmallGroupBoxHeader;
}

void TPM3SGroupBoxPanel::SetGroupBoxKind(TPM3SGroupBoxKind kind)
{
    m_kind = kind;
    ApplyKindColor();
    update();
}

void TPM3SGroupBoxPanel::SetCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

TColor TPM3SGroupBoxPanel::Color() const
{
    return QColorToColor(palette().color(QPalette::Window));
}

void TPM3SGroupBoxPanel::SetColor(TColor)
{
    ApplyKindColor();
}

void TPM3SGroupBoxPanel::ApplyKindColor()
{
    const QColor colour = ColorToQColor(m_kind == TPM3SGroupBoxKind::gbkNormal ? NormalColor : SmallColor);
    // A matching colour is enough only if the panel has a palette of its own; otherwise it may
    // just be inherited from the parent.
    if (testAttribute(Qt::WA_SetPalette) && palette().color(QPalette::Window) == colour)
        return;
    m_applyingColor = true;
    QPalette own = palette();
    // All three groups are set so that the colour stays the same in an inactive window or a
    // disabled panel.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        own.setColor(group, QPalette::Window, colour);
    setPalette(own); // the children take it as their parent's colour
    m_applyingColor = false;
}

void TPM3SGroupBoxPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_applyingColor)
        ApplyKindColor();
}

void TPM3SGroupBoxPanel::paintEvent(QPaintEvent*)
{
    const TGroupBoxTileSet& tiles = GroupBoxTiles();
    // The nine normal tiles come first, then the small ones: tile 4 of the small kind is
    // tiles[13].
    const int k = m_kind == TPM3SGroupBoxKind::gbkNormal ? 0 : 9;
    const int h = HeaderHeight();
    const int w = width();
    const int ht = height();
    const int tw = GroupBoxTileWidth;
    QPainter painter(this);
    auto tile = [&](int n, int x, int y, int boxHeight, const QRect& clip) {
        painter.setClipRect(clip);
        painter.drawImage(QRect(x, y, tw, boxHeight), tiles[k + n]);
    };
    const QRect all = rect();
    // Header row.
    tile(0, 0, 0, h, all);
    // The last tile may run past the middle, so the clip cuts it where the right corner begins.
    // With a tile width of 10 and w of 35, tiles start at 10 and 20, and the second is cut at 25.
    for (int x = tw; x <= w - tw; x += tw)
        tile(1, x, 0, h, QRect(tw, 0, w - 2 * tw, h));
    tile(2, w - tw, 0, h, all);
    // Middle rows.
    for (int y = h; y <= ht - GroupBoxTileHeight; y += GroupBoxTileHeight) {
        // The clip ends the side pieces where the bottom row begins. A centre tile may reach into
        // that row, which is drawn over it afterwards.
        tile(3, 0, y, GroupBoxTileHeight, QRect(0, h, tw, ht - GroupBoxTileHeight - h));
        for (int x = tw; x <= w - tw; x += tw)
            tile(4, x, y, GroupBoxTileHeight, QRect(tw, y, w - 2 * tw, GroupBoxTileHeight));
        tile(5, w - tw, y, GroupBoxTileHeight, QRect(w - tw, h, tw, ht - GroupBoxTileHeight - h));
    }
    // Bottom row.
    const int bottom = ht - GroupBoxTileHeight;
    tile(6, 0, bottom, GroupBoxTileHeight, all);
    for (int x = tw; x <= w - tw; x += tw)
        tile(7, x, bottom, GroupBoxTileHeight, QRect(tw, bottom, w - 2 * tw, GroupBoxTileHeight));
    tile(8, w - tw, bottom, GroupBoxTileHeight, all);

    painter.setClipping(false);
    painter.setPen(ColorToQColor(CaptionColor));
    painter.setFont(font());
    // The rectangle starts at 1, so the caption sits one pixel below the header's centre.
    painter.drawText(QRect(0, 1, w, h), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextExpandTabs, m_caption);
}
