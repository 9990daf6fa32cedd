#include "foundation/ui/LineKindCombo.h"

#include <QComboBox>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int PenStyleCount = 6;
constexpr int NoLineStyle = 5;

class TLineKindDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        const QColor ink = selected ? palette.highlightedText().color() : palette.text().color();
        if (index.row() == NoLineStyle) {
            painter->setPen(ink);
            painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("  なし"));
        } else {
            painter->setPen(QPen(ink, 1, PenStyleOf(index.row())));
            const int y = option.rect.center().y();
            painter->drawLine(option.rect.left() + 2, y, option.rect.right() - 2, y);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(60, QStyledItemDelegate::sizeHint(option, index).height());
    }

private:
    static Qt::PenStyle PenStyleOf(int row)
    {
        static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                  Qt::DashDotDotLine};
        return row >= 0 && row < NoLineStyle ? styles[row] : Qt::NoPen;
    }
};

} // namespace

void InstallLineKindItems(QComboBox& combo)
{
    combo.clear();
    // The texts name the styles for accessibility; the delegate draws the items.
    for (const char* name : {"実線", "破線", "点線", "一点鎖線", "二点鎖線", "なし"})
        combo.addItem(QString::fromUtf8(name));
    Q_ASSERT(combo.count() == PenStyleCount);
    combo.setItemDelegate(new TLineKindDelegate(&combo));
}
