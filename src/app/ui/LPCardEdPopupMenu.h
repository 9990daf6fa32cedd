#pragma once
// The face editor's context menu of the program: the editor's items and one of its own that
// opens the object conversion for the selection.

#include "editor/ui/CardEdContextMenu.h"

class TLPCardEdPopupMenu : public TCardEdContextMenu {
public:
    TLPCardEdPopupMenu();

    // The conversion item, found by its tag.
    QAction* ConversionItem() const { return FindItem(m_conversionTag); }

    bool IsItemEnabled(int32_t tag) const override;
    void ExecuteItem(int32_t tag) override;

private:
    int32_t m_conversionTag;
};
