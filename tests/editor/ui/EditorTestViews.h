#pragma once
// Drawing editors for the widget tests, each a window of its own shown offscreen:
// - TPageTestEditor: a fixed page whose zoom and view centre the view keeps, as a document
//   would, counting the changes it reports;
// - TFaceTestEditor: one face of a real design laid out and painted as the face editor
//   does: a 1 m square virtual area with the face's top-left corner at its middle.

#include "document/DrawingContext.h"
#include "document/SheetObject.h"
#include "editor/ui/DrawingEditor.h"
#include "editor/ui/GrabScroller.h"

#include <QWidget>
#include <memory>

// The top-level window a test shows; the editor's outer panel fills it.
class TEditorWindow : public QWidget {
public:
    explicit TEditorWindow(const QSize& size);
    // Shows the window, waits until it is exposed and lets the layout settle.
    bool ShowExposed();
    // The window as it is painted now.
    QImage Shot();
    // Keeps the shot in the build folder's test pictures for a person to look at.
    void SaveShot(const QString& name);

    QWidget* OuterPanel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class TPageTestEditor : public TDrawingEditor {
public:
    TPageTestEditor(TEditorWindow* window, const TPoint& page, const TPoint& virtualExtent);

    TPoint Page;
    TPoint Origin;
    TPoint Center;
    int32_t Zoom = 100;
    int ChangedCount = 0;
    int StoredCenters = 0;

    void Changed() override { ++ChangedCount; }
    TPoint GetPageSize() const override { return Page; }
    TPoint GetPageOrigin() const override { return Origin; }
    TPoint GetStoredViewCenter() const override { return Center; }
    void StoreViewCenter(const TPoint& centre) override;
    int32_t GetStoredZoom(int32_t) const override { return Zoom; }
    void StoreZoom(int32_t zoom) override { Zoom = zoom; }

    TPlaneLayoutInput LayoutInputFor(int32_t zoom) const { return LayoutInput(zoom); }

    // While set, paints are handed to it, as the views do during a grab scroll.
    TGrabScroller* Scroller = nullptr;
    int Paints = 0;

protected:
    void Paint(TCanvas& canvas, const TRect& updateRect) override;
};

class TFaceTestEditor : public TDrawingEditor {
public:
    static constexpr int32_t Extent = 100000;

    TFaceTestEditor(TEditorWindow* window, TCardObject* card);

    TCardObject* Card;
    TDrawingContext Context;

    void FrameResize() override;
    void Changed() override {}
    TPoint GetPageSize() const override;
    TPoint GetPageOrigin() const override;
    TPoint GetStoredViewCenter() const override { return Card->ViewCenter; }
    void StoreViewCenter(const TPoint& centre) override { Card->ViewCenter = centre; }
    int32_t GetStoredZoom(int32_t) const override { return Card->Zoom; }
    void StoreZoom(int32_t zoom) override { Card->Zoom = zoom; }

    void SetZoom(int32_t zoom);
    // The face's top-left corner and size on the plane, pixels.
    TRect LabelRect() const;

protected:
    void Paint(TCanvas& canvas, const TRect& updateRect) override;

private:
    void UpdateCoordSystem();
};

// A design on a 2 x 6 grid paper of 86.4 x 42.3 mm labels (or one A4 label), its first face
// holding a few framed objects.
std::unique_ptr<TSheetObject> MakeTestDesign(bool onePage = false);
