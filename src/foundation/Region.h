#pragma once
// Regions shared copy-on-write (TRegion over TRgnData), and TCanvasClipper, a stack of
// saved clips for one canvas that always gives the canvas back the clip it had before.

#include "platform/Canvas.h"
#include "platform/Exceptions.h"
#include "platform/Types.h"

#include <QRegion>
#include <cstdint>
#include <memory>
#include <vector>

RM_DECLARE_EXCEPTION(ERegionException, Exception);

// Complexity of a region: 0 empty, 1 one rectangle, 2 more.
constexpr int RegionEmpty = 0;
constexpr int RegionSimple = 1;
constexpr int RegionComplex = 2;

class I_RgnData {
public:
    virtual ~I_RgnData() = default;
    virtual const QRegion& GetHandle() const = 0;
    virtual std::shared_ptr<I_RgnData> Clone() const = 0;
    virtual int GetComplexity() = 0;
    virtual void Combine(const QRegion& other, TRegionMode mode) = 0;
    virtual void Offset(const TPoint& amount) = 0;
    virtual void GetBox(TRect& box) const = 0;
};

class TRgnData : public I_RgnData {
public:
    explicit TRgnData(QRegion region) : m_region(std::move(region)) {}

    const QRegion& GetHandle() const override { return m_region; }
    std::shared_ptr<I_RgnData> Clone() const override;
    int GetComplexity() override;
    void Combine(const QRegion& other, TRegionMode mode) override;
    void Offset(const TPoint& amount) override;
    void GetBox(TRect& box) const override;

private:
    void UpdateComplexity();

    QRegion m_region;
    int m_complexity = RegionEmpty;
    bool m_complexityUnknown = true;
};

class TRegion {
public:
    // No region (as a clip: no clipping).
    TRegion() = default;
    static TRegion CreateRect(const TRect& rect);
    static TRegion CreateEllipse(const TRect& bounds);
    // corner: the corner ellipse's width and height. With rows, only the pixel rows from
    // rows.Top to rows.Bottom are made (the part a device can show of a huge figure).
    static TRegion CreateRoundRect(const TRect& rect, const TPoint& corner, const TRect* rows = nullptr);
    // The canvas's current clip moved by minus origin; no data when the canvas has no clip.
    static TRegion CreateFromCanvasClip(const TCanvas& canvas, const TPoint& origin = {});
    static TRegion FromQRegion(QRegion region);

    // Copies share the data until one of them changes it.
    TRegion(const TRegion& other) { Assign(other); }
    TRegion& operator=(const TRegion& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }

    void Assign(const TRegion& other);
    void MakeUnique();
    bool HasData() const { return m_data != nullptr; }
    // The region, or nullptr for none.
    const QRegion* GetHandle() const { return m_data ? &m_data->GetHandle() : nullptr; }
    // Raises ERegionException "TRegion.getBounds" without data.
    void getBounds(TRect& bounds) const;
    void Offset(const TPoint& amount);
    void Combine(const TRegion& other, TRegionMode mode);
    int GetComplexity() const { return m_data ? m_data->GetComplexity() : RegionEmpty; }
    bool IsShared() const { return m_shared; }

private:
    std::shared_ptr<I_RgnData> m_data;
    mutable bool m_shared = false;
};

class TCanvasClipper {
public:
    explicit TCanvasClipper(TCanvas& canvas, const TPoint& origin = {});
    // Gives the canvas back the clip it had before the first push; never raises.
    ~TCanvasClipper();
    TCanvasClipper(const TCanvasClipper&) = delete;
    TCanvasClipper& operator=(const TCanvasClipper&) = delete;

    // Intersects the clip with region (nullptr: an error, as AND needs a region) and
    // answers 0 empty, 1 simple, 2 complex.
    int pushClipRgn(const TRegion* region);
    int pushClipRgn(std::unique_ptr<TRegion> region);
    // Restores the clip saved by the matching push; "popClipRgnエラー" on an empty stack.
    int popClipRgn();

    size_t Depth() const { return m_saved.size(); }

    TPoint Origin;

private:
    int PushClip(const TRegion* region, TRegionMode mode);
    int PopClip(bool restore);

    TCanvas& m_canvas;
    std::vector<TRegion> m_saved;
};
