#pragma once
// The face viewer: a read-only panel showing one whole label face fitted into it with its
// aspect kept, with the face's background, objects and outline and nothing else (no grid,
// no trim frame, no selection, no scrolling). It paints through the same face operations as
// the editors, with a coordinate system of its own that maps the face onto the panel.
// TInterfacedCardEditor is the form the main window keeps in its sheet viewer panel: it
// follows the editing unit's current face.

#include "editor/CardViewerLayout.h"
#include "editor/EditingUnit.h"
#include "foundation/ui/BasicForm.h"

#include <QObject>
#include <QPointer>

class TCardObject;
class TDrawingContext;

class TCardViewer : public QObject {
    Q_OBJECT
public:
    // The panel colour: the face editor's plane colour.
    static constexpr TColor PanelColor = 0xFFF3F0;

    // The panel is made as a child of form, hidden until its owner places and shows it.
    TCardViewer(QWidget* form, TDrawingContext& context);
    ~TCardViewer() override;

    TPaintablePanel* Panel() const { return m_panel; }
    TCardObject* Card() const { return m_card; }
    const TRect& LabelRect() const { return m_labelRect; }
    const TCoordSystem& CoordSystem() const { return m_coordSystem; }

    // Shows the face, laid out anew and painted at once; none is ignored (the face shown stays).
    virtual void SetCard(TCardObject* card);
    // Fits the face into the panel; a face without size or a panel no larger than its
    // margins keeps the previous layout. Paints nothing.
    void Layout();
    // Paints the whole panel at once.
    void PaintCard();

protected:
    // The panel's resizes lay the face out again.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shows no face any more: the panel is cleared.
    void ForgetCard();

private:
    // Inside the panel's paint event.
    void Paint();

    QPointer<TPaintablePanel> m_panel;
    TCardObject* m_card = nullptr;
    TRect m_labelRect;
    TLabelGeometry m_geometry;
    TCoordSystem m_coordSystem;
    TDrawingContext& m_context;
};

// The viewer as the main window keeps it, listening to the editing unit.
class TInterfacedCardEditor : public TCardViewer, private I_EditingUnitListener {
    Q_OBJECT
public:
    TInterfacedCardEditor(QWidget* form, TDrawingContext& context);
    // Leaves its unit.
    ~TInterfacedCardEditor() override;

    // Only a face other than the one shown is laid out and painted.
    void SetCard(TCardObject* card) override;
    // Nothing for the unit already set; otherwise leaves the old one and joins the new one.
    void SetEditingUnit(TEditingUnit* unit);
    TEditingUnit* EditingUnit() const { return m_unit; }

private:
    void UnitDestroyed() override { m_unit = nullptr; }
    // Shows the face again when it belongs to the sheet; a face of another sheet is no longer
    // shown, since that sheet may be closed.
    void SheetChanged(TSheetObject* sheet) override;
    void CardChanged(TCardObject* card) override { SetCard(card); }
    void ContextChanged() override { PaintCard(); }

    TEditingUnit* m_unit = nullptr;
};
