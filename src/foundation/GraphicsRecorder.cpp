/*
 * Stores drawing operations as a list of records and plays them back in recording order through a
 * context made for that replay. Elements and clip changes share the list, so each element meets
 * the clip that was in force when it was recorded. Replaying consumes nothing, and one recording
 * can be played again.
 */
#include "foundation/GraphicsRecorder.h"

void TGraphicsRecord::Replay(TRecorderContext& context)
{
    if (!Element)
        return;
    TRect clip;
    // Without a clip rectangle the element is not asked for its box, so one that lacks
    // getDrawingBox can still be drawn.
    if (context.getClipRect(clip)) {
        TFloatRect box;
        Element->getDrawingBox(box);
        if (!IsBoxInClip(context.toDeviceRect(box), clip))
            return;
    }
    Element->drawOn(context);
}

void TPushClipRecord::Replay(TRecorderContext& context)
{
    context.pushClipRegion(QRegion(context.toDeviceRect(Area).ToQRect()));
}

void TPopClipRecord::Replay(TRecorderContext& context)
{
    context.popClipRegion();
}

void TGraphicsRecorder::Append(std::unique_ptr<TRecorderElement> record)
{
    Records.push_back(std::move(record));
}

void TGraphicsRecorder::drawElement(std::unique_ptr<TGraphicsElement> element)
{
    if (element)
        Append(std::make_unique<TGraphicsRecord>(std::move(element), Tag));
}

void TGraphicsRecorder::pushClipArea(const TFloatRect& area)
{
    Append(std::make_unique<TPushClipRecord>(area));
}

void TGraphicsRecorder::popClipArea()
{
    Append(std::make_unique<TPopClipRecord>());
}

void TGraphicsRecorder::ReplayAll(TCanvas& canvas, const TFloatPoint& resolution, const TFloatPoint& offset,
                                  std::optional<TRect> clipRect) const
{
    ReplayTag(-1, canvas, clipRect, resolution, offset);
}

void TGraphicsRecorder::ReplayTag(int32_t tag, TCanvas& canvas, std::optional<TRect> clipRect,
                                  const TFloatPoint& resolution, const TFloatPoint& offset) const
{
    if (Records.empty())
        return;
    TRecorderContext context(canvas, resolution, offset, clipRect);
    for (const auto& record : Records) {
        if (tag >= 0) {
            const auto* graphics = dynamic_cast<const TGraphicsRecord*>(record.get());
            // Elements recorded before the first setTag carry tag 0, so a replay of tag 0 selects
            // them too.
            if (!graphics || graphics->Tag != tag)
                continue;
        }
        record->Replay(context);
    }
}
