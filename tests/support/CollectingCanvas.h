#pragma once
// A graphics canvas that keeps the elements handed to it, for tests that look at what a
// drawing made rather than at pixels.

#include "foundation/GraphicsContext.h"

#include <memory>
#include <vector>

class TCollectingCanvas : public I_GraphicsCanvas {
public:
    explicit TCollectingCanvas(bool recording = true) : Recording(recording) {}
    bool isRecording() const override { return Recording; }
    void drawElement(std::unique_ptr<TGraphicsElement> element) override { Elements.push_back(std::move(element)); }
    void pushClipArea(const TFloatRect&) override {}
    void popClipArea() override {}
    int32_t getTag() const override { return 0; }
    void setTag(int32_t) override {}

    // The first element of that class, or none.
    template <class T>
    T* Find() const
    {
        for (const auto& e : Elements)
            if (auto* t = dynamic_cast<T*>(e.get()))
                return t;
        return nullptr;
    }

    bool Recording;
    std::vector<std::unique_ptr<TGraphicsElement>> Elements;
};
