/*
 * Holds the settings, margins and lines of text objects and moves them to and from binary records.
 * Loading fills a temporary first and takes it over at the end, so a read that ends in an
 * exception leaves the property as it was. The character settings pack their switches into one
 * long, in which bit 11 says that a second long follows the lengths; packing and unpacking must
 * therefore change together. A font colour change hands back the old colour, and the matching
 * restore call takes it.
 */
#include "document/character/CharProperties.h"

#include "foundation/BinaryRecords.h"
#include "foundation/Environ.h"
#include "platform/Rounding.h"

#include <algorithm>

namespace {

// Single-bit switches of the first long. Bits 0 to 3 and 12 to 13 are missing here because they
// hold two-bit numbers, which PackFlags and UnpackFlags shift by hand; a new switch must keep
// clear of them.
enum : uint32_t {
    cfFixedFrame = 1u << 4,
    cfVertical = 1u << 5,
    cfBold = 1u << 6,
    cfItalic = 1u << 7,
    cfUnderline = 1u << 8,
    cfWrapMode = 1u << 9,
    cfForceRatio = 1u << 10,
    cfExtraFlags = 1u << 11,
};

enum : uint32_t { xfAutoReduction = 1u << 0, xfVertInHorz = 1u << 1, xfFixedFrameAutoSize = 1u << 2 };

uint32_t Bit(bool on, uint32_t bit)
{
    return on ? bit : 0;
}

// The product is formed in long double and clamped after rounding, so a large length stops at the
// int32_t limit instead of wrapping. A length of 5 at factor 0.5 gives 2.5 and rounds to the even
// 2.
int32_t ScaledLength(int32_t value, long double factor)
{
    return ClampToInt32(Round(factor * value));
}

} // namespace

// --- TCharProperty

TCharProperty::TCharProperty()
{
    // While AppEnviron is null the built-in name and size are used, so a property can be made
    // without an environment. Either way the size given in the class declaration is replaced.
    const TEnvDefaultFontSetting* setting = AppEnviron ? &AppEnviron->DefaultFontSetting() : nullptr;
    FontName = setting ? setting->FontName : TEnvDefaultFontSetting::DefaultFontName();
    FontSize = setting ? setting->FontSize : TEnvDefaultFontSetting::DefaultFontSize;
}

void TCharProperty::Assign(const TObjProperty& source)
{
    // The check must come before the static_cast, which does not test the type itself.
    CheckAssignSource(source);
    const auto& s = static_cast<const TCharProperty&>(source);
    // A new field must be added to this list as well: LoadFromStream passes its result through
    // Assign, so a field left out would be read and then lost.
    FixedFrame = s.FixedFrame;
    Vertical = s.Vertical;
    CharShift = s.CharShift;
    CharVShift = s.CharVShift;
    FontName = s.FontName;
    FontColor = s.FontColor;
    Bold = s.Bold;
    Italic = s.Italic;
    Underline = s.Underline;
    Rotation = s.Rotation;
    WrapMode = s.WrapMode;
    ForceRatio = s.ForceRatio;
    CharWidth = s.CharWidth;
    CharHeight = s.CharHeight;
    CharInterval = s.CharInterval;
    LineInterval = s.LineInterval;
    FontSize = s.FontSize;
    AutoReduction = s.AutoReduction;
    VertInHorz = s.VertInHorz;
    FixedFrameAutoSize = s.FixedFrameAutoSize;
}

uint32_t TCharProperty::PackFlags() const
{
    // With CharShift 1, Rotation 2, Bold on and the rest zero or off, this gives 1 + 8 + 64 + 2048
    // = 2121. The 2048 is bit 11, set every time because SaveToStream writes the second long every
    // time. The masks keep two bits of each number, so a Rotation of 4 is stored as 0 and one of
    // -1 as 3.
    return (static_cast<uint32_t>(CharShift) & 3) | ((static_cast<uint32_t>(Rotation) & 3) << 2) |
           Bit(FixedFrame, cfFixedFrame) | Bit(Vertical, cfVertical) | Bit(Bold, cfBold) | Bit(Italic, cfItalic) |
           Bit(Underline, cfUnderline) | Bit(WrapMode, cfWrapMode) | Bit(ForceRatio, cfForceRatio) | cfExtraFlags |
           ((static_cast<uint32_t>(CharVShift) & 3) << 12);
}

void TCharProperty::UnpackFlags(uint32_t flags)
{
    // The two-bit fields come out as 0 to 3. Bit 11 is no setting and is not kept; LoadFromStream
    // tests it for itself.
    CharShift = static_cast<TCharShift>(flags & 3);
    Rotation = static_cast<int32_t>((flags >> 2) & 3);
    FixedFrame = (flags & cfFixedFrame) != 0;
    Vertical = (flags & cfVertical) != 0;
    Bold = (flags & cfBold) != 0;
    Italic = (flags & cfItalic) != 0;
    Underline = (flags & cfUnderline) != 0;
    WrapMode = (flags & cfWrapMode) != 0;
    ForceRatio = (flags & cfForceRatio) != 0;
    CharVShift = static_cast<TCharVShift>((flags >> 12) & 3);
}

void TCharProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    // The temporary starts as a copy of the present settings, so whatever a shorter record does
    // not hold keeps its value when the temporary is assigned back.
    TCharProperty read;
    read.Assign(*this);
    const auto flags = static_cast<uint32_t>(ReadLong(stream));
    read.UnpackFlags(flags);
    read.FontColor = ReadLong(stream);
    read.FontName = ReadString(stream);
    read.FontSize = ReadWord(stream);
    for (TCoordValue* length : {&read.CharWidth, &read.CharHeight, &read.CharInterval, &read.LineInterval})
        length->LoadFromStream(stream);
    // Older records end here: the extra switches keep their values.
    if (flags & cfExtraFlags) {
        const auto extra = static_cast<uint32_t>(ReadLong(stream));
        read.AutoReduction = (extra & xfAutoReduction) != 0;
        read.VertInHorz = (extra & xfVertInHorz) != 0;
        read.FixedFrameAutoSize = (extra & xfFixedFrameAutoSize) != 0;
    }
    Assign(read);
}

void TCharProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    WriteLong(stream, static_cast<int32_t>(PackFlags()));
    WriteLong(stream, FontColor);
    WriteString(stream, FontName);
    // A word holds every size in the selector's range of 1 to 999, and also the 0 that hands the
    // size over to CharWidth and CharHeight.
    WriteWord(stream, static_cast<uint16_t>(FontSize));
    for (const TCoordValue* length : {&CharWidth, &CharHeight, &CharInterval, &LineInterval})
        length->SaveToStream(stream);
    // Written without a condition, to match bit 11 in PackFlags. If only one of the two were
    // dropped, the reader would start the next record four bytes off.
    WriteLong(stream, static_cast<int32_t>(Bit(AutoReduction, xfAutoReduction) | Bit(VertInHorz, xfVertInHorz) |
                                           Bit(FixedFrameAutoSize, xfFixedFrameAutoSize)));
}

const TPublishedFieldList& TCharProperty::PublishedFields() const
{
    using P = TCharProperty;
    // Built at the first call and shared by all instances, which works because the entries hold
    // member pointers and not addresses inside one object. The four lengths are listed by name
    // alone.
    static const TPublishedFieldList fields{
        OrdinalField("FixedFrame", &P::FixedFrame),       OrdinalField("Vertical", &P::Vertical),
        OrdinalField("CharShift", &P::CharShift),         OrdinalField("CharVShift", &P::CharVShift),
        TextField("FontName", &P::FontName),              OrdinalField("FontColor", &P::FontColor),
        OrdinalField("Bold", &P::Bold),                   OrdinalField("Italic", &P::Italic),
        OrdinalField("Underline", &P::Underline),         OrdinalField("Rotation", &P::Rotation),
        OrdinalField("WrapMode", &P::WrapMode),           OrdinalField("ForceRatio", &P::ForceRatio),
        OtherField("CharWidth"),                          OtherField("CharHeight"),
        OtherField("CharInterval"),                       OtherField("LineInterval"),
        OrdinalField("FontSize", &P::FontSize),           OrdinalField("AutoReduction", &P::AutoReduction),
        OrdinalField("VertInHorz", &P::VertInHorz),       OrdinalField("FixedFrameAutoSize", &P::FixedFrameAutoSize)};
    return fields;
}

std::unique_ptr<TFontColorUndoInfo> ChangeFontColor(TColor& fontColor, TColor color)
{
    if (color == clNone)
        return nullptr;
    auto info = std::make_unique<TFontColorUndoInfo>();
    // The old colour has to be saved before the next line overwrites it.
    info->Color = fontColor;
    fontColor = color;
    return info;
}

void RestoreFontColor(TColor& fontColor, const TFontColorUndoInfo* info)
{
    // A null info stands for a change that never took place, as ChangeFontColor answers for
    // clNone, so the colour stays.
    if (info)
        fontColor = info->Color;
}

std::unique_ptr<TFontColorUndoInfo> TCharProperty::SetFontColorUndoable(TColor color)
{
    return ChangeFontColor(FontColor, color);
}

void TCharProperty::RestoreFontColor(const TFontColorUndoInfo* info)
{
    ::RestoreFontColor(FontColor, info);
}

void TCharProperty::ScaleSizes(long double factor)
{
    // Leaving early at factor 1 also spares a size outside the selector's range from being clamped
    // by a resize that scales nothing.
    if (FixedFrame || factor == 1)
        return;
    // The lower limit matters beyond the selector: a size of 10 at factor 0.04 rounds to 0, which
    // would switch the text over to CharWidth and CharHeight, so it becomes 1 instead. The stored
    // width and height are left alone while a point size is in force.
    if (FontSize != 0) {
        FontSize = static_cast<int32_t>(std::clamp<int64_t>(Round(factor * FontSize), MinFontSize, MaxFontSize));
    } else {
        CharWidth.Value = ScaledLength(CharWidth.Value, factor);
        CharHeight.Value = ScaledLength(CharHeight.Value, factor);
    }
    CharInterval.Value = ScaledLength(CharInterval.Value, factor);
    LineInterval.Value = ScaledLength(LineInterval.Value, factor);
}

// --- TStrListProperty

void TStrListProperty::Assign(const TObjProperty& source)
{
    CheckAssignSource(source);
    Lines = static_cast<const TStrListProperty&>(source).Lines;
}

void TStrListProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    // Moves past the leading word, which SaveToStream writes as 0, to reach the line count.
    ReadRecordVersion(stream);
    TStrings lines;
    ReadStrings(stream, lines);
    Lines = std::move(lines);
}

void TStrListProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    WriteWord(stream, 0);
    WriteStrings(stream, Lines);
}

// --- TMarginProperty

void TMarginProperty::Assign(const TObjProperty& source)
{
    CheckAssignSource(source);
    Margins = static_cast<const TMarginProperty&>(source).Margins;
}

void TMarginProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    ReadRecordVersion(stream);
    // The array order is the record order and also that of TSide: left, top, right, bottom.
    std::array<TCoordValue, 4> margins{};
    for (TCoordValue& margin : margins)
        margin.LoadFromStream(stream);
    Margins = margins;
}

void TMarginProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    WriteWord(stream, 0);
    for (const TCoordValue& margin : Margins)
        margin.SaveToStream(stream);
}
