#include "editor/ui/CardEdSelector.h"

#include "document/CardObject.h"
#include "document/ObjectModifier.h"
#include "editor/ui/CardEditor.h"

#include <QTimer>

TCardEdSelector::TCardEdSelector() = default;

TCardEdSelector::~TCardEdSelector()
{
    ResetSelection();
}

void TCardEdSelector::SetEditor(TCardEditor* editor)
{
    if (editor != Editor())
        ResetSelection();
    TCardEdModule::SetEditor(editor);
}

TObjectModifier* TCardEdSelector::Modifier(int index) const
{
    return m_entries.at(static_cast<size_t>(index)).Modifier.get();
}

std::vector<TObjectModifier*> TCardEdSelector::Modifiers() const
{
    std::vector<TObjectModifier*> modifiers;
    for (const TEntry& entry : m_entries)
        modifiers.push_back(entry.Modifier.get());
    return modifiers;
}

std::vector<TGrabHandle*> TCardEdSelector::Handles(int index) const
{
    std::vector<TGrabHandle*> handles;
    for (const QPointer<TGrabHandle>& handle : m_entries.at(static_cast<size_t>(index)).Handles)
        handles.push_back(handle.data());
    return handles;
}

void TCardEdSelector::AddSelection(TDrawObject* object)
{
    TCardEditor* editor = Editor();
    if (!editor || !object || m_objects.Contains(object))
        return;
    std::unique_ptr<TObjectModifier> modifier = CreateModifierFor(*editor, *object);
    if (!modifier)
        throw ECardEditorException("TCardEditor.AddSelection");
    m_objects.Insert(0, object);
    if (m_entries.size() == 1)
        m_entries.front().Modifier->SetMultiSelect(true);
    TEntry entry;
    entry.Modifier = std::move(modifier);
    if (!m_entries.empty())
        entry.Modifier->SetMultiSelect(true);
    for (int i = 0; i < entry.Modifier->HandleCount(); ++i)
        entry.Handles.emplace_back(new TGrabHandle(editor, entry.Modifier.get(), i));
    PlaceHandles(entry);
    m_entries.insert(m_entries.begin(), std::move(entry));
    editor->Changed();
}

void TCardEdSelector::PlaceHandles(TEntry& entry)
{
    for (const QPointer<TGrabHandle>& handle : entry.Handles) {
        if (!handle)
            continue;
        handle->Update();
        handle->setVisible(m_handlesShown);
    }
}

void TCardEdSelector::Retire(TEntry& entry)
{
    for (const QPointer<TGrabHandle>& handle : entry.Handles) {
        if (!handle)
            continue;
        handle->Detach();
        handle->hide();
        handle->deleteLater();
    }
    if (TCardEditor* editor = Editor())
        editor->ModifierRetired(entry.Modifier.get());
    m_retired.push_back(std::move(entry.Modifier));
    QTimer::singleShot(0, &m_purge, [this] { m_retired.clear(); });
}

void TCardEdSelector::RemoveSelection(TDrawObject* object)
{
    const int index = m_objects.IndexOf(object);
    if (index < 0)
        return;
    m_objects.Delete(index);
    Retire(m_entries[static_cast<size_t>(index)]);
    m_entries.erase(m_entries.begin() + index);
    if (m_entries.size() == 1)
        m_entries.front().Modifier->SetMultiSelect(false);
}

void TCardEdSelector::ResetSelection()
{
    for (TEntry& entry : m_entries)
        Retire(entry);
    m_entries.clear();
    m_objects.Clear();
}

void TCardEdSelector::ClearSelection()
{
    ResetSelection();
    if (TCardEditor* editor = Editor())
        editor->Changed();
}

void TCardEdSelector::SelectAll()
{
    ClearSelection();
    TCardEditor* editor = Editor();
    TCardObject* card = editor ? editor->GetCard() : nullptr;
    if (!card)
        return;
    for (TDrawObject* object : card->Objects)
        AddSelection(object);
}

void TCardEdSelector::RepositionHandles()
{
    // Each handle moved on screen marks its old and new place dirty, at a cost that grows with
    // the places marked before it: past a few objects the handles move unseen and the editor
    // is painted once.
    TCardEditor* editor = Editor();
    size_t handles = 0;
    for (const TEntry& entry : m_entries)
        handles += entry.Handles.size();
    const bool together = editor && handles > HandlesMovedOnScreen && editor->updatesEnabled();
    if (together)
        editor->setUpdatesEnabled(false);
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        it->Modifier->UpdateHandles();
        PlaceHandles(*it);
    }
    if (together)
        editor->setUpdatesEnabled(true);
}

void TCardEdSelector::ShowHandles(bool shown)
{
    m_handlesShown = shown;
    for (TEntry& entry : m_entries)
        for (const QPointer<TGrabHandle>& handle : entry.Handles)
            if (handle)
                handle->setVisible(shown);
}

TSelectionLockState TCardEdSelector::LockState() const
{
    if (m_objects.Empty())
        return TSelectionLockState::Empty;
    int locked = 0;
    for (TDrawObject* object : m_objects)
        locked += object->Flags().Locked ? 1 : 0;
    if (locked == 0)
        return TSelectionLockState::NoneLocked;
    return locked == m_objects.Count() ? TSelectionLockState::AllLocked : TSelectionLockState::SomeLocked;
}
