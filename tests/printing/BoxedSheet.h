#pragma once
// A double-sided 12-label design whose front face holds a black 10 mm box 5 mm in and whose
// back face one 20 mm in, and where those boxes land on a rendered page; and a card design.

#include "document/SheetTestSupport.h"
#include "document/shape/DrawRectangle.h"
#include "support/PixelSupport.h"

#include <QImage>
#include <string>

inline std::unique_ptr<TDrawObject> BlackBox(const TCoordRect& frame)
{
    auto box = std::make_unique<TDrawRectangle>();
    box->Frame() = frame;
    box->Fill().BrushStyle = bsSolid;
    box->Fill().Color = clBlack;
    return box;
}

inline std::unique_ptr<TSheetObject> BoxedSheet()
{
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    TSheetLayout layout;
    layout.DoubleSided = true;
    sheet->NewType(Grid12(), layout);
    sheet->FrontCards().GetItem(0)->AddObject(BlackBox(TCoordRect(500, 500, 1500, 1500)));
    sheet->BackCards().GetItem(0)->AddObject(BlackBox(TCoordRect(2000, 2000, 3000, 3000)));
    return sheet;
}

// A 91 x 55 mm card, four to a sheet, whose first face holds a black box 10 mm in.
inline std::unique_ptr<TSheetObject> CardSheet()
{
    auto paper = MakeGridPaper(2, 2);
    paper->LabelSize = TCoordPoint(9100, 5500);
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), TSheetLayout());
    sheet->FrontCards().GetItem(0)->AddObject(BlackBox(TCoordRect(1000, 1000, 2000, 2000)));
    return sheet;
}

// The grid's label i (two columns) at its top-left corner in mm.
inline TFloatPoint LabelCorner(int i)
{
    return {18.6f + 86.4f * static_cast<float>(i % 2), 21.6f + 42.3f * static_cast<float>(i / 2)};
}

inline bool InkAtMM(const QImage& page, float x, float y, int dpi)
{
    const int px = qRound(x * dpi / 25.4f);
    const int py = qRound(y * dpi / 25.4f);
    return px >= 0 && py >= 0 && px < page.width() && py < page.height() && IsInk(page, px, py);
}

// The labels whose front box has ink at its centre, as "0,1,..."; the page may be mirrored,
// upside down, or moved right by dx mm.
inline std::string InkedLabels(const QImage& page, int dpi, bool mirrored = false, bool upsideDown = false, float dx = 0)
{
    std::string inked;
    for (int i = 0; i < 12; ++i) {
        const TFloatPoint corner = LabelCorner(i);
        float x = corner.X + 10 + dx;
        float y = corner.Y + 10;
        if (mirrored != upsideDown)
            x = 210 - x;
        if (upsideDown)
            y = 297 - y;
        if (InkAtMM(page, x, y, dpi))
            inked += std::to_string(i) + ",";
    }
    return inked;
}
