#pragma once
// A panel that tiles a picture over its whole surface from its top-left corner. Without a
// picture it draws nothing at all: what lies behind it shows.

#include "platform/Color.h"

#include <QImage>
#include <QWidget>

class TTexturePanel : public QWidget {
    Q_OBJECT
public:
    explicit TTexturePanel(QWidget* parent = nullptr);

    const QImage& Texture() const { return m_texture; }
    // Copies the picture; nullptr is ignored.
    void SetTexture(const QImage* texture);
    // Under the picture's transparent parts.
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    QSize sizeHint() const override { return {185, 41}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_texture;
    TColor m_color = clBtnFace;
};
