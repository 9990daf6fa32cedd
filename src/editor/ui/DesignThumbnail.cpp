/*
 * Renders the first front card of a sheet through a viewer in an unshown host widget; the path
 * variant opens the sheet first and keeps it alive until the bitmap is made.
 */
#include "editor/ui/DesignThumbnail.h"

#include "document/CardObject.h"
#include "document/SheetObject.h"
#include "editor/ui/CardDataViewer.h"
#include "platform/Exceptions.h"

#include <QWidget>

std::unique_ptr<TBitmap> RenderSheetThumbnail(TSheetObject& sheet, int width, int height, bool smooth)
{
    if (sheet.FrontCards().Count() == 0)
        return nullptr;
    TCardObject* face = sheet.FrontCards().GetItem(0);
    // The panel is never shown; the viewer only lays the face out in it and renders.
    QWidget host;
    host.resize(width, height);
    auto* viewer = new TCardDataViewer(&host);
    viewer->Smooth = smooth;
    viewer->SetCard(face, face->GetGeometry());
    // Under an unshown host isVisible() would be false for every face, so the panel's own hidden
    // flag is tested.
    std::unique_ptr<TBitmap> bitmap = viewer->FramePanel()->isHidden() ? nullptr : viewer->RenderBitmap();
    viewer->SetCard(nullptr, {});
    return bitmap && !bitmap->GetEmpty() ? std::move(bitmap) : nullptr;
}

std::unique_ptr<TBitmap> RenderDesignThumbnail(const AnsiString& path, int width, int height, bool smooth)
{
    try {
        std::unique_ptr<TSheetObject> sheet = SheetManager().OpenSheetForPreview(path);
        return sheet ? RenderSheetThumbnail(*sheet, width, height, smooth) : nullptr;
    } catch (const std::exception&) {
        // A std::exception from rendering ends here too, not just one from opening.
        return nullptr;
    }
}
