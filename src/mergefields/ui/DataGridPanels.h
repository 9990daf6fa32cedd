#pragma once
// The data grid and the binding pop-up as panels of the main window (app/ui/MainPanels.h):
// the program registers these factories at the places DataGrid and MergePopup.

#include "app/ui/MainPanels.h"

// The grid under the face editor; the main window's copy, cut, paste, clear and select-all
// actions are off while it has the focus.
std::unique_ptr<I_MainPanel> MakeDataGridPanel(const TMainPanelHost& host, QWidget* parent);
// The binding pop-up over the main window; it refreshes the grid panel when there is one.
std::unique_ptr<I_MainPanel> MakeMergePopupPanel(const TMainPanelHost& host, QWidget* parent);
// Shows the binding pop-up of the main window with its top-left corner at the global point;
// false when no main window made one.
bool ShowMergeBindingPopup(const QPoint& global);
// What the main window asks of a design's merge binding (SetDesignMergeInfo); field indexes
// count the binding's fields as the grid's field menus do.
TDesignMergeInfo MergeInfoOfDesigns();
