/*
 * Edits and paints plain text held in one string, with the caret and selection as two positions in
 * it, m_caret and m_anchor. Lines are not stored but found by counting "\n" on each call. Layout
 * is worked out as a line number and a pixel offset along that line; CellRect turns these into a
 * row or a column, and PositionAt does the reverse for the mouse. Keys, mouse and input method end
 * in MoveCaret, Insert or DeleteSelection, which keep both positions inside the text.
 */
#include "foundation/ui/MyRichEdit.h"

#include "platform/AnsiString.h"
#include "platform/Font.h"
#include "platform/FontMetrics.h"
#include "platform/ForeignText.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Advance and DrawLine both build their characters here, so the measured width belongs to the same
// character that is drawn.
TTextChar CharOf(const QString& ch)
{
    // Measured as the design will hold it.
    return {ch, TypedTextToModel(ch).Text.size() == 2};
}

} // namespace

TMyRichEdit::TMyRichEdit(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled);
    // paintEvent fills the whole widget itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    QFont f(SubstituteFontFace(DefaultFontFace()));
    f.setPixelSize(16);
    setFont(f);
    MakeFont();
    resize(185, 89);
}

// Defined here because the header only declares TTextFont, and unique_ptr needs the full type to
// delete it.
TMyRichEdit::~TMyRichEdit() = default;

void TMyRichEdit::MakeFont()
{
    TFontRequest request;
    request.Family = SubstituteFontFace(font().family());
    // pixelSize() is -1 for a font set in points; 16 is used then.
    request.Height = -(font().pixelSize() > 0 ? font().pixelSize() : 16);
    // The vertical forms are part of the font request, so a change of style has to build the font
    // again.
    request.VerticalForms = m_style == TEditStyle::esVertical;
    m_font = std::make_unique<TTextFont>(request);
}

void TMyRichEdit::SetEditStyle(TEditStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    MakeFont();
    update();
}

void TMyRichEdit::SetText(const QString& text)
{
    m_text = text;
    // Both positions move with the text, since the old ones could lie past the new end.
    m_caret = m_anchor = static_cast<int>(text.size());
    update();
    if (OnChange)
        OnChange(this);
}

void TMyRichEdit::SetSelection(int start, int length)
{
    const int size = static_cast<int>(m_text.size());
    // Each end is clamped on its own: in 10 characters, start 8 and length 5 select 8 to 10. A
    // negative length puts the caret before the anchor.
    m_anchor = std::clamp(start, 0, size);
    m_caret = std::clamp(start + length, 0, size);
    update();
    if (OnSelectionChange)
        OnSelectionChange(this);
}

int TMyRichEdit::Advance(const QString& ch) const
{
    return m_font ? m_font->Advance(CharOf(ch)) : 0;
}

int TMyRichEdit::LineExtent() const
{
    return m_font ? m_font->CellHeight() + 2 : 18;
}

int TMyRichEdit::LineCount() const
{
    // An empty text still has one line, so there is a place for the caret.
    return static_cast<int>(m_text.count(u'\n')) + 1;
}

int TMyRichEdit::LineStart(int line) const
{
    int start = 0;
    for (int l = 0; l < line; ++l)
        start = static_cast<int>(m_text.indexOf(u'\n', start)) + 1;
    return start;
}

int TMyRichEdit::LineOf(int position) const
{
    return static_cast<int>(m_text.left(position).count(u'\n'));
}

TMyRichEdit::TCell TMyRichEdit::CellOf(int position) const
{
    const int line = LineOf(position);
    int offset = 0;
    // The offset is the sum of the advances before the position, so the cost grows with the line's
    // length.
    for (int i = LineStart(line); i < position; ++i)
        offset += Advance(m_text.mid(i, 1));
    // A line break or the end of the text has no width of its own.
    const int extent = position < m_text.size() && m_text[position] != u'\n' ? Advance(m_text.mid(position, 1)) : 0;
    return {line, offset, extent};
}

QRect TMyRichEdit::CellRect(const TCell& cell, int extent) const
{
    if (m_style == TEditStyle::esVertical) {
        // Columns are counted from the right edge. With width 185 and a line extent of 20, column
        // 0 spans x 161 to 181 and column 1 spans 141 to 161.
        const int right = width() - Margin - cell.Line * LineExtent();
        return {right - LineExtent(), Margin + cell.Offset, LineExtent(), extent};
    }
    return {Margin + cell.Offset, Margin + cell.Line * LineExtent(), extent, LineExtent()};
}

QRect TMyRichEdit::CaretRect() const
{
    TCell cell = CellOf(m_caret);
    // The caret stands after the whole preedit, which is not part of m_text and so is missing from
    // CellOf's offset.
    for (const QChar c : m_preedit)
        cell.Offset += Advance(QString(c));
    const QRect line = CellRect(cell, 1);
    return m_style == TEditStyle::esVertical ? QRect(line.left(), line.top(), line.width(), 2)
                                             : QRect(line.left(), line.top(), 2, line.height());
}

int TMyRichEdit::PositionInLine(int line, int along) const
{
    const int start = LineStart(line);
    int offset = 0;
    int i = start;
    for (; i < m_text.size() && m_text[i] != u'\n'; ++i) {
        const int w = Advance(m_text.mid(i, 1));
        // Picks the nearer side of a character: with a width of 16, along 7 gives the position
        // before it and along 9 the one after. INT_MAX is never reached, so the loop stops at the
        // line's end; the End key uses this.
        if (offset + w / 2 >= along)
            break;
        offset += w;
    }
    return i;
}

int TMyRichEdit::PositionAt(QPoint p) const
{
    const bool vertical = m_style == TEditStyle::esVertical;
    const int across = vertical ? width() - Margin - p.x() : p.y() - Margin;
    // A point beyond the first or last line counts as being on that line.
    const int line = std::clamp(across / LineExtent(), 0, LineCount() - 1);
    return PositionInLine(line, (vertical ? p.y() : p.x()) - Margin);
}

void TMyRichEdit::MoveCaret(int position, bool select)
{
    const int old = m_caret, oldAnchor = m_anchor;
    m_caret = std::clamp(position, 0, static_cast<int>(m_text.size()));
    if (!select)
        m_anchor = m_caret;
    update();
    // The anchor is compared too, because a plain click at the caret can clear a selection without
    // moving the caret.
    if ((old != m_caret || oldAnchor != m_anchor) && OnSelectionChange)
        OnSelectionChange(this);
}

void TMyRichEdit::MoveAlong(int step, bool select)
{
    // Without Shift a selection first collapses to the end lying in the direction of the step, and
    // the caret goes no further.
    if (!select && SelLength() > 0)
        return MoveCaret(step < 0 ? SelStart() : SelStart() + SelLength(), false);
    MoveCaret(m_caret + step, select);
}

void TMyRichEdit::MoveAcross(int lineStep, bool select)
{
    const int line = LineOf(m_caret) + lineStep;
    if (line < 0 || line >= LineCount())
        return;
    // The offset is taken in pixels, not characters, and afresh on each move, so after crossing a
    // short line the caret stays at that line's offset.
    MoveCaret(PositionInLine(line, CellOf(m_caret).Offset), select);
}

// Fires no event and does not repaint; the callers do both. False means that nothing was selected.
bool TMyRichEdit::DeleteSelection()
{
    if (SelLength() == 0)
        return false;
    const int start = SelStart();
    m_text.remove(start, SelLength());
    m_caret = m_anchor = start;
    return true;
}

void TMyRichEdit::Insert(const QString& text)
{
    // Removing the selection first makes typing replace it and leaves m_caret at the gap where the
    // text goes in.
    DeleteSelection();
    m_text.insert(m_caret, text);
    m_caret = m_anchor = m_caret + static_cast<int>(text.size());
    update();
    if (OnChange)
        OnChange(this);
    if (OnSelectionChange)
        OnSelectionChange(this);
}

void TMyRichEdit::keyPressEvent(QKeyEvent* event)
{
    const bool select = event->modifiers() & Qt::ShiftModifier;
    const bool vertical = m_style == TEditStyle::esVertical;
    // Along the line: up and down in a column, left and right in a row. Across: the next
    // column lies to the left, the next row below.
    switch (event->key()) {
    case Qt::Key_Up: return vertical ? MoveAlong(-1, select) : MoveAcross(-1, select);
    case Qt::Key_Down: return vertical ? MoveAlong(1, select) : MoveAcross(1, select);
    case Qt::Key_Left: return vertical ? MoveAcross(1, select) : MoveAlong(-1, select);
    case Qt::Key_Right: return vertical ? MoveAcross(-1, select) : MoveAlong(1, select);
    case Qt::Key_Home: return MoveCaret(LineStart(LineOf(m_caret)), select);
    case Qt::Key_End: return MoveCaret(PositionInLine(LineOf(m_caret), INT_MAX), select);
    case Qt::Key_Return:
    case Qt::Key_Enter: return Insert(QStringLiteral("\n"));
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        if (!DeleteSelection()) {
            // Backspace at position 0 gives -1 and Delete at the end gives the text's size; both
            // return without an event. Removing a "\n" joins two lines.
            const int at = event->key() == Qt::Key_Backspace ? m_caret - 1 : m_caret;
            if (at < 0 || at >= m_text.size())
                return;
            m_text.remove(at, 1);
            m_caret = m_anchor = at;
        }
        update();
        if (OnChange)
            OnChange(this);
        return;
    }
    default:
        break;
    }
    if (event->matches(QKeySequence::SelectAll))
        return SetSelection(0, static_cast<int>(m_text.size()));
    const QString text = event->text();
    // Control characters, such as those from Escape or Ctrl with a letter, are not printable and
    // go on to QWidget.
    if (!text.isEmpty() && text[0].isPrint())
        return Insert(text);
    QWidget::keyPressEvent(event);
}

void TMyRichEdit::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    MoveCaret(PositionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TMyRichEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // The preedit is replaced before the commit goes in, so handlers called by Insert do not see
    // the old preedit beside the committed text.
    m_preedit = event->preeditString();
    if (!event->commitString().isEmpty())
        Insert(event->commitString());
    update();
    event->accept();
}

QVariant TMyRichEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImCursorRectangle: return CaretRect();
    // Counted from the start of the caret's line, to match ImSurroundingText, which hands out only
    // that line.
    case Qt::ImCursorPosition: return m_caret - LineStart(LineOf(m_caret));
    case Qt::ImSurroundingText: {
        const int start = LineStart(LineOf(m_caret));
        return m_text.mid(start, PositionInLine(LineOf(m_caret), INT_MAX) - start);
    }
    case Qt::ImEnabled: return true;
    default: return QWidget::inputMethodQuery(query);
    }
}

void TMyRichEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        MakeFont();
        update();
    }
}

void TMyRichEdit::DrawLine(QPainter& painter, int line) const
{
    const int start = LineStart(line);
    const int caretLine = LineOf(m_caret);
    QString text;
    for (int i = start; i < m_text.size() && m_text[i] != u'\n'; ++i)
        text += m_text[i];
    // The preedit stands in the line at the caret, underlined, until it is committed.
    const int caretIndex = m_caret - start;
    if (line == caretLine && !m_preedit.isEmpty())
        text.insert(caretIndex, m_preedit);
    int offset = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QString ch = text.mid(i, 1);
        const int w = Advance(ch);
        const int position = start + i;
        const bool inPreedit = line == caretLine && i >= caretIndex && i < caretIndex + m_preedit.size();
        const bool selected = !inPreedit && position >= SelStart() && position < SelStart() + SelLength();
        const QRect cell = CellRect({line, offset, w}, w);
        if (selected)
            painter.fillRect(cell, palette().color(QPalette::Highlight));
        painter.setPen(selected ? palette().color(QPalette::HighlightedText) : QColor(Qt::black));
        // Saving and restoring keeps the shift and rotation to this one character; the next cell
        // is again in widget coordinates.
        painter.save();
        if (m_style == TEditStyle::esVertical) {
            // The run advances down the column; its cells extend to the left of the column's right edge.
            painter.translate(cell.right() + 1, cell.top());
            // After the turn x runs down the column and y to the left. QRect::right() is the last
            // pixel inside the box, hence the + 1 above.
            painter.rotate(90);
        } else {
            painter.translate(cell.topLeft());
        }
        m_font->Draw(painter, QPointF(0, 0), {CharOf(ch)});
        painter.restore();
        // The underline runs along the writing direction: at the left edge of a column, at the
        // bottom of a row.
        if (inPreedit) {
            painter.setPen(Qt::black);
            if (m_style == TEditStyle::esVertical)
                painter.drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
            else
                painter.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
        }
        offset += w;
    }
}

void TMyRichEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), isEnabled() ? Qt::white : palette().color(QPalette::Window));
    for (int line = 0; line < LineCount(); ++line)
        DrawLine(painter, line);
    // The caret is painted last so that no selection fill covers it.
    if (hasFocus())
        painter.fillRect(CaretRect(), Qt::black);
}
