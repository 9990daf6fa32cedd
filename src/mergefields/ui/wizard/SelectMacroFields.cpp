/*
 * Runs the common field selection over the names a wizard may use, passing on its result
 * unchanged.
 */
#include "mergefields/ui/wizard/SelectMacroFields.h"

#include "mergefields/MacroWizardSupport.h"
#include "mergefields/ui/SelectFieldForm.h"

bool SelectMacroFields(const TPutinInfo* binding, AnsiString& fieldNames, QWidget* parent)
{
    return SelectFieldsCancelledBy(QStringLiteral("ｷｬﾝｾﾙ"), MacroWizardFieldNames(binding), fieldNames, parent);
}
