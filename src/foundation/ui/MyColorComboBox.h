#pragma once
// The colour field of the property panels: a swatch of the colour with its fill (single,
// gradient, hatch) and a button that drops down the colour grid. "Other colours" runs the
// colour dialog with the box's own sixteen custom colours, kept in the settings; "effect
// colour" runs the gradient and hatch form.

#include "foundation/FillColor.h"
#include "platform/AnsiString.h"
#include "platform/Types.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QFrame;
class TMyColorGrid;

class TMyColorComboBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int DropDownWidth = 297;
    static constexpr int DropDownHeight = 200;

    explicit TMyColorComboBox(QWidget* parent = nullptr);
    ~TMyColorComboBox() override;

    TColor Color() const { return m_fill.Color; }
    // Repaints; fires no OnChange.
    void SetColor(TColor color);
    const TFillColor& Fill() const { return m_fill; }
    void SetFill(const TFillColor& fill);
    TFillColorStyle ColorStyle() const { return m_fill.Style; }

    bool DropDown() const { return m_dropDown != nullptr; }
    void SetDropDown(bool open);
    bool ShowTransparent() const { return m_showTransparent; }
    void SetShowTransparent(bool show);
    bool ShowOtherColor() const { return m_showOther; }
    void SetShowOtherColor(bool show);
    bool ShowEffectColor() const { return m_showEffect; }
    void SetShowEffectColor(bool show);
    bool Ctl3D = true;

    // The drop-down's grid while it is open.
    TMyColorGrid* DropDownGrid() const { return m_grid; }
    QWidget* DropDownForm() const;
    // Where the drop-down of a box at boxOrigin (screen) opens on a screen of that size.
    static TPoint DropDownPosition(TPoint boxOrigin, QSize box, QSize screen);
    int DropDownFormHeight() const;

    void SelectOtherColor();
    void SelectEffectColor();

    std::function<void(TMyColorComboBox* sender)> OnChange;

    QSize sizeHint() const override { return {145, 25}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OpenDropDown();
    void CloseDropDown();
    void GridColorChanged();
    void DrawSwatch(class TCanvas& canvas, const TRect& swatch);

    TFillColor m_fill;
    bool m_showTransparent = true;
    bool m_showOther = true;
    bool m_showEffect = false;
    QPointer<QFrame> m_dropDown;
    TMyColorGrid* m_grid = nullptr;
};

// The font-name test the swatch caption is placed by.
bool IsMeiryoFont(const QString& name);
// The settings key of the box's custom colours.
AnsiString ComboCustomColorsKey();
