#pragma once
// What a macro reads from the merge binding: the current record's field lines and the two
// postal conversions. The evaluator sees only this, so it can run over a fake record.

#include "platform/AnsiString.h"

class TPutinInfo;

class IMacroBinding {
public:
    virtual ~IMacroBinding() = default;
    // The field's lines in the current record; false when there is no such field or record.
    virtual bool GetFieldValue(const AnsiString& field, TStrings& lines) = 0;
    virtual AnsiString ConvertZip7(const AnsiString& address, const AnsiString& zipHint) = 0;
    virtual AnsiString MakeCustomerBarcodeData(const AnsiString& address, const AnsiString& zipCode) = 0;
};

// The design's merge binding, positioned by the caller on the label to fill.
class TPutinInfoMacroBinding : public IMacroBinding {
public:
    explicit TPutinInfoMacroBinding(TPutinInfo& info) : m_info(info) {}

    bool GetFieldValue(const AnsiString& field, TStrings& lines) override;
    AnsiString ConvertZip7(const AnsiString& address, const AnsiString& zipHint) override;
    AnsiString MakeCustomerBarcodeData(const AnsiString& address, const AnsiString& zipCode) override;

private:
    TPutinInfo& m_info;
};
