/*
 * Edits a metafile as bytes: each parsed record is copied, its pen, brush or selection fields are
 * patched in place, and the copies are joined behind a corrected header. RewriteMetafile picks the
 * rewriter by kind and parses the joined bytes again, so the result passes the same checks as a
 * loaded file. Both rewriters can also inject create and select records ahead of the drawing, and
 * must find object numbers for them: EMF takes new handles above the existing ones, WMF takes the
 * lowest slots and renumbers the rest.
 */
#include "platform/metafile/MetafileRewrite.h"

#include <algorithm>

namespace {

// Little-endian and without a bounds check: the caller must know that four bytes are there.
uint32_t Get32(const TByteBuffer& b, size_t o)
{
    return uint32_t(b[o]) | (uint32_t(b[o + 1]) << 8) | (uint32_t(b[o + 2]) << 16) | (uint32_t(b[o + 3]) << 24);
}
uint16_t Get16(const TByteBuffer& b, size_t o)
{
    return uint16_t(b[o] | (b[o + 1] << 8));
}

// The size field counts bytes and includes its own 8-byte head, so a pen's five parameters give 8
// + 5 * 4 = 28.
void Record32(TByteBuffer& out, uint32_t type, std::initializer_list<uint32_t> params)
{
    PutU32(out, type);
    PutU32(out, uint32_t(8 + params.size() * 4));
    for (uint32_t v : params)
        PutU32(out, v);
}

TByteBuffer RewriteEmf(const TWinMetafile& mf, const TMetafileRecolor& recolor)
{
    const std::span<const uint8_t> body = mf.Body();
    const auto& records = mf.Records();
    TByteBuffer out;
    // The header's count includes index 0, so it is also the first unused handle: with a count of
    // 3 the pen gets 3, the brush 4, and the header ends up with 5.
    uint32_t handles = mf.EmfHeader().Handles;
    uint32_t count = 0;
    TByteBuffer injected;
    std::optional<uint32_t> penHandle, brushHandle;
    // At the handle limit nothing is injected and penHandle stays empty, so later selections of
    // stock pens are left as they are.
    if (recolor.InitialPen && handles + 1 <= MaxMetafileHandles) {
        penHandle = handles;
        TMetafileLogPen pen = *recolor.InitialPen;
        if (recolor.Pen)
            recolor.Pen(pen);
        Record32(injected, emf::EMR_CREATEPEN, {handles, pen.Style, uint32_t(pen.Width), 0, pen.Color});
        Record32(injected, emf::EMR_SELECTOBJECT, {handles});
        ++handles;
        count += 2;
    }
    if (recolor.InitialBrush && handles + 1 <= MaxMetafileHandles) {
        brushHandle = handles;
        TMetafileLogBrush brush = *recolor.InitialBrush;
        if (recolor.Brush)
            recolor.Brush(brush);
        Record32(injected, emf::EMR_CREATEBRUSHINDIRECT, {handles, brush.Style, brush.Color, brush.Hatch});
        Record32(injected, emf::EMR_SELECTOBJECT, {handles});
        ++handles;
        count += 2;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const TMetafileRecord& rec = records[i];
        TByteBuffer r(body.begin() + rec.Offset, body.begin() + rec.Offset + rec.Size);
        switch (rec.Type) {
        case emf::EMR_CREATEPEN:
            // The colour ends at byte 28; a shorter record is copied unchanged.
            if (recolor.Pen && r.size() >= 28) {
                TMetafileLogPen pen{Get32(r, 12), int32_t(Get32(r, 16)), Get32(r, 24)};
                recolor.Pen(pen);
                SetU32(r, 12, pen.Style);
                SetU32(r, 16, uint32_t(pen.Width));
                SetU32(r, 24, pen.Color);
            }
            break;
        case emf::EMR_CREATEBRUSHINDIRECT:
            if (recolor.Brush && r.size() >= 24) {
                TMetafileLogBrush brush{Get32(r, 12), Get32(r, 16), Get32(r, 20)};
                recolor.Brush(brush);
                SetU32(r, 12, brush.Style);
                SetU32(r, 16, brush.Color);
                SetU32(r, 20, brush.Hatch);
            }
            break;
        case emf::EMR_SELECTOBJECT: {
            if (r.size() < 12 || !(Get32(r, 8) & emf::StockObjectFlag))
                break;
            uint32_t stock = Get32(r, 8) & ~emf::StockObjectFlag;
            if (recolor.StockObject)
                stock = recolor.StockObject(stock);
            SetU32(r, 8, emf::StockObjectFlag | stock);
            // The null pen (8) and the null brush (5) match neither test, so what was drawn
            // without outline or filling stays that way.
            const bool stockPen = stock == StockWhitePen || stock == StockBlackPen || stock == 19;
            const bool stockBrush = stock <= 4 || stock == 18;
            // The handle replaces the whole field: without the high bit the selection names an
            // entry of the handle table, here the injected object.
            if (recolor.StockAsInitial && stockPen && penHandle)
                SetU32(r, 8, *penHandle);
            else if (recolor.StockAsInitial && stockBrush && brushHandle)
                SetU32(r, 8, *brushHandle);
            break;
        }
        default: break;
        }
        out.insert(out.end(), r.begin(), r.end());
        ++count;
        // The header must stay the first record, so the injected ones follow it directly and still
        // precede all drawing.
        if (i == 0)
            out.insert(out.end(), injected.begin(), injected.end());
    }
    // Header: total size, record count and handle count.
    SetU32(out, 48, uint32_t(out.size()));
    // These totals are known only now. Bytes behind the end record are not in the record list, so
    // they are neither copied nor counted.
    SetU32(out, 52, count);
    SetU16(out, 56, uint16_t(handles));
    return out;
}

// Works on created objects and the injected defaults only; StockObject and StockAsInitial are not
// consulted for a WMF.
TByteBuffer RewriteWmf(const TWinMetafile& mf, const TMetafileRecolor& recolor)
{
    // SavedBytes makes up a placeable header for a metafile built from bits, so there is one to
    // copy in either case, and FromBytes needs it to recognise the result.
    const TByteBuffer saved = mf.SavedBytes();
    const size_t head = size_t(wmf::PlaceableHeaderSize);
    const std::span<const uint8_t> body = mf.Body();
    TByteBuffer out(saved.begin(), saved.begin() + head);
    out.insert(out.end(), body.begin(), body.begin() + wmf::HeaderSize);

    // Injected objects take the lowest slots for good; every later slot moves up by their
    // number, since the table hands out the lowest free slot.
    uint16_t shift = 0;
    TByteBuffer injected;
    // WMF sizes count 16-bit words, with three for the size and function: a pen with five words
    // gives 8, or 16 bytes.
    auto record = [&](uint16_t function, std::initializer_list<uint16_t> words) {
        PutU32(injected, uint32_t(3 + words.size()));
        PutU16(injected, function);
        for (uint16_t w : words)
            PutU16(injected, w);
    };
    if (recolor.InitialPen) {
        TMetafileLogPen pen = *recolor.InitialPen;
        if (recolor.Pen)
            recolor.Pen(pen);
        record(wmf::META_CREATEPENINDIRECT, {uint16_t(pen.Style), uint16_t(pen.Width), 0, uint16_t(pen.Color & 0xFFFF),
                                             uint16_t(pen.Color >> 16)});
        // Before it is raised, shift is also the slot of the object just created: 0 for the pen,
        // then 1 for the brush, or 0 for a brush alone.
        record(wmf::META_SELECTOBJECT, {shift});
        ++shift;
    }
    if (recolor.InitialBrush) {
        TMetafileLogBrush brush = *recolor.InitialBrush;
        if (recolor.Brush)
            recolor.Brush(brush);
        record(wmf::META_CREATEBRUSHINDIRECT, {uint16_t(brush.Style), uint16_t(brush.Color & 0xFFFF),
                                               uint16_t(brush.Color >> 16), uint16_t(brush.Hatch)});
        record(wmf::META_SELECTOBJECT, {shift});
        ++shift;
    }
    // The header holds the object count in 16 bits. If the sum does not fit, the injection is
    // given up and a zero shift keeps the old slot numbers; created objects are still recoloured.
    const uint16_t objects = mf.WmfHeader().Objects;
    if (uint32_t(objects) + shift > 65535)
        shift = 0, injected.clear();
    out.insert(out.end(), injected.begin(), injected.end());

    uint32_t maxRecord = 0;
    for (size_t i = 0; i < injected.size();) {
        const uint32_t words = Get32(injected, i);
        maxRecord = std::max(maxRecord, words);
        i += size_t(words) * 2;
    }
    for (const TMetafileRecord& rec : mf.Records()) {
        TByteBuffer r(body.begin() + rec.Offset, body.begin() + rec.Offset + rec.Size);
        // With pen and brush injected, slot 3 becomes 5. A record too short to hold the word is
        // left alone.
        auto shiftWord = [&](size_t o) {
            if (shift && r.size() >= o + 2)
                SetU16(r, o, uint16_t(Get16(r, o) + shift));
        };
        switch (rec.Type) {
        case wmf::META_CREATEPENINDIRECT:
            if (recolor.Pen && r.size() >= 16) {
                // The cast to int16_t keeps the sign when the width is widened to 32 bits.
                TMetafileLogPen pen{Get16(r, 6), int16_t(Get16(r, 8)), Get32(r, 12)};
                recolor.Pen(pen);
                SetU16(r, 6, uint16_t(pen.Style));
                SetU16(r, 8, uint16_t(pen.Width));
                SetU32(r, 12, pen.Color);
            }
            break;
        case wmf::META_CREATEBRUSHINDIRECT:
            if (recolor.Brush && r.size() >= 14) {
                TMetafileLogBrush brush{Get16(r, 6), Get32(r, 8), Get16(r, 12)};
                recolor.Brush(brush);
                SetU16(r, 6, uint16_t(brush.Style));
                SetU32(r, 8, brush.Color);
                SetU16(r, 12, uint16_t(brush.Hatch));
            }
            break;
        case wmf::META_SELECTOBJECT:
        case wmf::META_DELETEOBJECT:
        case wmf::META_SELECTPALETTE:
        case wmf::META_SELECTCLIPREGION:
        case wmf::META_PAINTREGION:
        case wmf::META_INVERTREGION: shiftWord(6); break;
        // These name two objects, a region and a brush, and both have moved.
        case wmf::META_FILLREGION:
        case wmf::META_FRAMEREGION:
            shiftWord(6);
            shiftWord(8);
            break;
        default: break;
        }
        maxRecord = std::max<uint32_t>(maxRecord, uint32_t(r.size() / 2));
        out.insert(out.end(), r.begin(), r.end());
    }
    // The header counts words from its own start, so the placeable header in front is taken off
    // first.
    SetU32(out, head + 6, uint32_t((out.size() - head) / 2));
    SetU16(out, head + 10, uint16_t(objects + shift));
    SetU32(out, head + 12, maxRecord);
    return out;
}

} // namespace

TWinMetafile RewriteMetafile(const TWinMetafile& source, const TMetafileRecolor& recolor)
{
    if (source.Empty())
        return source;
    const TByteBuffer bytes = source.Enhanced() ? RewriteEmf(source, recolor) : RewriteWmf(source, recolor);
    return TWinMetafile::FromBytes(bytes);
}

// Styles 2 to 7 map to hatches 0 to 5, and whatever lies outside 1 to 7 gives a solid brush. The
// brush callback holds its own copy of target, because it outlives this call.
TMetafileRecolor SilhouetteRecolor(uint32_t colorRef, int brushStyle)
{
    TMetafileLogBrush target;
    target.Color = colorRef & 0xFFFFFF;
    if (brushStyle == 1) {
        target.Style = 1;
    } else if (brushStyle >= 2 && brushStyle <= 7) {
        target.Style = 2;
        target.Hatch = uint32_t(brushStyle - 2);
    }
    TMetafileRecolor r;
    r.Pen = [](TMetafileLogPen& pen) {
        pen.Style = 5;
        pen.Width = 0;
    };
    r.Brush = [target](TMetafileLogBrush& brush) { brush = target; };
    r.InitialPen = TMetafileLogPen{5, 0, 0};
    r.InitialBrush = target;
    r.StockAsInitial = true;
    return r;
}
