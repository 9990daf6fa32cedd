/*
 * Turns each text command into edits of property copies. A command wraps one virtual step in a
 * lambda and hands it to ChangeChars, ChangeOneOrSeveral or ChangeSelected, which walk the
 * selection, copy the matching property, run the step on the copy and keep it only when it
 * differs. The kept copies then go to the editor together, so a step must write to nothing but the
 * copy it is given. The lambda's parameter type decides whether arc texts take part. GetPanelState
 * works in the other direction and condenses the selection into values for the panels.
 */
#include "editor/ui/CardEdCharExt.h"

#include "document/character/DrawCharacter.h"
#include "document/character/DrawFanShapedChar.h"
#include "editor/ui/CardEdChanges.h"
#include "editor/ui/CardEditor.h"
#include "platform/Rounding.h"

#include <memory>
#include <optional>
#include <type_traits>

namespace {

bool IsLocked(const TDrawObject& object)
{
    return object.Flags().Locked;
}

// The em height of a point size in 1/100 mm, scaled by percent.
int32_t PointSizeLength(int32_t points, int percent)
{
    // The percentage also does the unit conversion: millimetres times 100 are 1/100 mm, so 100
    // gives the full em height and 50 gives half of it. For 10 points at 50 the result is 10 *
    // MillimetersPerFontPoint * 50, rounded and clamped to the 32-bit range.
    return ClampToInt32(Round(points * TDrawCharacter_Template::MillimetersPerFontPoint * percent));
}

} // namespace

// The cast accepts derived classes too, unlike the exact class test of IsDrawObjKind.
bool HasTextSettings(const TDrawObject& object)
{
    return dynamic_cast<const TDrawCharacter_Template*>(&object) != nullptr;
}

bool IsArcText(const TDrawObject& object)
{
    return dynamic_cast<const TDrawFanShapedChar_Template*>(&object) != nullptr;
}

namespace {

// Text, merge text and numbering: the objects whose margins and groups of settings the
// commands change.
bool HasTextFrame(const TDrawObject& object)
{
    // Arc texts pass HasTextSettings as well, so they have to be taken out explicitly.
    return HasTextSettings(object) && !IsArcText(object);
}

} // namespace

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
    // Read before FontSize is cleared below, because the side not given is computed from it. With
    // FontSize 10 and a width of 300, CharWidth becomes 300, CharHeight the em height of 10
    // points, and FontSize 0. A height set afterwards finds size 0 and leaves the width at 300.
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
        // Leaves before FontSize is cleared, so an unknown tag keeps the copy equal to the
        // original and no change is recorded.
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
    // A value outside 0 to 3 leaves the copy as it was, which the callers then drop as unchanged.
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

// The free mode is the absence of FixedFrame, so the flag is the inverse of the button: down gives
// false, and releasing it turns fitting on. Automatic size is cleared either way, since it is only
// set together with FixedFrame.
void TCardEdCharExt::SetFreeFrameStep(TCharProperty& p, bool down)
{
    p.FixedFrame = !down;
    p.FixedFrameAutoSize = false;
}

// Clearing the automatic size makes this a real change even when FixedFrame was already true,
// which is how an object goes from the filling mode to plain fitting.
void TCardEdCharExt::SetFixedFrameStep(TCharProperty& p, bool down)
{
    p.FixedFrame = down;
    p.FixedFrameAutoSize = false;
}

// Both flags follow the button, so releasing it ends in the free mode and not in plain fitting.
void TCardEdCharExt::SetFixedFrameAutoSizeStep(TCharProperty& p, bool down)
{
    p.FixedFrame = down;
    p.FixedFrameAutoSize = down;
}

void TCardEdCharExt::SetFontNameStep(TCharProperty& p, const AnsiString& name)
{
    p.FontName = name;
}

// CharWidth and CharHeight keep their values here; SetCharSizeStep replaces one of them from the
// point size when the other is given.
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
    // The range test relies on Left being the lowest and Bottom the highest side index. Other tags
    // change nothing.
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
    // A tag that matches no group falls through the switch and leaves p untouched.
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
        // The intervals are copied as whole objects, whereas the interval steps write just their
        // Value.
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

// --- setters of the arc settings

void TCardEdCharExt::SetCharShiftStep(TFanShapedCharProperty& p, TCharShift shift)
{
    p.CharShift = shift;
}

void TCardEdCharExt::SetCharIntervalStep(TFanShapedCharProperty& p, int32_t value)
{
    p.CharInterval.Value = value;
}

void TCardEdCharExt::SetLineIntervalStep(TFanShapedCharProperty& p, int32_t value)
{
    p.LineInterval.Value = value;
}

void TCardEdCharExt::SetCharSizeStep(TFanShapedCharProperty& p, int tag, int32_t value)
{
    if (tag == static_cast<int>(TCharSizeSide::Width))
        p.CharWidth.Value = value;
    else if (tag == static_cast<int>(TCharSizeSide::Height))
        p.CharHeight.Value = value;
}

void TCardEdCharExt::SetBoldStep(TFanShapedCharProperty& p, bool down)
{
    p.Bold = down;
}

void TCardEdCharExt::SetItalicStep(TFanShapedCharProperty& p, bool down)
{
    p.Italic = down;
}

void TCardEdCharExt::SetFontNameStep(TFanShapedCharProperty& p, const AnsiString& name)
{
    p.FontName = name;
}

void TCardEdCharExt::SetFontSizeStep(TFanShapedCharProperty& p, int32_t size)
{
    p.FontSize = size;
}

void TCardEdCharExt::SetFontColorStep(TFanShapedCharProperty& p, TColor color)
{
    p.FontColor = color;
}

// --- application to the selection

namespace {

// A copy of the object's settings the text commands change (the arc settings of arc text)
// with the setter's change; none when the object has none, or when the setter changes
// nothing or has no form for arc settings.
template <class F>
std::unique_ptr<TObjProperty> ChangedTextSettings(const TDrawObject& object, const F& setter)
{
    // Arc text is finished inside this branch and never reaches the TCharProperty code below. A
    // lambda declared with auto& is callable with the arc settings, one declared with
    // TCharProperty& is not and yields none. The body of an auto& lambda is compiled for both
    // types, so its step needs an overload for each.
    if (IsArcText(object)) {
        if constexpr (std::is_invocable_v<const F&, TFanShapedCharProperty&>) {
            // Used without a null test: an arc text is expected to carry its arc settings.
            const auto* own = GetProperty<TFanShapedCharProperty>(object);
            std::unique_ptr<TFanShapedCharProperty> copy = CopyOfProperty(*own);
            setter(*copy);
            if (!SameProperty(*copy, *own))
                return copy;
        }
        return nullptr;
    }
    // Both conditions count: an object that is not text-like gives none even if it has a
    // TCharProperty.
    const auto* own = HasTextSettings(object) ? GetProperty<TCharProperty>(object) : nullptr;
    if (!own)
        return nullptr;
    std::unique_ptr<TCharProperty> copy = CopyOfProperty(*own);
    setter(*copy);
    if (SameProperty(*copy, *own))
        return nullptr;
    return copy;
}

// The frame of an arc text grown to hold its lines at the changed arc settings; none when the
// object is no arc text or its frame holds them.
std::unique_ptr<TRectProperty> GrownArcFrame(const TDrawObject& object, const TObjProperty& changed)
{
    // Each lookup runs only if the one before it succeeded, so the single test of own covers
    // changed settings that are not arc settings, an object without lines and one without a
    // rectangle.
    const auto* arc = dynamic_cast<const TFanShapedCharProperty*>(&changed);
    const auto* text = arc ? GetProperty<TStrListProperty>(object) : nullptr;
    const auto* own = text ? GetProperty<TRectProperty>(object) : nullptr;
    if (!own)
        return nullptr;
    std::unique_ptr<TRectProperty> frame = CopyOfProperty(*own);
    // Measured with the changed settings from the copy, because the object itself still has the
    // old ones at this point.
    frame->Rect = FrameHoldingArcLines(own->Rect, *arc, text->Lines);
    if (SameProperty(*frame, *own))
        return nullptr;
    return frame;
}

// Whether the text fits its frame (arc text never does).
bool FitsFrame(const TDrawObject& object)
{
    // An object without character settings also counts as not fitting.
    const auto* p = IsArcText(object) ? nullptr : GetProperty<TCharProperty>(object);
    return p && p->FixedFrame;
}

} // namespace

// P cannot be deduced through the std::function parameters, so callers name it. The setter also
// receives the object, which lets ResetGroup look up the initial values of that object's class.
// Objects that do not qualify or have no P are passed over.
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

// Unlike ChangeSelected, this picks the property type per object, so a mixed selection of plain
// and arc texts ends up in one set of changes.
template <class F>
void TCardEdCharExt::ChangeChars(const F& setter)
{
    TCardEditor* editor = Editor();
    if (!editor)
        return;
    TPropertyChanges changes;
    for (TDrawObject* object : editor->GetSelection())
        if (std::unique_ptr<TObjProperty> copy = ChangedTextSettings(*object, setter)) {
            // Must be computed before the copy is moved into changes on the next line. The grown
            // frame joins the same set, so undoing the command takes back the settings and the
            // frame together.
            std::unique_ptr<TRectProperty> frame = GrownArcFrame(*object, *copy);
            changes.Add(*object, std::move(copy));
            if (frame)
                changes.Add(*object, std::move(frame));
        }
    ApplyChanges(*editor, changes);
}

// HasTextFrame keeps arc texts out, so their margins stay as they are.
void TCardEdCharExt::ChangeMargins(const std::function<void(TMarginProperty&)>& setter)
{
    ChangeSelected<TMarginProperty>(HasTextFrame, [&](TMarginProperty& p, const TDrawObject&) { setter(p); });
}

// The eligible test is asked only when the selection does not consist of exactly one object. With
// one object a size can therefore be set even though its text fits its frame, while among several
// such an object is skipped. An empty selection runs through the loop and ApplyChanges then does
// nothing.
template <class F>
void TCardEdCharExt::ChangeOneOrSeveral(const F& setter, const TEligible& eligible)
{
    TCardEditor* editor = Editor();
    if (!editor)
        return;
    const TDrawObjList& selection = editor->GetSelection();
    if (selection.Count() == 1) {
        // The editor gets a plain pointer; the copy stays owned here and is destroyed after the
        // call returns.
        if (std::unique_ptr<TObjProperty> copy = ChangedTextSettings(*selection[0], setter))
            editor->ChangeProperties(selection[0], {copy.get()});
        return;
    }
    TPropertyChanges changes;
    for (TDrawObject* object : selection) {
        if (!eligible(*object, FitsFrame(*object)))
            continue;
        if (std::unique_ptr<TObjProperty> copy = ChangedTextSettings(*object, setter))
            changes.Add(*object, std::move(copy));
    }
    ApplyChanges(*editor, changes);
}

// --- commands

void TCardEdCharExt::AlignLeft()
{
    // ChangeChars calls the lambda with either property type, and overload resolution picks the
    // matching step.
    ChangeChars([this](auto& p) { SetCharShiftStep(p, csLeft); });
}

void TCardEdCharExt::AlignCenter()
{
    ChangeChars([this](auto& p) { SetCharShiftStep(p, csCenter); });
}

void TCardEdCharExt::AlignRight()
{
    ChangeChars([this](auto& p) { SetCharShiftStep(p, csRight); });
}

void TCardEdCharExt::AlignDistribute()
{
    ChangeChars([this](auto& p) { SetCharShiftStep(p, csInterval); });
}

void TCardEdCharExt::SetCharInterval(int32_t value)
{
    ChangeChars([&](auto& p) { SetCharIntervalStep(p, value); });
}

void TCardEdCharExt::SetLineInterval(int32_t value)
{
    ChangeChars([&](auto& p) { SetLineIntervalStep(p, value); });
}

void TCardEdCharExt::SetCharSize(int tag, int32_t value)
{
    ChangeChars([&](auto& p) { SetCharSizeStep(p, tag, value); });
}

// The explicit TCharProperty& makes the lambda not callable with arc settings, so arc texts in the
// selection are skipped. The other commands declared this way behave the same.
void TCardEdCharExt::SetForceRatio(bool checked)
{
    ChangeChars([&](TCharProperty& p) { SetForceRatioStep(p, checked); });
}

void TCardEdCharExt::SetWrapMode(bool checked)
{
    ChangeChars([&](TCharProperty& p) { SetWrapModeStep(p, checked); });
}

// Drives the same flag as SetWrapMode with the opposite sense: checked stores WrapMode false.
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
    ChangeChars([&](auto& p) { SetBoldStep(p, down); });
}

void TCardEdCharExt::SetItalic(bool down)
{
    ChangeChars([&](auto& p) { SetItalicStep(p, down); });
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

// The lock is tested only among several objects, and the frame mode plays no part.
void TCardEdCharExt::SetFontName(const AnsiString& name)
{
    ChangeOneOrSeveral([&](auto& p) { SetFontNameStep(p, name); },
                       [](const TDrawObject& object, bool) { return !IsLocked(object); });
}

// Among several objects, those with FixedFrame set keep their size; arc texts count as not fitted
// and take the new one.
void TCardEdCharExt::SetFontSize(int32_t size)
{
    ChangeOneOrSeveral([&](auto& p) { SetFontSizeStep(p, size); },
                       [](const TDrawObject&, bool fixedFrame) { return !fixedFrame; });
}

// There is a single direction flag: down clears Vertical, and releasing the button sets it, the
// mirror image of SetVertical.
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
    // The destructor lowers the flag when the function is left, also by an exception, so the
    // panels do not go on skipping their refresh. It has to be declared before ChangeSelected so
    // that it is up while the editor applies the change.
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
    ChangeChars([&](auto& p) { SetFontColorStep(p, color); });
}

// Arc texts are excluded because the groups are defined on TCharProperty.
void TCardEdCharExt::ResetGroup(int tag)
{
    ChangeSelected<TCharProperty>(HasTextFrame, [&](TCharProperty& p, const TDrawObject& object) {
        // Looked up per object, so in a mixed selection each one returns to the values of its own
        // class. Without an initial object or its character settings the copy stays equal, and
        // AddIfChanged drops it.
        const TDrawObject* initial = DrawObjManager().GetInitialObject(object.ClassType());
        if (const auto* own = initial ? GetProperty<TCharProperty>(*initial) : nullptr)
            ResetGroupStep(p, *own, tag);
    });
}

namespace {

// What the panels read of an object's settings: arc text's come from its arc settings, never
// fit a frame and have no vertical alignment.
struct TPanelSettings {
    // PanelSettingsOf fills this struct by position, so the order of the fields must match its two
    // brace lists.
    bool FixedFrame = false;
    bool HasVAlign = true;
    AnsiString FontName;
    int32_t FontSize = 0;
    TCharShift CharShift = csLeft;
    TCharVShift CharVShift = csTop;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

std::optional<TPanelSettings> PanelSettingsOf(const TDrawObject& object)
{
    if (IsArcText(object)) {
        // Arc settings supply the name, size, alignment, bold and italic. The rest are fixed
        // values: not fitted, no vertical alignment, csTop as a filler and no underline.
        const auto& p = *GetProperty<TFanShapedCharProperty>(object);
        return TPanelSettings{false, false, p.FontName, p.FontSize, p.CharShift, csTop, p.Bold, p.Italic, false};
    }
    // Having a TCharProperty is enough here; the object's class is not tested.
    const auto* p = GetProperty<TCharProperty>(object);
    if (!p)
        return std::nullopt;
    return TPanelSettings{p->FixedFrame, true,         p->FontName, p->FontSize, p->CharShift,
                          p->CharVShift, p->Bold, p->Italic,   p->Underline};
}

} // namespace

bool TCardEdCharExt::GetPanelState(TCharPanelState& state) const
{
    // Reset first, so that a false result also leaves the caller with defaults and no values from
    // an earlier selection.
    state = {};
    const TCardEditor* editor = Editor();
    if (!editor || editor->GetSelection().Empty())
        return false;
    const TDrawObjList& selection = editor->GetSelection();
    if (selection.Count() == 1) {
        const TDrawObject& object = *selection[0];
        const std::optional<TPanelSettings> p = PanelSettingsOf(object);
        if (!p || IsLocked(object))
            return false;
        state.Single = true;
        state.FixedFrame = p->FixedFrame;
        state.FontNameValid = true;
        state.FontName = p->FontName;
        // The size and the vertical alignment are still filled in when their Valid flags are
        // false, so a reader has to check the flags first.
        state.FontSizeValid = !p->FixedFrame;
        state.FontSize = p->FontSize;
        state.AlignValid = true;
        state.CharShift = p->CharShift;
        state.VAlignValid = !p->FixedFrame && p->HasVAlign;
        state.CharVShift = p->CharVShift;
        state.StylesValid = true;
        state.Bold = p->Bold;
        state.Italic = p->Italic;
        state.Underline = p->Underline;
        return true;
    }
    // Only the name and the size are merged; alignment, vertical alignment and styles keep their
    // Valid flags false for several objects.
    for (const TDrawObject* object : selection) {
        const std::optional<TPanelSettings> p = PanelSettingsOf(*object);
        if (!p || IsLocked(*object))
            continue;
        // FontNameValid doubles as the mark that a first name was taken. For the names A, B, A the
        // first is stored, the second clears it, and the third differs from the cleared name and
        // leaves it cleared.
        if (!state.FontNameValid)
            state.FontName = p->FontName;
        else if (state.FontName != p->FontName)
            state.FontName.clear();
        state.FontNameValid = true;
        // Placed after the name merge, so a fitted object counts for the common name but not for
        // the size.
        if (p->FixedFrame)
            continue;
        // Works like the name, with 0 for differing sizes: 10, 12, 12 gives 10, then 0, and stays
        // 0.
        if (!state.FontSizeValid)
            state.FontSize = p->FontSize;
        else if (state.FontSize != p->FontSize)
            state.FontSize = 0;
        state.FontSizeValid = true;
    }
    // Also reached when every object was skipped; the Valid flags are then all false.
    return true;
}
