/*
 * Draws the picture list by hand from a file list the box refers to, using the row number as the
 * index into it. A row added by AddItemRow keeps only the path, name and height, so rows must be
 * added in the same order as the filled items. The delegate asks for the view mode at every paint,
 * and ModeChanged then lays the rows out again at the height of the new mode.
 */
#include "images/ui/ImageFileListBox.h"

#include <QFileInfo>
#include <QPainter>
#include <QStyledItemDelegate>

class TImageFileListBox::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TImageFileListBox& box) : QStyledItemDelegate(&box), m_box(box) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {1, m_box.ItemHeight()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TImageFileList* list = m_box.FileList();
        // Without a file list, or for a row past its filled items, nothing is painted, so a row
        // may exist before its item does.
        if (!list || index.row() >= list->FilledCount())
            return;
        const TImageFileItem& item = list->Item(index.row());
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        PaintItem(*painter, option.rect, item);
        painter->restore();
    }

private:
    void PaintItem(QPainter& painter, const QRect& rect, const TImageFileItem& item) const
    {
        const int h = rect.height();
        const QString name = QFileInfo(item.Path).fileName();
        const int lineHeight = painter.fontMetrics().height();
        if (ImageViewMode() == TImageViewMode::Detail) {
            const QRect text = rect.adjusted(2, 0, -2, 0);
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, name);
            painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, InfoLine(item.Info, 1));
            return;
        }
        if (!item.Thumbnail.isNull()) {
            // The thumbnail is centred in a square as wide as the row is high: in a row of 100,
            // one of 80 x 60 starts 10 to the right and 20 down.
            const QPoint at(rect.left() + (h - item.Thumbnail.width()) / 2, rect.top() + (h - item.Thumbnail.height()) / 2);
            painter.drawImage(at, item.Thumbnail);
        }
        // Text starts 4 pixels after that square even when there is no thumbnail, so the names of
        // all rows line up.
        const int left = rect.left() + h + 4;
        QFont bold = painter.font();
        bold.setBold(true);
        painter.save();
        painter.setFont(bold);
        painter.drawText(QRect(left, rect.top(), rect.right() - left, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
        painter.restore();
        if (ImageViewMode() == TImageViewMode::Large) {
            for (int line = 0; line < 4; ++line)
                painter.drawText(QPoint(left, rect.top() + lineHeight * (line + 1) + painter.fontMetrics().ascent()),
                                 InfoLine(item.Info, line));
            return;
        }
        // The middle view writes the lines after the kind in a row, 10 pixels apart, and
        // wraps after the second of them.
        int x = left;
        int row = 1;
        for (int line = 1; line < 4; ++line) {
            if (line == 3) {
                x = left;
                row = 2;
            }
            const QString text = InfoLine(item.Info, line);
            painter.drawText(QPoint(x, rect.top() + lineHeight * row + painter.fontMetrics().ascent()), text);
            x += painter.fontMetrics().horizontalAdvance(text) + 10;
        }
    }

    TImageFileListBox& m_box;
};

TImageFileListBox::TImageFileListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new TDelegate(*this));
    // Qt may measure one row and use its size for the rest, which holds because ItemHeight depends
    // on the mode and the font, not on the item.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

int TImageFileListBox::ItemHeight() const
{
    return ImageItemHeight(ImageViewMode(), fontMetrics().height());
}

void TImageFileListBox::AddItemRow(const TImageFileItem& item)
{
    // Giving the list as parent appends the row and leaves its deletion to the list.
    auto* row = new QListWidgetItem(QFileInfo(item.Path).fileName(), this);
    row->setData(Qt::UserRole, item.Path);
    row->setSizeHint(QSize(1, ItemHeight()));
}

void TImageFileListBox::ModeChanged()
{
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(QSize(1, ItemHeight()));
    doItemsLayout();
}
