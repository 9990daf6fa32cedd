#pragma once
// The whole-sheet view's place in the main window while the sheet view itself is not part
// of the program: an empty frame that answers the editing unit as a sheet editor would.

#include "editor/EditingUnit.h"

#include <QWidget>

class TSheetEditorPlaceholder : public QWidget, public I_SheetEditor {
    Q_OBJECT
public:
    explicit TSheetEditorPlaceholder(QWidget* parent);

    bool GetVisible() const override { return !isHidden(); }
    void SetVisible(bool visible) override { setVisible(visible); }
    void Invalidate() override { update(); }
    void ScrollLines(int32_t) override {}
    int32_t GetZoom(int32_t defaultZoom) const override { return defaultZoom; }
    void SetZoom(int32_t) override {}
    void SetFocus() override { setFocus(); }
    TEditingUnit* GetEditingUnit() const override { return m_unit; }
    void SetEditingUnit(TEditingUnit* unit) override { m_unit = unit; }
    void Refresh() override { update(); }

private:
    TEditingUnit* m_unit = nullptr;
};
