#pragma once
// The frameless scroll area of a property panel in a tool tab: a panel taller than the tab
// scrolls down, but the area is as wide as the panel's controls need, so nothing is ever
// reached by scrolling sideways.

#include <QScrollArea>

class TPanelScrollArea : public QScrollArea {
public:
    // The area takes the panel.
    TPanelScrollArea(QWidget* panel, QWidget* parent);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The panel's width with the vertical scroll bar and the frame beside it.
    int WidthFor(int panelWidth) const;
};
