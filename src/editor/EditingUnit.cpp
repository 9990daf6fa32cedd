/*
 * Holds the current sheet and face and passes every change of them on to the listeners. The
 * setters store the new value before they notify, so a listener that asks the unit already gets
 * it.
 */
#include "editor/EditingUnit.h"

#include <algorithm>

TEditingUnit::TEditingUnit() : m_context(std::make_unique<TDrawingContext>()) {}

template <class F>
void TEditingUnit::Notify(F notify)
{
    // The copy keeps the loop valid while listeners come and go. One added meanwhile is not in the
    // copy and first hears the next notification.
    const std::vector<I_EditingUnitListener*> listeners = m_listeners;
    for (I_EditingUnitListener* listener : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            notify(*listener);
}

TEditingUnit::~TEditingUnit()
{
    // The derived part is already destroyed here, so a listener must not call Changed or
    // EditCurrentCard from UnitDestroyed.
    Notify([](I_EditingUnitListener& l) { l.UnitDestroyed(); });
}

void TEditingUnit::AddListener(I_EditingUnitListener* listener)
{
    // Duplicates are not filtered: a listener added twice is told twice, and RemoveListener takes
    // out one entry per call.
    m_listeners.push_back(listener);
}

void TEditingUnit::RemoveListener(I_EditingUnitListener* listener)
{
    const auto at = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (at != m_listeners.end())
        m_listeners.erase(at);
}

void TEditingUnit::SetSheet(TSheetObject* sheet)
{
    if (sheet == m_sheet)
        return;
    m_sheet = sheet;
    if (sheet)
        sheet->PrintingInfo().SelectStoredPrinter();
    Notify([sheet](I_EditingUnitListener& l) { l.SheetChanged(sheet); });
}

void TEditingUnit::SetCard(TCardObject* card)
{
    if (card == m_card)
        return;
    m_card = card;
    Notify([card](I_EditingUnitListener& l) { l.CardChanged(card); });
}

void TEditingUnit::SetRecordIndex(int32_t index)
{
    if (!m_sheet)
        return;
    m_context->ItemNumber = index;
    Notify([](I_EditingUnitListener& l) { l.ContextChanged(); });
}

void TEditingUnit::ChangePaper(std::unique_ptr<TPaperType> paper, const TSheetLayout& layout)
{
    TSheetObject* sheet = m_sheet;
    if (!sheet)
        return;
    // Listeners drop the sheet and face before the paper changes. Clearing them also makes the
    // SetSheet below count as a change; with the same pointer still current it would return at
    // once and nobody would be told.
    SetSheet(nullptr);
    SetCard(nullptr);
    sheet->ChangePaper(std::move(paper), layout);
    sheet->SetModified();
    SetSheet(sheet);
    SetCard(sheet->FrontCards().Count() > 0 ? sheet->FrontCards().GetItem(0) : nullptr);
    sheet->ClearUndoHistory();
}

bool TEditingUnit::GetSheetEditorVisible() const
{
    return m_sheetEditor && m_sheetEditor->GetVisible();
}

void TEditingUnit::SetSheetEditorVisible(bool visible)
{
    if (m_sheetEditor)
        m_sheetEditor->SetVisible(visible);
}

bool TEditingUnit::GetCardEditorVisible() const
{
    return m_cardEditor && m_cardEditor->GetVisible();
}

void TEditingUnit::SetCardEditorVisible(bool visible)
{
    if (m_cardEditor)
        m_cardEditor->SetVisible(visible);
}
