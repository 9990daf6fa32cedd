#pragma once
// The settings of a numbering object: its format, the first value and the step between
// labels, and whether the text prints in full-width characters.
// Record: word flags (bit 0 full-width), the format text, long initial value, long step; it
// carries no version word.

#include "document/ObjProperty.h"
#include "platform/DateTime.h"

#include <cstdint>

class TNumberingProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TNumberingProperty)
public:
    AnsiString Format;
    int32_t InitialValue = 1;
    int32_t Step = 1;
    bool FullWidth = false;

    // New numbering objects never take these from the class defaults.
    bool IsEditable() const override { return false; }
    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    const TPublishedFieldList& PublishedFields() const override;

    // The number printed on the label at place itemNumber + numberingStart of a print run.
    int32_t ValueAt(int64_t itemNumber, int64_t numberingStart) const;
    // The text of that label, its dates at moment. A format whose shift leaves the calendar
    // raises EConvertError.
    AnsiString LabelText(int64_t itemNumber, int64_t numberingStart, TDateTime moment) const;
};
