#pragma once
// The line-kind combo boxes of the property panels: item i is pen style i (solid, dash, dot,
// dash-dot, dash-dot-dot, none), each drawn as a line through the middle of the item, the last
// as the text "  なし".

class QComboBox;
class QPainter;
class QPalette;
class QRect;

// Replaces the combo's items with the six pen styles, drawn in the list and in the closed box.
void InstallLineKindItems(QComboBox& combo);
// One item: pen style index over the item's rectangle, on the highlight colours when selected.
void DrawLineKindItem(QPainter& painter, const QRect& rect, int index, bool selected, const QPalette& palette);
