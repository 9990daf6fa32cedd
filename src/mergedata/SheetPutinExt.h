#pragma once
// The sheet's merge extension: the design's merge binding, which it owns, and whether every
// label takes its design from the label library through the binding's placement field.

#include "document/SheetObject.h"
#include "mergedata/PutinInfo.h"

#include <cstdint>
#include <memory>

class TSheetPutinExt : public TSheetExtension {
    RM_OBJECT_EXTENSION(TSheetPutinExt)
public:
    // None: the design has no binding.
    TPutinInfo* PutinInfo() const { return m_putinInfo.get(); }
    // Frees the previous binding and keeps the new one (or none).
    void SetPutinInfo(std::unique_ptr<TPutinInfo> info) { m_putinInfo = std::move(info); }

    static constexpr int32_t UnboundDataCount = 2000000000;
    // The labels the binding fills; UnboundDataCount without a binding.
    int32_t DataCount() const;
    // Opens the binding (under the hourglass) or closes it. A binding that cannot be opened is
    // closed again and the user is told to read the merge file anew.
    void SetActive(bool active);
    // At the start of each operation that reads the records (the grid's refresh, a preview, a
    // print job, the sheet view's page), never per record: an open binding whose data file was
    // rewritten or replaced since it read it reads it again whole, and the user is told once
    // how many records it held and holds now (or, when it cannot, why). True when it was read
    // again or tried; the records' views then follow.
    bool ReadAgainIfChanged();

    // The paper dialog's "ラベル面差込専用".
    uint8_t LibraryPlacement = 0;

private:
    std::unique_ptr<TPutinInfo> m_putinInfo;
};

// At a view's step (a record step, the grid's scroll, a page turn, a tab switch), never per
// record: the current design's binding whose data file changed reads it again at the main
// window's next turn, not inside the step's own drawing or notice, and the views follow.
void ReadAgainAfterViewStep(TSheetObject& sheet);
