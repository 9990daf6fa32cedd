#pragma once
// A panel whose bevels are colour gradients from their edge colour into the panel colour,
// with bevel and border widths of their own on each side (the title bars of the property
// pages).

#include "foundation/ui/ControlSupport.h"
#include "platform/Canvas.h"
#include "platform/Color.h"

#include <QWidget>
#include <functional>

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum class TBorderStyle { bsNone, bsSingle };

// The sides of a panel.
struct TSideWidths {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TSideWidths&, const TSideWidths&) = default;
};

// Draws a bevel of the widths w inside rect and shrinks rect by them. Line i of a side runs
// from its edge colour (topLeft for the left and top sides, bottomRight for the others)
// i / width of the way to panel, channel by channel; the top and bottom lines are mitred.
void DrawGradientBevel(TCanvas& canvas, TRect& rect, const TSideWidths& w, TColor topLeft, TColor bottomRight,
                       TColor panel);

class TGradientPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ Caption WRITE SetCaption)
public:
    explicit TGradientPanel(QWidget* parent = nullptr);

    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut cut);
    TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TBevelCut cut);
    TColor HighlightColor() const { return m_highlight; }
    void SetHighlightColor(TColor color);
    TColor ShadowColor() const { return m_shadow; }
    void SetShadowColor(TColor color);
    TColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(TColor color);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    // The eight widths; a value below 0 raises "0以上の値です" and changes nothing.
    const TSideWidths& BevelWidths() const { return m_bevelWidths; }
    const TSideWidths& BorderWidths() const { return m_borderWidths; }
    void SetBevelWidthLeft(int w) { SetWidth(m_bevelWidths.Left, w); }
    void SetBevelWidthTop(int w) { SetWidth(m_bevelWidths.Top, w); }
    void SetBevelWidthRight(int w) { SetWidth(m_bevelWidths.Right, w); }
    void SetBevelWidthBottom(int w) { SetWidth(m_bevelWidths.Bottom, w); }
    void SetBorderWidthLeft(int w) { SetWidth(m_borderWidths.Left, w); }
    void SetBorderWidthTop(int w) { SetWidth(m_borderWidths.Top, w); }
    void SetBorderWidthRight(int w) { SetWidth(m_borderWidths.Right, w); }
    void SetBorderWidthBottom(int w) { SetWidth(m_borderWidths.Bottom, w); }

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    // bsSingle: a sunken edge around the panel (a plain line without Ctl3D).
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool ctl3D);
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }

    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

    // The area inside the window border.
    QRect ClientRect() const;
    // The area left for child controls: the client area inside the bevels and borders.
    QRect ChildArea() const { return contentsRect(); }

    // After every change of the panel's size or place.
    std::function<void(TGradientPanel* sender)> OnResize;

    QSize sizeHint() const override { return {185, 41}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void SetWidth(int& field, int value);
    void SetColorField(TColor& field, TColor value);
    void Realign();
    int WindowBorderWidth() const;
    void DrawWindowBorder(QPainter& painter);
    void DrawBevel(TCanvas& canvas, TRect& rect, TBevelCut cut);
    void DrawCaption(QPainter& painter, const TRect& rect);

    TBevelCut m_bevelOuter = TBevelCut::bvRaised;
    TBevelCut m_bevelInner = TBevelCut::bvNone;
    TColor m_highlight = clBtnHighlight;
    TColor m_shadow = clBtnShadow;
    TColor m_borderColor = clBtnFace;
    TColor m_color = clBtnFace;
    TSideWidths m_bevelWidths{1, 1, 1, 1};
    TSideWidths m_borderWidths;
    TAlignment m_alignment = TAlignment::taCenter;
    TBorderStyle m_borderStyle = TBorderStyle::bsNone;
    bool m_ctl3D = true;
    bool m_locked = false;
    QString m_caption;
};
