#pragma once
// A titled group panel drawn from picture tiles, in a normal kind (17-pixel header) and a
// small kind (14-pixel header). Its colour is always its kind's, whatever it is set to, and
// its children take that colour; its parent's colour does not reach it.

#include "platform/Color.h"

#include <QWidget>

enum class TPM3SGroupBoxKind { gbkNormal, gbkSmall };

class TPM3SGroupBoxPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ Caption WRITE SetCaption)
public:
    static constexpr TColor CaptionColor = 0xEF8351;
    static constexpr TColor NormalColor = 0xF5F7F7;
    static constexpr TColor SmallColor = 0xC6D3D6;

    explicit TPM3SGroupBoxPanel(QWidget* parent = nullptr);

    TPM3SGroupBoxKind GroupBoxKind() const { return m_kind; }
    void SetGroupBoxKind(TPM3SGroupBoxKind kind);
    int HeaderHeight() const;

    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

    TColor Color() const;
    // Any colour becomes the kind's colour.
    void SetColor(TColor color);

    QSize sizeHint() const override { return {185, 41}; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyKindColor();

    TPM3SGroupBoxKind m_kind = TPM3SGroupBoxKind::gbkNormal;
    QString m_caption;
    bool m_applyingColor = false;
};
