#pragma once
// The editing unit ties the open design to the views: it knows the current sheet and face,
// owns the drawing context the views draw with, and tells every registered view when the
// sheet, the face or the context changes and when the unit itself goes away. The main
// window derives its own unit, attaches the sheet view and the face editor and drives it as
// documents are opened, switched, re-papered and closed.

#include "document/DrawingContext.h"
#include "document/SheetObject.h"

#include <memory>
#include <vector>

class TCardObject;
class TEditingUnit;

// What a view hears from its unit. Notifications run synchronously, in registration order,
// inside the call that caused them.
class I_EditingUnitListener {
public:
    virtual ~I_EditingUnitListener() = default;
    // The unit is going away: forget it, without unregistering.
    virtual void UnitDestroyed() = 0;
    // A new current sheet, or none.
    virtual void SheetChanged(TSheetObject* sheet) = 0;
    // A new current face, or none.
    virtual void CardChanged(TCardObject* card) = 0;
    // The drawing context changed (the merge record): repaint.
    virtual void ContextChanged() = 0;
};

// A listener that ignores everything; a view overrides what it needs.
class TEditingUnitAdapter : public I_EditingUnitListener {
public:
    void UnitDestroyed() override {}
    void SheetChanged(TSheetObject*) override {}
    void CardChanged(TCardObject*) override {}
    void ContextChanged() override {}
};

// A view whose whole frame the main window shows or hides.
class I_EditorView {
public:
    virtual ~I_EditorView() = default;
    virtual bool GetVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
};

// The sheet view as the unit and the main window reach it.
class I_SheetEditor : public I_EditorView {
public:
    virtual void Invalidate() = 0;
    virtual void ScrollLines(int32_t n) = 0;
    virtual int32_t GetZoom(int32_t defaultZoom) const = 0;
    virtual void SetZoom(int32_t zoom) = 0;
    virtual void SetFocus() = 0;
    virtual TEditingUnit* GetEditingUnit() const = 0;
    virtual void SetEditingUnit(TEditingUnit* unit) = 0;
    virtual void Refresh() = 0;
};

class TEditingUnit {
public:
    TEditingUnit();
    // Tells every listener UnitDestroyed, in order, while the drawing context still exists.
    virtual ~TEditingUnit();
    TEditingUnit(const TEditingUnit&) = delete;
    TEditingUnit& operator=(const TEditingUnit&) = delete;

    // A view reports that its view or its document changed; the main window refreshes.
    virtual void Changed() = 0;
    // The user asked, in the sheet view, to edit the current face.
    virtual void EditCurrentCard() = 0;

    // Listeners are not owned; the order of registration is the order of notification.
    void AddListener(I_EditingUnitListener* listener);
    void RemoveListener(I_EditingUnitListener* listener);

    // Ignored for the current sheet. A new sheet selects the printer its print settings
    // stored, then every listener hears SheetChanged.
    void SetSheet(TSheetObject* sheet);
    // Ignored for the current face; otherwise every listener hears CardChanged.
    void SetCard(TCardObject* card);
    // The merge record the views show; nothing without a current sheet.
    void SetRecordIndex(int32_t index);
    // The current sheet takes the new paper and layout (a double-sided design keeps its back
    // faces), is marked modified and is shown again from its first front face; no face can
    // undo the change. Nothing without a current sheet.
    void ChangePaper(std::unique_ptr<TPaperType> paper, const TSheetLayout& layout);

    TSheetObject* GetSheet() const { return m_sheet; }
    TCardObject* GetCard() const { return m_card; }
    TDrawingContext& GetDrawingContext() { return *m_context; }

    // Set by the main window; not owned.
    void SetSheetEditor(I_SheetEditor* editor) { m_sheetEditor = editor; }
    I_SheetEditor* GetSheetEditor() const { return m_sheetEditor; }
    void SetCardEditor(I_EditorView* editor) { m_cardEditor = editor; }
    I_EditorView* GetCardEditor() const { return m_cardEditor; }

    // False (and nothing done) while that view is not set.
    bool GetSheetEditorVisible() const;
    void SetSheetEditorVisible(bool visible);
    bool GetCardEditorVisible() const;
    void SetCardEditorVisible(bool visible);

private:
    // Calls notify on every listener registered now and still registered when its turn
    // comes, so a listener may leave (or drop another) while it is told.
    template <class F>
    void Notify(F notify);

    std::vector<I_EditingUnitListener*> m_listeners;
    I_SheetEditor* m_sheetEditor = nullptr;
    I_EditorView* m_cardEditor = nullptr;
    std::unique_ptr<TDrawingContext> m_context;
    TSheetObject* m_sheet = nullptr;
    TCardObject* m_card = nullptr;
};
