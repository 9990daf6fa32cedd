/*
 * Puts a template's design on a label face. FitTemplateFace takes both sizes from the label
 * geometry and FitTemplate turns them into a scale and an offset. The caller passes that fit on to
 * ReplaceFaceDesign, which applies it to copies of the template's objects.
 */
#include "images/TemplateDesign.h"

#include "document/CardObject.h"
#include "document/CardOperations.h"
#include "platform/Rounding.h"

namespace {

TPoint SizeOf(const TCardObject& face)
{
    const TLabelGeometry geometry = face.GetGeometry();
    return {geometry.Width, geometry.Height};
}

} // namespace

std::optional<TTemplateFit> FitTemplate(const TPoint& faceSize, const TPoint& templateSize)
{
    if (faceSize.X <= 0 || faceSize.Y <= 0 || templateSize.X <= 0 || templateSize.Y <= 0)
        return std::nullopt;
    const long double a = faceSize.X;
    const long double b = faceSize.Y;
    const long double c = templateSize.X;
    const long double e = templateSize.Y;
    const long double sx = a / c;
    const long double sy = b / e;
    TTemplateFit fit;
    if (sx < sy) {
        fit.Scale = sx;
        fit.Offset = {0, int32_t(Round((b - e * sx) / 2))};
    } else {
        // A face of 9000 x 5000 and a template of 3000 x 2000 give the ratios 3 and 2.5. Scaled by
        // 2.5 the template is 7500 wide, so the offset is (9000 - 7500) / 2 = 750.
        fit.Scale = sy;
        fit.Offset = {int32_t(Round((a - c * sy) / 2)), 0};
    }
    return fit;
}

std::optional<TTemplateFit> FitTemplateFace(const TCardObject& face, const TCardObject& templateFace)
{
    return FitTemplate(SizeOf(face), SizeOf(templateFace));
}

void ReplaceFaceDesign(TCardObject& face, const TCardObject& templateFace, const TTemplateFit& fit)
{
    auto sequence = std::make_unique<TOpeSequence>();
    if (!face.Objects.Empty())
        sequence->Add(std::make_unique<TDeleteOperation>(face, face.Objects));
    std::vector<std::unique_ptr<TDrawObject>> copies;
    for (const TDrawObject* object : templateFace.Objects) {
        std::unique_ptr<TDrawObject> copy = CloneDrawObject(*object);
        copy->ScaleBy(fit.Offset, fit.Scale);
        copies.push_back(std::move(copy));
    }
    if (!copies.empty())
        sequence->Add(std::make_unique<TAddOperation>(face, std::move(copies)));
    // Added even when both faces have no objects, so the sequence is not empty. The fit is not
    // applied to the background, which the template face must have.
    sequence->Add(std::make_unique<TSetBackImage>(face, TCardBackImage::CloneBackImage(*templateFace.Background)));
    face.Performer().Perform(std::move(sequence));
}
