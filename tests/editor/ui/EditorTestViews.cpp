/*
 * Builds real editor widgets in a plain window, so that tests can lay them out, paint them and
 * read back the pixels. An editor's constructor hands its outer panel to the window, which from
 * then on resizes the panel with itself. One editor keeps page, zoom and centre in its own fields.
 * The other reads and writes them in a card of a design, and derives its coordinate system from
 * the widget's size on each frame resize. The window has to exist before the editor and be shown
 * before a shot has settled contents.
 */
#include "EditorTestViews.h"

#include "document/DrawRectShape.h"
#include "document/SheetTestSupport.h"
#include "editor/ui/DrawScrollBox.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"
#include "support/PixelSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

// --- window

TEditorWindow::TEditorWindow(const QSize& size)
{
    // Fusion gives the same scroll-bar metrics everywhere.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    resize(size);
}

// OuterPanel is null until an editor is built on the window. The editors set the panel's first
// geometry themselves, as no resize event need follow their construction.
void TEditorWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (OuterPanel)
        OuterPanel->setGeometry(rect());
}

bool TEditorWindow::ShowExposed()
{
    show();
    const bool exposed = QTest::qWaitForWindowExposed(this);
    QCoreApplication::processEvents();
    return exposed;
}

QImage TEditorWindow::Shot()
{
    return grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void TEditorWindow::SaveShot(const QString& name)
{
    SaveTestPicture(Shot(), name);
}

// --- a fixed page

TPageTestEditor::TPageTestEditor(TEditorWindow* window, const TPoint& page, const TPoint& virtualExtent)
    : TDrawingEditor(window, virtualExtent), Page(page), Center{virtualExtent.X / 2, virtualExtent.Y / 2}
{
    window->OuterPanel = OuterPanel();
    OuterPanel()->setGeometry(window->rect());
}

void TPageTestEditor::StoreViewCenter(const TPoint& centre)
{
    Center = centre;
    ++StoredCenters;
}

// A paint the scroller takes over is neither drawn nor counted, so Paints holds only the paints
// that reached the base class.
void TPageTestEditor::Paint(TCanvas& canvas, const TRect& updateRect)
{
    if (Scroller && Scroller->DeferPaint(this, updateRect.ToQRect()))
        return;
    ++Paints;
    TDrawingEditor::Paint(canvas, updateRect);
}

// --- one face

TFaceTestEditor::TFaceTestEditor(TEditorWindow* window, TCardObject* card)
    : TDrawingEditor(window, {Extent, Extent}), Card(card)
{
    Context.AddExtension(std::make_unique<TObjFrameContext>(true));
    window->OuterPanel = OuterPanel();
    OuterPanel()->setGeometry(window->rect());
}

TPoint TFaceTestEditor::GetPageSize() const
{
    const TLabelGeometry g = Card->GetGeometry();
    return {g.Width, g.Height};
}

TPoint TFaceTestEditor::GetPageOrigin() const
{
    const TLabelGeometry g = Card->GetGeometry();
    return {g.BleedX, g.BleedY};
}

// The widget's width stands for Extent units, so at 1000 pixels a face 8640 wide gets 1000 * 8640
// / 100000 = 86.4, rounded to 86 pixels. The product is formed in long double, where it cannot
// overflow an int.
void TFaceTestEditor::UpdateCoordSystem()
{
    const TLabelGeometry g = Card->GetGeometry();
    TCoordSystem& system = CoordSystem();
    system.UnitsX = g.Width;
    system.UnitsY = g.Height;
    system.PixelsX = ClampToInt32(Round(static_cast<long double>(width()) * g.Width / Extent));
    system.PixelsY = ClampToInt32(Round(static_cast<long double>(height()) * g.Height / Extent));
    system.OriginX = width() / 2;
    system.OriginY = height() / 2;
    // A zoom of 0 marks a card not yet viewed. It starts at 100 with the view on the face's
    // middle, for a width of 8640 at 50000 + 4320 = 54320.
    if (Card->Zoom == 0) {
        Card->Zoom = 100;
        Card->ViewCenter = {Extent / 2 + g.Width / 2, Extent / 2 + g.Height / 2};
    }
}

// The first update gives the base layout current units and a zoom other than 0. The second takes
// the pixels and origin from the widget's size as the layout left it.
void TFaceTestEditor::FrameResize()
{
    UpdateCoordSystem();
    TDrawingEditor::FrameResize();
    UpdateCoordSystem();
}

void TFaceTestEditor::SetZoom(int32_t zoom)
{
    Card->Zoom = zoom;
    FrameResize();
}

TRect TFaceTestEditor::LabelRect() const
{
    const TCoordSystem& s = CoordSystem();
    return {s.OriginX, s.OriginY, s.OriginX + s.PixelsX, s.OriginY + s.PixelsY};
}

void TFaceTestEditor::Paint(TCanvas& canvas, const TRect& updateRect)
{
    TDrawingEditor::Paint(canvas, updateRect);
    const TRect label = LabelRect();
    Card->PaintBackground(CoordSystem(), canvas, label, {}, false, &updateRect, Colors().Plane);
    Card->PaintObjects(CoordSystem(), canvas, label, {}, false, &updateRect, Context);
    Card->DrawOutline(CoordSystem(), canvas, label, {}, false, &updateRect);
}

// --- the design

std::unique_ptr<TSheetObject> MakeTestDesign(bool onePage)
{
    auto paper = onePage ? MakeGridPaper(1, 1) : MakeGridPaper(2, 6);
    if (onePage) {
        paper->Margin = TCoordPoint(0, 0);
        paper->LabelSize = TCoordPoint(21000, 29700);
    }
    // The paper is moved into the sheet by NewType, so its margin and label size have to be set
    // before that.
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), TSheetLayout{});
    TCardObject* face = sheet->FrontCards().GetItem(0);
    // The two frames lie side by side with 500 units between them, and both fit on the small
    // label.
    for (const TRect& r : {TRect{500, 500, 4000, 2000}, TRect{4500, 1000, 8000, 3800}}) {
        auto shape = std::make_unique<TDrawRectShape>();
        shape->Frame() = TCoordRect(r.Left, r.Top, r.Right, r.Bottom);
        face->AddObject(std::move(shape));
    }
    return sheet;
}
