/*
 * Paints the cells of the paper grid, taking the background from the row number and the selection,
 * and the text colour from the paper the callback finds for the row.
 */
#include "paper/ui/PaperGridDelegate.h"

#include "paper/PaperType.h"

#include <QPainter>

TPaperGridDelegate::TPaperGridDelegate(std::function<const TPaperType*(int row)> paperAt, QObject* parent)
    : QStyledItemDelegate(parent), m_paperAt(std::move(paperAt))
{
}

QColor TPaperGridDelegate::Background(int row, bool selected, const QPalette& palette)
{
    // The Active group is named outright, so the selection keeps its colour when the window loses
    // the focus.
    if (selected)
        return palette.color(QPalette::Active, QPalette::Highlight);
    // Data rows count from 1 below the header row; the even ones are tinted.
    const bool even = (row + 1) % 2 == 0;
    return even ? QColor(QRgb(TintRgb)) : palette.color(QPalette::Base);
}

QColor TPaperGridDelegate::TextColour(bool selected, bool systemPaper)
{
    if (!selected)
        return Qt::black;
    return systemPaper ? Qt::white : Qt::yellow;
}

void TPaperGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // May be null; when selected, such a row gets the colour of a user's own paper.
    const TPaperType* paper = m_paperAt(index.row());
    painter->save();
    painter->fillRect(option.rect, Background(index.row(), selected, option.palette));
    painter->setPen(TextColour(selected, paper && paper->System));
    painter->setFont(option.font);
    // Moves only the left and top edges in, by 2 pixels.
    const QRect text = option.rect.adjusted(2, 2, 0, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
    painter->restore();
}
