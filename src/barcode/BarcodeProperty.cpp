#include "barcode/BarcodeProperty.h"

#include "barcode/BarcodeTables.h"
#include "document/numbering/Numbering.h"
#include "foundation/BinaryRecords.h"

namespace {

constexpr int32_t kOlderCustomerBarcodeType = 8;
constexpr int32_t kOlderCustomerBarLength = 360;
constexpr int32_t kOlderCustomerNarrowSize = 60;

int32_t PackedType(const TBarcodeRecord& record)
{
    return (record.BarType & 0x0F) | ((record.Rotate & 0x0F) << 4) | (record.DrawOCR ? 0x100 : 0);
}

void UnpackType(int32_t packed, TBarcodeRecord& record)
{
    record.BarType = static_cast<uint8_t>(packed & 0x0F);
    record.Rotate = (packed >> 4) & 0x0F;
    record.DrawOCR = (packed & 0x100) != 0;
}

// Only the bits of the type, rotation and text flag: anything above is no older record either.
bool IsOlderRecordWord(int32_t word)
{
    return (static_cast<uint32_t>(word) & ~0x1FFu) == 0;
}

void WriteCharacter(TStream& stream, char c)
{
    WriteString(stream, AnsiString(1, c));
}

char ReadCharacter(TStream& stream)
{
    const AnsiString text = ReadString(stream);
    return text.empty() ? '\0' : text[0];
}

void WriteRecord(TStream& stream, const TBarcodeRecord& r)
{
    WriteLong(stream, PackedType(r));
    WriteWord(stream, static_cast<uint16_t>(r.CheckDigit));
    WriteLong(stream, r.BarColor);
    WriteLong(stream, r.BackColor);
    WriteCharacter(stream, r.StChar);
    WriteCharacter(stream, r.EdChar);
    r.BarLength.SaveToStream(stream);
    r.NarrowSize.SaveToStream(stream);
    WriteLong(stream, r.NarrowRatio);
    WriteLong(stream, r.WideRatio);
    r.CharGap.SaveToStream(stream);
    WriteString(stream, r.FontName);
    WriteWord(stream, static_cast<uint16_t>(r.FontSize));
    r.FontWidth.SaveToStream(stream);
    r.FontHeight.SaveToStream(stream);
    WriteWord(stream, static_cast<uint16_t>(r.VPoint));
    WriteWord(stream, static_cast<uint16_t>(r.CharShift));
    r.FontSpace.SaveToStream(stream);
    WriteLong(stream, r.FontColor);
    WriteLong(stream, (r.DrawStEdChar ? 1 : 0) | (r.CheckDigitPrint ? 2 : 0));
    r.BearerWidth.SaveToStream(stream);
}

// The fields after the packed type word.
void ReadRecord(TStream& stream, TBarcodeRecord& r)
{
    r.CheckDigit = ReadWord(stream);
    r.BarColor = ReadLong(stream);
    r.BackColor = ReadLong(stream);
    r.StChar = ReadCharacter(stream);
    r.EdChar = ReadCharacter(stream);
    r.BarLength.LoadFromStream(stream);
    r.NarrowSize.LoadFromStream(stream);
    r.NarrowRatio = ReadLong(stream);
    r.WideRatio = ReadLong(stream);
    r.CharGap.LoadFromStream(stream);
    r.FontName = ReadString(stream);
    r.FontSize = ReadWord(stream);
    r.FontWidth.LoadFromStream(stream);
    r.FontHeight.LoadFromStream(stream);
    r.VPoint = ReadWord(stream);
    r.CharShift = static_cast<TCharShift>(ReadWord(stream));
    r.FontSpace.LoadFromStream(stream);
    r.FontColor = ReadLong(stream);
    const int32_t flags = ReadLong(stream);
    r.DrawStEdChar = (flags & 1) != 0;
    r.CheckDigitPrint = (flags & 2) != 0;
    r.BearerWidth.LoadFromStream(stream);
}

} // namespace

void TBarcodeProperty::Assign(const TObjProperty& source)
{
    CheckAssignSource(source);
    const auto& s = static_cast<const TBarcodeProperty&>(source);
    BarcodeRecord = s.BarcodeRecord;
    Text = s.Text;
    Numbering = s.Numbering;
    NumberingStart = s.NumberingStart;
    NumberingStep = s.NumberingStep;
}

void TBarcodeProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    WriteLong(stream, RecordVersion);
    WriteRecord(stream, BarcodeRecord);
    WriteLong(stream, Numbering ? 1 : 0);
    WriteString(stream, Text);
    if (Numbering) {
        WriteLong(stream, NumberingStart);
        WriteLong(stream, NumberingStep);
    }
}

void TBarcodeProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    const int32_t first = ReadLong(stream);
    if (first != RecordVersion) {
        if (!IsOlderRecordWord(first))
            throw EDataFileException();
        LoadOlderRecord(first, stream);
        return;
    }
    // Read into copies, so that a record ending early leaves the property as it was.
    TBarcodeRecord record = BarcodeRecord;
    UnpackType(ReadLong(stream), record);
    ReadRecord(stream, record);
    const bool numbering = (ReadLong(stream) & 1) != 0;
    AnsiString text = ReadString(stream);
    int32_t start = NumberingStart;
    int32_t step = NumberingStep;
    if (numbering) {
        start = ReadLong(stream);
        step = ReadLong(stream);
    }
    BarcodeRecord = record;
    Text = std::move(text);
    Numbering = numbering;
    NumberingStart = start;
    NumberingStep = step;
}

void TBarcodeProperty::LoadOlderRecord(int32_t packed, TStream& stream)
{
    TBarcodeRecord record = BarcodeRecord;
    UnpackType(packed, record);
    record.BackColor = ReadLong(stream);
    ReadString(stream);
    ReadString(stream);
    if (packed % 16 == kOlderCustomerBarcodeType) {
        record.BarType = static_cast<uint8_t>(TBarcodeType::CustomerBarcode);
        record.BarLength.Value = kOlderCustomerBarLength;
        record.NarrowSize.Value = kOlderCustomerNarrowSize;
    }
    BarcodeRecord = record;
}

std::unique_ptr<TBarColorUndoInfo> TBarcodeProperty::SetBarColor(TColor color)
{
    auto info = std::make_unique<TBarColorUndoInfo>();
    info->BarColor = BarcodeRecord.BarColor;
    info->FontColor = BarcodeRecord.FontColor;
    BarcodeRecord.BarColor = color;
    BarcodeRecord.FontColor = color;
    return info;
}

void TBarcodeProperty::RestoreBarColor(const TBarColorUndoInfo& info)
{
    BarcodeRecord.BarColor = info.BarColor;
    BarcodeRecord.FontColor = info.FontColor;
}

AnsiString TBarcodeProperty::LabelText(int64_t itemNumber, int64_t numberingStart, TDateTime moment) const
{
    if (!Numbering)
        return Text;
    TNumbering numbering(moment);
    numbering.FullWidth = false;
    numbering.SetFormat(Text);
    return numbering.FormatNumber(NumberingValue(itemNumber + numberingStart, NumberingStep, NumberingStart));
}
