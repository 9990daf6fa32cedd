#pragma once
// A label that wraps Japanese text character by character (a double-byte character is never
// split), centred vertically unless the text is taller than the label.

#include <QWidget>
#include <vector>

class TMyLabel : public QWidget {
    Q_OBJECT
public:
    explicit TMyLabel(const QString& caption = {}, QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wrap);

    struct TPlacedChar {
        QString Text;
        QPoint TopLeft;
    };
    // Where each character of the caption goes in rect, wrapping at its right edge.
    static std::vector<TPlacedChar> LayoutCharacters(const QString& text, const QFont& font, const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void DrawText(QPainter& painter, const QRect& rect) const;

    QString m_caption;
    bool m_wordWrap = false;
};
