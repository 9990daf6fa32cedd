/*
 * Shows one card scaled into a panel and, in the derived form, keeps it in step with an editing
 * unit. SetCard stores the card and its size, Layout turns size and panel into a coordinate system
 * and label rectangle, and the panel's paint callback draws with these. The listener calls of the
 * unit end in SetCard, ForgetCard or PaintCard.
 */
#include "editor/ui/CardViewer.h"

#include "document/CardObject.h"
#include "document/SheetObject.h"
#include "platform/Canvas.h"

#include <QEvent>
#include <QPainter>
#include <QtDebug>
#include <exception>

namespace {

// A card counts as the sheet's on either side, front or back; a null sheet owns none.
bool BelongsTo(const TCardObject* card, const TSheetObject* sheet)
{
    return sheet && (sheet->FrontCards().IndexOf(card) >= 0 || sheet->BackCards().IndexOf(card) >= 0);
}

} // namespace

TCardViewer::TCardViewer(QWidget* form, TDrawingContext& context) : m_context(context)
{
    m_panel = new TPaintablePanel(form);
    m_panel->hide();
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, ColorToQColor(PanelColor));
    m_panel->setPalette(palette);
    m_panel->setAutoFillBackground(true);
    m_panel->OnPaint = [this](TPaintablePanel*) {
        if (m_card)
            Paint();
    };
    m_panel->installEventFilter(this);
}

TCardViewer::~TCardViewer()
{
    // The form may have deleted its child panel already; the QPointer is null then and the delete
    // does nothing.
    delete m_panel;
}

void TCardViewer::SetCard(TCardObject* card)
{
    if (!card)
        return;
    m_card = card;
    m_geometry = card->GetGeometry();
    // The copy's origin is zeroed so that the card's place on its sheet plays no part in the
    // viewer.
    m_geometry.X = 0;
    m_geometry.Y = 0;
    Layout();
    PaintCard();
}

void TCardViewer::ForgetCard()
{
    m_card = nullptr;
    PaintCard();
}

void TCardViewer::Layout()
{
    if (!m_card || !m_panel)
        return;
    // Filled as a local first, so a failed fit leaves rectangle and coordinate system untouched
    // and still matching each other.
    TCardViewerLayout layout;
    if (!FitCardIntoPanel(m_panel->width(), m_panel->height(), m_geometry.Width, m_geometry.Height, layout))
        return;
    m_labelRect = layout.LabelRect;
    m_coordSystem = layout.System;
}

void TCardViewer::PaintCard()
{
    if (m_panel)
        m_panel->repaint();
}

bool TCardViewer::eventFilter(QObject* watched, QEvent* event)
{
    // The panel's own destructor sends events while it is a plain QWidget: the pointer to it is
    // compared only for a resize, which it never sends then.
    if (event->type() == QEvent::Resize && watched == m_panel)
        Layout();
    return QObject::eventFilter(watched, event);
}

void TCardViewer::Paint()
{
    QPainter painter(m_panel);
    TCanvas canvas(&painter);
    try {
        // The panel cleared and framed in black.
        canvas.Pen = {clBlack, 1, psSolid, pmCopy};
        canvas.Brush = {PanelColor, bsSolid};
        canvas.Rectangle(0, 0, m_panel->width(), m_panel->height());
        // The order is the stacking: background, then objects, then the outline over both.
        m_card->PaintBackground(m_coordSystem, canvas, m_labelRect, {}, true, &m_labelRect, PanelColor);
        m_card->PaintObjects(m_coordSystem, canvas, m_labelRect, {}, true, nullptr, m_context);
        m_card->DrawOutline(m_coordSystem, canvas, m_labelRect, {}, true, &m_labelRect);
    } catch (const std::exception& e) {
        // Nothing may leave a paint event; what was drawn stays.
        qWarning("face viewer painting failed: %s", e.what());
    }
}

// --- the main window's form

TInterfacedCardEditor::TInterfacedCardEditor(QWidget* form, TDrawingContext& context) : TCardViewer(form, context) {}

TInterfacedCardEditor::~TInterfacedCardEditor()
{
    // Without this the unit would go on calling a destroyed listener. After UnitDestroyed the
    // pointer is null already and nothing is called.
    SetEditingUnit(nullptr);
}

void TInterfacedCardEditor::SetCard(TCardObject* card)
{
    if (card != Card())
        TCardViewer::SetCard(card);
}

void TInterfacedCardEditor::SetEditingUnit(TEditingUnit* unit)
{
    if (unit == m_unit)
        return;
    if (m_unit)
        m_unit->RemoveListener(this);
    m_unit = unit;
    if (m_unit)
        m_unit->AddListener(this);
}

void TInterfacedCardEditor::SheetChanged(TSheetObject* sheet)
{
    // The base version is called because the override skips the card already shown, whose contents
    // or size may have changed. With no card shown, the null passed on is ignored.
    if (!Card() || BelongsTo(Card(), sheet))
        TCardViewer::SetCard(Card());
    else
        ForgetCard();
}
