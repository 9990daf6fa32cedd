#pragma once
// The object tabs' panels fill their tab page inside the page control's client margins.

class QWidget;

// Lays the panel over the whole of its parent, a tab page of the object tabs (any other
// parent without margins); a page with a layout of its own takes the panel into it.
void PlaceOnTabPage(QWidget& panel);
