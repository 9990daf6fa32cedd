/*
 * Keeps m_objects and m_entries in step, the same index meaning the same object, with new ones put
 * at the front of both. An entry leaves through Retire, which ends its hover, hides its handles,
 * tells the editor and parks the modifier until control is back in the event loop. Handles are
 * painted from the last entry to the first and searched the other way round, so the one found is
 * the one on top.
 */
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
    // Comes before the base call, because retiring and repainting must still reach the old editor
    // through Editor().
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

std::vector<const TGrabHandle*> TCardEdSelector::Handles(int index) const
{
    std::vector<const TGrabHandle*> handles;
    for (const TGrabHandle& handle : m_entries.at(static_cast<size_t>(index)).Handles)
        handles.push_back(&handle);
    return handles;
}

void TCardEdSelector::AddSelection(TDrawObject* object)
{
    TCardEditor* editor = Editor();
    if (!editor || !object || m_objects.Contains(object))
        return;
    // Created before anything is changed, so the exception leaves the selection as it was.
    std::unique_ptr<TObjectModifier> modifier = CreateModifierFor(*editor, *object);
    if (!modifier)
        throw ECardEditorException("TCardEditor.AddSelection");
    m_objects.Insert(0, object);
    // Only the step from one object to two has to tell an earlier modifier; later ones are told as
    // they are added. RemoveSelection takes it back when one remains.
    if (m_entries.size() == 1)
        m_entries.front().Modifier->SetMultiSelect(true);
    TEntry entry;
    entry.Modifier = std::move(modifier);
    if (!m_entries.empty())
        entry.Modifier->SetMultiSelect(true);
    for (int i = 0; i < entry.Modifier->HandleCount(); ++i)
        entry.Handles.emplace_back(*entry.Modifier, i);
    Repaint(PlaceHandles(entry));
    // Shifting the entries moves their handle vectors but not the handles in memory, so m_hovered
    // stays valid.
    m_entries.insert(m_entries.begin(), std::move(entry));
    editor->Changed();
}

QRect TCardEdSelector::PlaceHandles(TEntry& entry)
{
    QRect changed;
    for (TGrabHandle& handle : entry.Handles) {
        changed |= handle.Update();
        changed |= handle.SetShown(m_handlesShown);
    }
    return changed;
}

void TCardEdSelector::Repaint(const QRect& pixels) const
{
    // One rectangle around everything that changed: the region of each handle's place would
    // cost the editor a union per handle, and its paint a clip of thousands of pieces.
    if (TCardEditor* editor = Editor(); editor && !pixels.isEmpty())
        editor->update(pixels);
}

QRect TCardEdSelector::Retire(TEntry& entry)
{
    // Must come first: m_hovered may point into this entry's handles, which the caller destroys
    // next.
    Unhover(entry);
    QRect shown;
    for (TGrabHandle& handle : entry.Handles)
        shown |= handle.SetShown(false);
    // Told while the modifier is still alive, so the editor can compare or drop its pointer.
    if (TCardEditor* editor = Editor())
        editor->ModifierRetired(entry.Modifier.get());
    m_retired.push_back(std::move(entry.Modifier));
    // A zero timer fires once the event loop runs again. Several retirements queue several timers,
    // and the first one to fire empties the list for all.
    QTimer::singleShot(0, &m_purge, [this] { m_retired.clear(); });
    return shown;
}

void TCardEdSelector::RemoveSelection(TDrawObject* object)
{
    const int index = m_objects.IndexOf(object);
    if (index < 0)
        return;
    m_objects.Delete(index);
    Repaint(Retire(m_entries[static_cast<size_t>(index)]));
    m_entries.erase(m_entries.begin() + index);
    if (m_entries.size() == 1)
        m_entries.front().Modifier->SetMultiSelect(false);
}

void TCardEdSelector::ResetSelection()
{
    QRect shown;
    for (TEntry& entry : m_entries)
        shown |= Retire(entry);
    Repaint(shown);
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
    QRect changed;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        // The modifier updates its handles before PlaceHandles reads their new places.
        it->Modifier->UpdateHandles();
        changed |= PlaceHandles(*it);
    }
    Repaint(changed);
    // The hovered handle may now want another cursor, and Hover would ignore it as the same
    // handle.
    ShowHoveredCursor();
}

void TCardEdSelector::ShowHandles(bool shown)
{
    m_handlesShown = shown;
    // Ends the hover too, or the editor would keep the cursor of a handle no longer shown.
    if (!shown)
        Hover(nullptr);
    QRect changed;
    for (TEntry& entry : m_entries)
        for (TGrabHandle& handle : entry.Handles)
            changed |= handle.SetShown(shown);
    Repaint(changed);
}

void TCardEdSelector::PaintHandles(TCanvas& canvas, const QRect& updateRect) const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        for (const TGrabHandle& handle : it->Handles)
            if (handle.Geometry().intersects(updateRect))
                handle.Draw(canvas);
}

const TGrabHandle* TCardEdSelector::HandleAt(const QPoint& point) const
{
    for (const TEntry& entry : m_entries)
        for (auto it = entry.Handles.rbegin(); it != entry.Handles.rend(); ++it)
            if (it->Covers(point))
                return &*it;
    return nullptr;
}

bool TCardEdSelector::HoverAt(const QPoint& point)
{
    const TGrabHandle* handle = HandleAt(point);
    Hover(handle);
    return handle != nullptr;
}

void TCardEdSelector::Hover(const TGrabHandle* handle)
{
    // EnterHandle is thus called on entering a handle, not on each pointer move within it.
    if (handle == m_hovered)
        return;
    // Stored before the editor is checked, so that the pointer is cleared even with no editor
    // attached.
    m_hovered = handle;
    TCardEditor* editor = Editor();
    if (!editor)
        return;
    if (!handle) {
        editor->unsetCursor();
        return;
    }
    editor->setCursor(handle->Cursor());
    handle->Modifier().EnterHandle(handle->Index());
}

void TCardEdSelector::Unhover(const TEntry& entry)
{
    for (const TGrabHandle& handle : entry.Handles)
        if (&handle == m_hovered)
            Hover(nullptr);
}

void TCardEdSelector::ShowHoveredCursor() const
{
    TCardEditor* editor = Editor();
    if (m_hovered && editor && editor->cursor().shape() != m_hovered->Cursor())
        editor->setCursor(m_hovered->Cursor());
}

TSelectionLockState TCardEdSelector::LockState() const
{
    // Tested first, as an empty selection would otherwise count 0 locked and pass for NoneLocked.
    if (m_objects.Empty())
        return TSelectionLockState::Empty;
    int locked = 0;
    for (TDrawObject* object : m_objects)
        locked += object->Flags().Locked ? 1 : 0;
    if (locked == 0)
        return TSelectionLockState::NoneLocked;
    return locked == m_objects.Count() ? TSelectionLockState::AllLocked : TSelectionLockState::SomeLocked;
}
