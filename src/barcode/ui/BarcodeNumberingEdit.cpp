/*
 * Runs the numbering dialog on a temporary property filled from the barcode, whose text serves as
 * the number format. The values are copied back after confirmation, so a cancelled dialog leaves
 * the barcode as it was.
 */
#include "barcode/ui/BarcodeNumberingEdit.h"

#include "barcode/BarcodeProperty.h"
#include "document/numbering/NumberingProperty.h"
#include "document/ui/NumberDlg2.h"

bool EditBarcodeNumbering(TBarcodeProperty& property, QWidget* parent)
{
    TNumberingProperty numbering;
    numbering.InitialValue = property.NumberingStart;
    numbering.Step = property.NumberingStep;
    numbering.Format = property.Text;
    if (!ExecuteNumberDlg2(numbering, parent))
        return false;
    property.NumberingStart = numbering.InitialValue;
    property.NumberingStep = numbering.Step;
    property.Text = numbering.Format;
    return true;
}
