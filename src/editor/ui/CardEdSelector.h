#pragma once
// The selection of the face editor and, for each selected object, its grab-handle modifier
// with the handles the editor draws. Index 0 is the object selected last, and its handles lie
// on top. A modifier lives while its object is selected; one that leaves the selection is
// freed once the event that removed it is over, so a gesture running in it can finish. The
// selector also keeps the handle under the pointer: it shows that handle's cursor on the
// editor and tells its modifier when the pointer enters it.

#include "document/DrawObject.h"
#include "editor/ui/CardEdModule.h"
#include "editor/ui/GrabHandle.h"

#include <QObject>
#include <memory>
#include <vector>

class TCanvas;
class TObjectModifier;

// How much of the selection is locked.
enum class TSelectionLockState : uint8_t { Empty = 0, SomeLocked = 1, AllLocked = 2, NoneLocked = 3 };

class TCardEdSelector : public TCardEdModule {
public:
    TCardEdSelector();
    ~TCardEdSelector() override;

    // Detaching forgets the selection.
    void SetEditor(TCardEditor* editor) override;

    const TDrawObjList& Selection() const { return m_objects; }
    int Count() const { return m_objects.Count(); }
    // Parallel to the selection.
    TObjectModifier* Modifier(int index) const;
    std::vector<TObjectModifier*> Modifiers() const;
    // The handles of the modifier at index.
    std::vector<const TGrabHandle*> Handles(int index) const;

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

    // The shown handles that meet the update rectangle (client pixels), the top one last.
    void PaintHandles(TCanvas& canvas, const QRect& updateRect) const;
    // The top shown handle at a client point of the editor; none there.
    const TGrabHandle* HandleAt(const QPoint& point) const;
    // The pointer is at a client point with no button held: the handle there becomes the one
    // under the pointer. Answers whether there is one.
    bool HoverAt(const QPoint& point);
    // The pointer left the editor.
    void EndHover() { Hover(nullptr); }

private:
    struct TEntry {
        std::unique_ptr<TObjectModifier> Modifier;
        std::vector<TGrabHandle> Handles;
    };
    // Answers the pixels its shown handles covered.
    QRect Retire(TEntry& entry);
    // Answers the pixels whose look changed.
    QRect PlaceHandles(TEntry& entry);
    void Repaint(const QRect& pixels) const;
    void Hover(const TGrabHandle* handle);
    // The hovered handle goes with the entry or hides: the editor's cursor comes back.
    void Unhover(const TEntry& entry);
    void ShowHoveredCursor() const;

    TDrawObjList m_objects;
    std::vector<TEntry> m_entries;
    std::vector<std::unique_ptr<TObjectModifier>> m_retired;
    // The context of the deferred freeing: gone with the selector.
    QObject m_purge;
    bool m_handlesShown = true;
    const TGrabHandle* m_hovered = nullptr;
};
