#pragma once
// The text box that can write vertically: in vertical writing the lines are columns running
// right to left, characters stand upright down each column (the fonts' vertical forms), and
// the caret, the selection and the input method's preedit follow the column. Horizontal
// writing lays the same lines out as rows.

#include <QWidget>
#include <functional>
#include <memory>

class TTextFont;

enum class TEditStyle { esHorizontal, esVertical };

class TMyRichEdit : public QWidget {
    Q_OBJECT
public:
    static constexpr int Margin = 4;

    explicit TMyRichEdit(QWidget* parent = nullptr);
    ~TMyRichEdit() override;

    TEditStyle EditStyle() const { return m_style; }
    void SetEditStyle(TEditStyle style);

    // Lines are separated by "\n".
    QString Text() const { return m_text; }
    void SetText(const QString& text);
    int CaretPosition() const { return m_caret; }
    int SelStart() const { return std::min(m_caret, m_anchor); }
    int SelLength() const { return std::abs(m_caret - m_anchor); }
    QString SelText() const { return m_text.mid(SelStart(), SelLength()); }
    void SetSelection(int start, int length);
    QString Preedit() const { return m_preedit; }
    // The caret's box in widget coordinates: across the column when vertical.
    QRect CaretRect() const;

    std::function<void(TMyRichEdit* sender)> OnChange;
    std::function<void(TMyRichEdit* sender)> OnSelectionChange;

    QSize sizeHint() const override { return {185, 89}; }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TCell {
        int Line = 0;
        int Offset = 0; // along the line, pixels
        int Extent = 0; // advance of the character
    };
    void MakeFont();
    int LineExtent() const;
    TCell CellOf(int position) const;
    // The line box (a column or a row) in widget coordinates, offset along it.
    QRect CellRect(const TCell& cell, int extent) const;
    int LineStart(int line) const;
    int LineCount() const;
    int LineOf(int position) const;
    int PositionAt(QPoint p) const;
    int PositionInLine(int line, int along) const;
    int Advance(const QString& ch) const;
    void MoveCaret(int position, bool select);
    void MoveAlong(int step, bool select);
    void MoveAcross(int lineStep, bool select);
    void Insert(const QString& text);
    bool DeleteSelection();
    void DrawLine(class QPainter& painter, int line) const;

    TEditStyle m_style = TEditStyle::esHorizontal;
    QString m_text;
    int m_caret = 0;
    int m_anchor = 0;
    QString m_preedit;
    std::unique_ptr<TTextFont> m_font;
};
