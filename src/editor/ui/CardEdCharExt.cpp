#include "editor/ui/CardEdCharExt.h"

#include "document/character/DrawCharacter.h"
#include "editor/ui/CardEdChanges.h"
#include "editor/ui/CardEditor.h"
#include "platform/Rounding.h"

#include <memory>

namespace {

bool IsLocked(const TDrawObject& object)
{
    return object.Flags().Locked;
}

// The em height of a point size in 1/100 mm, scaled by percent.
int32_t PointSizeLength(int32_t points, int percent)
{
    return ClampToInt32(Round(points * TDrawCharacter_Template::MillimetersPerFontPoint * percent));
}

} // namespace

bool HasTextSettings(const TDrawObject& object)
{
    return dynamic_cast<const TDrawCharacter_Template*>(&object) != nullptr;
}

// --- setters

void TCardEdCharExt::SetCharShiftStep(TCharProperty& p, TCharShift shift)
{
    p.CharShift = shift;
}

void TCardEdCharExt::SetCharIntervalStep(TCharProperty& p, int32_t value)
{
    p.CharInterval.Value = value;
}

void TCardEdCharExt::SetLineIntervalStep(TCharProperty& p, int32_t value)
{
    p.LineInterval.Value = value;
}

void TCardEdCharExt::SetCharSizeStep(TCharProperty& p, int tag, int32_t value)
{
    const int32_t oldSize = p.FontSize;
    if (tag == static_cast<int>(TCharSizeSide::Width)) {
        p.CharWidth.Value = value;
        if (oldSize != 0)
            p.CharHeight.Value = PointSizeLength(oldSize, 100);
    } else if (tag == static_cast<int>(TCharSizeSide::Height)) {
        p.CharHeight.Value = value;
        if (oldSize != 0)
            p.CharWidth.Value = PointSizeLength(oldSize, 50);
    } else {
        return;
    }
    p.FontSize = 0;
}

void TCardEdCharExt::SetForceRatioStep(TCharProperty& p, bool checked)
{
    p.ForceRatio = checked;
}

void TCardEdCharExt::SetWrapModeStep(TCharProperty& p, bool wrap)
{
    p.WrapMode = wrap;
}

void TCardEdCharExt::SetRotationStep(TCharProperty& p, int quarterTurns)
{
    if (quarterTurns >= 0 && quarterTurns <= 3)
        p.Rotation = quarterTurns;
}

void TCardEdCharExt::SetCharVShiftStep(TCharProperty& p, TCharVShift shift)
{
    p.CharVShift = shift;
}

void TCardEdCharExt::SetBoldStep(TCharProperty& p, bool down)
{
    p.Bold = down;
}

void TCardEdCharExt::SetItalicStep(TCharProperty& p, bool down)
{
    p.Italic = down;
}

void TCardEdCharExt::SetUnderlineStep(TCharProperty& p, bool down)
{
    p.Underline = down;
}

void TCardEdCharExt::SetFreeFrameStep(TCharProperty& p, bool down)
{
    p.FixedFrame = !down;
    p.FixedFrameAutoSize = false;
}

void TCardEdCharExt::SetFixedFrameStep(TCharProperty& p, bool down)
{
    p.FixedFrame = down;
    p.FixedFrameAutoSize = false;
}

void TCardEdCharExt::SetFixedFrameAutoSizeStep(TCharProperty& p, bool down)
{
    p.FixedFrame = down;
    p.FixedFrameAutoSize = down;
}

void TCardEdCharExt::SetFontNameStep(TCharProperty& p, const AnsiString& name)
{
    p.FontName = name;
}

void TCardEdCharExt::SetFontSizeStep(TCharProperty& p, int32_t size)
{
    p.FontSize = size;
}

void TCardEdCharExt::SetVerticalStep(TCharProperty& p, bool vertical)
{
    p.Vertical = vertical;
}

void TCardEdCharExt::SetMarginStep(TMarginProperty& p, int side, int32_t value)
{
    if (side >= TMarginProperty::Left && side <= TMarginProperty::Bottom)
        p.GetMargin(side).Value = value;
}

void TCardEdCharExt::SetAutoReductionStep(TCharProperty& p, bool checked)
{
    p.AutoReduction = checked;
}

void TCardEdCharExt::SetVertInHorzStep(TCharProperty& p, bool checked)
{
    p.VertInHorz = checked;
}

void TCardEdCharExt::SetTextStep(TStrListProperty& p, const TStrings& lines)
{
    p.Lines = lines;
}

void TCardEdCharExt::SetFontColorStep(TCharProperty& p, TColor color)
{
    p.FontColor = color;
}

void TCardEdCharExt::ResetGroupStep(TCharProperty& p, const TCharProperty& initial, int group)
{
    switch (static_cast<TCharSettingGroup>(group)) {
    case TCharSettingGroup::Font:
        p.FontName = initial.FontName;
        p.FontSize = initial.FontSize;
        p.FontColor = initial.FontColor;
        p.FixedFrame = initial.FixedFrame;
        p.FixedFrameAutoSize = initial.FixedFrameAutoSize;
        p.Bold = initial.Bold;
        p.Italic = initial.Italic;
        p.Underline = initial.Underline;
        p.Vertical = initial.Vertical;
        break;
    case TCharSettingGroup::Layout:
        p.CharShift = initial.CharShift;
        p.CharVShift = initial.CharVShift;
        p.CharInterval = initial.CharInterval;
        p.LineInterval = initial.LineInterval;
        break;
    case TCharSettingGroup::Rotation:
        p.Rotation = initial.Rotation;
        break;
    case TCharSettingGroup::Fitting:
        p.WrapMode = initial.WrapMode;
        p.AutoReduction = initial.AutoReduction;
        p.ForceRatio = initial.ForceRatio;
        p.VertInHorz = initial.VertInHorz;
        break;
    }
}

// --- application to the selection

template <class P>
void TCardEdCharExt::ChangeSelected(const std::function<bool(const TDrawObject&)>& qualifies,
                                    const std::function<void(P&, const TDrawObject&)>& setter)
{
    TCardEditor* editor = Editor();
    if (!editor)
        return;
    TPropertyChanges changes;
    for (TDrawObject* object : editor->GetSelection()) {
        const P* own = qualifies(*object) ? GetProperty<P>(*object) : nullptr;
        if (!own)
            continue;
        std::unique_ptr<P> copy = CopyOfProperty(*own);
        setter(*copy, *object);
        AddIfChanged(changes, *object, std::move(copy));
    }
    ApplyChanges(*editor, changes);
}

void TCardEdCharExt::ChangeChars(const TCharSetter& setter)
{
    ChangeSelected<TCharProperty>(HasTextSettings, [&](TCharProperty& p, const TDrawObject&) { setter(p); });
}

void TCardEdCharExt::ChangeMargins(const std::function<void(TMarginProperty&)>& setter)
{
    ChangeSelected<TMarginProperty>(HasTextSettings, [&](TMarginProperty& p, const TDrawObject&) { setter(p); });
}

void TCardEdCharExt::ChangeOneOrField(const char* field, const TCharSetter& setter, const TEligible& eligible)
{
    TCardEditor* editor = Editor();
    if (!editor)
        return;
    const TDrawObjList& selection = editor->GetSelection();
    // The object's settings with the setter's change, none when it changes nothing.
    const auto changed = [&](const TDrawObject& object) -> std::unique_ptr<TCharProperty> {
        const auto* own = GetProperty<TCharProperty>(object);
        if (!own)
            return nullptr;
        std::unique_ptr<TCharProperty> copy = CopyOfProperty(*own);
        setter(*copy);
        return SameProperty(*copy, *own) ? nullptr : std::move(copy);
    };
    if (selection.Count() == 1) {
        if (std::unique_ptr<TCharProperty> copy = changed(*selection[0]))
            editor->ChangeProperties(selection[0], {copy.get()});
        return;
    }
    TDrawObjList objects;
    for (TDrawObject* object : selection)
        if (changed(*object) && eligible(*object, *GetProperty<TCharProperty>(*object)))
            objects.Add(object);
    if (objects.Empty())
        return;
    TCharProperty values;
    setter(values);
    editor->ChangeOneProperty(objects, values, {AnsiString(field)});
}

// --- commands

void TCardEdCharExt::AlignLeft()
{
    ChangeChars([this](TCharProperty& p) { SetCharShiftStep(p, csLeft); });
}

void TCardEdCharExt::AlignCenter()
{
    ChangeChars([this](TCharProperty& p) { SetCharShiftStep(p, csCenter); });
}

void TCardEdCharExt::AlignRight()
{
    ChangeChars([this](TCharProperty& p) { SetCharShiftStep(p, csRight); });
}

void TCardEdCharExt::AlignDistribute()
{
    ChangeChars([this](TCharProperty& p) { SetCharShiftStep(p, csInterval); });
}

void TCardEdCharExt::SetCharInterval(int32_t value)
{
    ChangeChars([&](TCharProperty& p) { SetCharIntervalStep(p, value); });
}

void TCardEdCharExt::SetLineInterval(int32_t value)
{
    ChangeChars([&](TCharProperty& p) { SetLineIntervalStep(p, value); });
}

void TCardEdCharExt::SetCharSize(int tag, int32_t value)
{
    ChangeChars([&](TCharProperty& p) { SetCharSizeStep(p, tag, value); });
}

void TCardEdCharExt::SetForceRatio(bool checked)
{
    ChangeChars([&](TCharProperty& p) { SetForceRatioStep(p, checked); });
}

void TCardEdCharExt::SetWrapMode(bool checked)
{
    ChangeChars([&](TCharProperty& p) { SetWrapModeStep(p, checked); });
}

void TCardEdCharExt::SetNoWrapMode(bool checked)
{
    ChangeChars([&](TCharProperty& p) { SetWrapModeStep(p, !checked); });
}

void TCardEdCharExt::SetRotation(int tag)
{
    ChangeChars([&](TCharProperty& p) { SetRotationStep(p, tag); });
}

void TCardEdCharExt::VAlignTop()
{
    ChangeChars([this](TCharProperty& p) { SetCharVShiftStep(p, csTop); });
}

void TCardEdCharExt::VAlignMiddle()
{
    ChangeChars([this](TCharProperty& p) { SetCharVShiftStep(p, csMiddle); });
}

void TCardEdCharExt::VAlignBottom()
{
    ChangeChars([this](TCharProperty& p) { SetCharVShiftStep(p, csBottom); });
}

void TCardEdCharExt::SetBold(bool down)
{
    ChangeChars([&](TCharProperty& p) { SetBoldStep(p, down); });
}

void TCardEdCharExt::SetItalic(bool down)
{
    ChangeChars([&](TCharProperty& p) { SetItalicStep(p, down); });
}

void TCardEdCharExt::SetUnderline(bool down)
{
    ChangeChars([&](TCharProperty& p) { SetUnderlineStep(p, down); });
}

void TCardEdCharExt::SetFreeFrame(bool down)
{
    ChangeChars([&](TCharProperty& p) { SetFreeFrameStep(p, down); });
}

void TCardEdCharExt::SetFixedFrame(bool down)
{
    ChangeChars([&](TCharProperty& p) { SetFixedFrameStep(p, down); });
}

void TCardEdCharExt::SetFixedFrameAutoSize(bool down)
{
    ChangeChars([&](TCharProperty& p) { SetFixedFrameAutoSizeStep(p, down); });
}

void TCardEdCharExt::SetFontName(const AnsiString& name)
{
    ChangeOneOrField("FontName", [&](TCharProperty& p) { SetFontNameStep(p, name); },
                     [](const TDrawObject& object, const TCharProperty&) { return !IsLocked(object); });
}

void TCardEdCharExt::SetFontSize(int32_t size)
{
    ChangeOneOrField("FontSize", [&](TCharProperty& p) { SetFontSizeStep(p, size); },
                     [](const TDrawObject&, const TCharProperty& p) { return !p.FixedFrame; });
}

void TCardEdCharExt::SetHorizontal(bool down)
{
    ChangeChars([&](TCharProperty& p) { SetVerticalStep(p, !down); });
}

void TCardEdCharExt::SetVertical(bool down)
{
    ChangeChars([&](TCharProperty& p) { SetVerticalStep(p, down); });
}

void TCardEdCharExt::SetMargin(int tag, int32_t value)
{
    ChangeMargins([&](TMarginProperty& p) { SetMarginStep(p, tag, value); });
}

void TCardEdCharExt::SetAutoReduction(bool checked)
{
    ChangeChars([&](TCharProperty& p) { SetAutoReductionStep(p, checked); });
}

void TCardEdCharExt::SetVertInHorz(bool checked)
{
    ChangeChars([&](TCharProperty& p) { SetVertInHorzStep(p, checked); });
}

void TCardEdCharExt::SetText(const TStrings& lines)
{
    struct TFlag {
        bool& Flag;
        explicit TFlag(bool& flag) : Flag(flag) { Flag = true; }
        ~TFlag() { Flag = false; }
    } flag(m_settingText);
    ChangeSelected<TStrListProperty>(
        [](const TDrawObject& object) { return dynamic_cast<const TDrawCharacter*>(&object) != nullptr; },
        [&](TStrListProperty& p, const TDrawObject&) { SetTextStep(p, lines); });
}

void TCardEdCharExt::SetFontColor(TColor color)
{
    ChangeChars([&](TCharProperty& p) { SetFontColorStep(p, color); });
}

void TCardEdCharExt::ResetGroup(int tag)
{
    ChangeSelected<TCharProperty>(HasTextSettings, [&](TCharProperty& p, const TDrawObject& object) {
        const TDrawObject* initial = DrawObjManager().GetInitialObject(object.ClassType());
        if (const auto* own = initial ? GetProperty<TCharProperty>(*initial) : nullptr)
            ResetGroupStep(p, *own, tag);
    });
}

bool TCardEdCharExt::GetPanelState(TCharPanelState& state) const
{
    state = {};
    const TCardEditor* editor = Editor();
    if (!editor || editor->GetSelection().Empty())
        return false;
    const TDrawObjList& selection = editor->GetSelection();
    if (selection.Count() == 1) {
        const TDrawObject& object = *selection[0];
        const auto* p = GetProperty<TCharProperty>(object);
        if (!p || IsLocked(object))
            return false;
        state.Single = true;
        state.FixedFrame = p->FixedFrame;
        state.FontNameValid = true;
        state.FontName = p->FontName;
        state.FontSizeValid = !p->FixedFrame;
        state.FontSize = p->FontSize;
        state.AlignValid = true;
        state.CharShift = p->CharShift;
        state.VAlignValid = !p->FixedFrame;
        state.CharVShift = p->CharVShift;
        state.StylesValid = true;
        state.Bold = p->Bold;
        state.Italic = p->Italic;
        state.Underline = p->Underline;
        return true;
    }
    for (const TDrawObject* object : selection) {
        const auto* p = GetProperty<TCharProperty>(*object);
        if (!p || IsLocked(*object))
            continue;
        if (!state.FontNameValid)
            state.FontName = p->FontName;
        else if (state.FontName != p->FontName)
            state.FontName.clear();
        state.FontNameValid = true;
        if (p->FixedFrame)
            continue;
        if (!state.FontSizeValid)
            state.FontSize = p->FontSize;
        else if (state.FontSize != p->FontSize)
            state.FontSize = 0;
        state.FontSizeValid = true;
    }
    return true;
}
