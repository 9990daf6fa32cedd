#pragma once
// Papers the paper tests build on.

#include "paper/PaperManager.h"
#include "paper/PaperType.h"

#include <memory>

inline std::unique_ptr<TFixedPaperType> MakeGrid(int32_t columns, int32_t rows, TCoordPoint labelSize,
                                                  TCoordPoint gap, TCoordPoint margin,
                                                  TCoordPoint size = TCoordPoint(21000, 29700))
{
    auto grid = std::make_unique<TFixedPaperType>();
    grid->Columns = columns;
    grid->Rows = rows;
    grid->LabelSize = labelSize;
    grid->Gap = gap;
    grid->Margin = margin;
    grid->Size = size;
    return grid;
}

inline std::unique_ptr<TLabelType> MakeLabel(int32_t x, int32_t y, int32_t w, int32_t h)
{
    auto label = std::make_unique<TLabelType>();
    label->Position = TCoordPoint(x, y);
    label->Size = TCoordPoint(w, h);
    return label;
}

inline std::string GeometryText(const TLabelGeometry& g)
{
    return std::to_string(g.X) + "," + std::to_string(g.Y) + " " + std::to_string(g.Width) + "x" +
           std::to_string(g.Height) + " b" + std::to_string(g.BleedX) + "/" + std::to_string(g.BleedY) +
           " i" + std::to_string(g.InsetLeft) + "," + std::to_string(g.InsetTop) + "," +
           std::to_string(g.InsetRight) + "," + std::to_string(g.InsetBottom);
}
