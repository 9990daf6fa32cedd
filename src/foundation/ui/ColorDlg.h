#pragma once
// The modal colour dialog "色指定": the colour grid in its seven-row layout with OK and
// cancel, run by PickColor.

#include "platform/Color.h"

#include <QDialog>

class TMyColorGrid;

class TColorDlg : public QDialog {
    Q_OBJECT
public:
    explicit TColorDlg(QWidget* parent = nullptr);

    TMyColorGrid* ColorGrid() const { return m_grid; }
    // Shows the dialog on the colour; true on OK.
    bool Execute(TColor color);

private:
    TMyColorGrid* m_grid;
};

// The colour chosen, or the initial colour when the dialog is cancelled. clNone means
// nothing was chosen.
TColor PickColor(TColor initialColor, QWidget* parent = nullptr);
