/*
 * Holds, copies, stores and publishes the settings of a numbering object, and turns an item's
 * place in a print run into its label text by way of ValueAt and a temporary TNumbering.
 */
#include "document/numbering/NumberingProperty.h"

#include "document/numbering/Numbering.h"
#include "foundation/BinaryRecords.h"

void TNumberingProperty::Assign(const TObjProperty& source)
{
    CheckAssignSource(source);
    const auto& s = static_cast<const TNumberingProperty&>(source);
    Format = s.Format;
    InitialValue = s.InitialValue;
    Step = s.Step;
    FullWidth = s.FullWidth;
}

void TNumberingProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    // Fields are read in the order SaveToStream writes them. Only bit 0 counts: a flags word of 3
    // loads as full-width and is saved again as 1.
    const int32_t flags = ReadWord(stream);
    FullWidth = (flags & 1) != 0;
    Format = ReadString(stream);
    InitialValue = ReadLong(stream);
    Step = ReadLong(stream);
}

void TNumberingProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    WriteWord(stream, FullWidth ? 1 : 0);
    WriteString(stream, Format);
    WriteLong(stream, InitialValue);
    WriteLong(stream, Step);
}

const TPublishedFieldList& TNumberingProperty::PublishedFields() const
{
    static const TPublishedFieldList fields{
        TextField("Format", &TNumberingProperty::Format),
        OrdinalField("InitialValue", &TNumberingProperty::InitialValue),
        OrdinalField("Step", &TNumberingProperty::Step),
        OrdinalField("FullWidth", &TNumberingProperty::FullWidth),
    };
    return fields;
}

int32_t TNumberingProperty::ValueAt(int64_t itemNumber, int64_t numberingStart) const
{
    // The two are added as 64-bit numbers before the step comes in, so item 2 of a run starting at
    // 10 asks for place 12.
    return NumberingValue(itemNumber + numberingStart, Step, InitialValue);
}

AnsiString TNumberingProperty::LabelText(int64_t itemNumber, int64_t numberingStart, TDateTime moment) const
{
    TNumbering numbering(moment);
    numbering.FullWidth = FullWidth;
    numbering.SetFormat(Format);
    return numbering.FormatNumber(ValueAt(itemNumber, numberingStart));
}
