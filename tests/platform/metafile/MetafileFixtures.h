#pragma once
// Hand-built metafiles for the tests: records are written field by field, as a file from
// elsewhere would hold them.

#include "platform/metafile/MetafileFormat.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// WMF records: each call appends one record of 16-bit parameters (in file order).
struct TWmfBuilder {
    TByteBuffer Records;
    uint16_t Objects = 8;

    TWmfBuilder& Rec(uint16_t function, std::initializer_list<int> words)
    {
        PutU32(Records, uint32_t(3 + words.size()));
        PutU16(Records, function);
        for (int w : words)
            PutU16(Records, uint16_t(w));
        return *this;
    }
    TWmfBuilder& Raw(uint16_t function, const TByteBuffer& params)
    {
        PutU32(Records, uint32_t(3 + params.size() / 2));
        PutU16(Records, function);
        Records.insert(Records.end(), params.begin(), params.end());
        return *this;
    }
    // META_CREATEBRUSHINDIRECT with a COLORREF 0x00BBGGRR.
    TWmfBuilder& Brush(int style, uint32_t color, int hatch = 0)
    {
        return Rec(wmf::META_CREATEBRUSHINDIRECT, {style, int(color & 0xFFFF), int(color >> 16), hatch});
    }
    TWmfBuilder& Pen(int style, int width, uint32_t color)
    {
        return Rec(wmf::META_CREATEPENINDIRECT, {style, width, 0, int(color & 0xFFFF), int(color >> 16)});
    }
    TWmfBuilder& Select(int index) { return Rec(wmf::META_SELECTOBJECT, {index}); }
    // META_RECTANGLE takes bottom, right, top, left.
    TWmfBuilder& Rectangle(int l, int t, int r, int b) { return Rec(wmf::META_RECTANGLE, {b, r, t, l}); }
    TWmfBuilder& Window(int x, int y, int w, int h)
    {
        Rec(wmf::META_SETWINDOWORG, {y, x});
        return Rec(wmf::META_SETWINDOWEXT, {h, w});
    }

    // The records from the 18-byte header on, closed by the end record.
    TByteBuffer Bits() const
    {
        TByteBuffer body;
        TByteBuffer recs = Records;
        PutU32(recs, 3);
        PutU16(recs, 0);
        PutU16(body, 1);
        PutU16(body, 9);
        PutU16(body, 0x300);
        PutU32(body, uint32_t((18 + recs.size()) / 2));
        PutU16(body, Objects);
        PutU32(body, 16);
        PutU16(body, 0);
        body.insert(body.end(), recs.begin(), recs.end());
        return body;
    }
    TByteBuffer Placeable(int l, int t, int r, int b, int inch) const
    {
        TByteBuffer out;
        PutU32(out, wmf::PlaceableKey);
        PutU16(out, 0);
        for (int v : {l, t, r, b, inch})
            PutU16(out, uint16_t(v));
        PutU32(out, 0);
        uint16_t sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= uint16_t(out[i * 2] | (out[i * 2 + 1] << 8));
        PutU16(out, sum);
        const TByteBuffer bits = Bits();
        out.insert(out.end(), bits.begin(), bits.end());
        return out;
    }
};

// EMF records of 32-bit parameters; File() adds the header and the end record.
struct TEmfBuilder {
    TByteBuffer Records;
    uint32_t Count = 0;
    uint16_t Handles = 8;

    TEmfBuilder& Rec(uint32_t type, std::initializer_list<int64_t> params)
    {
        PutU32(Records, type);
        PutU32(Records, uint32_t(8 + params.size() * 4));
        for (int64_t v : params)
            PutU32(Records, uint32_t(v));
        ++Count;
        return *this;
    }
    TEmfBuilder& Raw(uint32_t type, const TByteBuffer& params)
    {
        PutU32(Records, type);
        PutU32(Records, uint32_t(8 + params.size()));
        Records.insert(Records.end(), params.begin(), params.end());
        ++Count;
        return *this;
    }
    TEmfBuilder& Brush(uint32_t index, uint32_t style, uint32_t color, uint32_t hatch = 0)
    {
        return Rec(emf::EMR_CREATEBRUSHINDIRECT, {index, style, color, hatch});
    }
    TEmfBuilder& Pen(uint32_t index, uint32_t style, int width, uint32_t color)
    {
        return Rec(emf::EMR_CREATEPEN, {index, style, width, 0, color});
    }
    TEmfBuilder& Select(uint32_t index) { return Rec(emf::EMR_SELECTOBJECT, {index}); }
    TEmfBuilder& Rectangle(int l, int t, int r, int b) { return Rec(emf::EMR_RECTANGLE, {l, t, r, b}); }

    // EXTCREATEFONTINDIRECTW: a font of the given em height (negative LOGFONT height) and set.
    TEmfBuilder& Font(uint32_t index, int em, uint8_t charset, const std::u16string& face)
    {
        TByteBuffer p;
        PutU32(p, index);
        for (int v : {-em, 0, 0, 0, 400})
            PutI32(p, v);
        for (int v : {0, 0, 0, int(charset), 0, 0, 0, 0})
            p.push_back(uint8_t(v));
        for (size_t i = 0; i < 32; ++i)
            PutU16(p, i < face.size() ? face[i] : 0);
        return Raw(emf::EMR_EXTCREATEFONTINDIRECTW, p);
    }
    // EXTTEXTOUTA or EXTTEXTOUTW at a reference point: bytes, or UTF-16 code units two bytes each.
    TEmfBuilder& TextOut(uint32_t type, int x, int y, const TByteBuffer& text, uint32_t count)
    {
        TByteBuffer p;
        for (int v : {0, 0, -1, -1, 1})
            PutI32(p, v); // bounds, GM_COMPATIBLE
        PutF32(p, 1);
        PutF32(p, 1);
        for (int64_t v : {int64_t(x), int64_t(y), int64_t(count), int64_t(76), int64_t(0), int64_t(0), int64_t(0),
                          int64_t(-1), int64_t(-1), int64_t(0)})
            PutU32(p, uint32_t(v)); // reference, count, string offset, options, rectangle, no spacing
        p.insert(p.end(), text.begin(), text.end());
        p.resize((p.size() + 3) / 4 * 4, 0);
        return Raw(type, p);
    }
    TEmfBuilder& TextOutA(int x, int y, const TByteBuffer& bytes)
    {
        return TextOut(emf::EMR_EXTTEXTOUTA, x, y, bytes, uint32_t(bytes.size()));
    }
    TEmfBuilder& TextOutW(int x, int y, const std::u16string& text)
    {
        TByteBuffer units;
        for (char16_t c : text)
            PutU16(units, c);
        return TextOut(emf::EMR_EXTTEXTOUTW, x, y, units, uint32_t(text.size()));
    }

    // Header extras: a UTF-16 description and a 40-byte pixel format descriptor at their
    // offsets (0: none). The extension fields (pixel format at 88, micrometres at 100) are
    // written only where the extras leave room for them.
    std::u16string Description;
    uint32_t DescriptionAt = 0;
    uint32_t PixelFormatAt = 0;

    // A picture of w x h reference pixels on a 96-dpi reference device.
    TByteBuffer File(int w, int h) const
    {
        TByteBuffer header;
        PutU32(header, emf::EMR_HEADER);
        PutU32(header, 0); // size, below
        for (int v : {0, 0, w - 1, h - 1, 0, 0, int(w * 2540 / 96), int(h * 2540 / 96)})
            PutI32(header, v);
        PutU32(header, emf::Signature);
        PutU32(header, 0x10000);
        PutU32(header, 0); // total size, below
        PutU32(header, Count + 2);
        PutU16(header, Handles);
        PutU16(header, 0);
        for (uint32_t v : {uint32_t(Description.size()), Description.empty() ? 0u : DescriptionAt, 0u, 960u, 960u,
                           254u, 254u})
            PutU32(header, v);
        uint32_t firstExtra = UINT32_MAX;
        if (!Description.empty())
            firstExtra = DescriptionAt;
        if (PixelFormatAt != 0)
            firstExtra = std::min(firstExtra, PixelFormatAt);
        if (firstExtra >= 100)
            for (uint32_t v : {PixelFormatAt != 0 ? 40u : 0u, PixelFormatAt, 0u})
                PutU32(header, v);
        if (firstExtra >= 108)
            for (uint32_t v : {254000u, 254000u})
                PutU32(header, v);
        const auto place = [&](uint32_t at, const TByteBuffer& bytes) {
            if (header.size() < at + bytes.size())
                header.resize(at + bytes.size(), 0);
            std::copy(bytes.begin(), bytes.end(), header.begin() + at);
        };
        if (!Description.empty()) {
            TByteBuffer text;
            for (char16_t c : Description)
                PutU16(text, c);
            place(DescriptionAt, text);
        }
        if (PixelFormatAt != 0) {
            TByteBuffer pfd(40, 0);
            SetU16(pfd, 0, 40); // nSize
            SetU16(pfd, 2, 1);  // nVersion
            SetU32(pfd, 4, 0x25); // dwFlags: window, OpenGL, double buffer
            pfd[8] = 0;         // iPixelType RGBA
            pfd[9] = 24;        // cColorBits
            place(PixelFormatAt, pfd);
        }
        header.resize((header.size() + 3) / 4 * 4, 0);
        TByteBuffer out = header;
        SetU32(out, 4, uint32_t(header.size()));
        SetU32(out, 48, uint32_t(header.size() + Records.size() + 20));
        out.insert(out.end(), Records.begin(), Records.end());
        for (uint32_t v : {uint32_t(emf::EMR_EOF), 20u, 0u, 16u, 20u})
            PutU32(out, v);
        return out;
    }
};

inline QRgb Px(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}
