#pragma once
// The recorder keeps graphics elements, clip pushes and pops, and a tag per element, and
// replays them on any canvas at any resolution, offset and clip rectangle. A print job
// records a page once; printing, previews and image export replay the same recording.

#include "foundation/GraphicsContext.h"

#include <memory>
#include <optional>
#include <vector>

class TRecorderElement {
public:
    virtual ~TRecorderElement() = default;
    virtual void Replay(TRecorderContext& context) = 0;
};

class TGraphicsRecord : public TRecorderElement {
public:
    TGraphicsRecord(std::unique_ptr<TGraphicsElement> element, int32_t tag)
        : Element(std::move(element)), Tag(tag) {}
    // Skips an element whose device box misses the context's clip rectangle.
    void Replay(TRecorderContext& context) override;

    std::unique_ptr<TGraphicsElement> Element;
    int32_t Tag = 0;
};

class TPushClipRecord : public TRecorderElement {
public:
    explicit TPushClipRecord(const TFloatRect& area) : Area(area) {}
    void Replay(TRecorderContext& context) override;

    TFloatRect Area;
};

class TPopClipRecord : public TRecorderElement {
public:
    void Replay(TRecorderContext& context) override;
};

class I_GraphicsRecorder {
public:
    virtual ~I_GraphicsRecorder() = default;
    virtual void ReplayAll(TCanvas& canvas, const TFloatPoint& resolution, const TFloatPoint& offset,
                           std::optional<TRect> clipRect = std::nullopt) const = 0;
    virtual void ReplayTag(int32_t tag, TCanvas& canvas, std::optional<TRect> clipRect,
                           const TFloatPoint& resolution, const TFloatPoint& offset) const = 0;
};

class TGraphicsRecorder : public I_GraphicsCanvas, public I_GraphicsRecorder {
public:
    TGraphicsRecorder() = default;
    TGraphicsRecorder(const TGraphicsRecorder&) = delete;
    TGraphicsRecorder& operator=(const TGraphicsRecorder&) = delete;

    bool isRecording() const override { return true; }
    void drawElement(std::unique_ptr<TGraphicsElement> element) override;
    void pushClipArea(const TFloatRect& area) override;
    void popClipArea() override;
    int32_t getTag() const override { return Tag; }
    void setTag(int32_t tag) override { Tag = tag; }

    // Every record, clips included.
    void ReplayAll(TCanvas& canvas, const TFloatPoint& resolution, const TFloatPoint& offset,
                   std::optional<TRect> clipRect = std::nullopt) const override;
    // A negative tag replays everything; tag >= 0 only the elements with that tag and no
    // clip records. An empty recording makes no context and draws nothing.
    void ReplayTag(int32_t tag, TCanvas& canvas, std::optional<TRect> clipRect, const TFloatPoint& resolution,
                   const TFloatPoint& offset) const override;

    void Append(std::unique_ptr<TRecorderElement> record);
    bool IsEmpty() const { return Records.empty(); }
    size_t Count() const { return Records.size(); }

    std::vector<std::unique_ptr<TRecorderElement>> Records;
    int32_t Tag = 0;
};
