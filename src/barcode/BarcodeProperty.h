#pragma once
// The barcode settings of a barcode object as its design file stores them: the record, and
// either a fixed data text or a numbering format with its start and step.
// Record: long 0x00040000; long packed type (bits 0-3), rotation (4-7), text flag (8); word
// check method; long bar and back colour; start and stop character as one-character texts
// (NUL for none); bar length, narrow size; long narrow and wide ratio; gap; font name; word
// font size; font width, height; word text position, word alignment; spacing; long text
// colour; long flags (bit 0 start/stop text, bit 1 check digit in the text); bearer width;
// long numbering flag, the text, and with numbering on long start, long step.
// A first long with no bits above 8 is the older record: packed type, rotation and text
// flag, long back colour and two texts of no use any more.

#include "barcode/BarcodeRecord.h"
#include "document/DrawObject.h"
#include "document/ObjProperty.h"
#include "platform/Color.h"
#include "platform/DateTime.h"

#include <cstdint>
#include <memory>

class TBarColorUndoInfo : public TColorUndoInfo {
public:
    TColor BarColor = clBlack;
    TColor FontColor = clBlack;
};

class TBarcodeProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TBarcodeProperty)
public:
    static constexpr int32_t RecordVersion = 0x00040000;

    TBarcodeRecord BarcodeRecord;
    // The data text, or the numbering format while Numbering is on.
    AnsiString Text;
    bool Numbering = false;
    int32_t NumberingStart = 1;
    int32_t NumberingStep = 1;

    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;

    // Bars and text take the colour; the old pair comes back for the undo.
    std::unique_ptr<TBarColorUndoInfo> SetBarColor(TColor color);
    void RestoreBarColor(const TBarColorUndoInfo& info);

    // The data of the label at place itemNumber + numberingStart of a print run: the fixed text,
    // or the numbering value formatted at moment. A format whose date shift leaves the calendar
    // raises EConvertError.
    AnsiString LabelText(int64_t itemNumber, int64_t numberingStart, TDateTime moment) const;

private:
    void LoadOlderRecord(int32_t packed, TStream& stream);
};
