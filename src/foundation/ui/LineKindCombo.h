#pragma once
// The line-kind combo boxes of the property panels: item i is pen style i (solid, dash, dot,
// dash-dot, dash-dot-dot, none), each drawn as a line through the middle of the item, the last
// as the text "  なし".

class QComboBox;

// Replaces the combo's items with the six pen styles and draws them.
void InstallLineKindItems(QComboBox& combo);
