/*
 * Copies, stores and lists the settings of text on an arc. Loading fills a temporary object and
 * hands it to Assign, so this object changes only after the whole record has been read. Loading
 * and saving must keep the same field order and widths.
 */
#include "document/character/FanShapedCharProperty.h"

#include "foundation/BinaryRecords.h"

namespace {

enum : uint32_t { ffBold = 1u << 6, ffItalic = 1u << 7, ffReverse = 1u << 8 };

uint32_t Bit(bool on, uint32_t bit)
{
    return on ? bit : 0;
}

} // namespace

AnsiString TFanShapedCharProperty::DefaultFontName()
{
    return Sjis("ＭＳ ゴシック");
}

void TFanShapedCharProperty::Assign(const TObjProperty& source)
{
    // Has to come before the cast, which does not itself check the type of source.
    CheckAssignSource(source);
    const auto& s = static_cast<const TFanShapedCharProperty&>(source);
    CharShift = s.CharShift;
    FontName = s.FontName;
    FontColor = s.FontColor;
    Bold = s.Bold;
    Italic = s.Italic;
    CharWidth = s.CharWidth;
    CharHeight = s.CharHeight;
    CharInterval = s.CharInterval;
    LineInterval = s.LineInterval;
    FontSize = s.FontSize;
    BaseAngle = s.BaseAngle;
    Reverse = s.Reverse;
}

void TFanShapedCharProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    TFanShapedCharProperty read;
    const auto flags = static_cast<uint32_t>(ReadLong(stream));
    // The mask keeps the value within 0 to 3. Flag bits that have no field here are dropped, and
    // the next save writes them as zero.
    read.CharShift = static_cast<TCharShift>(flags & 3);
    read.Bold = (flags & ffBold) != 0;
    read.Italic = (flags & ffItalic) != 0;
    read.Reverse = (flags & ffReverse) != 0;
    read.FontColor = ReadLong(stream);
    read.FontName = ReadString(stream);
    read.FontSize = ReadWord(stream);
    for (TCoordValue* length : {&read.CharWidth, &read.CharHeight, &read.CharInterval, &read.LineInterval})
        length->LoadFromStream(stream);
    read.BaseAngle = ReadLong(stream);
    Assign(read);
}

void TFanShapedCharProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    // Bold and Reverse together give 64 + 256 = 320, to which CharShift adds its two low bits.
    const uint32_t flags = (static_cast<uint32_t>(CharShift) & 3) | Bit(Bold, ffBold) | Bit(Italic, ffItalic) |
                           Bit(Reverse, ffReverse);
    WriteLong(stream, static_cast<int32_t>(flags));
    WriteLong(stream, FontColor);
    WriteString(stream, FontName);
    // The record has 16 bits for the size, so FontSize must lie within 0 to 65535 to be kept
    // whole; 65546 would be stored as 10.
    WriteWord(stream, static_cast<uint16_t>(FontSize));
    for (const TCoordValue* length : {&CharWidth, &CharHeight, &CharInterval, &LineInterval})
        length->SaveToStream(stream);
    WriteLong(stream, BaseAngle);
}

const TPublishedFieldList& TFanShapedCharProperty::PublishedFields() const
{
    using P = TFanShapedCharProperty;
    // Built on the first call and shared by all objects, which works because the entries hold
    // member pointers and no values. The four lengths are listed by name alone.
    static const TPublishedFieldList fields{
        OrdinalField("CharShift", &P::CharShift), TextField("FontName", &P::FontName),
        OrdinalField("FontColor", &P::FontColor), OrdinalField("Bold", &P::Bold),
        OrdinalField("Italic", &P::Italic),       OtherField("CharWidth"),
        OtherField("CharHeight"),                 OtherField("CharInterval"),
        OtherField("LineInterval"),               OrdinalField("FontSize", &P::FontSize),
        OrdinalField("BaseAngle", &P::BaseAngle), OrdinalField("Reverse", &P::Reverse)};
    return fields;
}

std::unique_ptr<TFontColorUndoInfo> TFanShapedCharProperty::SetFontColorUndoable(TColor color)
{
    return ChangeFontColor(FontColor, color);
}

// The body needs the leading :: because inside the class the plain name finds this method, which
// hides the free function.
void TFanShapedCharProperty::RestoreFontColor(const TFontColorUndoInfo* info)
{
    ::RestoreFontColor(FontColor, info);
}
