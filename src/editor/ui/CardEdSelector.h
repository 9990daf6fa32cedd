#pragma once
// The selection of the face editor and, for each selected object, its grab-handle modifier
// with the handles shown on the editor. Index 0 is the object selected last. A modifier
// lives while its object is selected; one that leaves the selection is freed once the event
// that removed it is over, so a gesture running in it can finish.

#include "document/DrawObject.h"
#include "editor/ui/CardEdModule.h"
#include "editor/ui/GrabHandle.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class TObjectModifier;

// How much of the selection is locked.
enum class TSelectionLockState : uint8_t { Empty = 0, SomeLocked = 1, AllLocked = 2, NoneLocked = 3 };

class TCardEdSelector : public TCardEdModule {
public:
    // Up to this many handles move one by one on screen when the selection moves; more are
    // moved hidden from the screen and shown by one repaint of the editor.
    static constexpr size_t HandlesMovedOnScreen = 64;

    TCardEdSelector();
    ~TCardEdSelector() override;

    // Detaching forgets the selection.
    void SetEditor(TCardEditor* editor) override;

    const TDrawObjList& Selection() const { return m_objects; }
    int Count() const { return m_objects.Count(); }
    // Parallel to the selection.
    TObjectModifier* Modifier(int index) const;
    std::vector<TObjectModifier*> Modifiers() const;
    // The handle widgets of the modifier at index.
    std::vector<TGrabHandle*> Handles(int index) const;

    // An object whose kind has no modifier raises ECardEditorException
    // "TCardEditor.AddSelection" and changes nothing. Tells the editor.
    void AddSelection(TDrawObject* object);
    // Tells nobody.
    void RemoveSelection(TDrawObject* object);
    void ClearSelection();
    // ClearSelection without telling the editor.
    void ResetSelection();
    // Every object of the face, from the top, so the bottom one ends at index 0.
    void SelectAll();
    // Every modifier places its handles again, from the last to the first.
    void RepositionHandles();
    void ShowHandles(bool shown);
    TSelectionLockState LockState() const;

private:
    struct TEntry {
        std::unique_ptr<TObjectModifier> Modifier;
        std::vector<QPointer<TGrabHandle>> Handles;
    };
    void Retire(TEntry& entry);
    void PlaceHandles(TEntry& entry);

    TDrawObjList m_objects;
    std::vector<TEntry> m_entries;
    std::vector<std::unique_ptr<TObjectModifier>> m_retired;
    // The context of the deferred freeing: gone with the selector.
    QObject m_purge;
    bool m_handlesShown = true;
};
