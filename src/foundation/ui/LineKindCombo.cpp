/*
 * Fills a combo box with line samples in place of text. DrawLineKindItem does the drawing for both
 * views: the delegate calls it for the rows of the open list, and LineKindIcon calls it on a
 * pixmap for the closed box. The row number serves as the pen style index throughout, which ties
 * the order of the items to the styles table.
 */
#include "foundation/ui/LineKindCombo.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace {

constexpr int LineKindCount = 6;
constexpr int NoLineKind = 5;
constexpr QSize IconSize(48, 14);

class TLineKindDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        DrawLineKindItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected, option.palette);
    }
};

Qt::PenStyle QtPenStyle(int index)
{
    static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine};
    // Index 3 gives DashDotLine; 5, or anything else outside the table, gives NoPen.
    return index >= 0 && index < NoLineKind ? styles[index] : Qt::NoPen;
}

// The closed box shows the current item through its icon.
QPixmap LineKindIcon(int index, const QPalette& palette)
{
    QPixmap pixmap(IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DrawLineKindItem(painter, pixmap.rect(), index, false, palette);
    return pixmap;
}

} // namespace

void InstallLineKindItems(QComboBox& combo)
{
    combo.clear();
    combo.setItemDelegate(new TLineKindDelegate(&combo));
    for (int i = 0; i < LineKindCount; ++i)
        combo.addItem(LineKindIcon(i, combo.palette()), i == NoLineKind ? QStringLiteral("なし") : QString());
    combo.setIconSize(IconSize);
}

void DrawLineKindItem(QPainter& painter, const QRect& rect, int index, bool selected, const QPalette& palette)
{
    // The painter belongs to the caller, so its pen is put back at the end.
    painter.save();
    painter.fillRect(rect, selected ? palette.highlight() : palette.base());
    const QColor ink = selected ? palette.highlightedText().color() : palette.text().color();
    if (index == NoLineKind) {
        painter.setPen(ink);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("  なし"));
    } else {
        painter.setPen(QPen(ink, 1, QtPenStyle(index)));
        // In a 48 by 14 icon at 0,0 this is y = 6, with the line from x = 4 to 43.
        const int y = rect.center().y();
        painter.drawLine(rect.left() + 4, y, rect.right() - 4, y);
    }
    painter.restore();
}
