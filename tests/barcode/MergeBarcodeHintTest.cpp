// The hint the data grid's object buttons show for merge barcodes whose data its field menus
// cannot build.

#include "barcode/BarcodeTables.h"
#include "barcode/DrawBarcode.h"
#include "barcode/DrawPutinBarcode.h"
#include "mergefields/PutinPlugins.h"

#include <gtest/gtest.h>

// Asks the plug-in's hint function about newly created objects in which only the bar type is set,
// and compares the hint it returns. UccEan128 and CustomerBarcode must each give their own hint,
// Code128 and Jan13 an empty text. A numbering barcode of type UccEan128 must also give an empty
// text, so the type alone does not decide.
TEST(DrawPutinBarcode, TheDataGridsMenusLeaveUccEan128AndCustomerBarcodesToTheirHints)
{
    const auto& hint = DrawPutinPlugins().SelectionHint;
    // Stops the test here, because the loop below calls the hook.
    ASSERT_TRUE(hint) << "the library sets the hint of its merge barcodes";
    const struct {
        TBarcodeType type;
        const char* hint;
    } cases[] = {
        {TBarcodeType::UccEan128, "HINT_BARCODE_EAN_SELECT"},
        {TBarcodeType::CustomerBarcode, "HINT_BARCODE_JPC_SELECT"},
        {TBarcodeType::Code128, ""},
        {TBarcodeType::Jan13, ""},
    };
    for (const auto& c : cases) {
        auto b = CreateDrawObjectOf<TDrawPutinBarcode>();
        b->Barcode().BarcodeRecord.BarType = static_cast<uint8_t>(c.type);
        EXPECT_EQ(hint(*b), c.hint) << static_cast<int>(c.type);
    }
    auto numbering = CreateDrawObjectOf<TDrawNumberingBarcode>();
    numbering->Barcode().BarcodeRecord.BarType = static_cast<uint8_t>(TBarcodeType::UccEan128);
    EXPECT_EQ(hint(*numbering), "") << "only merge barcodes bind fields";
}
