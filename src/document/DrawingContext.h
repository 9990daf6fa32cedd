#pragma once
// The drawing context of one drawing pass (face editor, sheet view, print job): which label or
// merge record is being drawn, and extensions that higher subsystems attach (frames on screen,
// the merge binding).

#include "foundation/ExtensionList.h"

#include <cstdint>
#include <memory>

// Base of context extensions. Its Clone gives no copy: only extensions that must survive a
// context copy override it.
class TContextExtension : public TObjectExtension {
public:
    std::unique_ptr<TObjectExtension> Clone() const override { return nullptr; }
};

// Rectangle-framed objects add a silver frame around themselves (on screen).
class TObjFrameContext : public TContextExtension {
    RM_OBJECT_EXTENSION(TObjFrameContext)
public:
    explicit TObjFrameContext(bool showFrames = false) : ShowFrames(showFrames) {}
    bool ShowFrames = false;
};

class TDrawingContext {
public:
    TDrawingContext() = default;
    TDrawingContext(const TDrawingContext&) = delete;
    TDrawingContext& operator=(const TDrawingContext&) = delete;

    // Zero-based number of the label or merge record being drawn.
    int32_t ItemNumber = 0;
    // The print settings' numbering start; numbering adds it to ItemNumber.
    int32_t NumberingStart = 0;

    // The context owns it; a second extension of the same class raises Exception
    // "TExtensionList.addExtension".
    void AddExtension(std::unique_ptr<TContextExtension> extension);
    // The first extension that is a T, or none.
    template <class T>
    T* FindExtension() const
    {
        return m_extensions.FindExtension<T>();
    }
    const TExtensionList& Extensions() const { return m_extensions; }

    // Same numbers and the copies the extensions give; those that give none are left out.
    std::unique_ptr<TDrawingContext> Clone() const;

private:
    TExtensionList m_extensions;
};
