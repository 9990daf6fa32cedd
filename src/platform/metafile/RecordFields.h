#pragma once
// Geometric fields that EMF and WMF records share, read through a bounded record view:
// point arrays of 16 or 32 bits and boxes given by two corners (left, top, right, bottom).

#include "platform/metafile/MetafileFormat.h"

#include <QPointF>
#include <QRectF>
#include <vector>

// count points of pointSize bytes each, read by point(offset); none when they do not fit.
template <typename ReadPoint>
std::vector<QPointF> ReadPoints(const TRecordView& r, size_t offset, uint32_t count, size_t pointSize, ReadPoint point)
{
    std::vector<QPointF> pts;
    if (!r.Has(offset, size_t(count) * pointSize))
        return pts;
    pts.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        pts.push_back(point(offset + i * pointSize));
    return pts;
}

// count points of two 32-bit coordinates.
inline std::vector<QPointF> Points32(const TRecordView& r, size_t offset, uint32_t count)
{
    return ReadPoints(r, offset, count, 8, [&](size_t at) { return QPointF(r.I32(at), r.I32(at + 4)); });
}

// count points of two 16-bit coordinates.
inline std::vector<QPointF> Points16(const TRecordView& r, size_t offset, uint32_t count)
{
    return ReadPoints(r, offset, count, 4, [&](size_t at) { return QPointF(r.I16(at), r.I16(at + 2)); });
}

// A box between two corners, kept as given (not normalized): figures and clips normalize it.
inline QRectF Corners(double left, double top, double right, double bottom)
{
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}
