/*
 * Extends the inherited context menu by one item and routes calls by tag: its own tag is handled
 * here, other tags go to the base class.
 */
#include "app/ui/LPCardEdPopupMenu.h"

#include "app/ui/MainPanels.h"
#include "editor/ui/CardEditor.h"

// Taking the tag advances the counter, so the next item to draw from it gets a different number.
TLPCardEdPopupMenu::TLPCardEdPopupMenu() : m_conversionTag(m_nextFreeTag++)
{
    AddItems(-1, {{m_conversionTag, "オブジェクトの変換...", ""}});
}

bool TLPCardEdPopupMenu::IsItemEnabled(int32_t tag) const
{
    if (tag != m_conversionTag)
        return TCardEdContextMenu::IsItemEnabled(tag);
    const TObjectConversionHooks& conversion = ObjectConversion();
    return Editor() && conversion.ShowDialog && conversion.CanConvert && conversion.CanConvert(*Editor());
}

void TLPCardEdPopupMenu::ExecuteItem(int32_t tag)
{
    if (tag != m_conversionTag) {
        TCardEdContextMenu::ExecuteItem(tag);
        return;
    }
    // The enabled test is repeated because it also establishes that ShowDialog is set.
    if (Editor() && IsItemEnabled(tag))
        ObjectConversion().ShowDialog(*Editor(), Editor()->window());
}
