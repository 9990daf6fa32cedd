#pragma once
// A percentage bar with the percentage written across it; the text shows in the inverse of
// the colours under it (the print progress).

#include "platform/Color.h"

#include <QWidget>

enum class TGaugeBorderStyle { bsNone, bsSingle };

class TMyGauge : public QWidget {
    Q_OBJECT
public:
    explicit TMyGauge(QWidget* parent = nullptr);

    double Value() const { return m_value; }
    void SetValue(double percent);
    int Figures() const { return m_figures; }
    void SetFigures(int figures);
    bool ShowText() const { return m_showText; }
    void SetShowText(bool show);
    TGaugeBorderStyle BorderStyle() const { return m_border; }
    void SetBorderStyle(TGaugeBorderStyle style);
    TColor ForeColor() const { return m_foreColor; }
    void SetForeColor(TColor color);
    TColor BackColor() const { return m_backColor; }
    void SetBackColor(TColor color);

    // "45%", "45.3%", "1,500%".
    QString PercentText() const;
    // The picture the gauge shows.
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <class T>
    void Store(T& field, T value);
    QRect Inner() const;

    double m_value = 0;
    int m_figures = 0;
    bool m_showText = true;
    TGaugeBorderStyle m_border = TGaugeBorderStyle::bsSingle;
    TColor m_foreColor = clBlack;
    TColor m_backColor = clWhite;
};
