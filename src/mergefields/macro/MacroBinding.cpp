/*
 * Passes each macro request straight on to the merge binding, which is held by reference and so
 * must outlive this adapter; nothing is cached between calls.
 */
#include "mergefields/macro/MacroBinding.h"

#include "mergedata/PutinInfo.h"

bool TPutinInfoMacroBinding::GetFieldValue(const AnsiString& field, TStrings& lines)
{
    return m_info.GetFieldValue(field, lines);
}

AnsiString TPutinInfoMacroBinding::ConvertZip7(const AnsiString& address, const AnsiString& zipHint)
{
    return m_info.ConvertZip7(address, zipHint);
}

AnsiString TPutinInfoMacroBinding::MakeCustomerBarcodeData(const AnsiString& address, const AnsiString& zipCode)
{
    return m_info.MakeCustomerBarcodeData(address, zipCode);
}
